// The window's keys in the front ends' own terms (host/run/scan_codes.h,
// front_end_keys.h): SDL's scancodes are USB HID usages already.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include "host/run/front_end_keys.h"
#include "host/run/scan_codes.h"

namespace host {

Key key_of(SDL_Scancode scancode);
// What a key with SDL's key code `sym` types on the user's layout, as far as
// the PC's keys go (TypedKeyEvent): SDL names a key by its unshifted ASCII
// character where it has one.
char typed_by(SDL_Keycode sym);

// The modifiers in SDL's state of them.
HeldModifiers held_modifiers(Uint16 mod);

}  // namespace host
