// What a key typed into a front end (the window, the page) does. A host key
// acts in the front end when it goes down and never reaches the PC, pressed,
// held or let go: F11 or Alt+Enter switch fullscreen, F12 saves the picture,
// Ctrl+F9 ends the run. Every other key goes to the PC as its set-1 bytes
// (scan_codes.h), and one going down that is not a modifier alone is a key
// press, which the launcher's last screen waits for: Shift, Ctrl or Alt are
// on the way to Ctrl+F9 or Alt+Enter.
#pragma once

#include "host/run/scan_codes.h"

namespace host {

// In this order in the page too (page.js).
enum class HostAction { none, toggle_fullscreen, save_screenshot, stop_run };

// The modifiers held down with a key.
struct HeldModifiers {
    bool ctrl = false;
    bool alt = false;
};

// The host key that `key` is with `held`, or HostAction::none for a key for the PC.
HostAction host_action(Key key, HeldModifiers held);

// Whether a key event for the PC answers a wait for any key.
bool is_key_press(const KeyEvent& event);

}  // namespace host
