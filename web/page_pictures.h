// Hands the PC's pictures to the page (browser.h): each one that differs from
// the last, with its show frame number. In a normal run each waits in the
// frame queue (host/run/frame_queue.h) for the sample frame of the sound it
// belongs to, and goes to the page when the page has played that far. In a
// fast run (no sound) one goes at once now and then by the wall clock, and
// every one once the show has ended, so that the launcher's last screen
// reaches the page.
#pragma once

#include <cstdint>
#include <map>

#include "host/outputs/show_frames.h"
#include "host/run/frame_queue.h"
#include "pc/frame.h"
#include "web/sound_ring.h"

namespace web {

class PagePictures final : public pc::FrameSink {
  public:
    // `sound`: what the pictures are shown by; none in a fast run.
    PagePictures(const host::ShowFrames& numbering, const SoundRing* sound)
        : numbering_(numbering), sound_(sound) {}

    // The show frame that `frame_number` is, from the numbering's handler.
    void tag(std::uint64_t frame_number, std::uint64_t show_frame) {
        tagged_ = frame_number;
        show_frame_ = show_frame;
    }

    void retrace(std::uint64_t number, pc::Time time) override;
    bool wants_frame(std::uint64_t number) const override;
    void frame(const pc::Frame& frame) override;

    // The sound up to sample frame `heard` is heard (or will be, when the
    // page draws what it gets now): the picture due by then goes to it.
    void show_due(std::uint64_t heard);

  private:
    void post(const pc::Frame& frame);

    const host::ShowFrames& numbering_;
    const SoundRing* sound_;
    std::uint64_t tagged_ = 0, show_frame_ = 0;
    std::uint64_t chosen_ = ~std::uint64_t{0};
    double last_chosen_ms_ = 0;
    pc::Frame last_;
    host::FrameQueue queue_;
    // The show frame numbers of the frames in the queue, and their due sample frames.
    struct Tags {
        std::uint64_t show_frame = 0;
        std::uint64_t due = 0;
    };
    std::map<std::uint64_t, Tags> tags_;
};

}  // namespace web
