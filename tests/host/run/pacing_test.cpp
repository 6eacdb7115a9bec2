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

}  // namespace
