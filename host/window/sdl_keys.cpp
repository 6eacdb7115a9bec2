#include "host/window/sdl_keys.h"

namespace host {

static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RGUI == 0xE7,
              "SDL's scancodes are HID usages");

Key key_of(SDL_Scancode scancode) {
    // SDL's Mode key, beyond the HID's usages, is AltGr: on a PC keyboard, right Alt.
    if (scancode == SDL_SCANCODE_MODE) return key_of(SDL_SCANCODE_RALT);
    return static_cast<Key>(scancode);
}

char typed_by(SDL_Keycode sym) {
    return sym > 0 && sym < 0x80 ? static_cast<char>(sym) : '\0';
}

HeldModifiers held_modifiers(Uint16 mod) {
    return {.ctrl = (mod & KMOD_CTRL) != 0, .alt = (mod & KMOD_ALT) != 0};
}

}  // namespace host
