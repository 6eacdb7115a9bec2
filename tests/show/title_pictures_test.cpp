// The title pictures, run on the fake bus: their frame count, their fades
// and the palettes they use.
#include "show/title_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "show/show_image.h"
#include "tests/show/fake_bus.h"

namespace {

using show_test::FakeBus;

bool all_zero(const FakeBus::Palette& p) {
    return std::all_of(p.begin(), p.end(), [](std::uint8_t v) { return v == 0; });
}

FakeBus::Palette palette_of(const std::uint8_t* bytes) {
    FakeBus::Palette p{};
    std::memcpy(p.data(), bytes, p.size());
    return p;
}

// One run for all the tests: the routine rewrites its palette in place and
// is meant to run once per program start.
class TitlePicturesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        run_ = new FakeBus;
        first_target_ = palette_of(show_image.palette_set.first_picture_palette);
        second_target_ = palette_of(show_image.palette_set.second_picture_palette);
        show_title_pictures();
    }
    static void TearDownTestSuite() { delete run_; }

    // Frame n (from 1) of the routine, as the DAC showed it.
    static const FakeBus::Palette& frame(std::size_t n) { return run_->frames.at(n - 1); }

    static FakeBus* run_;
    static FakeBus::Palette first_target_, second_target_;
};

FakeBus* TitlePicturesTest::run_ = nullptr;
FakeBus::Palette TitlePicturesTest::first_target_{};
FakeBus::Palette TitlePicturesTest::second_target_{};

TEST_F(TitlePicturesTest, Lasts812FramesInMode13h) {
    EXPECT_EQ(run_->frames.size(), 812u);
    ASSERT_EQ(run_->modes.size(), 1u);
    EXPECT_EQ(run_->modes[0], 0x13);
}

TEST_F(TitlePicturesTest, EachPictureIsCopiedWholeWhileTheDacIsBlack) {
    ASSERT_EQ(run_->copies.size(), 2u);
    EXPECT_EQ(run_->copies[0].frames_before, 0u);
    EXPECT_EQ(run_->copies[1].frames_before, 406u);
    for (const auto& copy : run_->copies) {
        EXPECT_TRUE(all_zero(copy.dac));
        EXPECT_EQ(copy.bytes.size(), 64000u);
    }
    EXPECT_EQ(
        0, std::memcmp(run_->copies[0].bytes.data(), show_image.first_title_picture.pixels, 64000));
    EXPECT_EQ(0, std::memcmp(run_->copies[1].bytes.data(), show_image.second_title_picture.pixels,
                             64000));
}

// The first picture fades to the third palette of the set, the second to the
// second one; 63 steps reach the target and 63 more reach black.
TEST_F(TitlePicturesTest, PicturesAreFullyShownAfter63StepsAndBlackAfterTheirFadeOut) {
    ASSERT_EQ(run_->frames.size(), 812u);
    EXPECT_NE(first_target_, second_target_);
    EXPECT_NE(frame(62), first_target_);
    EXPECT_EQ(frame(63), first_target_);
    EXPECT_EQ(frame(343), first_target_);  // the last frame of the hold
    EXPECT_FALSE(all_zero(frame(405)));
    EXPECT_TRUE(all_zero(frame(406)));
    EXPECT_EQ(frame(406 + 63), second_target_);
    EXPECT_EQ(frame(406 + 343), second_target_);
    EXPECT_TRUE(all_zero(frame(812)));
}

TEST_F(TitlePicturesTest, EveryComponentMovesOneStepAFrameAndStopsAtItsEnd) {
    ASSERT_EQ(run_->frames.size(), 812u);
    for (int picture = 0; picture < 2; ++picture) {
        const auto& target = picture == 0 ? first_target_ : second_target_;
        const std::size_t start = 406u * picture;
        for (std::size_t i = 0; i < 768; ++i) {
            for (int step = 1; step <= 63; ++step) {
                const auto in = std::min<int>(step, target[i]);
                const auto out = std::max<int>(target[i] - step, 0);
                ASSERT_EQ(frame(start + step)[i], in) << "byte " << i << " fade-in step " << step;
                ASSERT_EQ(frame(start + 343 + step)[i], out)
                    << "byte " << i << " fade-out step " << step;
            }
        }
    }
}

TEST_F(TitlePicturesTest, AComponentWithTargetZeroStaysZeroThroughTheFadeIn) {
    ASSERT_EQ(run_->frames.size(), 812u);
    int zero_targets = 0;
    for (std::size_t i = 0; i < 768; ++i) {
        if (first_target_[i] != 0) continue;
        ++zero_targets;
        for (std::size_t n = 1; n <= 63; ++n) ASSERT_EQ(frame(n)[i], 0) << "byte " << i;
    }
    EXPECT_GT(zero_targets, 0) << "the first picture's palette has no zero component";
}

TEST_F(TitlePicturesTest, LeavesTheCurrentPaletteAndTheDacBlackAndTheSecondPictureInMemory) {
    EXPECT_TRUE(all_zero(palette_of(show_image.palette_set.current_palette)));
    EXPECT_TRUE(all_zero(run_->dac));
    EXPECT_EQ(0, std::memcmp(run_->video.data(), show_image.second_title_picture.pixels, 64000));
}

}  // namespace
