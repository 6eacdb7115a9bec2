// `page_icon`: the browser page's icon, made from the intro's own title
// picture: the clock of the "Late Again" picture, cut out as a square the
// way a 4:3 screen shows it (mode 13h's pixels are taller than wide), and
// sharp-scaled as the window scales its frames.
//   page_icon TITLE.png SIZE OUTPUT.png
#include <iostream>
#include <string>

#include "host/outputs/png_frame.h"
#include "pc/frame.h"
#include "tools/packer/indexed_png.h"
#include "tools/packer/pack_error.h"

namespace {

// The clock's square in the 320x200 picture: 192 pixels across are as wide
// on the screen as 160 lines are tall.
constexpr int clock_left = 64, clock_top = 0, clock_width = 192, clock_height = 160;

pc::Frame clock_of(const packer::IndexedPicture& title, const std::string& file) {
    if (title.width < clock_left + clock_width || title.height < clock_top + clock_height)
        throw packer::PackError(file, "smaller than the 320x200 title picture");
    pc::Frame clock;
    clock.width = clock_width;
    clock.height = clock_height;
    for (int y = 0; y < clock_height; ++y)
        for (int x = 0; x < clock_width; ++x)
            clock.pixels.push_back(
                title.pixels[static_cast<std::size_t>(clock_top + y) * title.width + clock_left +
                             x]);
    for (std::size_t i = 0; i < title.palette.size() && i < 256; ++i)
        for (std::size_t c = 0; c < 3; ++c) clock.palette[3 * i + c] = title.palette[i][c];
    return clock;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: page_icon TITLE.png SIZE OUTPUT.png\n";
        return 2;
    }
    try {
        const int size = std::stoi(argv[2]);
        host::write_rgb_png(clock_of(packer::read_indexed_png(argv[1]), argv[1]), size, size,
                            argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "page_icon: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
