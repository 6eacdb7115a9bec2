// What a key typed into the window or the page does: a host key acts and the
// PC never sees it; any other key goes to the PC, and counts as a key press
// unless it is a modifier alone.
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

}  // namespace
