// The show's own frame numbers in a run of the intro: the show starts with the
// second switch to mode 13h (the launcher's comes first), and show frame 1 is
// the first retrace after it, the image at the show's first
// wait_vertical_retrace. Frames before the show are not scanned out.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "pc/frame.h"

namespace host {

class ShowFrames final : public pc::FrameSink {
  public:
    using Handler = std::function<void(std::uint64_t show_frame, const pc::Frame& frame)>;
    explicit ShowFrames(Handler handler) : handler_(std::move(handler)) {}

    // Every video mode set, from the BIOS's mode listener.
    void mode_set(std::uint8_t mode);
    void retrace(std::uint64_t number, pc::Time time) override;
    bool wants_frame(std::uint64_t number) const override;
    void frame(const pc::Frame& frame) override;

    // How many frames the show took, once it has ended (its switch back to text mode).
    std::optional<std::uint64_t> frames_of_show() const;

  private:
    Handler handler_;
    int mode_13h_sets_ = 0;
    std::uint64_t last_number_ = 0;
    std::optional<std::uint64_t> show_start_, show_end_;
};

}  // namespace host
