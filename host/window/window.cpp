/*
 * Shows the PC's frames in an SDL window, scaled and centred between black bars with text lines on
 * top, and turns SDL's events into host actions and keyboard bytes. The constructor settles one of
 * three ways to draw: scaling into the window's surface, scaling into a texture, or leaving the
 * scaling to SDL's renderer. show() keeps a copy of the frame and draw() sends it down the chosen
 * way, so that poll(), a change of overlay or a switch to full screen can repeat the picture
 * without a new frame.
 */
#include "host/window/window.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/outputs/palette_colours.h"
#include "host/run/front_end_keys.h"
#include "host/window/sdl_keys.h"
#include "host/window/software_drawing.h"
#include "pc/machine.h"

namespace host {
namespace {

constexpr char title[] = "<<<Late Again>>> by OMB";
constexpr int default_width = 1280;
constexpr int default_height = 960;

// These SDL drivers open a window without a screen behind it, so success in creating one does not
// mean that anybody sees it.
bool shows_nothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// The black bars around the picture in a window of that size; the picture
// covers the rest.
std::array<SDL_Rect, 4> bars_around(const Rect& picture, int width, int height) {
    // A 1440x1080 picture at x = 240 in a 1920x1080 window gets bars 240 wide at the left and from
    // x = 1680; those above and below come out with height 0.
    const int right = picture.x + picture.width, bottom = picture.y + picture.height;
    return {{{0, 0, width, picture.y},
             {0, bottom, width, height - bottom},
             {0, picture.y, picture.x, picture.height},
             {right, picture.y, width - right, picture.height}}};
}

// 32-bit pixels as the window's scaler writes them: 0xXXRRGGBB.
bool xrgb(const SDL_PixelFormat* format) {
    // The masks are compared instead of the format's name, so any 4-byte layout with red, green
    // and blue in these places will do, whatever its top byte holds.
    return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000u && format->Gmask == 0x00FF00u &&
           format->Bmask == 0x0000FFu;
}

}  // namespace

Window::Window(bool fullscreen, Scaling scaling, WindowScaler scaler)
    : scaling_(scaling), overlay_(pc::Machine::text_font()) {
    // A constructor that throws gets no destructor call, so each later failure has to shut the
    // video subsystem down itself before it throws.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    // Where no display opens, SDL falls back to drivers that show nothing.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (shows_nothing(driver)) {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        // A driver that shows nothing is accepted only when SDL_VIDEODRIVER names exactly that
        // one; the run then goes on without keys from the window.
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
        // On a 1366x768 desktop the limit is 1229x691, so the default height of 960 gives way to
        // the smaller fit; on a large desktop the default size stands.
        if (fit.height < height) {
            width = fit.width;
            height = fit.height;
        }
    }
    window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        // Copied before the shutdown, since SDL's error text lives in a buffer that later SDL
        // calls may overwrite.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay(error);
    }
    create_renderer(scaler);
    if (!renderer_ && !into_surface()) {
        const std::string error = SDL_GetError();
        // Destroyed by hand because the members are otherwise released only after the throw, when
        // the video subsystem would be gone already.
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay(error);
    }
    // This redraws too, but before the first frame draw() finds no picture and returns.
    if (fullscreen) toggle_fullscreen();
    // The thread that shows the frames has one due every 14 ms: it should
    // wake ahead of busy work where the system allows it.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}

