#include "host/outputs/wav_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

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

// A megabyte of buffer, so that the file goes out in few large writes.
void buffer_whole_blocks(std::FILE* file) {
    std::setvbuf(file, nullptr, _IOFBF, std::size_t{1} << 20);
}

std::system_error file_error(const std::string& what, const std::filesystem::path& path) {
    return std::system_error(errno, std::generic_category(), what + " " + path.string());
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path path, std::int64_t rate_hz)
    : path_(std::move(path)), rate_hz_(rate_hz) {
    if (path_ == "-") {
        path_ = "standard output";
        const int fd = ::dup(STDOUT_FILENO);
        if (fd >= 0) file_.reset(::fdopen(fd, "wb"));
        if (!file_) {
            if (fd >= 0) ::close(fd);
            throw file_error("cannot write to", path_);
        }
        buffer_whole_blocks(file_.get());
        write_header(max_data_bytes);
        return;
    }
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    std::string hidden_name = path_.filename().string();
    hidden_name.insert(0, 1, '.');
    hidden_name.append(".XXXXXX");
    std::string pattern = (folder / hidden_name).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw file_error("cannot create a file in", folder);
    temporary_path_ = pattern;
    // mkstemp makes the file private; a recording gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
        ::close(fd);
        std::filesystem::remove(temporary_path_);
        throw file_error("cannot write", temporary_path_);
    }
    buffer_whole_blocks(file_.get());
    write_header(0);
}

WavWriter::~WavWriter() {
    file_.reset();
    if (temporary_path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_path_, ignored);
}

void WavWriter::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (!file_) throw std::logic_error("WAV file " + path_.string() + " is already finished");
    if (rate_numerator != rate_hz_ * rate_denominator)
        throw std::invalid_argument("WAV file " + path_.string() + " is at " +
                                    std::to_string(rate_hz_) + " Hz; frames came at another rate");
    const std::uint64_t count = std::uint64_t{frames} * bytes_per_frame;
    if (data_bytes_ + count > max_data_bytes)
        throw std::length_error("WAV file " + path_.string() + " would pass 4 GB");
    // The file's samples are little-endian, as the host's are: the frames go as they are.
    static_assert(std::endian::native == std::endian::little);
    write(reinterpret_cast<const std::uint8_t*>(left_right), count);
    data_bytes_ += count;
}

void WavWriter::finish() {
    if (!file_) return;
    if (streaming()) {
        if (std::fclose(file_.release()) != 0) throw file_error("cannot write to", path_);
        return;
    }
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0)
        throw file_error("cannot seek in", temporary_path_);
    write_header(data_bytes_);
    if (std::fclose(file_.release()) != 0) throw file_error("cannot write", temporary_path_);
    std::filesystem::rename(temporary_path_, path_);
    temporary_path_.clear();
}

void WavWriter::write_header(std::uint64_t data_bytes) {
    const auto data = static_cast<std::uint32_t>(data_bytes);
    const auto rate = static_cast<std::uint32_t>(rate_hz_);
    std::array<std::uint8_t, header_bytes> h{'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                             'E', 'f', 'm', 't', ' ', 0,   0,   0, 0,   0,   0,
                                             0,   0,   0,   0,   0,   0,   0,   0, 0,   0,   0,
                                             0,   0,   0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    put32(&h[4], static_cast<std::uint32_t>(header_bytes - 8) + data);  // RIFF chunk size
    put32(&h[16], 16);                                                  // fmt chunk size
    put16(&h[20], 1);                                                   // PCM
    put16(&h[22], 2);                                                   // channels
    put32(&h[24], rate);                                                // frames per second
    put32(&h[28], rate * bytes_per_frame);                              // bytes per second
    put16(&h[32], bytes_per_frame);                                     // block align
    put16(&h[34], 16);                                                  // bits per sample
    put32(&h[40], data);                                                // data chunk size
    write(h.data(), h.size());
}

void WavWriter::write(const std::uint8_t* bytes, std::size_t count) {
    if (std::fwrite(bytes, 1, count, file_.get()) != count)
        throw file_error("cannot write", streaming() ? path_ : temporary_path_);
}

}  // namespace host
