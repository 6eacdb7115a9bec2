// Records frames and sound into an MP4 file: H.264 video at each frame's own
// virtual time (or at a constant rate), AAC sound, the picture scaled sharply
// to 4:3, with colour tags, the level that the size and the frame rate need,
// the tags a player shows, and the index in front. The file appears under its
// name only when it is complete (an OutputFile).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/outputs/chapters.h"
#include "host/outputs/mp4_muxer.h"
#include "host/outputs/output_file.h"
#include "pc/frame.h"
#include "pc/time.h"

namespace host {

struct RecordingSettings {
    std::filesystem::path path;
    int width = 1440;
    int height = 1080;
    std::optional<int> frames_per_second;  // none: every frame at its own time
    RecordingTags tags;
};

// An MP4 file is finished by going back to its start: only a new name or a
// regular file can hold one. Inline, so that checking the options does not
// bring the encoders into a program that never records (modplay).
inline bool recordable(const std::filesystem::path& path) {
    const OutputTarget target = output_target(path);
    return target == OutputTarget::new_file || target == OutputTarget::regular_file;
}
inline constexpr char not_recordable_reason[] =
    "it is not a regular file, and an MP4 recording needs a file it can seek in";

class VideoRecorder {
  public:
    static constexpr int audio_rate_hz = 48'000;

    // Throws std::runtime_error naming the file when it cannot be written.
    explicit VideoRecorder(const RecordingSettings& settings);
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;
    // Without finish(), nothing is left on disk.
    ~VideoRecorder();

    void add_frame(const pc::Frame& frame);
    // Stereo at audio_rate_hz, continuing from virtual time 0.
    void add_audio(const std::int16_t* left_right, std::size_t frames);
    // Ends the recording at virtual time `end`, with its chapters, and moves it into place.
    void finish(pc::Time end, const std::vector<Chapter>& chapters = {});

    // Pictures in the file so far. At each frame's own time a frame like the
    // one before it is left out (that one stays until the next), and the
    // last picture comes again at the end, so that it lasts until then.
    std::uint64_t frames_written() const { return frames_written_; }

  private:
    struct Pipeline;
    using SharedFrame = std::shared_ptr<const pc::Frame>;
    void encode_picture(const SharedFrame& frame, std::int64_t pts);
    // A picture at `time` comes after the one before.
    std::int64_t pts_at(pc::Time time) const;
    void fill_constant_rate_until(pc::Time time);

    std::unique_ptr<Pipeline> pipeline_;
    RecordingSettings settings_;
    std::uint64_t frames_written_ = 0;
    std::int64_t last_pts_ = -1;
    // The newest frame unlike the one before: at each frame's own time the
    // last one encoded.
    SharedFrame newest_;
    std::int64_t next_slot_ = 0;  // for a constant rate: the next output slot
};

}  // namespace host
