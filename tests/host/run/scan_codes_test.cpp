// The PC keyboard's keys, as every front end reads them: by the browser's
// code names, by the characters a key script types, and the set-1 bytes
// each one sends.
#include "host/run/scan_codes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Spells each byte as two upper-case digits and a space, so {0xE0, 0x1C} becomes "E0 1C " and no
// bytes become "". A failed comparison then shows readable codes.
std::string hex(const Bytes& bytes) {
    std::string out;
    // Two digits, the space and the closing zero fill the four chars exactly.
    char digits[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    return out;
}

// A release repeats the key's last byte with bit 7 set, 0x15 to 0x95, after the same E0 prefix.
// Pause sends its whole sequence on the press and nothing on the release, and PrintScreen releases
// its two codes in reverse order. A name without a key, the empty one included, gives no bytes
// either way.
TEST(PcKeys, TheBrowsersCodeNamesSendSetOneScanCodes) {
    struct Case {
        const char* code;
        Bytes press, release;
    };
    const Case cases[] = {
        {"KeyY", {0x15}, {0x95}},
        {"KeyN", {0x31}, {0xB1}},
        {"Digit2", {0x03}, {0x83}},
        {"Enter", {0x1C}, {0x9C}},
        {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
        {"ShiftRight", {0x36}, {0xB6}},
        {"AltRight", {0xE0, 0x38}, {0xE0, 0xB8}},
        {"MetaLeft", {0xE0, 0x5B}, {0xE0, 0xDB}},
        {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {"Fn", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const host::Key key = host::key_of_code(c.code);
        EXPECT_EQ(hex(host::set1_bytes({key, true})), hex(c.press)) << c.code;
        EXPECT_EQ(hex(host::set1_bytes({key, false})), hex(c.release)) << c.code;
    }
}

// One row a key: no code name, HID usage or scan code sequence twice.
TEST(PcKeys, EachKeyIsInTheTableOnce) {
    // insert() reports false in its second member for a value already held, so a duplicate fails
    // at its own row, under its code name.
    std::set<std::string> codes, sequences;
    std::set<host::Key> keys;
    for (const host::PcKey& k : host::pc_keys()) {
        EXPECT_TRUE(codes.insert(k.code).second) << k.code;
        EXPECT_TRUE(keys.insert(k.key).second) << k.code;
        // Keys that sent nothing would clash here as well, since they would share the text "".
        EXPECT_TRUE(sequences.insert(hex(host::set1_bytes({k.key, true}))).second) << k.code;
        EXPECT_EQ(host::key_of_code(k.code), k.key) << k.code;
    }
    // The 102 keys of the international keyboard, and three Windows keys.
    EXPECT_EQ(codes.size(), 105u);
}

// Comparing whole sets catches a missing modifier as well as a key wrongly counted as one.
TEST(PcKeys, ModifiersAreShiftCtrlAltAndTheWindowsKeys) {
    std::set<std::string> modifiers;
    for (const host::PcKey& k : host::pc_keys())
        if (host::is_modifier(k.key)) modifiers.insert(k.code);
    EXPECT_EQ(modifiers,
              (std::set<std::string>{"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight",
                                     "AltLeft", "AltRight", "MetaLeft", "MetaRight"}));
    EXPECT_FALSE(host::is_modifier(host::Key::unknown));
}

// Letters give the same code in either case, and both line ends give Enter. A character that needs
// Shift, such as '!', has no code, while '*' has one of its own, 0x37.
TEST(PcKeys, ACharacterIsTypedByItsUnshiftedKey) {
    struct Case {
        char c;
        std::optional<std::uint8_t> make;
    };
    const Case cases[] = {
        {'y', 0x15},         {'Y', 0x15},          {'2', 0x03},         {' ', 0x39}, {'\r', 0x1C},
        {'\n', 0x1C},        {'\x1b', 0x01},       {'*', 0x37},         {'`', 0x29}, {'\\', 0x2B},
        {'!', std::nullopt}, {'\0', std::nullopt}, {'~', std::nullopt},
    };
    // The character is printed as its number because '\0' and '\x1b' have no readable form.
    for (const Case& c : cases) EXPECT_EQ(host::scan_code_of(c.c), c.make) << int{c.c};
}

}  // namespace
