/*
 * Builds one line on playback trouble and, when a cost is given, on the processor time spent; that
 * time is read from the operating system.
 */
#include "host/window/playback_stats.h"

#include <sys/resource.h>

#include <cstdio>

namespace host {
namespace {

// Only 1 takes the singular, so zero reads "0 frames dropped".
std::string counted(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

std::string playback_stats_line(const PlaybackTrouble& trouble,
                                const std::optional<PlaybackCost>& cost) {
    std::string line = counted(trouble.underruns, "sound underrun", "sound underruns") + " (" +
                       fixed(pc::to_seconds(trouble.sound_lost_ps), 3) + " s lost), " +
                       counted(trouble.frames_dropped, "frame dropped", "frames dropped") + ", " +
                       std::to_string(trouble.frames_late) + " shown late";
    if (cost) {
        // A wall time of zero gives a share of 0 instead of a division by zero. 3 s of CPU over 12
        // s is 25.0%; several busy threads can take it past 100%.
        const double share = cost->wall_seconds > 0 ? cost->cpu_seconds / cost->wall_seconds : 0;
        line += "; " + fixed(pc::to_seconds(cost->played_ps), 2) + " s played in " +
                fixed(cost->wall_seconds, 2) + " s, CPU " + fixed(cost->cpu_seconds, 2) + " s (" +
                fixed(100 * share, 1) + "% of one core)";
    }
    return line;
}

// User and system time of the whole process, all its threads included.
double cpu_seconds_used() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace host
