// While it lives, what the process writes on stderr is held back; when it
// ends, only the program's own lines (those that start with its prefix) go
// on. The sound and video libraries have their say on stderr when they find
// no device (ALSA's lines without a sound server, Wayland's about
// XDG_RUNTIME_DIR); the program says what it means in one line of its own.
#pragma once

#include <string>

namespace host {

class OwnLinesOnly {
  public:
    explicit OwnLinesOnly(std::string prefix);
    OwnLinesOnly(const OwnLinesOnly&) = delete;
    OwnLinesOnly& operator=(const OwnLinesOnly&) = delete;
    ~OwnLinesOnly();

  private:
    std::string prefix_;
    int saved_ = -1;  // stderr itself
    int held_ = -1;   // what was written meanwhile
};

}  // namespace host
