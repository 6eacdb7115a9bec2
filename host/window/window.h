// The intro's window: every frame the VGA hands over, scaled to 4:3, and the
// keys typed into it.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "pc/frame.h"

namespace host {

// There is no display to open a window on.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Throws NoDisplay when SDL cannot open one. SDL's offscreen and dummy
    // drivers count as no display unless SDL_VIDEODRIVER asks for them.
    Window(bool fullscreen, Scaling scaling);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    void show(const pc::Frame& frame);
    void toggle_fullscreen();
    // False for a window that nobody can type into (offscreen, dummy).
    bool takes_keys() const { return takes_keys_; }

    // What happened in the window since the last look.
    struct Events {
        std::vector<std::uint8_t> key_bytes;  // for the PC's keyboard, in order
        bool quit = false;                    // closed, or Ctrl+F9
        bool screenshot = false;              // F12
        bool pc_key_pressed = false;          // a key for the PC, not a modifier alone
    };
    Events poll();

  private:
    struct SdlDeleter {
        void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    template <typename T>
    using Owned = std::unique_ptr<T, SdlDeleter>;

    void ensure_textures(int width, int height, int prescaled_width, int prescaled_height);
    void redraw();

    Scaling scaling_;
    bool takes_keys_ = true;
    Owned<SDL_Window> window_;
    Owned<SDL_Renderer> renderer_;
    Owned<SDL_Texture> frame_texture_;      // the frame at its own size
    Owned<SDL_Texture> prescaled_texture_;  // integer-scaled, for the smooth pass
    int frame_width_ = 0, frame_height_ = 0;
    int prescaled_width_ = 0, prescaled_height_ = 0;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::uint8_t> shown_pixels_;  // the frame on the screen
    std::array<std::uint8_t, 768> shown_palette_{};
};

}  // namespace host
