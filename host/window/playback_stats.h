// What went wrong in real-time playback, and what it cost, as one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pc/time.h"

namespace host {

struct PlaybackTrouble {
    std::uint64_t underruns = 0;  // times the sound device found its ring empty
    pc::Time sound_lost_ps = 0;   // the silence those put into the sound
    std::uint64_t frames_dropped = 0;
    std::uint64_t frames_late = 0;
    bool any() const { return underruns || frames_dropped || frames_late; }
};

struct PlaybackCost {
    pc::Time played_ps = 0;  // virtual time the run covered
    double wall_seconds = 0;
    double cpu_seconds = 0;  // the whole process, every thread
};

// "2 sound underruns (0.043 s lost), 1 frame dropped, 0 shown late", and with
// a cost "; 91.20 s played in 91.31 s, CPU 4.10 s (4.5% of one core)".
std::string playback_stats_line(const PlaybackTrouble& trouble,
                                const std::optional<PlaybackCost>& cost);

// User and system time of this process so far.
double cpu_seconds_used();

}  // namespace host
