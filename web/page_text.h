// The text that the BIOS prints (the launcher's questions, its closing
// words), for the page to mirror where a screen reader reads it: collected
// as it is printed, it waits from the next service point for the sample
// frame of the sound it was printed at, and goes to the page (browser.h)
// when the page has played that far, so that it is read when it appears on
// the screen. In a fast run (no sound) it goes at once.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "pc/time.h"
#include "web/sound_ring.h"

namespace web {

class PageText {
  public:
    explicit PageText(const SoundRing* sound) : sound_(sound) {}

    void printed(char c) { printed_ += c; }
    // What was printed up to virtual time `now` waits for its sound.
    void hand_over(pc::Time now);
    // The sound up to sample frame `heard` is heard.
    void show_due(std::uint64_t heard);

  private:
    struct Due {
        std::string text;
        std::uint64_t sample_frame;
    };
    const SoundRing* sound_;
    std::string printed_;
    std::deque<Due> waiting_;
};

}  // namespace web
