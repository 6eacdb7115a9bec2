// Whether an SDL renderer draws on the CPU: SDL's own software renderer, or
// OpenGL on a software rasteriser (Mesa's llvmpipe, softpipe or swrast, as
// on a machine without a GPU or on a remote display).
#pragma once

#include <SDL2/SDL.h>

#include <string_view>

namespace host {

bool draws_in_software(SDL_Renderer* renderer);

// For an OpenGL context's GL_RENDERER string.
bool is_software_gl(std::string_view gl_renderer);

}  // namespace host
