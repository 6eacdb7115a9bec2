// Remakes the two title pictures.
// Usage: title_pictures ASSETS_DIR SANS_BOLD_TTF SERIF_BOLD_ITALIC_TTF [PREVIEW_DIR]
#include <cstdio>
#include <exception>

#include "canvas.h"
#include "indexed_png.h"
#include "pictures.h"
#include "preview.h"

int main(int argc, char** argv) {
    // Three required arguments plus an optional fourth, and the program name counts too. Wrong
    // usage exits with 2, a failure while working with 1.
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_DIR SANS_BOLD_TTF SERIF_BOLD_ITALIC_TTF [PREVIEW_DIR]\n",
                     argv[0]);
        return 2;
    }
    try {
        std::string assets = argv[1];
        FontFiles fonts{argv[2], argv[3]};
        struct Job {
            const char* name;
            Picture (*make)(const FontFiles&);
        };
        // The name gives both output file names, so a new picture needs one more entry here.
        for (Job job : {Job{"title_omb", make_omb_picture},
                        Job{"title_late_again", make_late_again_picture}}) {
            Picture pic = job.make(fonts);
            // Each picture is written before the next is made, so an exception in the second
            // leaves the first on disk. The preview is written only when its directory was given.
            write_indexed_png(assets + "/" + job.name + ".png",
                              {kPixelsWide, kPixelsHigh, pic.pixels}, pic.palette.dac);
            if (argc == 5)
                write_preview_png(std::string(argv[4]) + "/" + job.name + "_preview.png",
                                  pic.pixels, pic.palette);
            std::printf("%s: %d palette entries\n", job.name, pic.palette.used);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "title_pictures: %s\n", e.what());
        return 1;
    }
    return 0;
}