// SDL's first choice, unless it draws in software behind OpenGL: then the
// window scales itself and SDL's software renderer, a plain copy into the
// window, costs least. A renderer named in SDL_RENDER_DRIVER is kept.
void Window::create_renderer(WindowScaler scaler) {
    // Target textures are asked for because draw_by_renderer() prescales the frame into one.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) return;
    const bool software = draws_in_software(renderer_.get());
    // The choice is made on the first renderer and kept even if that one is replaced below.
    own_scaling_ = scaler == WindowScaler::own || (scaler == WindowScaler::automatic && software);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    if (scaler == WindowScaler::automatic && software &&
        std::string_view(info.name) != "software" && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        // The old renderer has to go before the window can be given another.
        renderer_.reset();
        // Else SDL backs the window's surface with an OpenGL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        // Cleared so that the name of the first renderer is not taken for that of its replacement.
        info = {};
        if (renderer_) SDL_GetRendererInfo(renderer_.get(), &info);
    }
    // SDL's software renderer would only copy our picture into the window's
    // surface: the window scales into that surface itself, when its pixels
    // are the scaler's.
    if (own_scaling_ && (!renderer_ || std::string_view(info.name) == "software")) {
        // SDL does not allow a window's surface and a renderer on the same window together, so the
        // renderer is released before the surface is asked for.
        renderer_.reset();
        const SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        // Returning with renderer_ empty is what leaves the window drawing into its surface.
        if (surface && xrgb(surface->format)) return;
        // The surface has another pixel layout, so a software renderer converts: own_scaling_ is
        // still set, and draw_own() hands it a finished picture.
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
}

// Textures belong to the renderer and the renderer to the window, so they go in that order, and
// all of them before the video subsystem. Left to the members' own destructors, they would be
// released after SDL_QuitSubSystem().
Window::~Window() {
    overlay_texture_.reset();
    picture_texture_.reset();
    prescaled_texture_.reset();
    frame_texture_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::toggle_fullscreen() {
    // Read from SDL each time instead of being remembered, so it follows the window's actual
    // state. The cursor is hidden in full screen and comes back with the window.
    const bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    draw(true);
}

// Keeps the texture while its size fits and makes a new one otherwise. Only the size is compared,
// so each texture member must be used with the same access and scale mode every time.
void Window::ensure_texture(Owned<SDL_Texture>& texture, int access, SDL_ScaleMode mode, int width,
                            int height) {
    int has_width = 0, has_height = 0;
    if (texture &&
        SDL_QueryTexture(texture.get(), nullptr, nullptr, &has_width, &has_height) == 0 &&
        has_width == width && has_height == height)
        return;
    // No alpha: the copy into the window is a plain one, not a blend.
    texture.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, access, width, height));
    SDL_SetTextureScaleMode(texture.get(), mode);
}

void Window::show(const pc::Frame& frame, std::vector<std::string> overlay) {
    // An empty frame changes nothing: the last picture and its overlay stay.
    if (frame.width <= 0 || frame.height <= 0) return;
    // Held pictures and text screens repeat frame after frame: a frame like
    // the one on the screen needs no upload and no redraw.
    if (pc::same_picture(frame, shown_)) {
        // The picture is the same but the lines may not be; set_overlay() redraws only if they
        // differ.
        set_overlay(std::move(overlay));
        return;
    }
    shown_.width = frame.width;
    shown_.height = frame.height;
    shown_.pixels = frame.pixels;
    shown_.palette = frame.palette;
    // Compared before the lines are moved into the overlay. New lines force a whole redraw,
    // because a panel that shrinks or disappears uncovers picture rows that did not change
    // themselves.
    const bool new_lines = overlay != overlay_.lines();
    overlay_.set_lines(std::move(overlay));
    draw(new_lines);
}

void Window::set_overlay(std::vector<std::string> lines) {
    if (lines == overlay_.lines()) return;
    overlay_.set_lines(std::move(lines));
    draw(true);
}

// `whole` matters only to the surface, which keeps its old content; the two ways through a
// renderer draw everything each time.
void Window::draw(bool whole) {
    if (shown_.width <= 0) return;
    if (into_surface()) {
        draw_into_surface(whole);
        return;
    }
    // The renderer's size in pixels, which on a high-DPI display can exceed the window's size in
    // SDL's units.
    int out_width = 0, out_height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &out_width, &out_height);
    if (own_scaling_)
        draw_own(out_width, out_height);
    else
        draw_by_renderer(out_width, out_height);
}

Rect Window::own_area(int out_width, int out_height, IntegerFactors& prescale) const {
    Rect area = picture_area(out_width, out_height);
    prescale = sharp_prescale(shown_.width, shown_.height, area.width, area.height);
    // Nearest scaling repeats whole pixels only and centres what results: 320x200 with factors 4
    // and 5 in a 1920x1080 output is 1280x1000 at (320, 40).
    if (scaling_ == Scaling::nearest) {
        prescale = nearest_factors(shown_.width, shown_.height, out_width, out_height);
        area.width = shown_.width * prescale.x;
        area.height = shown_.height * prescale.y;
        area.x = (out_width - area.width) / 2;
        area.y = (out_height - area.height) / 2;
    }
    return area;
}

