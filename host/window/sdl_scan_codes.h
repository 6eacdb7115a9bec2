// The set-1 scan codes that a key in the window sends to the keyboard
// controller: the make code, with E0h in front for the extended keys.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <vector>

namespace host {

// The bytes the keyboard sends when the key goes down (or up); none for a
// key the PC keyboard does not have. Key repeat sends the press bytes again.
std::vector<std::uint8_t> set1_bytes(SDL_Scancode key, bool pressed);

}  // namespace host
