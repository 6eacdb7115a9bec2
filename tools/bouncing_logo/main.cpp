// Remakes the bouncing logo scene's artwork: the logo texture, the panel
// font sheet and its glyph map.
// Usage: bouncing_logo ASSETS_DIR SANS_BOLD_TTF SANS_CONDENSED_BOLD_TTF [PREVIEW_DIR]
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "font_sheet.h"
#include "logo_palette.h"
#include "logo_texture.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_DIR SANS_BOLD_TTF SANS_CONDENSED_BOLD_TTF [PREVIEW_DIR]\n",
                     argv[0]);
        return 2;
    }
    try {
        const std::string assets = argv[1];
        const DacPalette palette = logo_palette();
        const OutlineFont bold(argv[2]), condensed_bold(argv[3]);

        const IndexedPicture logo = make_logo_texture(bold);
        write_indexed_png(assets + "/bouncing_logo_texture.png", logo, palette);
        const IndexedPicture sheet = make_font_sheet(condensed_bold);
        write_indexed_png(assets + "/bouncing_logo_font.png", sheet, palette);
        std::ofstream(assets + "/bouncing_logo_glyphs.txt") << font_glyph_map();

        if (argc == 5) {
            // Enlarged about as a 4:3 screen shows the 320 x 282 mode.
            const std::string previews = argv[4];
            write_enlarged_png(previews + "/bouncing_logo_texture_preview.png", logo, palette, 4,
                               6);
            write_enlarged_png(previews + "/bouncing_logo_font_preview.png", sheet, palette, 4, 5);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bouncing_logo: %s\n", e.what());
        return 1;
    }
    return 0;
}