void Window::draw_into_surface(bool whole) {
    // The surface is made anew when the window's size changes; till then it
    // holds the picture drawn last, and only the rows that change are
    // scaled and sent to the screen again.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface || !xrgb(surface->format)) return;
    // The overlay darkens the picture under it in place: rows that did not
    // change hold it darkened once already, so they are scaled again too.
    whole = whole || !overlay_.empty() || surface != drawn_surface_.surface ||
            surface->w != drawn_surface_.width || surface->h != drawn_surface_.height;
    // Remembered only after the comparison above, so that a new surface or size is noticed once
    // and drawn whole.
    drawn_surface_ = {surface, surface->w, surface->h};
    IntegerFactors prescale;
    const Rect area = own_area(surface->w, surface->h, prescale);
    if (whole) {
        const auto bars = bars_around(area, surface->w, surface->h);
        SDL_FillRects(surface, bars.data(), 4, 0);
    }
    // The row offset is in bytes of pitch and the column offset in 4-byte pixels, so the scaler
    // and the overlay both work from the picture's own corner.
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(area.y) * surface->pitch + 4 * area.x;
    const auto& written =
        scaler_.scale(shown_, prescale, area.width, area.height,
                      reinterpret_cast<std::uint32_t*>(pixels), surface->pitch, !whole);
    const TextOverlay::Panel overlay = overlay_.draw(reinterpret_cast<std::uint32_t*>(pixels),
                                                     area.width, area.height, surface->pitch);
    if (whole) {
        SDL_UpdateWindowSurface(window_.get());
        return;
    }
    // The bands count rows from the top of the picture, while SDL wants window coordinates, hence
    // the shift by the area's corner. With no band written, nothing is sent to the screen.
    changed_.clear();
    for (const RgbScaler::RowBand& band : written)
        changed_.push_back({area.x, area.y + band.first, area.width, band.count});
    if (overlay.height > 0) changed_.push_back({area.x, area.y, overlay.width, overlay.height});
    if (!changed_.empty())
        SDL_UpdateWindowSurfaceRects(window_.get(), changed_.data(),
                                     static_cast<int>(changed_.size()));
}

void Window::draw_own(int out_width, int out_height) {
    IntegerFactors prescale;
    const Rect area = own_area(out_width, out_height, prescale);
    // The texture has exactly the size of the area on the screen, so the renderer copies it pixel
    // for pixel and its nearest mode never has to scale.
    ensure_texture(picture_texture_, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, area.width,
                   area.height);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_texture_.get(), nullptr, &pixels, &pitch) != 0) return;
    scaler_.scale(shown_, prescale, area.width, area.height, static_cast<std::uint32_t*>(pixels),
                  pitch);
    // Drawn while the texture is locked and after the scaler has filled it, since the panel
    // darkens the pixels it finds.
    overlay_.draw(static_cast<std::uint32_t*>(pixels), area.width, area.height, pitch);
    SDL_UnlockTexture(picture_texture_.get());
    present(picture_texture_.get(), area);
}

void Window::draw_by_renderer(int out_width, int out_height) {
    ensure_texture(frame_texture_, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest, shown_.width,
                   shown_.height);
    const Colours colours = palette_colours(shown_, PixelLayout::xrgb);
    rgb_.resize(shown_.pixels.size());
    // Each pixel of the frame is an index into its palette; the table of colours is built once per
    // frame and looked up here.
    for (std::size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = colours[shown_.pixels[i]];
    SDL_UpdateTexture(frame_texture_.get(), nullptr, rgb_.data(), shown_.width * 4);
    if (scaling_ == Scaling::nearest) {
        const IntegerFactors k =
            nearest_factors(shown_.width, shown_.height, out_width, out_height);
        const int w = shown_.width * k.x, h = shown_.height * k.y;
        // The renderer enlarges the frame by whole factors in one step, so no intermediate texture
        // is needed.
        present(frame_texture_.get(), {(out_width - w) / 2, (out_height - h) / 2, w, h});
        return;
    }
    const Rect area = picture_area(out_width, out_height);
    const IntegerFactors k = sharp_prescale(shown_.width, shown_.height, area.width, area.height);
    // Two steps keep the pixels' edges sharp: the frame is first enlarged by whole factors without
    // blending, then scaled linearly to the area. With factors 4 and 6, a 320x200 frame passes
    // through a 1280x1200 texture, and blending touches only the borders between the enlarged
    // pixels.
    ensure_texture(prescaled_texture_, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear,
                   shown_.width * k.x, shown_.height * k.y);
    SDL_SetRenderTarget(renderer_.get(), prescaled_texture_.get());
    SDL_RenderCopy(renderer_.get(), frame_texture_.get(), nullptr, nullptr);
    // Back to the window, or present() would draw into the texture it is to copy from.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    present(prescaled_texture_.get(), area);
}

void Window::present(SDL_Texture* texture, const Rect& target) {
    int out_width = 0, out_height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &out_width, &out_height);
    // The bars are filled on every call, because the content of the back buffer is not kept after
    // SDL_RenderPresent(). The picture covers the rest, so no full clear is needed.
    const auto bars = bars_around(target, out_width, out_height);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderFillRects(renderer_.get(), bars.data(), 4);
    const SDL_Rect to{target.x, target.y, target.width, target.height};
    SDL_RenderCopy(renderer_.get(), texture, nullptr, &to);
    // The own scaler drew the overlay into the picture already.
    if (!own_scaling_) render_overlay();
    SDL_RenderPresent(renderer_.get());
}

