// What a key typed into the window or the page does: a host key acts and the
// PC never sees it; any other key goes to the PC, and counts as a key press
// unless it is a modifier alone. A letter or a digit reaches the PC by what it
// types on the user's layout, any other key by its place.
#include "host/run/front_end_keys.h"

#include <gtest/gtest.h>

namespace {

using host::HostAction;

struct HostCase {
    const char* code;
    host::HeldModifiers held;
    HostAction action;
};

TEST(FrontEndKeys, HostKeysWithTheirModifiers) {
    const HostCase cases[] = {
        {"F11", {}, HostAction::toggle_fullscreen},
        {"F11", {.ctrl = true}, HostAction::toggle_fullscreen},
        {"Enter", {.alt = true}, HostAction::toggle_fullscreen},
        {"Enter", {}, HostAction::none},
        {"NumpadEnter", {.alt = true}, HostAction::none},
        {"F12", {}, HostAction::save_screenshot},
        {"F9", {.ctrl = true}, HostAction::stop_run},
        {"F9", {.ctrl = true, .alt = true}, HostAction::stop_run},
        {"F9", {}, HostAction::none},
        {"F9", {.alt = true}, HostAction::none},
        {"ControlLeft", {.ctrl = true}, HostAction::none},
        {"KeyY", {.ctrl = true, .alt = true}, HostAction::none},
        {"Pause", {}, HostAction::pause},
        {"Pause", {.ctrl = true}, HostAction::pause},
    };
    for (const HostCase& c : cases)
        EXPECT_EQ(host::host_action(host::key_of_code(c.code), c.held), c.action)
            << c.code << (c.held.ctrl ? " with Ctrl" : "") << (c.held.alt ? " with Alt" : "");
}

TEST(FrontEndKeys, AModifierAloneIsNoKeyPress) {
    for (const char* code : {"ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",
                             "AltRight", "MetaLeft", "MetaRight"})
        EXPECT_FALSE(host::is_key_press({host::key_of_code(code), true})) << code;
    // Any other key is one, even one the PC keyboard does not have; only going down.
    for (const char* code : {"KeyX", "Space", "Escape", "CapsLock", "F9", "Pause", "Fn"}) {
        EXPECT_TRUE(host::is_key_press({host::key_of_code(code), true})) << code;
        EXPECT_FALSE(host::is_key_press({host::key_of_code(code), false})) << code;
    }
}

struct LayoutCase {
    const char* layout;
    const char* code;  // where the key is
    char typed;        // what it types there
    const char* pc;    // the PC's key that it reaches
};

TEST(FrontEndKeys, LettersAndDigitsGoByWhatTheyTypeOtherKeysByTheirPlace) {
    const LayoutCase cases[] = {
        {"German", "KeyZ", 'y', "KeyY"},
        {"German", "KeyY", 'z', "KeyZ"},
        {"German, with Shift", "KeyZ", 'Y', "KeyY"},
        {"French", "KeyQ", 'a', "KeyA"},
        {"French", "KeyA", 'q', "KeyQ"},
        {"French, with Shift", "Digit2", '2', "Digit2"},
        {"French", "Digit2", '\xE9', "Digit2"},  // é: not an ASCII letter
        {"French", "Digit1", '&', "Digit1"},     // punctuation goes by its place
        {"German", "Semicolon", '\xF6', "Semicolon"},
        {"Russian", "KeyY", '\0', "KeyY"},  // a letter of another script: nothing known
        {"any", "F9", '\0', "F9"},
        {"any", "ArrowUp", '\0', "ArrowUp"},
        {"any", "Escape", '\x1b', "Escape"},
        {"Dvorak", "KeyT", 'y', "KeyY"},
    };
    for (const LayoutCase& c : cases) {
        host::TypedKeys keys;
        const host::Key key = host::key_of_code(c.code);
        const host::Key pc = host::key_of_code(c.pc);
        const host::KeyEvent down = keys.for_pc({{key, true}, c.typed});
        EXPECT_EQ(down.key, pc) << c.layout << ": " << c.code << " typing " << c.typed;
        EXPECT_TRUE(down.pressed);
        // Shift let go first: the key now types something else, but goes up as it went down.
        const host::KeyEvent up = keys.for_pc({{key, false}, '\0'});
        EXPECT_EQ(up.key, pc) << c.layout << ": " << c.code;
        EXPECT_FALSE(up.pressed);
    }
}

TEST(FrontEndKeys, AHeldKeyRepeatsAsItWentDown) {
    host::TypedKeys keys;
    const host::Key z = host::key_of_code("KeyZ");
    EXPECT_EQ(keys.for_pc({{z, true}, 'y'}).key, host::key_of_code("KeyY"));
    EXPECT_EQ(keys.for_pc({{z, true}, 'Z'}).key, host::key_of_code("KeyY"));
    EXPECT_EQ(keys.for_pc({{z, false}, 'z'}).key, host::key_of_code("KeyY"));
    // Up and down again, it types z now.
    EXPECT_EQ(keys.for_pc({{z, true}, 'z'}).key, z);
    // A key let go that never went down (held before the run) goes by its place.
    EXPECT_EQ(keys.for_pc({{host::key_of_code("KeyQ"), false}, 'a'}).key,
              host::key_of_code("KeyQ"));
}

}  // namespace
