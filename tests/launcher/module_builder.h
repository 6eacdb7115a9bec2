// Builds small module files for the player's tests: a few cells and samples
// in an otherwise empty 31- or 15-sample module.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

// Values go into the file unchecked, which lets tests hand the loader odd input such as a volume
// of 70.
struct SampleHeader {
    std::uint16_t words = 0;
    std::uint8_t finetune = 0;
    std::uint8_t volume = 64;
    std::uint16_t loop_start = 0;   // words (bytes in the 15-sample form)
    std::uint16_t loop_length = 0;  // words
};

// The sample number is split when stored: its high four bits share a byte with the top of the
// 12-bit period, its low four bits share one with the effect.
struct Cell {
    std::uint8_t sample = 0;
    std::uint16_t period = 0;
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

// Setters return the builder so calls can be chained. Nothing is laid out until bytes(), which
// leaves the builder unchanged.
class ModuleBuilder {
  public:
    // `signature` empty: the 15-sample form.
    explicit ModuleBuilder(std::string signature = "M.K.", int channels = 4)
        : signature_(std::move(signature)), channels_(channels) {
        samples_.resize(signature_.empty() ? 15 : 31);
        patterns_.emplace_back(pattern_bytes(), 0);
    }

    // Also sets the song length, so a differing song_length() must be called afterwards. The
    // file's table holds at most 128 orders.
    ModuleBuilder& song(std::vector<std::uint8_t> orders, std::uint8_t restart = 127) {
        orders_ = std::move(orders);
        restart_ = restart;
        song_length_ = static_cast<std::uint8_t>(orders_.size());
        return *this;
    }
    ModuleBuilder& song_length(std::uint8_t length) {
        song_length_ = length;
        return *this;
    }
    // Sample s (1-based) with data bytes; the data default to a ramp.
    ModuleBuilder& sample(int s, SampleHeader header, std::vector<std::uint8_t> data = {}) {
        // The ramp depends on s, so default samples differ: sample 1 starts 1, 8, 15. Data passed
        // in must itself be 2 * words bytes long, or the next sample starts in the wrong place.
        if (data.empty())
            for (std::uint32_t i = 0; i < 2u * header.words; ++i)
                data.push_back(static_cast<std::uint8_t>(i * 7 + s));
        samples_[s - 1] = {header, std::move(data)};
        return *this;
    }
    ModuleBuilder& cell(int pattern, int row, int channel, Cell c) {
        while (static_cast<int>(patterns_.size()) <= pattern)
            patterns_.emplace_back(pattern_bytes(), 0);
        std::uint8_t* at = &patterns_[pattern][(row * channels_ + channel) * 4];
        // Sample 1, period 428 (1ACh), effect Eh and parameter C2h become 01 AC 1E C2.
        at[0] = static_cast<std::uint8_t>((c.sample & 0xF0) | (c.period >> 8 & 0x0F));
        at[1] = static_cast<std::uint8_t>(c.period);
        at[2] = static_cast<std::uint8_t>((c.sample & 0x0F) << 4 | (c.effect & 0x0F));
        at[3] = c.param;
        return *this;
    }

    // With 31 samples and a signature the patterns start at 20 + 31 * 30 + 2 + 128 + 4 = 1084; in
    // the 15-sample form they start at 600.
    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(20, 0);
        for (const auto& s : samples_) {
            std::vector<std::uint8_t> header(30, 0);
            put_word(&header[22], s.header.words);
            header[24] = s.header.finetune;
            header[25] = s.header.volume;
            put_word(&header[26], s.header.loop_start);
            put_word(&header[28], s.header.loop_length);
            out.insert(out.end(), header.begin(), header.end());
        }
        out.push_back(song_length_);
        out.push_back(restart_);
        std::vector<std::uint8_t> orders(128, 0);
        std::copy(orders_.begin(), orders_.end(), orders.begin());
        out.insert(out.end(), orders.begin(), orders.end());
        out.insert(out.end(), signature_.begin(), signature_.end());
        // The highest order decides how many patterns are written. Orders 0..6 give seven patterns
        // even if only pattern 0 has cells, while a built pattern above the highest order is left
        // out.
        std::uint8_t highest = 0;
        for (std::uint8_t o : orders) highest = std::max(highest, o);
        for (int p = 0; p <= highest; ++p) {
            const std::vector<std::uint8_t> empty(pattern_bytes(), 0);
            const auto& pattern = p < static_cast<int>(patterns_.size()) ? patterns_[p] : empty;
            out.insert(out.end(), pattern.begin(), pattern.end());
        }
        for (const auto& s : samples_) out.insert(out.end(), s.data.begin(), s.data.end());
        return out;
    }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    void write(const std::filesystem::path& file) const {
        const auto data = bytes();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }

  private:
    struct Sample {
        SampleHeader header;
        std::vector<std::uint8_t> data;
    };
    // High byte first, as module files store words: 1500 becomes 05 DC.
    static void put_word(std::uint8_t* at, std::uint16_t value) {
        at[0] = static_cast<std::uint8_t>(value >> 8);
        at[1] = static_cast<std::uint8_t>(value);
    }
    std::size_t pattern_bytes() const { return static_cast<std::size_t>(64 * channels_ * 4); }

    std::string signature_;
    int channels_;
    std::vector<Sample> samples_;
    std::vector<std::vector<std::uint8_t>> patterns_;
    std::vector<std::uint8_t> orders_{0};
    std::uint8_t song_length_ = 1;
    std::uint8_t restart_ = 127;
};

}  // namespace test_support
