// The whole intro run once in this process, as `launcher --headless --keys
// Y2` runs it: what tests compare pictures and sound with. The launcher's
// data are at their stored values only in a process that has not run it yet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/run/show_place.h"
#include "pc/frame.h"
#include "pc/machine.h"
#include "pc/sound.h"

namespace test_support {

struct StraightRun {
    std::uint8_t launcher_return_code = 0xFF;
    std::optional<std::uint8_t> show_return_code;
    std::string text;                             // what the BIOS printed
    std::optional<std::uint64_t> frames_of_show;  // once the show has ended
    host::ShowPlace place_at_the_end;             // the show's position record
};

// Show frame n (from 1) as the machine hands it out, while it does.
using ShowFrameHandler =
    std::function<void(const pc::Machine&, std::uint64_t show_frame, const pc::Frame&)>;

// Hands every show frame to `show_frame` and the card's sound to `sound`
// (none: no sound is computed). Throws when the launcher waits for a key.
StraightRun run_intro_straight(const ShowFrameHandler& show_frame, pc::SoundSink* sound);

}  // namespace test_support
