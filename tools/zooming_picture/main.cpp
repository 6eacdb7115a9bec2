// Makes assets/zoom_picture.png; with a preview folder it also writes how the picture
// looks on the 4:3 screen: tiled at 1:1, at twice its size, and the 1:1 window.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "indexed_png.h"
#include "palette.h"
#include "zoom_picture.h"

namespace {

constexpr double pixel_height = 960.0 / 1128.0;

// `view` gives the colour index at a screen pixel; the preview is `scale` times larger
// and stretched to the screen's 4:3 shape.
void write_preview(const std::string& path, const Palette& palette, int screen_wide,
                   int screen_high, int scale, const std::function<int(int x, int y)>& view) {
    const int wide = screen_wide * scale;
    const int high = int(std::lround(screen_high * scale * pixel_height));
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x) {
            const int sy = int((y + 0.5) / (scale * pixel_height));
            for (auto v : palette.dac[std::size_t(view(x / scale, sy))])
                rgb.push_back(dac_to_byte(v));
        }
    write_rgb_png(path, wide, high, rgb);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zooming_picture ASSETS_DIR SERIF_BOLD_FONT [PREVIEW_DIR]\n");
        return 2;
    }
    const Palette palette = make_palette();
    const std::vector<std::uint8_t> picture = render_zoom_picture(palette, argv[2]);
    write_indexed_png(std::string(argv[1]) + "/zoom_picture.png",
                      {picture_size, picture_size, picture}, palette.dac);
    if (argc > 3) {
        const std::string dir = argv[3];
        auto at = [&](int u, int v) {
            return int(picture[std::size_t(v & 255) * picture_size + std::size_t(u & 255)]);
        };
        // Window pixel (x, y) shows picture pixel (128 + (x - 96) Z / 256, 128 + (y - 100) Z /
        // 256).
        auto window = [&](int zoom) {
            return [&, zoom](int x, int y) {
                return at(128 + int(std::floor((x - 96) * zoom / 256.0)),
                          128 + int(std::floor((y - 100) * zoom / 256.0)));
            };
        };
        write_preview(dir + "/zoom_tiled.png", palette, 768, 768, 1, at);
        write_preview(dir + "/zoom_window_128.png", palette, 192, 200, 3, window(128));
        write_preview(dir + "/zoom_window_256.png", palette, 192, 200, 3, window(256));
        write_preview(dir + "/zoom_window_639.png", palette, 192, 200, 3, window(639));
    }
    return 0;
}
