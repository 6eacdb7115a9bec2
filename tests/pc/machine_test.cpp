// The PC's face for front ends: a program's command tail, sound handed out
// without being asked for, and a run that ends early.
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/gf1/gf1.h"
#include "tests/support/support.h"

namespace {

// What the test programs saw, for the test to look at afterwards.
std::string seen_tail;

// Keeps its command tail as DOS laid it out at PSP:80h: a count, the
// characters, a CR.
extern "C" void tail_program(const krv_bus* bus) {
    const std::uint8_t* psp = bus->memory(bus->pc, bus->dos_psp_segment(bus->pc));
    const std::uint8_t count = psp[0x80];
    seen_tail.assign(reinterpret_cast<const char*>(psp + 0x81), count + 1u);
    bus->dos_terminate(bus->pc, count);
}

// Waits three times, as a polling loop would.
extern "C" void waiting_program(const krv_bus* bus) {
    for (int i = 0; i < 3; ++i) bus->pause(bus->pc);
    bus->dos_terminate(bus->pc, 0);
}

// Leaves a file behind, then waits.
extern "C" void file_program(const krv_bus* bus) {
    bus->dos_create(bus->pc, "SCRATCH.TMP", 0);
    bus->pause(bus->pc);
    bus->dos_terminate(bus->pc, 0);
}

// Counts the card's frames.
struct FrameCount final : pc::SoundSink {
    void samples(const std::int16_t*, std::size_t count, std::int64_t, std::int64_t) override {
        frames += static_cast<std::int64_t>(count);
    }
    std::int64_t frames = 0;
};

// The frames due at `t` from a card that has run since power-on at its
// power-on rate, 14 voices.
std::int64_t due_frames(pc::Time t) {
    return pc::ps_to_periods(t, pc::gf1::ultrasound_timing.voice_frames_per_second,
                             pc::gf1::ultrasound_timing.fewest_active_voices);
}

TEST(Machine, HandsTheProgramItsCommandTailAsDosLaysItOut) {
    for (const std::string& tail :
         {std::string{}, std::string{" SONG.MOD 220 /L"}, std::string(126, 'x')}) {
        SCOPED_TRACE("tail of " + std::to_string(tail.size()));
        test_support::TempFolder folder;
        pc::Machine machine(pc::PcOptions{folder.path(), std::nullopt});
        EXPECT_EQ(machine.run(tail_program, tail), tail.size());
        EXPECT_EQ(seen_tail, tail + "\r");
    }
    test_support::TempFolder folder;
    pc::Machine machine(pc::PcOptions{folder.path(), std::nullopt});
    EXPECT_THROW(machine.run(tail_program, std::string(127, 'x')), std::length_error);
}

TEST(Machine, HandsOutTheSoundAtEveryServicePointAndAtTheEnd) {
    test_support::TempFolder folder;
    pc::Machine machine(pc::PcOptions{folder.path(), 0x220});
    FrameCount sound;
    machine.set_sound_sink(&sound);
    std::vector<pc::Time> services;
    machine.set_service(5'000'000'000, [&](pc::Time now) {
        services.push_back(now);
        EXPECT_EQ(sound.frames, due_frames(now)) << "at the service at " << now;
    });
    machine.run(waiting_program);
    EXPECT_FALSE(services.empty());
    EXPECT_EQ(sound.frames, due_frames(machine.now())) << "at the end of the run";
    machine.set_service(0, nullptr);
    machine.idle_until(machine.now() + 7'000'000'000);
    EXPECT_EQ(sound.frames, due_frames(machine.now())) << "after the last screen";
}

// The file a program made lives in the drive's private layer: the folder
// never sees it, while the run goes on or after a hook ended it.
TEST(Machine, ARunEndedByAHookLeavesNoFileOfTheProgramsBehind) {
    test_support::TempFolder folder;
    pc::Machine machine(pc::PcOptions{folder.path(), std::nullopt});
    struct Stop {};
    machine.set_wait_hook([&] {
        EXPECT_TRUE(folder.files().empty()) << "the program's file is private";
        throw Stop{};
    });
    EXPECT_THROW(machine.run(file_program), Stop);
    EXPECT_TRUE(folder.files().empty());
}

TEST(Machine, ReadsConventionalMemoryButNotPastItsEnd) {
    test_support::TempFolder folder;
    pc::Machine machine(pc::PcOptions{folder.path(), std::nullopt});
    std::array<std::uint8_t, 4> vector{};
    machine.read_memory(0x08 * 4, vector);  // INT 8: the BIOS's timer handler
    EXPECT_NE(vector, (std::array<std::uint8_t, 4>{}));
    std::array<std::uint8_t, 2> past_the_end{};
    EXPECT_THROW(machine.read_memory(0x10FFFF, past_the_end), std::out_of_range);
}

}  // namespace
