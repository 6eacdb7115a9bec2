// How far the window and the page let the PC run ahead of what is heard.
#include "host/run/pacing.h"

#include <gtest/gtest.h>

namespace {

constexpr pc::Time ms = 1'000'000'000;

TEST(Pacing, WhileNoProgramWaitsTheBuffer) {
    EXPECT_EQ((host::Pacing{}.lead_ps(false)), 500 * ms);
    EXPECT_EQ((host::Pacing{800 * ms, host::SoundDevice{20 * ms}}.lead_ps(false)), 800 * ms);
}

// Just in time: what the device takes at once, and the margin for the PC to
// come round before it takes more; the wall clock needs no margin.
TEST(Pacing, WhileOneWaitsJustInTime) {
    EXPECT_EQ((host::Pacing{500 * ms, host::SoundDevice{21 * ms}}.lead_ps(true)), 51 * ms);
    EXPECT_EQ((host::Pacing{500 * ms, host::SoundDevice{3 * ms}}.lead_ps(true)), 33 * ms);
    EXPECT_EQ((host::Pacing{500 * ms, std::nullopt}.lead_ps(true)), 0);
}

// What is heard: what the device took, less its latency; nothing before the start.
TEST(Pacing, WhatIsHeardIsWhatWasTakenLessTheLatency) {
    // The window, in picoseconds: 43 ms of latency.
    EXPECT_EQ(host::heard(500 * ms, 43 * ms), 457 * ms);
    EXPECT_EQ(host::heard(20 * ms, 43 * ms), 0);
    // The page, in sample frames: 42 ms at 44.1 kHz is 1852 frames.
    EXPECT_EQ(host::heard(44'100, 1852), 42'248);
    EXPECT_EQ(host::heard(1000, 0), 1000);
}

}  // namespace
