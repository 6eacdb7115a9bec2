// Frames as PNG files, each written as an OutputFile: the raw picture (8-bit
// indices with the frame's 256-colour palette, at the frame's own geometry; a
// pHYs chunk tells viewers the pixel aspect that fills a 4:3 screen), or a
// screenshot as a person sees it (4:3 in square pixels, sharp-scaled, RGB).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "pc/frame.h"

namespace host {

struct PngError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int screenshot_width = 1280;
inline constexpr int screenshot_height = 960;

// zlib's compression levels: 1 is the fastest, 9 the smallest, -1 zlib's default.
inline constexpr int png_default_compression = -1;
inline constexpr int png_fastest_compression = 1;

// The raw indexed picture. Throws PngError when the file cannot be written.
void write_png(const pc::Frame& frame, const std::filesystem::path& path,
               int compression_level = png_default_compression);
// The picture at screenshot_width x screenshot_height. Throws PngError.
void write_screenshot(const pc::Frame& frame, const std::filesystem::path& path);
// The frame as a person sees it (sharp_rgb_picture) at `width` x `height`. Throws PngError.
void write_rgb_png(const pc::Frame& frame, int width, int height,
                   const std::filesystem::path& path);

// Writes one frame, the one with the given number, to a file.
class PngScreenshotSink final : public pc::FrameSink {
  public:
    PngScreenshotSink(std::filesystem::path path, std::uint64_t frame_number)
        : path_(std::move(path)), frame_number_(frame_number) {}
    bool wants_frame(std::uint64_t number) const override { return number == frame_number_; }
    void frame(const pc::Frame& frame) override;
    bool written() const { return written_; }

  private:
    std::filesystem::path path_;
    std::uint64_t frame_number_;
    bool written_ = false;
};

// Writes every frame from `first` on as frame_NNNNNN.png (the frame number)
// into a folder, which must exist. The files are checks and inputs for other
// tools rather than archives: they take the fastest compression.
class PngFolderSink final : public pc::FrameSink {
  public:
    explicit PngFolderSink(std::filesystem::path folder, std::uint64_t first = 0)
        : folder_(std::move(folder)), first_(first) {}
    bool wants_frame(std::uint64_t number) const override { return number >= first_; }
    void frame(const pc::Frame& frame) override;
    static std::string file_name(std::uint64_t frame_number);

  private:
    std::filesystem::path folder_;
    std::uint64_t first_;
};

}  // namespace host
