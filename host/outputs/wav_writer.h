// A 16-bit stereo WAV file, written as an OutputFile: a file appears under its
// name only when finish() completes it; a pipe or a device (or "-", standard
// output) gets the sound as it comes, behind a header whose lengths are
// unknown, as tools write for pipes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/outputs/output_file.h"
#include "pc/sound.h"

namespace host {

class WavWriter : public pc::SoundSink {
  public:
    static constexpr std::int64_t default_rate_hz = 48'000;

    explicit WavWriter(std::filesystem::path path, std::int64_t rate_hz = default_rate_hz);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    // Without finish(), nothing is left under the target's name.
    ~WavWriter() override = default;

    // Frames must come at the file's rate. Throws OutputError when the
    // sound cannot be written.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;

    // Completes the header and puts the file in place.
    void finish();

    std::uint64_t frames() const { return data_bytes_ / bytes_per_frame; }

  private:
    static constexpr std::uint32_t bytes_per_frame = 4;

    std::vector<std::uint8_t> header() const;
    void flush();

    OutputFile file_;
    std::int64_t rate_hz_;
    std::uint64_t data_bytes_ = 0;
    bool finished_ = false;
    std::vector<std::uint8_t> pending_;  // bytes in file order, not yet written
};

}  // namespace host
