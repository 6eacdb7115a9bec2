// A 16-bit stereo WAV file. It is written to a temporary file in the target
// folder and renamed into place by finish(), so that no half-written file is
// ever left under the target's name. The name "-" streams it to standard
// output, for a pipe: its header gives the longest length, as a stream's
// must, since it cannot be gone back to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "pc/sound.h"

namespace host {

class WavWriter : public pc::SoundSink {
  public:
    static constexpr std::int64_t default_rate_hz = 48'000;

    explicit WavWriter(std::filesystem::path path, std::int64_t rate_hz = default_rate_hz);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    // Without finish(), the temporary file is removed.
    ~WavWriter() override;

    // Frames must come at the file's rate.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // Completes the header and puts the file in place.
    void finish();

    std::uint64_t frames() const { return data_bytes_ / bytes_per_frame; }

  private:
    static constexpr std::uint32_t bytes_per_frame = 4;

    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool streaming() const { return temporary_path_.empty(); }
    void write_header(std::uint64_t data_bytes);
    void write(const std::uint8_t* bytes, std::size_t count);

    std::filesystem::path path_;
    std::filesystem::path temporary_path_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    std::int64_t rate_hz_;
    std::uint64_t data_bytes_ = 0;
};

}  // namespace host
