// What a key typed into a front end (the window, the page) does. A host key
// acts in the front end when it goes down and never reaches the PC, pressed,
// held or let go: F11 or Alt+Enter switch fullscreen, F12 saves the picture,
// Ctrl+F9 ends the run, Pause holds it for the front end's study view (a page
// without one, a fast run's, passes Pause to the PC). Every other key goes to the PC as
// its set-1 bytes (scan_codes.h), and one going down that is not a modifier
// alone is a key press, which the launcher's last screen waits for: Shift,
// Ctrl or Alt are on the way to Ctrl+F9 or Alt+Enter.
#pragma once

#include <map>

#include "host/run/scan_codes.h"

namespace host {

// In this order in the page too (page.js).
enum class HostAction { none, toggle_fullscreen, save_screenshot, stop_run, pause };

// The modifiers held down with a key.
struct HeldModifiers {
    bool ctrl = false;
    bool alt = false;
};

// The host key that `key` is with `held`, or HostAction::none for a key for the PC.
HostAction host_action(Key key, HeldModifiers held);

// Whether a key event for the PC answers a wait for any key.
bool is_key_press(const KeyEvent& event);

// A key of the user's keyboard going down or up, and the character it typed
// on the user's layout ('\0' for none, or not known).
struct TypedKeyEvent {
    KeyEvent event;
    char typed = '\0';
};

// The user's keys as the PC gets them. A key that types a letter or a digit
// reaches the PC as the key that types it on the PC's keyboard, as the DOS
// keyboard drivers of other countries gave it to programs: the German Y (in
// the place of the PC's Z) answers Y, the French A (in the place of Q) types
// A. Every other key goes by its place: F-keys, arrows, Escape, modifiers,
// punctuation, the letters of other scripts. A key goes up, and repeats, as
// the key it went down as, whatever it types by then.
class TypedKeys {
  public:
    KeyEvent for_pc(const TypedKeyEvent& typed);

  private:
    std::map<Key, Key> held_;  // a key held down, and the key it went down as
};

}  // namespace host
