// The line real-time playback ends with.
#include "host/window/playback_stats.h"

#include <gtest/gtest.h>

namespace {

using host::PlaybackCost;
using host::PlaybackTrouble;

// Times are in picoseconds, so a millisecond is 10^9 of them.
constexpr pc::Time ms = 1'000'000'000;

TEST(PlaybackStats, TheLineCountsEachTroubleInWords) {
    struct Case {
        PlaybackTrouble trouble;
        const char* line;
    };
    // The nouns follow their counts: 0 and 1438 take the plural, 1 the singular, while "shown
    // late" never changes. Lost time is given in seconds to three places, so 43 ms reads 0.043.
    const Case cases[] = {
        {{}, "0 sound underruns (0.000 s lost), 0 frames dropped, 0 shown late"},
        {{1, 43 * ms, 1, 1}, "1 sound underrun (0.043 s lost), 1 frame dropped, 1 shown late"},
        {{1438, 18'500 * ms, 12, 3},
         "1438 sound underruns (18.500 s lost), 12 frames dropped, 3 shown late"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::playback_stats_line(c.trouble, std::nullopt), c.line);
}

TEST(PlaybackStats, WithTheCostTheLineSaysTheTimesAndTheShareOfACore) {
    // The share is CPU time over time: 4.10 / 91.31 is 0.0449, printed as 4.5%.
    const PlaybackCost cost{91'200 * ms, 91.31, 4.1};
    EXPECT_EQ(host::playback_stats_line({}, cost),
              "0 sound underruns (0.000 s lost), 0 frames dropped, 0 shown late; 91.20 s played "
              "in 91.31 s, CPU 4.10 s (4.5% of one core)");
}

TEST(PlaybackStats, OnlyCountsAreTrouble) {
    EXPECT_FALSE(PlaybackTrouble{}.any());
    // The outer parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((PlaybackTrouble{0, 0, 1, 0}.any()));
    EXPECT_TRUE((PlaybackTrouble{0, 0, 0, 1}.any()));
    EXPECT_TRUE((PlaybackTrouble{1, 0, 0, 0}.any()));
}

}  // namespace
