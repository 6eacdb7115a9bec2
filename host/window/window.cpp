#include "host/window/window.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "host/window/sdl_scan_codes.h"

namespace host {
namespace {

constexpr char title[] = "<<<Late Again>>> by OMB";
constexpr int default_width = 1280;
constexpr int default_height = 960;

bool shows_nothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

bool modifier(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_MODE:
            return true;
        default:
            return false;
    }
}

}  // namespace

Window::Window(bool fullscreen, Scaling scaling) : scaling_(scaling) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    // Where no display opens, SDL falls back to drivers that show nothing.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (shows_nothing(driver)) {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (asked == nullptr || driver != asked) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw NoDisplay("SDL found only its " + driver + " driver");
        }
        takes_keys_ = false;
    }
    SDL_DisplayMode desktop{};
    int width = default_width, height = default_height;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.h > 0) {
        // Fit the window on the screen with room to spare, still 4:3.
        const Rect fit = picture_area(desktop.w * 9 / 10, desktop.h * 9 / 10);
        if (fit.height < height) {
            width = fit.width;
            height = fit.height;
        }
    }
    window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay(error);
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) {
        const std::string error = SDL_GetError();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay(error);
    }
    if (fullscreen) toggle_fullscreen();
}

Window::~Window() {
    prescaled_texture_.reset();
    frame_texture_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    redraw();
}

void Window::ensure_textures(int width, int height, int prescaled_width, int prescaled_height) {
    if (width != frame_width_ || height != frame_height_) {
        frame_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, width, height));
        SDL_SetTextureScaleMode(frame_texture_.get(), SDL_ScaleModeNearest);
        frame_width_ = width;
        frame_height_ = height;
    }
    if (scaling_ == Scaling::sharp &&
        (prescaled_width != prescaled_width_ || prescaled_height != prescaled_height_)) {
        prescaled_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_TARGET, prescaled_width,
                                                   prescaled_height));
        SDL_SetTextureScaleMode(prescaled_texture_.get(), SDL_ScaleModeLinear);
        prescaled_width_ = prescaled_width;
        prescaled_height_ = prescaled_height;
    }
}

void Window::show(const pc::Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    // Held pictures and text screens repeat frame after frame: a frame like
    // the one on the screen needs no upload and no redraw.
    if (frame.width == frame_width_ && frame.height == frame_height_ &&
        frame.palette == shown_palette_ && frame.pixels == shown_pixels_)
        return;
    shown_pixels_ = frame.pixels;
    shown_palette_ = frame.palette;
    int out_width = 0, out_height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &out_width, &out_height);
    const Rect area = picture_area(out_width, out_height);
    const IntegerFactors prescale =
        sharp_prescale(frame.width, frame.height, area.width, area.height);
    ensure_textures(frame.width, frame.height, frame.width * prescale.x, frame.height * prescale.y);

    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | std::uint32_t{frame.palette[3 * i]} << 16 |
                     std::uint32_t{frame.palette[3 * i + 1]} << 8 | frame.palette[3 * i + 2];
    rgb_.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = colours[frame.pixels[i]];
    SDL_UpdateTexture(frame_texture_.get(), nullptr, rgb_.data(), frame.width * 4);
    redraw();
}

void Window::redraw() {
    if (!frame_texture_) return;
    int out_width = 0, out_height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &out_width, &out_height);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    if (scaling_ == Scaling::sharp) {
        const Rect area = picture_area(out_width, out_height);
        SDL_SetRenderTarget(renderer_.get(), prescaled_texture_.get());
        SDL_RenderCopy(renderer_.get(), frame_texture_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer_.get(), prescaled_texture_.get(), nullptr, &target);
    } else {
        const IntegerFactors k =
            nearest_factors(frame_width_, frame_height_, out_width, out_height);
        const int w = frame_width_ * k.x, h = frame_height_ * k.y;
        const SDL_Rect target{(out_width - w) / 2, (out_height - h) / 2, w, h};
        SDL_RenderCopy(renderer_.get(), frame_texture_.get(), nullptr, &target);
    }
    SDL_RenderPresent(renderer_.get());
}

Window::Events Window::poll() {
    Events events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redraw();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool pressed = event.type == SDL_KEYDOWN;
                const SDL_Keysym key = event.key.keysym;
                // Host keys never reach the PC, pressed, held or let go.
                const bool fullscreen_key =
                    key.scancode == SDL_SCANCODE_F11 ||
                    (key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT));
                const bool quit_key = key.scancode == SDL_SCANCODE_F9 && (key.mod & KMOD_CTRL);
                if (fullscreen_key || quit_key || key.scancode == SDL_SCANCODE_F12) {
                    if (pressed && !event.key.repeat) {
                        if (fullscreen_key) toggle_fullscreen();
                        if (quit_key) events.quit = true;
                        if (key.scancode == SDL_SCANCODE_F12) events.screenshot = true;
                    }
                    break;
                }
                if (pressed && !modifier(key.scancode)) events.pc_key_pressed = true;
                const auto bytes = set1_bytes(key.scancode, pressed);
                events.key_bytes.insert(events.key_bytes.end(), bytes.begin(), bytes.end());
                break;
            }
            default:
                break;
        }
    }
    return events;
}

}  // namespace host
