/*
 * Translates keys between the names that hosts use and the bytes that a PC keyboard sends. One
 * constant table holds a row for each known key, and every lookup is a linear search of it through
 * find. set1_bytes turns a press or release into scan code bytes, key_of_code turns a browser's
 * key name into a Key, and scan_code_of goes from a character to the make code of the key that
 * types it. Nothing here changes state, so the calls may come in any order.
 */
#include "host/run/scan_codes.h"

#include <algorithm>

#include "platform/keyboard_8042.h"

namespace host {
namespace {

namespace keyboard = platform::keyboard;

// Key values are HID usage numbers, so a cast is enough; is_modifier casts back the same way.
constexpr Key hid(std::uint16_t usage) {
    return static_cast<Key>(usage);
}

constexpr Sends plain = Sends::plain;
constexpr Sends extended = Sends::extended;

// HID usage, KeyboardEvent.code, set-1 make code, how it is sent, what it types.
constexpr PcKey keys[] = {
    {hid(0x29), "Escape", 0x01, plain, '\x1b'},
    {hid(0x1E), "Digit1", 0x02, plain, '1'},
    {hid(0x1F), "Digit2", 0x03, plain, '2'},
    {hid(0x20), "Digit3", 0x04, plain, '3'},
    {hid(0x21), "Digit4", 0x05, plain, '4'},
    {hid(0x22), "Digit5", 0x06, plain, '5'},
    {hid(0x23), "Digit6", 0x07, plain, '6'},
    {hid(0x24), "Digit7", 0x08, plain, '7'},
    {hid(0x25), "Digit8", 0x09, plain, '8'},
    {hid(0x26), "Digit9", 0x0A, plain, '9'},
    {hid(0x27), "Digit0", 0x0B, plain, '0'},
    {hid(0x2D), "Minus", 0x0C, plain, '-'},
    {hid(0x2E), "Equal", 0x0D, plain, '='},
    {hid(0x2A), "Backspace", 0x0E, plain, '\b'},
    {hid(0x2B), "Tab", 0x0F, plain, '\t'},
    {hid(0x14), "KeyQ", 0x10, plain, 'q'},
    {hid(0x1A), "KeyW", 0x11, plain, 'w'},
    {hid(0x08), "KeyE", 0x12, plain, 'e'},
    {hid(0x15), "KeyR", 0x13, plain, 'r'},
    {hid(0x17), "KeyT", 0x14, plain, 't'},
    {hid(0x1C), "KeyY", 0x15, plain, 'y'},
    {hid(0x18), "KeyU", 0x16, plain, 'u'},
    {hid(0x0C), "KeyI", 0x17, plain, 'i'},
    {hid(0x12), "KeyO", 0x18, plain, 'o'},
    {hid(0x13), "KeyP", 0x19, plain, 'p'},
    {hid(0x2F), "BracketLeft", 0x1A, plain, '['},
    {hid(0x30), "BracketRight", 0x1B, plain, ']'},
    {hid(0x28), "Enter", 0x1C, plain, '\r'},
    {hid(0xE0), "ControlLeft", 0x1D, plain, 0},
    {hid(0x04), "KeyA", 0x1E, plain, 'a'},
    {hid(0x16), "KeyS", 0x1F, plain, 's'},
    {hid(0x07), "KeyD", 0x20, plain, 'd'},
    {hid(0x09), "KeyF", 0x21, plain, 'f'},
    {hid(0x0A), "KeyG", 0x22, plain, 'g'},
    {hid(0x0B), "KeyH", 0x23, plain, 'h'},
    {hid(0x0D), "KeyJ", 0x24, plain, 'j'},
    {hid(0x0E), "KeyK", 0x25, plain, 'k'},
    {hid(0x0F), "KeyL", 0x26, plain, 'l'},
    {hid(0x33), "Semicolon", 0x27, plain, ';'},
    {hid(0x34), "Quote", 0x28, plain, '\''},
    {hid(0x35), "Backquote", 0x29, plain, '`'},
    {hid(0xE1), "ShiftLeft", 0x2A, plain, 0},
    {hid(0x31), "Backslash", 0x2B, plain, '\\'},
    {hid(0x1D), "KeyZ", 0x2C, plain, 'z'},
    {hid(0x1B), "KeyX", 0x2D, plain, 'x'},
    {hid(0x06), "KeyC", 0x2E, plain, 'c'},
    {hid(0x19), "KeyV", 0x2F, plain, 'v'},
    {hid(0x05), "KeyB", 0x30, plain, 'b'},
    {hid(0x11), "KeyN", 0x31, plain, 'n'},
    {hid(0x10), "KeyM", 0x32, plain, 'm'},
    {hid(0x36), "Comma", 0x33, plain, ','},
    {hid(0x37), "Period", 0x34, plain, '.'},
    {hid(0x38), "Slash", 0x35, plain, '/'},
    {hid(0xE5), "ShiftRight", 0x36, plain, 0},
    {hid(0x55), "NumpadMultiply", 0x37, plain, '*'},
    {hid(0xE2), "AltLeft", 0x38, plain, 0},
    {hid(0x2C), "Space", 0x39, plain, ' '},
    {hid(0x39), "CapsLock", 0x3A, plain, 0},
    {hid(0x3A), "F1", 0x3B, plain, 0},
    {hid(0x3B), "F2", 0x3C, plain, 0},
    {hid(0x3C), "F3", 0x3D, plain, 0},
    {hid(0x3D), "F4", 0x3E, plain, 0},
    {hid(0x3E), "F5", 0x3F, plain, 0},
    {hid(0x3F), "F6", 0x40, plain, 0},
    {hid(0x40), "F7", 0x41, plain, 0},
    {hid(0x41), "F8", 0x42, plain, 0},
    {hid(0x42), "F9", 0x43, plain, 0},
    {hid(0x43), "F10", 0x44, plain, 0},
    {hid(0x53), "NumLock", 0x45, plain, 0},
    {hid(0x47), "ScrollLock", 0x46, plain, 0},
    {hid(0x5F), "Numpad7", 0x47, plain, 0},
    {hid(0x60), "Numpad8", 0x48, plain, 0},
    {hid(0x61), "Numpad9", 0x49, plain, 0},
    {hid(0x56), "NumpadSubtract", 0x4A, plain, 0},
    {hid(0x5C), "Numpad4", 0x4B, plain, 0},
    {hid(0x5D), "Numpad5", 0x4C, plain, 0},
    {hid(0x5E), "Numpad6", 0x4D, plain, 0},
    {hid(0x57), "NumpadAdd", 0x4E, plain, 0},
    {hid(0x59), "Numpad1", 0x4F, plain, 0},
    {hid(0x5A), "Numpad2", 0x50, plain, 0},
    {hid(0x5B), "Numpad3", 0x51, plain, 0},
    {hid(0x62), "Numpad0", 0x52, plain, 0},
    {hid(0x63), "NumpadDecimal", 0x53, plain, 0},
    {hid(0x64), "IntlBackslash", 0x56, plain, 0},
    {hid(0x44), "F11", 0x57, plain, 0},
    {hid(0x45), "F12", 0x58, plain, 0},
    // The keys that came with the 101-key keyboard, behind E0h.
    {hid(0x58), "NumpadEnter", 0x1C, extended, 0},
    {hid(0xE4), "ControlRight", 0x1D, extended, 0},
    {hid(0x54), "NumpadDivide", 0x35, extended, 0},
    {hid(0xE6), "AltRight", 0x38, extended, 0},
    {hid(0x4A), "Home", 0x47, extended, 0},
    {hid(0x52), "ArrowUp", 0x48, extended, 0},
    {hid(0x4B), "PageUp", 0x49, extended, 0},
    {hid(0x50), "ArrowLeft", 0x4B, extended, 0},
    {hid(0x4F), "ArrowRight", 0x4D, extended, 0},
    {hid(0x4D), "End", 0x4F, extended, 0},
    {hid(0x51), "ArrowDown", 0x50, extended, 0},
    {hid(0x4E), "PageDown", 0x51, extended, 0},
    {hid(0x49), "Insert", 0x52, extended, 0},
    {hid(0x4C), "Delete", 0x53, extended, 0},
    {hid(0xE3), "MetaLeft", 0x5B, extended, 0},
    {hid(0xE7), "MetaRight", 0x5C, extended, 0},
    {hid(0x65), "ContextMenu", 0x5D, extended, 0},
    {hid(0x46), "PrintScreen", 0x37, Sends::print_screen, 0},
    {hid(0x48), "Pause", 0x45, Sends::pause, 0},
};

// The HID's modifier keys: left Ctrl, Shift, Alt, GUI, then the right ones.
constexpr std::uint16_t first_modifier = 0xE0, last_modifier = 0xE7;

// The row that `matches`, or none.
template <typename Matches>
const PcKey* find(Matches matches) {
    // The end of the table becomes a null pointer, which callers with a key or text from outside
    // test for.
    const auto at = std::find_if(std::begin(keys), std::end(keys), matches);
    return at == std::end(keys) ? nullptr : at;
}

// The make code of the table's key named `code`, for the keys whose codes
// other keys send.
std::uint8_t make_of(std::string_view code) {
    // Dereferenced without a test: `code` must be in the table, as the four names passed below
    // are. A name without a row would be a null dereference.
    return find([&](const PcKey& k) { return k.code == code; })->make;
}

}  // namespace

std::span<const PcKey> pc_keys() {
    return keys;
}

Key key_of_code(std::string_view code) {
    // The match is exact, case included: "KeyA" is found, "keya" gives Key::unknown.
    const PcKey* key = find([&](const PcKey& k) { return k.code == code; });
    return key == nullptr ? Key::unknown : key->key;
}

std::vector<std::uint8_t> set1_bytes(const KeyEvent& event) {
    const PcKey* key = find([&](const PcKey& k) { return k.key == event.key; });
    // A key without a row sends nothing: the caller gets an empty vector, not an error.
    if (key == nullptr) return {};
    // A release is the make code with the break bit set. Set 1 uses 80h for it, so the A key sends
    // 1Eh down and 9Eh up. The print_screen and pause cases build their own bytes instead.
    const auto code =
        static_cast<std::uint8_t>(event.pressed ? key->make : key->make | keyboard::break_bit);
    switch (key->sends) {
        case Sends::plain:
            return {code};
        case Sends::extended:
            // The prefix tells apart keys that share a make code, on release as on press: 1Ch
            // alone is Enter, behind the prefix it is the keypad's Enter.
            return {keyboard::extended_prefix, code};
        case Sends::print_screen: {
            // An extended left Shift, then the keypad's * extended.
            const std::uint8_t shift = make_of("ShiftLeft"), star = make_of("NumpadMultiply");
            if (event.pressed)
                return {keyboard::extended_prefix, shift, keyboard::extended_prefix, star};
            // The release undoes the press in reverse order, star before shift: E0 2A E0 37 going
            // down, E0 B7 E0 AA coming up. The casts are needed because | yields an int, which a
            // braced list of bytes does not accept.
            return {
                keyboard::extended_prefix, static_cast<std::uint8_t>(star | keyboard::break_bit),
                keyboard::extended_prefix, static_cast<std::uint8_t>(shift | keyboard::break_bit)};
        }
        case Sends::pause: {
            // Ctrl and Num Lock behind their prefix, down and at once up; nothing on release.
            const std::uint8_t ctrl = make_of("ControlLeft"), num_lock = make_of("NumLock");
            // The break codes already went out with the press, so the release has nothing left to
            // send.
            if (!event.pressed) return {};
            // In numbers: E1 1D 45, then E1 9D C5.
            return {keyboard::pause_prefix,
                    ctrl,
                    num_lock,
                    keyboard::pause_prefix,
                    static_cast<std::uint8_t>(ctrl | keyboard::break_bit),
                    static_cast<std::uint8_t>(num_lock | keyboard::break_bit)};
        }
    }
    // Each case above returns, so only a value outside them gets here.
    return {};
}

bool is_modifier(Key key) {
    const auto usage = static_cast<std::uint16_t>(key);
    // The modifiers' usages are consecutive, so a range test covers them: right Shift, E5h, is in;
    // Caps Lock, 39h, is out.
    return usage >= first_modifier && usage <= last_modifier;
}

std::optional<std::uint8_t> scan_code_of(char c) {
    // Gives the key alone, without the Shift that a capital needs: 'Q' yields 10h just as 'q'
    // does. Shifted signs such as '!' have no row and yield nothing.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The Enter row types a carriage return, so a line feed from a text finds it too and yields
    // 1Ch.
    if (c == '\n') c = '\r';
    // Rows that type nothing hold 0, so a null character would otherwise match the first of them,
    // left Ctrl.
    if (c == '\0') return std::nullopt;
    const PcKey* key = find([&](const PcKey& k) { return k.types == c; });
    if (key == nullptr) return std::nullopt;
    // The make code is enough without a prefix, because every row that types a character is a
    // plain one.
    return key->make;
}

}  // namespace host
