#include "host/run/key_input.h"

#include <poll.h>
#include <unistd.h>

#include "host/run/scan_codes.h"
#include "platform/keyboard_8042.h"

namespace host {
namespace {

constexpr pc::Time key_hold_ps = 100'000'000'000;  // 100 ms between press and release
constexpr int terminal_poll_ms = 20;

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

TerminalKeys::TerminalKeys() {
    if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios raw = saved_;
    // Keys arrive one by one without echo; Ctrl+C still reaches us as SIGINT.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

TerminalKeys::~TerminalKeys() {
    if (raw_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

bool TerminalKeys::offer(pc::Machine& machine) {
    if (!machine.keyboard_idle()) return true;
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, terminal_poll_ms) <= 0) return true;
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 0) return false;  // the terminal has gone
    if (n < 0) return true;
    if (const auto code = scan_code_of(c)) type_key(machine, *code, machine.now());
    return true;
}

}  // namespace host
