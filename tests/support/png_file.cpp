/*
 * Reads a PNG through libpng in one call and copies its size, format, palette and rows into a
 * value that owns them, so that neither libpng's structures nor the open file outlive the read.
 */
#include "tests/support/png_file.h"

#include <cstdio>
#include <memory>

namespace test_support {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ReadPng read_png(const std::filesystem::path& path) {
    ReadPng result;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a damaged file gives an empty picture, not
    // a partly filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return ReadPng{};
    }
    png_init_io(png, file.get());
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    result.width = png_get_image_width(png, info);
    result.height = png_get_image_height(png, info);
    result.bit_depth = png_get_bit_depth(png, info);
    result.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    result.palette.assign(colours, colours + count);
    // The rows belong to libpng's structures, so they are copied before those are destroyed.
    png_bytepp rows = png_get_rows(png, info);
    for (png_uint_32 y = 0; y < result.height; ++y)
        result.pixels.insert(result.pixels.end(), rows[y], rows[y] + result.width);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace test_support
