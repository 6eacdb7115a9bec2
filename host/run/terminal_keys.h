// The keys that the launcher waits for, typed on the controlling terminal.
#pragma once

#include <termios.h>

#include "host/run/key_input.h"

namespace host {

// The terminal without line editing or echo, restored on destruction.
class TerminalKeys final : public KeyInput {
  public:
    TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;
    ~TerminalKeys() override;
    bool offer(pc::Machine& machine) override;

  private:
    termios saved_{};
    bool raw_ = false;
};

}  // namespace host
