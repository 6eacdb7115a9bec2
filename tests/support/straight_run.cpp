/*
 * Runs the launcher on a machine over a temporary drive, with scripted keys in place of a user,
 * while listeners gather the printed text and pass mode changes and frames to the frame numbering;
 * the totals are read once the loop has ended.
 */
#include "tests/support/straight_run.h"

#include <stdexcept>

#include "host/outputs/show_frames.h"
#include "host/run/built_show.h"
#include "host/run/key_input.h"
#include "host/run/run_loop.h"
#include "launcher/entry.h"
#include "tests/support/support.h"

namespace test_support {

StraightRun run_intro_straight(const ShowFrameHandler& show_frame, pc::SoundSink* sound) {
    // Declared before the machine, so that the folder is removed only after the machine is gone.
    TempFolder drive;
    std::filesystem::copy_file(bin_folder() / "KRV_LA.000", drive.path() / "KRV_LA.000");
    pc::Machine machine(pc::PcOptions{
        .drive_folder = drive.path(), .gus_port = 0x220, .programs = host::intro_programs()});
    StraightRun run;
    host::ShowFrames numbering(
        [&](std::uint64_t n, const pc::Frame& frame) { show_frame(machine, n, frame); });
    host::KeyScript keys("Y2", 0);
    machine.set_text_listener([&](char c) { run.text += c; });
    machine.set_mode_listener([&](std::uint8_t mode) { numbering.mode_set(mode); });
    machine.set_frame_sink(&numbering);
    machine.set_sound_sink(sound);
    host::RunPlan plan;
    plan.program = krv_launcher_entry;
    plan.keys = &keys;
    const host::RunOutcome outcome = host::run_loop(machine, plan);
    // Every end but `finished` is reported as waiting for a key, so a caller gets a result only
    // from a completed run.
    if (outcome.end != host::RunOutcome::End::finished)
        throw std::runtime_error("the launcher waits for a key");
    run.launcher_return_code = outcome.return_code;
    run.show_return_code = machine.child_return_code();
    run.frames_of_show = numbering.frames_of_show();
    run.place_at_the_end = host::read_show_place(machine);
    return run;
}

}  // namespace test_support
