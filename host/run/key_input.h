// Where the keys that the launcher waits for come from: a key script, or the
// terminal (terminal_keys.h). Each key is typed as a press and a release.
#pragma once

#include <string>

#include "pc/machine.h"

namespace host {

class KeyInput {
  public:
    virtual ~KeyInput() = default;
    // The launcher is waiting for a key: send the next one to the keyboard if
    // there is one. False when no key can ever come.
    virtual bool offer(pc::Machine& machine) = 0;
};

// Types a key on the PC's keyboard: press at `at`, release a moment later.
void type_key(pc::Machine& machine, std::uint8_t scan_code, pc::Time at);

class KeyScript final : public KeyInput {
  public:
    // Keys are typed `delay` after the launcher starts waiting for them.
    KeyScript(std::string keys, pc::Time delay) : keys_(std::move(keys)), delay_(delay) {}
    bool offer(pc::Machine& machine) override;

  private:
    std::string keys_;
    std::size_t next_ = 0;
    pc::Time delay_;
};

// No key will come.
class NoKeys final : public KeyInput {
  public:
    bool offer(pc::Machine&) override { return false; }
};

}  // namespace host
