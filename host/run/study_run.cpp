/*
 * Runs the intro up to the frame asked for and reports on it. inspect_intro lets run_to_show_frame
 * do the running; when the frame is reached, its pictures go to the folder, if one was given, and
 * then its moment to standard output. Otherwise the exit code tells how the run ended.
 */
#include "host/run/study_run.h"

#include <cstdio>
#include <iostream>

#include "host/outputs/png_frame.h"
#include "host/run/dos_messages.h"
#include "host/run/intro_run.h"
#include "host/study/moment_json.h"
#include "host/study/show_frame_run.h"

namespace host {
namespace {

// A plane as a picture: rows as wide as the CRTC steps through memory (twice
// Offset), in the frame's colours; 256 bytes a row while Offset is 0.
pc::Frame plane_picture(const InspectedFrame& inspected, int plane) {
    const int offset = inspected.moment.vga.offset;
    const int width = offset > 0 ? 2 * offset : 256;
    pc::Frame picture;
    picture.number = inspected.picture.number;
    picture.time = inspected.picture.time;
    picture.width = width;
    // Whole rows only: when the width does not divide the plane's size, the bytes left over at its
    // end are not shown.
    picture.height = static_cast<int>(pc::Machine::plane_bytes) / width;
    picture.palette = inspected.picture.palette;
    // The four planes lie one after another in a single array, so plane 2 starts at twice
    // plane_bytes.
    const auto first =
        inspected.planes.begin() + static_cast<std::ptrdiff_t>(plane * pc::Machine::plane_bytes);
    picture.pixels.assign(first, first + picture.width * picture.height);
    return picture;
}

void write_pictures(const std::filesystem::path& folder, const InspectedFrame& inspected) {
    std::filesystem::create_directories(folder);
    const std::string name = PngFolderSink::file_name(inspected.picture.number);
    write_png(inspected.picture, folder / name, png_fastest_compression);
    // Takes off the four characters of the extension, so that _plane0 to _plane3 go between the
    // frame's name and .png.
    const std::string stem = name.substr(0, name.size() - 4);
    for (int plane = 0; plane < 4; ++plane)
        write_png(plane_picture(inspected, plane),
                  folder / (stem + "_plane" + std::to_string(plane) + ".png"),
                  png_fastest_compression);
}

}  // namespace

int inspect_intro(const LauncherOptions& options, pc::Machine& machine, KeyInput& keys,
                  krv_program_entry_fn program) {
    DosMessages dos_messages;
    machine.set_notice_listener([&](const pc::DosNotice& n) { dos_messages.notice(n); });
    RunPlan plan;
    plan.program = program;
    plan.keys = &keys;
    const ShowFrameRun run = run_to_show_frame(machine, plan, *options.inspect);
    // The listener holds a reference to the local dos_messages, so it is taken off before that
    // goes out of scope.
    machine.set_notice_listener(nullptr);
    if (run.reached) {
        if (options.frames) write_pictures(*options.frames, *run.reached);
        std::fputs(moment_json(run.reached->moment).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A run cut short has an exit code of its own; only one that finished can be said to have too
    // few frames.
    if (run.outcome.end != RunOutcome::End::finished) return unfinished_run_exit_code(run.outcome);
    std::cerr << "launcher: the intro ended before show frame " << *options.inspect << "\n";
    return 1;
}

}  // namespace host
