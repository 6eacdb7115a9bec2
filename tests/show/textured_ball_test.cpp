// The textured ball scene on a small planar VGA: its tables, where and what
// it draws, the page it shows in each frame, its fades and its frame count.
#include "show/textured_ball/textured_ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/bus.h"
#include "platform/platform.h"
#include "show/show_image.h"
#include "show/textured_ball/ball_routines.h"

namespace {

constexpr int screen_width = 320;
constexpr int screen_rows = 282;

// Unchained video memory with the Map Mask, the CRTC, the DAC and a retrace
// every 17,300 us. At each retrace start it keeps the picture of the refresh
// that just ended, drawn from the display start latched at the retrace
// before, as the VGA does.
class PlanarVga {
  public:
    using Palette = std::array<std::uint8_t, 768>;
    struct Frame {
        std::uint16_t display_start = 0;
        Palette dac{};
        std::vector<std::uint8_t> pixels;  // 320 x 282 colour indices
    };

    PlanarVga() {
        bus_.pc = this;
        bus_.in8 = [](void* pc, std::uint16_t port) { return self(pc).in8(port); };
        bus_.out8 = [](void* pc, std::uint16_t port, std::uint8_t value) {
            self(pc).out8(port, value);
        };
        bus_.out16 = [](void* pc, std::uint16_t port, std::uint16_t value) {
            self(pc).out8(port, static_cast<std::uint8_t>(value));
            self(pc).out8(static_cast<std::uint16_t>(port + 1),
                          static_cast<std::uint8_t>(value >> 8));
        };
        bus_.video_write8 = [](void* pc, std::uint16_t offset, std::uint8_t value) {
            self(pc).store(offset, value);
        };
        bus_.video_write32 = [](void* pc, std::uint16_t offset, std::uint32_t value) {
            for (int i = 0; i < 4; ++i)
                self(pc).store(static_cast<std::uint16_t>(offset + i),
                               static_cast<std::uint8_t>(value >> 8 * i));
        };
        bus_.video_fill = [](void* pc, std::uint16_t offset, std::uint8_t value,
                             std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i)
                self(pc).store(static_cast<std::uint16_t>(offset + i), value);
        };
        bus_.video_copy_in = [](void* pc, std::uint16_t offset, const std::uint8_t* source,
                                std::uint32_t count) {
            for (std::uint32_t i = 0; i < count; ++i)
                self(pc).store(static_cast<std::uint16_t>(offset + i), source[i]);
        };
        bus_.bios_set_mode = [](void* pc, std::uint8_t mode) {
            PlanarVga& vga = self(pc);
            vga.modes.push_back(mode);
            for (auto& plane : vga.planes) plane.fill(0xAA);  // a cleared screen must be redrawn
        };
        platform::attach(&bus_);
    }
    PlanarVga(const PlanarVga&) = delete;
    PlanarVga& operator=(const PlanarVga&) = delete;

    std::uint16_t display_start() const {
        return static_cast<std::uint16_t>(crtc[0x0C] << 8 | crtc[0x0D]);
    }

    // Pixel (x, y) of the page at `start`, from video memory as it is now.
    std::uint8_t pixel(std::uint16_t start, int x, int y) const {
        return planes[x % 4][static_cast<std::uint16_t>(start + ball_row_bytes * y + x / 4)];
    }

    std::array<std::array<std::uint8_t, 65536>, 4> planes{};
    std::array<std::uint8_t, 256> crtc{};
    std::uint8_t misc_output = 0;
    std::vector<std::uint8_t> modes;
    std::vector<Frame> frames;
    Palette dac{};

  private:
    static constexpr std::uint64_t period_us = 17300;
    static constexpr std::uint64_t retrace_us = 60;

    static PlanarVga& self(void* pc) { return *static_cast<PlanarVga*>(pc); }

    void store(std::uint16_t offset, std::uint8_t value) {
        for (int p = 0; p < 4; ++p)
            if (sequencer_[2] >> p & 1) planes[p][offset] = value;
    }

    std::uint8_t in8(std::uint16_t port) {
        ++now_us_;
        if (port == 0x3D5) return crtc[crtc_index_];
        if (port != 0x3DA) return 0xFF;
        const bool retrace = now_us_ % period_us < retrace_us;
        if (retrace && !in_retrace_) retrace_starts();
        in_retrace_ = retrace;
        return retrace ? 0x08 : 0x00;
    }

