/*
 * Sends frames to PNG files, either by a map from frame number to path or into one folder, and
 * records which mapped frames were written so that the rest can be reported.
 */
#include "host/outputs/frame_files.h"

#include "host/outputs/screenshot_name.h"

namespace host {

void Screenshots::frame(const pc::Frame& frame) {
    // A frame number that is not in the map makes at() throw. The number is recorded only after
    // the write returns, so a write that throws leaves it missing.
    write_screenshot(frame, wanted_.at(frame.number));
    written_.insert(frame.number);
}

std::set<std::uint64_t> Screenshots::missing() const {
    std::set<std::uint64_t> missing;
    for (const auto& [number, path] : wanted_)
        if (!written_.count(number)) missing.insert(number);
    return missing;
}

FrameFolder::FrameFolder(const std::filesystem::path& folder) : files_(folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // is_directory runs only if creation gave no error, and it sets the code anew.
    if (error || !std::filesystem::is_directory(folder, error))
        throw PngError("cannot make the folder " + folder.string() + " for the frames" +
                       (error ? ": " + error.message() : ": a file of that name is in the way"));
}

std::filesystem::path save_screenshot(const pc::Frame& frame) {
    const std::filesystem::path name = screenshot_name(frame.number);
    write_screenshot(frame, name);
    return name;
}

}  // namespace host
