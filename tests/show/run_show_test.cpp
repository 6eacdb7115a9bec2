// run_show on the fake bus: the title pictures, the scenes in order, and the
// terminate call with return code 0.
#include <gtest/gtest.h>

#include "show/show.h"
#include "tests/show/fake_bus.h"

namespace {

using show_test::FakeBus;
using show_test::Terminated;

TEST(RunShow, RunsToItsEndAndTerminatesWithZero) {
    FakeBus bus;
    int return_code = -1;
    try {
        run_show();
    } catch (const Terminated& terminated) {
        return_code = terminated.return_code;
    }
    EXPECT_EQ(return_code, 0);
    // Only the title pictures count frames so far; each scene adds its own.
    EXPECT_GE(bus.frames.size(), 812u);
}

}  // namespace