    void out8(std::uint16_t port, std::uint8_t value) {
        ++now_us_;
        switch (port) {
            case 0x3C2:
                misc_output = value;
                break;
            case 0x3C4:
                sequencer_index_ = value;
                break;
            case 0x3C5:
                sequencer_[sequencer_index_] = value;
                break;
            case 0x3C8:
                dac_byte_ = 3 * value;
                break;
            case 0x3C9:
                dac[dac_byte_] = value;
                dac_byte_ = (dac_byte_ + 1) % 768;
                break;
            case 0x3D4:
                crtc_index_ = value;
                break;
            case 0x3D5:
                crtc[crtc_index_] = value;
                break;
            default:
                break;
        }
    }

    void retrace_starts() {
        Frame frame{latched_start_, dac, std::vector<std::uint8_t>(screen_width * screen_rows)};
        for (int y = 0; y < screen_rows; ++y)
            for (int x = 0; x < screen_width; ++x)
                frame.pixels[static_cast<std::size_t>(y * screen_width + x)] =
                    pixel(latched_start_, x, y);
        frames.push_back(std::move(frame));
        latched_start_ = display_start();
    }

    krv_bus bus_{};
    std::uint64_t now_us_ = period_us / 2;
    bool in_retrace_ = true;
    std::array<std::uint8_t, 256> sequencer_{};
    std::uint8_t sequencer_index_ = 0;
    std::uint8_t crtc_index_ = 0;
    int dac_byte_ = 0;
    std::uint16_t latched_start_ = 0;
};

const BallTableBlock& tables() {
    return show_image.ball_table_block;
}
TextureBlock& texture_block() {
    return show_image.texture_block;
}

int u_at(int x, int y) {
    return tables().u_table[y][x];
}
int v_at(int x, int y) {
    return tables().v_table[y][x];
}

// What the ball area shows at table entry (x, y) for the given offsets.
std::uint8_t ball_colour(int x, int y, int u_offset, int v_offset) {
    const int u = (u_at(x, y) + u_offset) & 0x7F;
    const int v = (v_at(x, y) + v_offset) & 0x7F;
    return static_cast<std::uint8_t>(texture_block().ball_texture[v][u] |
                                     texture_block().ball_mask[y][x]);
}

bool colours_0_to_31_black(const PlanarVga::Palette& dac) {
    return std::all_of(dac.begin(), dac.begin() + 96, [](std::uint8_t c) { return c == 0; });
}

// One run of the scene for all tests: it rewrites its blocks in place and is
// meant to run once per program start.
class TexturedBallTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        vga_ = new PlanarVga;
        run_textured_ball();
    }
    static void TearDownTestSuite() { delete vga_; }

    // The picture seen at the n-th frame (from 1) of the scene.
    static const PlanarVga::Frame& frame(std::size_t n) { return vga_->frames.at(n - 1); }

    static PlanarVga* vga_;
};

PlanarVga* TexturedBallTest::vga_ = nullptr;

TEST_F(TexturedBallTest, URowsSpreadTheTextureOverEachRunAndMirrorTheUpperHalf) {
    // Row 0: 17 pixels at columns 69..85 holding floor(128 k / 17).
    const int row_0[] = {0, 7, 15, 22, 30, 37, 45, 52, 60, 67, 75, 82, 90, 97, 105, 112, 120};
    for (int k = 0; k < 17; ++k) EXPECT_EQ(u_at(69 + k, 0), row_0[k]) << "column " << 69 + k;
    EXPECT_EQ(u_at(68, 0), 255);
    EXPECT_EQ(u_at(86, 0), 255);
    // Row 77: the full 155 pixels.
    const int row_77_start[] = {0, 0, 1, 2, 3, 4, 4, 5};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(u_at(c, 77), row_77_start[c]) << "column " << c;
    EXPECT_EQ(u_at(154, 77), 127);
    for (int y = 0; y < ball_table_rows; ++y) {
        for (int c = 155; c < 160; ++c) EXPECT_EQ(u_at(c, y), 255) << "row " << y;
        for (int c = 0; c < 160; ++c) ASSERT_EQ(u_at(c, y), u_at(c, 154 - y)) << c << "," << y;
        // One run per row, no 255 inside it; long runs reach 127.
        const auto* row = tables().u_table[y];
        const auto first = std::find_if(row, row + 160, [](std::uint8_t u) { return u != 255; });
        const auto end = std::find(first, row + 160, std::uint8_t{255});
        EXPECT_TRUE(std::all_of(end, row + 160, [](std::uint8_t u) { return u == 255; }));
        if (end - first >= 128) {
            EXPECT_EQ(*(end - 1), 127) << "row " << y;
        }
    }
}

