/*
 * Judges a renderer by SDL's name and flags first, and only for OpenGL by the string its context
 * reports.
 */
#include "host/window/software_drawing.h"

namespace host {
namespace {

constexpr unsigned gl_renderer_name = 0x1F01;  // GL_RENDERER

}  // namespace

bool is_software_gl(std::string_view gl_renderer) {
    for (std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (gl_renderer.find(rasteriser) != std::string_view::npos) return true;
    return false;
}

bool draws_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A renderer that cannot be queried counts as software.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    const std::string_view name = info.name;
    if (name == "software" || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    if (!name.starts_with("opengl")) return false;
    // SDL's OpenGL renderers leave their context current once made.
    using GetString = const unsigned char* (*)(unsigned);
    // Looking the function up at run time avoids linking an OpenGL library. Without the function
    // or its string the answer is false.
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get_string ? get_string(gl_renderer_name) : nullptr;
    return text && is_software_gl(reinterpret_cast<const char*>(text));
}

}  // namespace host
