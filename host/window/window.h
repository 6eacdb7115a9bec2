// The intro's window: every frame the VGA hands over, scaled to 4:3, and the
// keys typed into it. Where SDL's renderer draws in software the window
// scales each frame itself, straight into the window's surface (where SDL's
// software renderer would copy it) or, under OpenGL, into a texture of the
// picture's size, copied 1:1; on a GPU the renderer scales a texture of the
// frame's size.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "host/outputs/rgb_scaler.h"
#include "host/run/front_end_keys.h"
#include "host/window/text_overlay.h"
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
    Window(bool fullscreen, Scaling scaling, WindowScaler scaler);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // A frame with the text over it (none: no lines), in one draw.
    void show(const pc::Frame& frame, std::vector<std::string> overlay);
    // Text over the picture on the screen (none: no lines), drawn from now on.
    void set_overlay(std::vector<std::string> lines);
    void toggle_fullscreen();
    // False for a window that nobody can type into (offscreen, dummy).
    bool takes_keys() const { return takes_keys_; }

    // What happened in the window since the last look.
    struct Events {
        std::vector<std::uint8_t> key_bytes;  // for the PC's keyboard, in order
        bool quit = false;                    // closed, or Ctrl+F9
        bool screenshot = false;              // F12
        bool pc_key_pressed = false;          // a key for the PC, not a modifier alone
        bool pause = false;                   // Pause
        // Every key pressed but the host's, repeats too, for whoever holds
        // the keys while the PC gets none.
        std::vector<Key> pressed;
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

    void create_renderer(WindowScaler scaler);
    // A host key went down.
    void act(HostAction action, Events& events);
    // Scales or uploads the frame on the screen for the current window size;
    // `whole` when the window may have lost the picture (exposed, resized).
    void draw(bool whole);
    // No renderer: the window's surface takes the scaled picture.
    bool into_surface() const { return own_scaling_ && !renderer_; }
    void draw_into_surface(bool whole);
    // Where the own scaler puts the picture in a window of that size.
    Rect own_area(int out_width, int out_height, IntegerFactors& prescale) const;
    void draw_own(int out_width, int out_height);
    void draw_by_renderer(int out_width, int out_height);
    // Makes `texture` `width` x `height` (it keeps its size if it has it).
    void ensure_texture(Owned<SDL_Texture>& texture, int access, SDL_ScaleMode mode, int width,
                        int height);
    void present(SDL_Texture* texture, const Rect& target);
    // The overlay into the renderer's output, before it is presented.
    void render_overlay();

    Scaling scaling_;
    bool own_scaling_ = false;
    bool takes_keys_ = true;
    Owned<SDL_Window> window_;
    Owned<SDL_Renderer> renderer_;
    Owned<SDL_Texture> frame_texture_;      // the frame at its own size
    Owned<SDL_Texture> prescaled_texture_;  // integer-scaled, for the smooth pass
    Owned<SDL_Texture> picture_texture_;    // scaled by the window, shown 1:1
    Owned<SDL_Texture> overlay_texture_;    // the overlay, blended over the picture
    RgbScaler scaler_;
    TypedKeys typed_keys_;
    TextOverlay overlay_;
    std::vector<std::uint32_t> rgb_;
    pc::Frame shown_;  // the frame on the screen
    // The window's surface as drawn last, and the rows a frame changed.
    struct DrawnSurface {
        const SDL_Surface* surface = nullptr;
        int width = 0, height = 0;
    } drawn_surface_;
    std::vector<SDL_Rect> changed_;
};

}  // namespace host
