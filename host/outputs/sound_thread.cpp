#include "host/outputs/sound_thread.h"

#include <stdexcept>
#include <utility>

namespace host {
namespace {

// About a second of the card's frames: the threads meet a hundred times in
// a song of two minutes.
constexpr std::size_t batch_frames = 32768;
// The most frames the card hands over at once.
constexpr std::size_t most_frames_a_call = 512;

}  // namespace

SoundThread::SoundThread(pc::SoundSink& target) : target_(target), thread_([this] { run(); }) {
    batch_.left_right.reserve(2 * (batch_frames + most_frames_a_call));
}

SoundThread::~SoundThread() {
    jobs_.abandon();
    if (thread_.joinable()) thread_.join();
}

void SoundThread::samples(const std::int16_t* left_right, std::size_t frames,
                          std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (frames == 0) return;
    // A batch holds frames of one rate.
    if (!batch_.left_right.empty() &&
        (rate_numerator != batch_.rate_numerator || rate_denominator != batch_.rate_denominator))
        send_batch();
    batch_.rate_numerator = rate_numerator;
    batch_.rate_denominator = rate_denominator;
    batch_.left_right.insert(batch_.left_right.end(), left_right, left_right + 2 * frames);
    if (batch_.left_right.size() >= 2 * batch_frames) send_batch();
}

void SoundThread::then(std::function<void()> work) {
    // The partly filled batch goes first, or the work would overtake sound that came before it.
    send_batch();
    push(std::move(work));
}

void SoundThread::finish() {
    send_batch();
    jobs_.close();
    if (thread_.joinable()) thread_.join();
    rethrow_failure();
}

void SoundThread::send_batch() {
    if (batch_.left_right.empty()) return;
    push(Frames{std::exchange(batch_.left_right, {}), batch_.rate_numerator,
                batch_.rate_denominator});
    // Room for a whole batch and the call that fills it, so that it grows
    // without copying.
    batch_.left_right.reserve(2 * (batch_frames + most_frames_a_call));
}

void SoundThread::push(Job job) {
    rethrow_failure();
    if (!jobs_.push(std::move(job))) {
        // The worker can fail between the first check and the push, so its own error is looked for
        // again before the refusal is blamed on a finished thread.
        rethrow_failure();
        throw std::logic_error("sound queued after the sound thread finished");
    }
}

void SoundThread::run() {
    try {
        while (auto job = jobs_.pop()) {
            if (auto* frames = std::get_if<Frames>(&*job)) {
                target_.samples(frames->left_right.data(), frames->left_right.size() / 2,
                                frames->rate_numerator, frames->rate_denominator);
            } else {
                std::get<std::function<void()>> (*job)();
            }
        }
    } catch (...) {
        {
            // The error is stored before the queue is abandoned, so a caller whose push is refused
            // finds the cause.
            const std::lock_guard lock(failure_mutex_);
            failed_ = std::current_exception();
        }
        jobs_.abandon();
    }
}

void SoundThread::rethrow_failure() {
    const std::lock_guard lock(failure_mutex_);
    if (failed_) std::rethrow_exception(failed_);
}

}  // namespace host
