// Keys in the window are the front ends' keys: SDL's scancodes name the same
// keys as the browser's code names (whose bytes tests/host/run checks), and
// SDL's modifier state gives the held modifiers.
#include "host/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(WindowKeys, AreTheKeysOfTheBrowsersCodeNames) {
    struct Case {
        SDL_Scancode scancode;
        const char* code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Y, "KeyY"},
        {SDL_SCANCODE_N, "KeyN"},
        {SDL_SCANCODE_A, "KeyA"},
        {SDL_SCANCODE_1, "Digit1"},
        {SDL_SCANCODE_0, "Digit0"},
        {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_RETURN, "Enter"},
        {SDL_SCANCODE_GRAVE, "Backquote"},
        {SDL_SCANCODE_LCTRL, "ControlLeft"},
        {SDL_SCANCODE_RCTRL, "ControlRight"},
        {SDL_SCANCODE_LGUI, "MetaLeft"},
        {SDL_SCANCODE_UP, "ArrowUp"},
        {SDL_SCANCODE_KP_8, "Numpad8"},
        {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
        {SDL_SCANCODE_DELETE, "Delete"},
        {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"},
        {SDL_SCANCODE_APPLICATION, "ContextMenu"},
        {SDL_SCANCODE_F9, "F9"},
        {SDL_SCANCODE_PAUSE, "Pause"},
        {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
        // AltGr where X reports it as the Mode key: right Alt.
        {SDL_SCANCODE_MODE, "AltRight"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::key_of(c.scancode), host::key_of_code(c.code))
            << SDL_GetScancodeName(c.scancode);
    // A key that the PC keyboard does not have sends nothing.
    EXPECT_TRUE(host::set1_bytes({host::key_of(SDL_SCANCODE_AUDIOPLAY), true}).empty());
}

TEST(WindowKeys, EveryLetterAndDigitHasItsOwnCode) {
    std::set<std::uint8_t> seen;
    for (int k = SDL_SCANCODE_A; k <= SDL_SCANCODE_0; ++k) {
        const auto press = host::set1_bytes({host::key_of(static_cast<SDL_Scancode>(k)), true});
        ASSERT_EQ(press.size(), 1u);
        EXPECT_LT(press[0], 0x80);
        EXPECT_TRUE(seen.insert(press[0]).second);
    }
}

// Each of SDL's modifier keys is a modifier, and nothing else is.
TEST(WindowKeys, ModifiersAreSdlsModifierKeys) {
    for (int k = SDL_SCANCODE_UNKNOWN; k < SDL_NUM_SCANCODES; ++k) {
        const auto scancode = static_cast<SDL_Scancode>(k);
        const bool modifier =
            (k >= SDL_SCANCODE_LCTRL && k <= SDL_SCANCODE_RGUI) || scancode == SDL_SCANCODE_MODE;
        EXPECT_EQ(host::is_modifier(host::key_of(scancode)), modifier)
            << SDL_GetScancodeName(scancode);
    }
}

TEST(WindowKeys, HeldModifiersFromEitherSide) {
    EXPECT_TRUE(host::held_modifiers(KMOD_RCTRL).ctrl);
    EXPECT_FALSE(host::held_modifiers(KMOD_RCTRL).alt);
    EXPECT_TRUE(host::held_modifiers(KMOD_LALT).alt);
    EXPECT_FALSE(host::held_modifiers(KMOD_SHIFT | KMOD_GUI).ctrl);
    EXPECT_FALSE(host::held_modifiers(KMOD_SHIFT | KMOD_GUI).alt);
}

// SDL's key code carries what the key types on the user's layout: on a
// German keyboard the key in the place of Z has SDLK_y, and answers Y.
TEST(WindowKeys, TheLayoutsCharacterComesWithSdlsKeyCode) {
    EXPECT_EQ(host::typed_by(SDLK_y), 'y');
    EXPECT_EQ(host::typed_by(SDLK_2), '2');
    EXPECT_EQ(host::typed_by(SDLK_AMPERSAND), '&');
    EXPECT_EQ(host::typed_by(SDLK_F9), '\0');
    EXPECT_EQ(host::typed_by(SDLK_UP), '\0');
    EXPECT_EQ(host::typed_by(SDLK_UNKNOWN), '\0');
    host::TypedKeys keys;
    const host::Key z_place = host::key_of(SDL_SCANCODE_Z);
    EXPECT_EQ(host::set1_bytes(keys.for_pc({{z_place, true}, host::typed_by(SDLK_y)})),
              std::vector<std::uint8_t>{0x15});
    EXPECT_EQ(host::set1_bytes(keys.for_pc({{z_place, false}, host::typed_by(SDLK_y)})),
              std::vector<std::uint8_t>{0x95});
}

}  // namespace
