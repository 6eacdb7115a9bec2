// The launcher's one line about what DOS noticed: why the show did not run,
// or why the music is off.
#pragma once

#include "pc/dos/dos_notice.h"

namespace host {

// Prints each notice once on stderr, in the launcher's words.
class DosMessages {
  public:
    void notice(const pc::DosNotice& notice);

  private:
    bool write_fault_told_ = false;
};

}  // namespace host
