// The ring between the PC thread and the sound device's callback.
#include "host/window/sound_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

namespace {

using host::SoundRing;

// Frames whose left and right samples say their place in the stream.
std::vector<std::int16_t> frames_from(int first, int count) {
    std::vector<std::int16_t> out;
    for (int i = first; i < first + count; ++i) {
        out.push_back(static_cast<std::int16_t>(i));
        out.push_back(static_cast<std::int16_t>(-i));
    }
    return out;
}

TEST(SoundRing, TakesOnlyWhatFitsAndGivesOnlyWhatIsThere) {
    SoundRing ring(8);
    const auto ten = frames_from(0, 10);
    EXPECT_EQ(ring.write(ten.data(), 10), 8u);
    EXPECT_EQ(ring.queued(), 8u);
    EXPECT_EQ(ring.write(ten.data(), 1), 0u);  // full
    std::vector<std::int16_t> out(2 * 10);
    EXPECT_EQ(ring.read(out.data(), 10), 8u);
    out.resize(2 * 8);
    EXPECT_EQ(out, frames_from(0, 8));
    EXPECT_EQ(ring.read(out.data(), 1), 0u);  // empty
    EXPECT_EQ(ring.written(), 8u);
}

// Writes and reads of odd sizes cross the end of the storage many times.
TEST(SoundRing, KeepsTheOrderAcrossTheEnd) {
    SoundRing ring(7);
    int written = 0, read = 0;
    for (int step = 0; step < 50; ++step) {
        const int want = 1 + step % 5;
        const auto in = frames_from(written, want);
        written += static_cast<int>(ring.write(in.data(), static_cast<std::size_t>(want)));
        std::vector<std::int16_t> out(2 * 3);
        const auto got = static_cast<int>(ring.read(out.data(), 3));
        out.resize(2 * static_cast<std::size_t>(got));
        ASSERT_EQ(out, frames_from(read, got)) << "step " << step;
        read += got;
    }
    EXPECT_EQ(ring.queued(), static_cast<std::size_t>(written - read));
}

// A writer and a reader on two threads, as the PC and the device: every
// frame arrives once, in order.
TEST(SoundRing, OneWriterAndOneReaderOnTwoThreadsLoseNothing) {
    constexpr int total = 200'000;
    SoundRing ring(1000);
    std::thread writer([&] {
        int next = 0;
        while (next < total) {
            const auto block = frames_from(next, std::min(333, total - next));
            next += static_cast<int>(ring.write(block.data(), block.size() / 2));
        }
    });
    int next = 0;
    bool in_order = true;
    std::vector<std::int16_t> out(2 * 256);
    while (next < total) {
        const auto got = ring.read(out.data(), 256);
        for (std::size_t i = 0; i < got; ++i, ++next)
            in_order = in_order && out[2 * i] == static_cast<std::int16_t>(next) &&
                       out[2 * i + 1] == static_cast<std::int16_t>(-next);
    }
    writer.join();
    EXPECT_TRUE(in_order);
    EXPECT_EQ(ring.queued(), 0u);
}

}  // namespace
