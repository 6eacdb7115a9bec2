/*
 * Moves pictures between PNG files and IndexedPicture through libpng. Its errors arrive as long
 * jumps: on_libpng_error stores the message in the caller's ErrorMessage and jumps to the setjmp
 * point, where the libpng structures are freed and a PackError is thrown. Objects that own memory
 * are therefore built before setjmp, in the function that holds it.
 */
#include "tools/packer/indexed_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

#include "tools/packer/pack_error.h"

namespace packer {
namespace {

// Closes the file on every way out, including the throws after a jump.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File open_file(const std::filesystem::path& file, const char* mode) {
    File f(std::fopen(file.c_str(), mode));
    if (!f) throw PackError(file, "cannot be opened");
    return f;
}

// libpng reports errors through a callback that must not return; it jumps
// back to the set-up point, which turns the message into a PackError.
struct ErrorMessage {
    std::string text;
};

[[noreturn]] void on_libpng_error(png_structp png, png_const_charp message) {
    static_cast<ErrorMessage*>(png_get_error_ptr(png))->text = message;
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr.
void on_libpng_warning(png_structp, png_const_charp) {}

}  // namespace

// The reading proper, outside the function that holds the jump point, so
// that no local of its own can be clobbered by libpng's longjmp. For the same
// reason it owns nothing: a longjmp out of it would skip the destructors, so
// the row pointers belong to the caller too.
[[gnu::noinline]] static bool read_pixels(png_structp png, png_infop info, IndexedPicture& picture,
                                          std::vector<png_bytep>& rows) {
    png_read_info(png, info);
    // Reports by return value instead of throwing, so that the caller can free the structures
    // first.
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return false;
    // Spreads 1, 2 or 4 bit indices to a byte each, unscaled. The row pointers below count on one
    // byte per pixel.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // The pointers are taken after pixels has its final size, because a later resize could move
    // the buffer away from them.
    rows.resize(static_cast<std::size_t>(picture.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = picture.pixels.data() + y * static_cast<std::size_t>(picture.width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    // The entries belong to info, so they are copied before the caller destroys it.
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    for (int i = 0; i < count; ++i)
        picture.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    return true;
}

IndexedPicture read_indexed_png(const std::filesystem::path& file) {
    File f = open_file(file, "rb");
    ErrorMessage error;
    IndexedPicture picture;
    std::vector<png_bytep> rows;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, on_libpng_error, on_libpng_warning);
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 when first called and nonzero after an error. It must come before the
    // libpng calls below, which need a valid place to jump to.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw PackError(file, "is not a readable PNG (" + error.text + ")");
    }
    png_init_io(png, f.get());
    const bool indexed = read_pixels(png, info, picture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!indexed) throw PackError(file, "is not an indexed (palette) PNG");
    return picture;
}

void write_indexed_png(const std::filesystem::path& file, const IndexedPicture& picture) {
    File f = open_file(file, "wb");
    ErrorMessage error;
    std::vector<png_color> entries;
    for (const auto& c : picture.palette) entries.push_back({c[0], c[1], c[2]});
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_libpng_error, on_libpng_warning);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw PackError(file, "cannot be written (" + error.text + ")");
    }
    png_init_io(png, f.get());
    // Writes 8 bits per index whatever depth the picture was read at, so a 4-bit PNG comes back
    // out as an 8-bit one.
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y) * picture.width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace packer
