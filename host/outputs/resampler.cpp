#include "host/outputs/resampler.h"

#include <soxr.h>

#include <stdexcept>
#include <string>

namespace host {
namespace {

constexpr std::size_t block_frames = 4096;
constexpr unsigned channels = 2;

void check(soxr_error_t error) {
    if (error) throw std::runtime_error(std::string("resampler: ") + error);
}

}  // namespace

void Resampler::SoxrDelete::operator()(soxr* s) const {
    soxr_delete(s);
}

Resampler::Resampler(pc::SoundSink& output, std::int64_t output_rate_hz)
    : output_(output), output_rate_hz_(output_rate_hz), block_(channels * block_frames) {}

void Resampler::samples(const std::int16_t* left_right, std::size_t frames,
                        std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (frames == 0) return;
    if (!soxr_ || rate_numerator * input_denominator_ != input_numerator_ * rate_denominator) {
        flush();
        start(rate_numerator, rate_denominator);
    }
    process(left_right, frames);
}

void Resampler::flush() {
    if (!soxr_) return;
    process(nullptr, 0);
    soxr_.reset();
}

void Resampler::start(std::int64_t rate_numerator, std::int64_t rate_denominator) {
    input_numerator_ = rate_numerator;
    input_denominator_ = rate_denominator;
    // No dither, one thread: the same input gives the same output.
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_.reset(soxr_create(
        static_cast<double>(rate_numerator) / static_cast<double>(rate_denominator),
        static_cast<double>(output_rate_hz_), channels, &error, &io, &quality, &runtime));
    check(error);
}

void Resampler::process(const std::int16_t* left_right, std::size_t frames) {
    const bool draining = left_right == nullptr;
    for (;;) {
        std::size_t used = 0;
        std::size_t made = 0;
        check(soxr_process(soxr_.get(), left_right, frames, &used, block_.data(), block_frames,
                           &made));
        if (made > 0) output_.samples(block_.data(), made, output_rate_hz_, 1);
        if (!draining) {
            left_right += channels * used;
            frames -= used;
            if (frames == 0 && made < block_frames) return;
        } else if (made < block_frames) {
            return;
        }
    }
}

}  // namespace host
