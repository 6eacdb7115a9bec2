// The launcher's one line about what DOS noticed: why the show did not run,
// or why the music is off.
#pragma once

#include "pc/dos/dos_notice.h"

namespace host {

// Prints each notice once on stderr, in the launcher's words.
class DosMessages {
  public:
    void notice(const pc::DosNotice& notice);
    // Whether a notice has come: the run cannot be whole, since the show did
    // not run or the music could not start.
    bool run_incomplete() const { return run_incomplete_; }

  private:
    bool write_fault_told_ = false;
    bool run_incomplete_ = false;
};

}  // namespace host
