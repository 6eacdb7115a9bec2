#include "host/run/key_input.h"

#include "host/run/scan_codes.h"
#include "platform/keyboard_8042.h"

namespace host {
namespace {

constexpr pc::Time key_hold_ps = 100'000'000'000;  // 100 ms between press and release

}  // namespace

void type_key(pc::Machine& machine, std::uint8_t scan_code, pc::Time at) {
    machine.send_key_byte(scan_code, at);
    machine.send_key_byte(static_cast<std::uint8_t>(scan_code | platform::keyboard::break_bit),
                          at + key_hold_ps);
}

bool KeyScript::offer(pc::Machine& machine) {
    if (!machine.keyboard_idle()) return true;  // the last key is still on its way
    while (next_ < keys_.size()) {
        const auto code = scan_code_of(keys_[next_++]);
        if (!code) continue;
        type_key(machine, *code, machine.now() + delay_);
        return true;
    }
    return false;
}

}  // namespace host
