// Keys in the window reach the PC as set-1 bytes.
#include "host/window/sdl_scan_codes.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte sequences compared as text, which also reads well in a failure.
std::string hex(const Bytes& bytes) {
    std::string out;
    // Two hex digits, a space and the closing zero fill the four chars exactly; a byte never needs
    // a third digit.
    char digits[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", b);
        out += digits;
    }
    return out;
}

TEST(WindowKeys, SendSetOneScanCodes) {
    struct Case {
        SDL_Scancode key;
        Bytes press, release;
    };
    // A release is the press with bit 7 set, 0x15 becoming 0x95, and an E0 prefix is repeated
    // unchanged. The prefix alone tells the up arrow from keypad 8. Pause sends everything on the
    // press and nothing on release; Print Screen releases its two codes in reverse order. A key
    // without a code gives no bytes.
    const Case cases[] = {
        {SDL_SCANCODE_Y, {0x15}, {0x95}},
        {SDL_SCANCODE_N, {0x31}, {0xB1}},
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_1, {0x02}, {0x82}},
        {SDL_SCANCODE_6, {0x07}, {0x87}},
        {SDL_SCANCODE_0, {0x0B}, {0x8B}},
        {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
        {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
        {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
        {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
        {SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
        {SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
        {SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
        {SDL_SCANCODE_AUDIOPLAY, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(host::set1_bytes(c.key, true)), hex(c.press)) << SDL_GetScancodeName(c.key);
        EXPECT_EQ(hex(host::set1_bytes(c.key, false)), hex(c.release))
            << SDL_GetScancodeName(c.key);
    }
}

TEST(WindowKeys, EveryLetterAndDigitHasItsOwnCode) {
    std::set<std::string> seen;
    // Relies on SDL numbering A to Z, 1 to 9 and then 0 without a gap, 36 keys in all.
    for (int k = SDL_SCANCODE_A; k <= SDL_SCANCODE_0; ++k) {
        const Bytes press = host::set1_bytes(static_cast<SDL_Scancode>(k), true);
        // Stops the test here on an empty result, before press[0] is read.
        ASSERT_EQ(press.size(), 1u);
        EXPECT_LT(press[0], 0x80);
        // The insert reports false if an earlier key already gave the same code.
        EXPECT_TRUE(seen.insert(hex(press)).second);
    }
}

}  // namespace
