/*
 * Finds a character's scan code as its position in a string, after folding capitals to lower case
 * and newline to carriage return: '1' sits at index 2.
 */
#include "host/run/scan_codes.h"

#include <string_view>

namespace host {
namespace {

// Index = scan code, for the plain keys 02h..39h.
constexpr char keys[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";
constexpr std::string_view keys_by_scan_code{keys, sizeof keys - 1};

}  // namespace

std::optional<std::uint8_t> scan_code_of(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\n') c = '\r';
    // NUL fills the positions without a character, so a search for it would wrongly match index 0.
    if (c == '\0') return std::nullopt;
    const auto at = keys_by_scan_code.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<std::uint8_t>(at);
}

}  // namespace host
