// The launcher's one line about what DOS noticed: why the show did not run,
// or why the music is off.
#pragma once

#include "pc/dos/dos_notice.h"
#include "pc/dos/drive.h"

namespace host {

// Prints each notice once on stderr, in the launcher's words.
class DosMessages {
  public:
    explicit DosMessages(const pc::Drive& drive) : drive_(drive) {}
    void notice(const pc::DosNotice& notice);

  private:
    const pc::Drive& drive_;
    bool write_fault_told_ = false;
};

}  // namespace host
