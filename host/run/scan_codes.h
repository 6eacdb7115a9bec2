// The keys of a PC keyboard and the set-1 scan codes they send, in one table
// that every front end reads. A key is named by its USB HID usage (keyboard
// page), which is what SDL's scancodes are and what the browser's
// KeyboardEvent.code names stand for; the table holds the code name beside
// it. Key scripts and the terminal type characters: the key that types one
// comes from the same table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace host {

// A USB HID usage of the keyboard page; `unknown` (0) for a key that has none.
enum class Key : std::uint16_t { unknown = 0 };

// A key going down (again, while it is held) or up.
struct KeyEvent {
    Key key = Key::unknown;
    bool pressed = false;
};

// How a key's scan codes go out.
enum class Sends : std::uint8_t {
    plain,         // make, and make | 80h when it goes up
    extended,      // the same behind an E0h prefix
    print_screen,  // its own sequences, as a fake Shift and keypad *
    pause,         // its own sequence when pressed, nothing when let go
};

struct PcKey {
    Key key;
    const char* code;   // its KeyboardEvent.code
    std::uint8_t make;  // set-1 make code
    Sends sends;
    char types;  // what it types unshifted, for key scripts and the terminal; 0: nothing
};

// Every key of the PC keyboard: the 102 keys of the international keyboard
// and the three Windows keys.
std::span<const PcKey> pc_keys();

// The key whose KeyboardEvent.code is `code`, or Key::unknown.
Key key_of_code(std::string_view code);

// The bytes the keyboard sends for the event; none for a key it does not have.
std::vector<std::uint8_t> set1_bytes(const KeyEvent& event);

// Shift, Ctrl, Alt or a Windows key, left or right.
bool is_modifier(Key key);

// The make code of the key that types `c` (unshifted); the break code is make | 80h.
std::optional<std::uint8_t> scan_code_of(char c);

}  // namespace host
