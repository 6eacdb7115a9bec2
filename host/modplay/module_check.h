// What modplay reads of a module file before the player gets it: whether the
// intro's player can play it at all, what is missing from a damaged one, and
// the facts that --info prints. Other trackers' formats are named by their
// signatures, so that they are refused with a reason instead of playing as
// noise or silence.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A file the player cannot play; what() says why.
struct NotPlayable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ModuleSample {
    std::string name;
    std::uint32_t length_bytes = 0;
    std::uint32_t loop_start_bytes = 0;
    std::uint32_t loop_length_bytes = 0;  // 0: no loop
    int volume = 0;                       // 0..64 as stored
    int finetune = 0;                     // -8..7
};

struct ModuleFacts {
    std::string title;
    std::string form;  // the signature, or "15-sample"
    int channels = 4;
    int song_length = 0;  // order positions
    int patterns = 0;
    std::vector<ModuleSample> samples;  // 15 or 31, empty ones too
    std::string damage;                 // what a short file lacks; empty when whole
    std::string silence;                // why the song plays only silence; empty when it sounds
};

// Throws NotPlayable for an empty file, one shorter than a module header,
// another format's file, an unsigned file that does not read as a 15-sample
// module, and a module whose samples hold no data.
ModuleFacts check_module(const std::vector<std::uint8_t>& bytes);

}  // namespace host
