// The 8042's status register against the bytes that pass through port 60h.
#include "pc/keyboard_controller.h"

#include <gtest/gtest.h>

#include "platform/keyboard_8042.h"

namespace {

namespace keyboard = platform::keyboard;

// The status with the output buffer empty and the last write not a command; the tests add the one
// bit they expect to it.
constexpr std::uint8_t idle_status = keyboard::status_sys | keyboard::status_inh;

TEST(KeyboardController, OutputBufferFullFromTheByteUntilItIsRead) {
    pc::KeyboardController k;
    EXPECT_EQ(k.read_port(keyboard::status_port, 0), idle_status);
    // Sending only puts the byte on the line. It reaches the output buffer when the event it
    // scheduled is run, so the status stays idle until then.
    k.send(0x1E, 0);
    EXPECT_EQ(k.read_port(keyboard::status_port, 0), idle_status) << "still on the line";
    ASSERT_EQ(k.next_event(), 0);
    k.run_event(0);
    EXPECT_EQ(k.read_port(keyboard::status_port, 1), idle_status | keyboard::status_obf);
    EXPECT_EQ(k.read_port(keyboard::data_port, 2), 0x1E);
    EXPECT_EQ(k.read_port(keyboard::status_port, 3), idle_status);
    EXPECT_EQ(k.read_port(keyboard::data_port, 4), 0x1E) << "a second read sees the same byte";
}

// The same port number reads the status and takes commands. A write there sets A2, a write to the
// data port clears it, and one to port B leaves it as it was.
TEST(KeyboardController, A2TellsWhichPortWasWrittenLast) {
    pc::KeyboardController k;
    k.write_port(keyboard::status_port, 0xAA);
    EXPECT_EQ(k.read_port(keyboard::status_port, 0), idle_status | keyboard::status_a2);
    k.write_port(keyboard::port_b, 0x80);
    EXPECT_EQ(k.read_port(keyboard::status_port, 0), idle_status | keyboard::status_a2)
        << "port B is not the 8042's";
    EXPECT_EQ(k.read_port(keyboard::port_b, 0), 0x80);
    k.write_port(keyboard::data_port, 0xF4);
    EXPECT_EQ(k.read_port(keyboard::status_port, 0), idle_status);
}

}  // namespace
