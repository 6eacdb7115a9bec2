// The launcher's keyboard handler, fed byte sequences through the keyboard
// controller of a fresh PC.
#include "launcher/keyboard.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "pc/pc.h"
#include "platform/bios_data_area.h"
#include "platform/platform.h"
#include "tests/support/support.h"

namespace {

namespace bios_data = platform::bios_data;

constexpr pc::Time millisecond = 1'000'000'000;

// Sends the bytes with the handler installed and returns the table entries asked for.
std::string table_after(const std::vector<std::uint8_t>& bytes, const std::vector<int>& entries) {
    // The handler and key_state_table are global, so each call gets a process of its own and
    // starts without keys left from the case before. Only the returned string comes back, and the
    // handler can stay hooked at the end.
    return test_support::in_fresh_process([&] {
        test_support::TempFolder drive;
        pc::Pc pc(pc::PcOptions{drive.path(), std::nullopt});
        platform::attach(pc.bus());
        hook_keyboard();
        for (std::uint8_t b : bytes) pc.send_key_bytes({b}, pc.now());
        // Gives the PC 50 ms of its own time to take in the bytes before the table is read.
        pc.advance_to(pc.now() + 50 * millisecond);
        std::string out;
        for (int e : entries) out += std::to_string(key_state_table[e]);
        return out;
    });
}

TEST(KeyboardInterrupt, KeepsTheKeyStateTable) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::vector<int> entries;
        const char* expected;
    };
    // The expected text has one digit per entry, in the order asked for. An E0 prefix moves a key
    // to the upper half of the table: 0x48 lands in entry 0xC8 and leaves 0x48 alone. Without a
    // prefix, bit 7 means release, so 0x9D clears entry 0x1D. E1 is no prefix here: it counts as
    // the release of 0x61, and the rest of the pause sequence presses and releases 0x1D and 0x45.
    const std::vector<Case> cases = {
        {"extended press", {0xE0, 0x48}, {0xC8, 0x48}, "10"},
        {"extended release", {0xE0, 0x48, 0xE0, 0xC8}, {0xC8, 0x48}, "00"},
        {"plain press", {0x1D}, {0x1D, 0x9D}, "10"},
        {"plain press and release", {0x1D, 0x9D}, {0x1D, 0x9D}, "00"},
        {"pause sequence", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {0x1D, 0x45, 0x61}, "000"},
        {"E1 is a plain code", {0x61, 0xE1}, {0x61}, "0"},
        {"key repeat", {0x15, 0x15, 0x15}, {0x15}, "1"},
        {"prefix applies once", {0xE0, 0x1D, 0x1D}, {0x9D, 0x1D}, "11"},
    };
    for (const Case& c : cases) EXPECT_EQ(table_after(c.bytes, c.entries), c.expected) << c.what;
}

TEST(KeyboardInterrupt, SwallowsKeysAndGivesThemBackWhenUnhooked) {
    const std::string buffered = test_support::in_fresh_process([] {
        test_support::TempFolder drive;
        pc::Pc pc(pc::PcOptions{drive.path(), std::nullopt});
        platform::attach(pc.bus());
        // Lists the characters waiting in the BIOS buffer, the low byte of each two-byte entry
        // from head to tail. It leaves the head where it is, so keys found once would show up
        // again in the next call. The walk does not wrap, which is enough for the single key
        // expected here.
        auto bios_keys = [&] {
            pc::ConventionalMemory& m = pc.memory();
            std::string keys;
            const std::uint32_t data = bios_data::segment * 16u;
            for (std::uint32_t at = data + m.read16(data + bios_data::buffer_head);
                 at != data + m.read16(data + bios_data::buffer_tail); at += 2)
                keys += static_cast<char>(m.read16(at) & 0xFF);
            return keys;
        };
        hook_keyboard();
        pc.send_key_bytes({0x1E, 0x9E}, pc.now());  // A, while hooked
        pc.advance_to(pc.now() + 50 * millisecond);
        // Read before unhooking, so that a key let through by the handler shows up left of the
        // first bar.
        const std::string while_hooked = bios_keys();
        unhook_keyboard();
        pc.send_key_bytes({0x30, 0xB0}, pc.now());  // B, after
        pc.advance_to(pc.now() + 50 * millisecond);
        return while_hooked + "|" + bios_keys() + "|" + std::to_string(key_state_table[0x30]);
    });
    EXPECT_EQ(buffered, "|b|0");
}

}  // namespace