void Window::render_overlay() {
    if (overlay_.empty()) return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    int has_width = 0, has_height = 0;
    // The texture covers the whole output, so it is made anew when that size changes. Unlike the
    // other textures it has alpha and is blended over the picture.
    if (!overlay_texture_ ||
        SDL_QueryTexture(overlay_texture_.get(), nullptr, nullptr, &has_width, &has_height) != 0 ||
        has_width != width || has_height != height) {
        overlay_texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height));
        SDL_SetTextureBlendMode(overlay_texture_.get(), SDL_BLENDMODE_BLEND);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(overlay_texture_.get(), nullptr, &pixels, &pitch) != 0) return;
    // On clear pixels the panel's dimmed background stays 0: it becomes a
    // translucent black, the text opaque, the rest transparent.
    for (int y = 0; y < height; ++y)
        std::fill_n(
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch), width,
            0u);
    // The panel starts at the corner of the output here, not at that of the picture as with the
    // own scaler.
    const TextOverlay::Panel panel =
        overlay_.draw(static_cast<std::uint32_t*>(pixels), width, height, pitch);
    for (int y = 0; y < panel.height; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        // Alpha C0h is 192 of 255, about three quarters black, which lets a quarter of the picture
        // through just as the dimming in the overlay's own drawing does.
        for (int x = 0; x < panel.width; ++x) row[x] = row[x] != 0 ? 0xFFFFFFFFu : 0xC0000000u;
    }
    SDL_UnlockTexture(overlay_texture_.get());
    SDL_RenderCopy(renderer_.get(), overlay_texture_.get(), nullptr, nullptr);
}

// Only the switch to full screen is carried out here; the other actions are flags for the caller
// of poll() to act on.
void Window::act(HostAction action, Events& events) {
    switch (action) {
        case HostAction::toggle_fullscreen:
            toggle_fullscreen();
            break;
        case HostAction::save_screenshot:
            events.screenshot = true;
            break;
        case HostAction::stop_run:
            events.quit = true;
            break;
        case HostAction::pause:
            events.pause = true;
            break;
        case HostAction::none:
            break;
    }
}

Window::Events Window::poll() {
    Events events;
    SDL_Event event;
    // Empties SDL's queue, so one call may gather several keys, and their bytes stay in the order
    // of the events.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // The window's content may be lost or of the wrong size, so the kept frame is
                // drawn again at once, even if no new one comes.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    draw(true);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyEvent key{key_of(event.key.keysym.scancode), event.type == SDL_KEYDOWN};
                const HostAction action =
                    host_action(key.key, held_modifiers(event.key.keysym.mod));
                if (action != HostAction::none) {
                    // Repeats are left out, or holding the key would switch full screen back and
                    // forth. The break below also keeps the release of such a key from the PC.
                    if (key.pressed && !event.key.repeat) act(action, events);
                    break;
                }
                // Repeated presses are listed as well; only host actions filter them out.
                if (key.pressed) events.pressed.push_back(key.key);
                if (is_key_press(key)) events.pc_key_pressed = true;
                // The key goes through typed_keys_ with both its place on the keyboard and the
                // character it types, and what comes back is turned into set-1 bytes. Releases
                // take the same path as presses.
                const auto bytes =
                    set1_bytes(typed_keys_.for_pc({key, typed_by(event.key.keysym.sym)}));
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
