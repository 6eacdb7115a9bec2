#include "host/outputs/png_frame.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors by a long jump back into write_image(), which holds
// nothing that needs destroying; the message is kept for the exception.
[[noreturn]] void fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Owns libpng's write structures.
class PngWriter {
  public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, fail, nullptr);
        if (png_ == nullptr) throw PngError("cannot start libpng");
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
            png_destroy_write_struct(&png_, nullptr);
            throw PngError("cannot start libpng");
        }
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

bool write_image(const PngWriter& writer, std::FILE* file, png_uint_32 width, png_uint_32 height,
                 png_colorp colours, png_bytepp rows, int compression_level) {
    if (setjmp(png_jmpbuf(writer.png()))) return false;
    png_init_io(writer.png(), file);
    png_set_compression_level(writer.png(), compression_level);
    png_set_IHDR(writer.png(), writer.info(), width, height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(writer.png(), writer.info(), colours, 256);
    // Pixels per unit in the ratio that stretches the picture to 4:3.
    png_set_pHYs(writer.png(), writer.info(), 3 * width, 4 * height, PNG_RESOLUTION_UNKNOWN);
    png_set_rows(writer.png(), writer.info(), rows);
    png_write_png(writer.png(), writer.info(), PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

void write_png(const pc::Frame& frame, const std::filesystem::path& path, int compression_level) {
    if (frame.width <= 0 || frame.height <= 0) throw PngError("an empty frame has no picture");
    const auto width = static_cast<png_uint_32>(frame.width);
    const auto height = static_cast<png_uint_32>(frame.height);
    std::vector<png_color> colours(256);
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = {frame.palette[i * 3], frame.palette[i * 3 + 1], frame.palette[i * 3 + 2]};
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(frame.pixels.data() + static_cast<std::size_t>(y) * width);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw PngError("cannot create " + path.string());
    PngWriter writer;
    if (!write_image(writer, file.get(), width, height, colours.data(), rows.data(),
                     compression_level))
        throw PngError("cannot write " + path.string() + ": " + writer.error());
    if (std::fflush(file.get()) != 0) throw PngError("cannot write " + path.string());
}

void PngScreenshotSink::frame(const pc::Frame& frame) {
    write_png(frame, path_);
    written_ = true;
}

std::string PngFolderSink::file_name(std::uint64_t frame_number) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06llu.png",
                  static_cast<unsigned long long>(frame_number));
    return name;
}

void PngFolderSink::frame(const pc::Frame& frame) {
    write_png(frame, folder_ / file_name(frame.number), png_fastest_compression);
}

}  // namespace host
