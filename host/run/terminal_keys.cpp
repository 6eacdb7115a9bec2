#include "host/run/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include "host/run/scan_codes.h"

namespace host {
namespace {

constexpr int terminal_poll_ms = 20;

}  // namespace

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
