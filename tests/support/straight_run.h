// The whole intro run once in this process, as `launcher --headless --keys
// Y2` runs it: what tests compare pictures and sound with. The launcher's
// data are at their stored values only in a process that has not run it yet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/outputs/show_frames.h"
#include "pc/sound.h"

namespace test_support {

struct StraightRun {
    std::uint8_t launcher_return_code = 0xFF;
    std::optional<std::uint8_t> show_return_code;
    std::string text;                             // what the BIOS printed
    std::optional<std::uint64_t> frames_of_show;  // once the show has ended
};

// Hands every show frame to `show_frame` and the card's sound to `sound`
// (none: no sound is computed). Throws when the launcher waits for a key.
StraightRun run_intro_straight(const host::ShowFrames::Handler& show_frame, pc::SoundSink* sound);

}  // namespace test_support
