#include "host/outputs/wav_writer.h"

#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace host {
namespace {

constexpr std::size_t header_bytes = 44;
constexpr std::uint64_t max_data_bytes = std::numeric_limits<std::uint32_t>::max() - header_bytes;

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    put16(at, static_cast<std::uint16_t>(value));
    put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Sound is written in batches of about a third of a second.
constexpr std::size_t batch_bytes = 64 * 1024;
// What a header says for a data length that a stream cannot know: the value
// sox writes to a pipe, which sox and FFmpeg read as "until the end".
constexpr std::uint32_t unknown_data_length = 0x7FFFF000;

}  // namespace

WavWriter::WavWriter(std::filesystem::path path, std::int64_t rate_hz)
    : file_(std::move(path)), rate_hz_(rate_hz) {
    pending_ = header();
}

void WavWriter::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (finished_) throw std::logic_error("WAV file " + file_.name() + " is already finished");
    if (rate_numerator != rate_hz_ * rate_denominator)
        throw std::invalid_argument("WAV file " + file_.name() + " is at " +
                                    std::to_string(rate_hz_) + " Hz; frames came at another rate");
    const std::uint64_t count = std::uint64_t{frames} * bytes_per_frame;
    if (!file_.streamed() && data_bytes_ + count > max_data_bytes)
        throw OutputError("cannot write " + file_.name() + ": a WAV file would pass 4 GB");
    // The file's samples are little-endian, as the host's are: the frames go as they are.
    static_assert(std::endian::native == std::endian::little);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(left_right);
    pending_.insert(pending_.end(), bytes, bytes + count);
    data_bytes_ += count;
    if (pending_.size() >= batch_bytes) flush();
}

void WavWriter::finish() {
    if (finished_) return;
    flush();
    if (!file_.streamed()) {
        const std::vector<std::uint8_t> complete = header();
        if (::pwrite(file_.fd(), complete.data(), complete.size(), 0) !=
            static_cast<ssize_t>(complete.size()))
            throw OutputError("cannot write " + file_.name() + ": " + std::strerror(errno));
    }
    file_.commit();
    finished_ = true;
}

void WavWriter::flush() {
    file_.write(pending_.data(), pending_.size());
    pending_.clear();
}

std::vector<std::uint8_t> WavWriter::header() const {
    const bool known = !file_.streamed();
    const auto data = known ? static_cast<std::uint32_t>(data_bytes_) : unknown_data_length;
    const auto riff = static_cast<std::uint32_t>(header_bytes - 8) + data;
    const auto rate = static_cast<std::uint32_t>(rate_hz_);
    std::vector<std::uint8_t> h{'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                'E', 'f', 'm', 't', ' ', 0,   0,   0, 0,   0,   0,
                                0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0,
                                0,   0,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    put32(&h[4], riff);                     // RIFF chunk size
    put32(&h[16], 16);                      // fmt chunk size
    put16(&h[20], 1);                       // PCM
    put16(&h[22], 2);                       // channels
    put32(&h[24], rate);                    // frames per second
    put32(&h[28], rate * bytes_per_frame);  // bytes per second
    put16(&h[32], bytes_per_frame);         // block align
    put16(&h[34], 16);                      // bits per sample
    put32(&h[40], data);                    // data chunk size
    return h;
}

}  // namespace host
