// A sound sink that passes its frames on to another sink on a thread of its
// own, in order, so that what the other sink does (resampling, writing a
// file) runs beside the PC instead of after it. The frames go over in
// batches of a few thousand, so the two threads seldom meet.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "host/outputs/bounded_queue.h"
#include "pc/sound.h"

namespace host {

class SoundThread final : public pc::SoundSink {
  public:
    explicit SoundThread(pc::SoundSink& target);
    SoundThread(const SoundThread&) = delete;
    SoundThread& operator=(const SoundThread&) = delete;
    // Stops the thread; what is still queued is dropped.
    ~SoundThread() override;

    // Queues a copy of the frames. Throws what the thread met, once it failed.
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override;
    // Runs `work` on the thread after the frames queued before it.
    void then(std::function<void()> work);
    // Waits until everything queued has gone through, and ends the thread.
    // Throws what the thread met.
    void finish();

  private:
    struct Frames {
        std::vector<std::int16_t> left_right;
        std::int64_t rate_numerator = 0;
        std::int64_t rate_denominator = 1;
    };
    using Job = std::variant<Frames, std::function<void()>>;

    void send_batch();
    void push(Job job);
    void run();
    void rethrow_failure();

    pc::SoundSink& target_;
    Frames batch_;
    BoundedQueue<Job> jobs_{16};
    std::mutex failure_mutex_;
    std::exception_ptr failed_;
    std::thread thread_;
};

}  // namespace host