TEST_F(TexturedBallTest, VTableIsTheUTableTurnedByAQuarterTurn) {
    for (int y = 0; y < ball_table_rows; ++y) {
        for (int x = 0; x < ball_table_rows; ++x) {
            ASSERT_EQ(v_at(x, y), u_at(154 - y, x)) << x << "," << y;
            ASSERT_EQ(v_at(x, y) == 255, u_at(x, y) == 255) << x << "," << y;
        }
        for (int x = 155; x < 160; ++x) EXPECT_EQ(v_at(x, y), 0) << x << "," << y;
    }
    // Column 77 runs the full height, rising from 0 at the bottom to 127 at the top.
    EXPECT_EQ(v_at(77, 154), 0);
    EXPECT_EQ(v_at(77, 0), 127);
}

TEST_F(TexturedBallTest, MaskMarksExactlyTheEntriesOutsideTheDisc) {
    for (int y = 0; y < ball_table_rows; ++y)
        for (int x = 0; x < ball_table_columns; ++x)
            ASSERT_EQ(texture_block().ball_mask[y][x], u_at(x, y) == 255 ? 0xFF : 0x00)
                << x << "," << y;
}

TEST_F(TexturedBallTest, RunsIn561FramesOfTheTweakedModeAt57_8Hz) {
    EXPECT_EQ(vga_->frames.size(), 561u);
    ASSERT_EQ(vga_->modes, std::vector<std::uint8_t>{0x13});
    // Vertical total 62h with bit 8 from Overflow bit 0 and bit 9 from bit 5,
    // plus two; the line is mode 13h's 800 dots of the 28.322 MHz clock.
    const int overflow = vga_->crtc[0x07];
    const int scan_lines = (vga_->crtc[0x06] | (overflow & 1) << 8 | (overflow >> 5 & 1) << 9) + 2;
    EXPECT_EQ(scan_lines, 612);
    EXPECT_EQ(vga_->misc_output >> 2 & 3, 1);  // clock select 1: 28.322 MHz
    const double frames_per_second = 28.322e6 / 800 / scan_lines;
    EXPECT_NEAR(frames_per_second, 57.8, 0.05);
    EXPECT_EQ(vga_->crtc[0x13], 0x52);         // 164-byte rows
    EXPECT_EQ(vga_->crtc[0x09] & 0x1F, 1);     // each row on two scan lines
    EXPECT_EQ(vga_->crtc[0x11] & 0x80, 0x80);  // protect set again
}

// Frame 1 draws into the right page with both offsets 0; the next retrace
// shows it. Entry (x, y) lies at page pixel (80 + x, 40 + y).
TEST_F(TexturedBallTest, FirstFrameIsDrawnIntoTheRightPageAndShownNext) {
    const PlanarVga::Frame& shown = frame(2);
    EXPECT_EQ(shown.display_start, right_page);
    for (int y = 0; y < ball_table_rows; ++y)
        for (int x = 0; x < ball_table_columns; ++x)
            ASSERT_EQ(shown.pixels[static_cast<std::size_t>((40 + y) * 320 + 80 + x)],
                      ball_colour(x, y, 0, 0))
                << x << "," << y;
    EXPECT_EQ(shown.pixels[40 * 320 + 80], 255);              // entry (0, 0): outside the disc
    EXPECT_EQ(shown.pixels[194 * 320 + 239], 255);            // entry (159, 154)
    EXPECT_NE(shown.pixels[(40 + 77) * 320 + 80 + 77], 255);  // the centre
    // Just outside the ball area the page is black.
    EXPECT_EQ(shown.pixels[40 * 320 + 79], 0);
    EXPECT_EQ(shown.pixels[40 * 320 + 240], 0);
    EXPECT_EQ(shown.pixels[39 * 320 + 80], 0);
    EXPECT_EQ(shown.pixels[195 * 320 + 239], 0);
}

