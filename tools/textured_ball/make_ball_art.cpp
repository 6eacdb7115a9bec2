// Remakes the textured ball scene's artwork: the ball texture and the banner,
// as indexed PNGs, plus enlarged previews for looking at them.
//   textured_ball ASSETS_FOLDER SANS_BOLD_FONT [PREVIEW_FOLDER]
#include <cstdio>
#include <string>

#include "ball_texture.h"
#include "banner.h"
#include "scene_palette.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ASSETS_FOLDER SANS_BOLD_FONT [PREVIEW_FOLDER]\n", argv[0]);
        return 2;
    }
    const std::string assets = argv[1];
    const IndexedPicture texture = make_ball_texture();
    const IndexedPicture banner = make_banner(argv[2]);
    const DacPalette palette = png_palette();
    write_indexed_png(assets + "/textured_ball_texture.png", texture, palette);
    write_indexed_png(assets + "/textured_ball_banner.png", banner, palette);
    if (argc > 3) {
        const std::string previews = argv[3];
        write_enlarged_png(previews + "/textured_ball_texture_tiled.png", texture, palette, 3, 3,
                           2);
        write_enlarged_png(previews + "/textured_ball_banner_large.png", banner, palette, 3, 3);
    }
    return 0;
}
