// Timer, interrupt controller and CPU flag, observed by handlers that a test
// program installs through the bus.
#include <gtest/gtest.h>

#include <vector>

#include "pc/pc.h"
#include "platform/bios_data_area.h"
#include "platform/keyboard_8042.h"
#include "platform/pic_8259.h"
#include "platform/pit_8253.h"
#include "platform/platform.h"
#include "platform/vga_ports.h"
#include "tests/support/support.h"

namespace {

using namespace pc;
namespace bios_data = platform::bios_data;
namespace keyboard = platform::keyboard;
namespace pic = platform::pic;
namespace pit = platform::pit;

constexpr Time second = picoseconds_per_second;
constexpr Time millisecond = second / 1000;

// What the handlers saw; a test's handlers are plain functions, as a program's are.
std::vector<std::string> events;
// Handlers take no arguments, so they reach the running test's PC through this pointer, which the
// fixture sets anew for each test.
Pc* machine = nullptr;

void end_of_interrupt() {
    platform::out8(pic::command_port, pic::non_specific_eoi);
}

void counting_timer() {
    events.push_back("timer");
    end_of_interrupt();
}

class Interrupts : public ::testing::Test {
  protected:
    // The bus is attached first because the port and DOS calls in the tests go through it. The
    // event list is global and outlives a test, so it is emptied here.
    Interrupts() : pc_(PcOptions{folder_.path(), std::nullopt}) {
        platform::attach(pc_.bus());
        machine = &pc_;
        events.clear();
    }
    // The control word announces the low byte, then the high byte, and the order of the writes
    // must match: 1193 is 0x04A9, sent as 0xA9, 0x04. A divisor of 0 stands for 65,536.
    void program_timer(std::uint16_t divisor) {
        platform::out8(pit::control_word_port, pit::sc_counter_0 | pit::rl_lsb_msb | pit::mode_3);
        platform::out8(pit::counter_0_port, static_cast<std::uint8_t>(divisor));
        platform::out8(pit::counter_0_port, static_cast<std::uint8_t>(divisor >> 8));
    }
    std::size_t count(const std::string& what) const {
        return std::count(events.begin(), events.end(), what);
    }

    // Must stay ahead of pc_, which is built from its path: members are constructed in declaration
    // order and destroyed in reverse.
    test_support::TempFolder folder_;
    Pc pc_;
};

TEST_F(Interrupts, TimerRateFollowsTheDivisor) {
    platform::dos_set_vector(pic::timer_vector, platform::code_address(counting_timer));
    program_timer(1193);
    pc_.advance_to(pc_.now() + second);
    EXPECT_EQ(count("timer"), 1000u) << "1,193,182 / 1193 = 1000.15 a second";
    events.clear();
    program_timer(0);  // 65,536
    pc_.advance_to(pc_.now() + 10 * second);
    // 1,193,182 / 65,536 is 18.2065 a second, so ten seconds hold 182 whole ticks.
    EXPECT_EQ(count("timer"), 182u);
}

TEST_F(Interrupts, BiosClockCountsWithTheDefaultHandler) {
    pc_.advance_to(second);
    EXPECT_EQ(pc_.memory().read32(bios_data::segment * 16u + bios_data::timer_low), 18u);
}

void slow_timer_without_eoi() {
    events.push_back("timer");
}

// About 100 timer periods pass, but the controller keeps just one pending request a line. So the
// end of interrupt brings in one more call, not the whole backlog, and that call again leaves its
// line in service.
TEST_F(Interrupts, NoSecondInterruptOfALineBeforeItsEndOfInterrupt) {
    platform::dos_set_vector(pic::timer_vector, platform::code_address(slow_timer_without_eoi));
    program_timer(1193);
    pc_.advance_to(pc_.now() + 100 * millisecond);
    EXPECT_EQ(count("timer"), 1u);
    end_of_interrupt();  // the pending request comes in at once
    EXPECT_EQ(count("timer"), 2u);
}

void keyboard_handler() {
    events.push_back("key");
    platform::in8(keyboard::data_port);
    end_of_interrupt();
}

// Sends EOI and enables interrupts early, then works for two milliseconds of
// port accesses: the keyboard gets in, and the flag comes back cleared.
void reentrant_timer() {
    events.push_back(machine->interrupt_flag() ? "timer with IF" : "timer");
    // Has to come before the wait: while the timer's level is in service, the lower-ranked
    // keyboard line is held back even with the CPU flag set.
    end_of_interrupt();
    platform::enable_interrupts();
    machine->send_key_bytes({0x1E}, machine->now());
    for (int i = 0; i < 2000; ++i) platform::in8(::vga::input_status_1_port);
    events.push_back("timer done");
}

TEST_F(Interrupts, HandlerThatEnablesInterruptsCanBeInterrupted) {
    platform::dos_set_vector(pic::timer_vector, platform::code_address(reentrant_timer));
    platform::dos_set_vector(pic::keyboard_vector, platform::code_address(keyboard_handler));
    program_timer(0);
    // The first tick at divisor 65,536 is due after about 54.9 ms, so 60 ms take in one timer
    // interrupt and the handler's own 2 ms.
    pc_.advance_to(pc_.now() + 60 * millisecond);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "timer") << "a handler starts with interrupts disabled";
    EXPECT_EQ(events[1], "key");
    EXPECT_EQ(events[2], "timer done");
    EXPECT_TRUE(pc_.interrupt_flag()) << "IRET restores the flag";
}

TEST_F(Interrupts, NothingIsDeliveredWhileInterruptsAreDisabled) {
    platform::dos_set_vector(pic::timer_vector, platform::code_address(counting_timer));
    program_timer(1193);
    platform::disable_interrupts();
    // Some five timer periods go by here, all falling on the same latched request.
    for (int i = 0; i < 5000; ++i)
        platform::in8(::vga::input_status_1_port);  // 5 ms of port accesses
    EXPECT_EQ(count("timer"), 0u);
    platform::enable_interrupts();
    platform::pause();
    EXPECT_EQ(count("timer"), 1u) << "the latched request arrives once, then the clock goes on";
}

}  // namespace