TEST_F(TexturedBallTest, PagesAlternateAndAVisiblePageAlwaysHoldsTheBall) {
    EXPECT_TRUE(colours_0_to_31_black(frame(1).dac));
    for (std::size_t n = 2; n <= 561; ++n) {
        const PlanarVga::Frame& shown = frame(n);
        ASSERT_EQ(shown.display_start, n % 2 == 0 ? right_page : left_page) << "frame " << n;
        if (colours_0_to_31_black(shown.dac)) continue;
        ASSERT_NE(shown.pixels[(40 + 77) * 320 + 80 + 77], 255) << "frame " << n;
        ASSERT_NE(shown.pixels[(40 + 77) * 320 + 80 + 77], 0) << "frame " << n;
    }
}

// Pixel x of a banner row lies at page pixel 4 + x of row 220 + y, in both pages.
TEST_F(TexturedBallTest, BannerStandsInBothPages) {
    for (const std::uint16_t page : {left_page, right_page})
        for (int y = 0; y < banner_rows; ++y)
            for (int x = 0; x < screen_width; ++x) {
                const bool in_banner = x >= 4 && x < 316;
                ASSERT_EQ(vga_->pixel(page, x, 220 + y), in_banner ? tables().banner[y][x - 4] : 0)
                    << "page " << page << " " << x << "," << y;
            }
    EXPECT_EQ(vga_->pixel(left_page, 160, 219), 0);
    EXPECT_EQ(vga_->pixel(left_page, 160, 265), 0);
}

TEST_F(TexturedBallTest, FadesTouchOnlyColours0To31) {
    const std::uint8_t* target = texture_block().target_palette;
    for (std::size_t n = 1; n <= 561; ++n)
        ASSERT_TRUE(std::all_of(frame(n).dac.begin() + 96, frame(n).dac.end(),
                                [](std::uint8_t c) { return c == 0; }))
            << "frame " << n;
    // The brightest component, 60, arrives with the 60th step.
    EXPECT_FALSE(std::equal(target, target + 96, frame(60).dac.begin()));
    EXPECT_TRUE(std::equal(target, target + 96, frame(61).dac.begin()));
    EXPECT_TRUE(std::equal(target, target + 96, frame(491).dac.begin()));
    EXPECT_EQ(frame(33).dac[3 * 30], 32);  // the banner's grey fades with the ball
    EXPECT_FALSE(std::equal(target, target + 96, frame(492).dac.begin()));
}

TEST_F(TexturedBallTest, BlackAfterTheFadeOutStepOfFrame550) {
    EXPECT_FALSE(colours_0_to_31_black(frame(550).dac));
    for (std::size_t n = 551; n <= 561; ++n)
        EXPECT_TRUE(colours_0_to_31_black(frame(n).dac)) << "frame " << n;
    EXPECT_TRUE(colours_0_to_31_black(vga_->dac));
    EXPECT_EQ(texture_block().frame_count, 561);
}

// Only the sums modulo 128 count, so the lowest offsets map like 0.
TEST_F(TexturedBallTest, OffsetsWrapTheTextureAt128) {
    struct Case {
        std::int16_t u_offset, v_offset;
        int same_u, same_v;
    };
    const Case cases[] = {
        {-256, -128, 0, 0}, {-1, 127, 127, 127}, {255, -1, 127, 127}, {37, -91, 37, 37}};
    TextureBlock& block = texture_block();
    for (const Case& c : cases) {
        block.draw_page = left_page;
        block.u_offset = c.u_offset;
        block.v_offset = c.v_offset;
        draw_ball();
        for (int y = 0; y < ball_table_rows; ++y)
            for (int x = 0; x < ball_table_columns; ++x)
                ASSERT_EQ(vga_->pixel(left_page, 80 + x, 40 + y),
                          ball_colour(x, y, c.same_u, c.same_v))
                    << c.u_offset << "/" << c.v_offset << " at " << x << "," << y;
    }
}

}  // namespace
