/*
 * Encodes frames as PNG with libpng and saves them through OutputFile. Both kinds of picture,
 * indexed and RGB, are described by a Picture whose rows point into pixels held elsewhere;
 * write_picture() has encode() turn it into bytes in memory, then writes and commits them.
 * Failures in libpng and in the file both reach the caller as PngError. The sinks at the end pass
 * the frames they are given to write_png().
 */
#include "host/outputs/png_frame.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "host/outputs/output_file.h"
#include "host/outputs/sharp_scaler.h"

namespace host {
namespace {

// libpng reports errors by a long jump back into encode(), which holds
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
        // The destructor does not run when a constructor throws, so the first structure is freed
        // here by hand.
        if (info_ == nullptr) {
            png_destroy_write_struct(&png_, nullptr);
            throw PngError("cannot start libpng");
        }
    }
    // libpng holds the address of error_, and the destructor frees both structures, so a copy
    // would free them twice.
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

// libpng hands the encoded bytes here.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}
void no_flush(png_structp) {}

// Owns only the list of row pointers: the colours and the pixels behind the rows must outlive the
// encoding.
struct Picture {
    png_uint_32 width, height;
    int colour_type;
    const png_color* colours;  // for a palette picture, 256 of them
    std::vector<png_bytep> rows;
    bool pixels_as_frame;  // pHYs: the frame's pixel aspect that fills 4:3
    int compression_level = png_default_compression;
};

bool encode(const PngWriter& writer, const Picture& picture, std::vector<std::uint8_t>& out) {
    // Returns 0 when first called; after an error fail() jumps back here with 1, and the message
    // is then in writer.error().
    if (setjmp(png_jmpbuf(writer.png()))) return false;
    png_set_write_fn(writer.png(), &out, append, no_flush);
    png_set_compression_level(writer.png(), picture.compression_level);
    png_set_IHDR(writer.png(), writer.info(), picture.width, picture.height, 8, picture.colour_type,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colours != nullptr) png_set_PLTE(writer.png(), writer.info(), picture.colours, 256);
    // The pair gives pixels per unit across and down, with only the ratio meaningful. For 320 x
    // 200 it is 960 to 800, so a pixel is 5/6 as wide as it is high, and 320 * 5/6 to 200 is 4:3.
    if (picture.pixels_as_frame)
        png_set_pHYs(writer.png(), writer.info(), 3 * picture.width, 4 * picture.height,
                     PNG_RESOLUTION_UNKNOWN);
    png_set_rows(writer.png(), writer.info(), const_cast<png_bytepp>(picture.rows.data()));
    png_write_png(writer.png(), writer.info(), PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// The whole picture is encoded before the file is opened, so a libpng error leaves the target
// untouched. The inner block frees libpng's structures before the writing starts.
void write_picture(const Picture& picture, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    {
        PngWriter writer;
        if (!encode(writer, picture, bytes))
            throw PngError("cannot write " + path.string() + ": " + writer.error());
    }
    try {
        OutputFile file(path);
        file.write(bytes.data(), bytes.size());
        file.commit();
    } catch (const OutputError& error) {
        throw PngError(error.what());
    }
}

void check_not_empty(const pc::Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) throw PngError("an empty frame has no picture");
}

}  // namespace

void write_png(const pc::Frame& frame, const std::filesystem::path& path, int compression_level) {
    check_not_empty(frame);
    std::vector<png_color> colours(256);
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = {frame.palette[i * 3], frame.palette[i * 3 + 1], frame.palette[i * 3 + 2]};
    Picture picture{static_cast<png_uint_32>(frame.width),
                    static_cast<png_uint_32>(frame.height),
                    PNG_COLOR_TYPE_PALETTE,
                    colours.data(),
                    {},
                    true,
                    compression_level};
    // The rows point straight into the frame, one byte a pixel and without gaps: in a frame 320
    // wide, row 2 starts at byte 640. The const_cast only suits libpng's row type.
    for (png_uint_32 y = 0; y < picture.height; ++y)
        picture.rows.push_back(const_cast<png_bytep>(frame.pixels.data() +
                                                     static_cast<std::size_t>(y) * picture.width));
    write_picture(picture, path);
}

void write_screenshot(const pc::Frame& frame, const std::filesystem::path& path) {
    write_rgb_png(frame, screenshot_width, screenshot_height, path);
}

void write_rgb_png(const pc::Frame& frame, int width, int height,
                   const std::filesystem::path& path) {
    check_not_empty(frame);
    // Must stay alive until write_picture() returns, as the rows point into it.
    std::vector<std::uint8_t> rgb = sharp_rgb_picture(frame, width, height);
    Picture picture{static_cast<png_uint_32>(width),
                    static_cast<png_uint_32>(height),
                    PNG_COLOR_TYPE_RGB,
                    nullptr,
                    {},
                    false};
    // Three bytes a pixel: at a width of 1280 each row starts 3840 bytes after the one before.
    for (png_uint_32 y = 0; y < picture.height; ++y)
        picture.rows.push_back(rgb.data() + static_cast<std::size_t>(y) * 3 * picture.width);
    write_picture(picture, path);
}

void PngScreenshotSink::frame(const pc::Frame& frame) {
    // Throws on failure, so written_ is set only once the file is in place.
    write_png(frame, path_);
    written_ = true;
}
std::string PngFolderSink::file_name(std::uint64_t frame_number) {
    char name[32];
    // Zeros pad the number to six digits, so names sort in frame order up to 999999: frame 42
    // gives frame_000042.png. Larger numbers just grow longer, and even 20 digits fit the 32
    // bytes.
    std::snprintf(name, sizeof name, "frame_%06llu.png",
                  static_cast<unsigned long long>(frame_number));
    return name;
}

void PngFolderSink::frame(const pc::Frame& frame) {
    write_png(frame, folder_ / file_name(frame.number), png_fastest_compression);
}

}  // namespace host
