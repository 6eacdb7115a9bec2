// Frames written to PNG files: chosen frames as screenshots (--screenshot), a
// range of raw indexed frames into a folder (--frames), and the window's F12
// screenshot.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "host/outputs/png_frame.h"

namespace host {

class Screenshots final : public pc::FrameSink {
  public:
    explicit Screenshots(std::map<std::uint64_t, std::filesystem::path> wanted)
        : wanted_(std::move(wanted)) {}
    bool wants_frame(std::uint64_t number) const override { return wanted_.count(number) != 0; }
    void frame(const pc::Frame& frame) override;
    // The frames asked for that the run never reached.
    std::set<std::uint64_t> missing() const;

  private:
    std::map<std::uint64_t, std::filesystem::path> wanted_;
    std::set<std::uint64_t> written_;
};

// Every frame it is given into a folder, made if it is not there.
class FrameFolder final : public pc::FrameSink {
  public:
    explicit FrameFolder(const std::filesystem::path& folder);
    void frame(const pc::Frame& frame) override { files_.frame(frame); }

  private:
    PngFolderSink files_;
};

// The window's screenshot: into the current directory, named by its frame
// (screenshot_name.h). Returns the file's name.
std::filesystem::path save_screenshot(const pc::Frame& frame);

}  // namespace host
