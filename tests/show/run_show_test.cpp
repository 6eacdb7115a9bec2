// run_show on the fake bus: the parts in the order and with the lengths of
// the show's parts table, each frame named by the show position record, and
// the terminate call with return code 0.
#include <gtest/gtest.h>

#include "platform/show_position.h"
#include "show/show.h"
#include "show/show_parts.h"
#include "tests/show/fake_bus.h"

namespace {

using show_test::FakeBus;
using show_test::Terminated;

TEST(RunShow, PlaysThePartsOfTheTableInOrderAndTerminatesWithZero) {
    FakeBus bus;
    int return_code = -1;
    try {
        run_show();
    } catch (const Terminated& terminated) {
        return_code = terminated.return_code;
    }
    EXPECT_EQ(return_code, 0);
    ASSERT_EQ(bus.frames.size(), show_frames);
    ASSERT_EQ(bus.positions.size(), show_frames);

    // What the record said at each frame, run together part by part.
    std::uint32_t show_frame = 0;
    for (std::uint8_t part = 0; part < show_part_count; ++part) {
        for (std::uint16_t k = 1; k <= show_parts[part].frames; ++k) {
            const platform::ShowPosition& at = bus.positions[show_frame++];
            ASSERT_EQ(at.show_frame, show_frame);
            ASSERT_EQ(at.part, part) << "show frame " << show_frame;
            ASSERT_EQ(at.part_frame, k) << show_parts[part].id;
        }
    }

    const platform::ShowPosition last = bus.show_position();
    EXPECT_EQ(last.part, platform::show_over);
    EXPECT_EQ(last.show_frame, show_frames);
}

}  // namespace
