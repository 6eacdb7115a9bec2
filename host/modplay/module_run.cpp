#include "host/modplay/module_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "host/modplay/song_watch.h"
#include "host/outputs/output_file.h"
#include "host/run/key_input.h"
#include "host/run/progress.h"
#include "host/run/run_loop.h"
#include "host/run/scan_codes.h"
#include "pc/machine.h"
#include "platform/startup_program.h"

namespace host {
namespace {

// Without --seconds the song's end stops the program; a song that never
// comes round stops after this much music a pass.
constexpr pc::Time longest_pass_ps = 3600 * pc::picoseconds_per_second;
// Into a file the run is served only to notice a signal: a tenth of a second
// of music takes a fraction of a millisecond to make.
constexpr pc::Time file_service_period_ps = pc::picoseconds_per_second / 10;

// MODPLAY's command line: the module's DOS name, the card's port in hex, and
// how long to play: /Rn for n more passes, /L to play on until a key; /T
// for the tracker's rules.
std::string command_tail(const ModplayOptions& options, const std::string& dos_name) {
    char port[8];
    std::snprintf(port, sizeof port, "%X", options.gus_port);
    std::string tail = " " + dos_name + " " + port + (options.tracker_rules ? " /T" : "");
    if (options.seconds) return tail + " /L";
    if (options.repeat != 0) return tail + " /R" + std::to_string(options.repeat);
    return tail;
}

pc::Time play_ps(const ModplayOptions& options) {
    return options.seconds ? static_cast<pc::Time>(*options.seconds * pc::picoseconds_per_second)
                           : longest_pass_ps * (options.repeat + 1);
}

// The key that ends MODPLAY before the song does, once the music has
// played for the time asked for. Until then one can still come. The run
// loop's service points wake the program too; the key comes only at waits
// that the PC's own events woke, so that how often the run is served does
// not move the end of the sound.
class TimeUp final : public KeyInput {
  public:
    TimeUp(const SongWatch& watch, pc::Time play_ps) : watch_(watch), play_ps_(play_ps) {}
    void served(pc::Time now) { served_at_ = now; }
    bool offer(pc::Machine& machine) override {
        const pc::Time now = machine.now();
        if (!pressed_ && now != served_at_ && watch_.elapsed(now) >= play_ps_) {
            type_key(machine, *scan_code_of(' '), now);
            pressed_ = true;
        }
        return true;
    }
    bool pressed() const { return pressed_; }

  private:
    const SongWatch& watch_;
    pc::Time play_ps_;
    pc::Time served_at_ = -1;
    bool pressed_ = false;
};

std::string clock_text(pc::Time t) {
    const auto tenths = t / (pc::picoseconds_per_second / 10);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

// The row read last, `elapsed` into the music.
struct PlayedRow {
    RowTick tick;
    pc::Time elapsed;
};

std::string progress_text(const PlayedRow& row) {
    return "position " + std::to_string(row.tick.position) + " of " +
           std::to_string(row.tick.song_length) + ", row " + std::to_string(row.tick.row) + ", " +
           clock_text(row.elapsed);
}

// The trace is the run's text: when it cannot be written, the run fails.
[[noreturn]] void trace_unwritable() {
    throw OutputError(std::string("cannot write standard output: ") + std::strerror(errno));
}

// The rules are the ones that modplay asked the player for.
void print_trace(const RowTick& tick, bool tracker_rules) {
    if (tick.first &&
        std::printf("rules: %s\n", tracker_rules ? "tracker (ProTracker's)" : "intro") < 0)
        trace_unwritable();
    if (std::printf("interrupt %lld  position %d  pattern %d  row %d  speed %d  %d ticks/s\n",
                    static_cast<long long>(tick.interrupt), tick.position, tick.pattern, tick.row,
                    tick.speed, tick.ticks_per_second) < 0)
        trace_unwritable();
}

const char* load_error_text(int code) {
    switch (code) {
        case 1:
            return "the file cannot be opened";
        case 3:
            return "not enough memory for its patterns";
        default:
            return "it did not load";
    }
}

}  // namespace

int play_module(const ModplayOptions& options, const std::string& name, const DosNamedFile& module,
                Listener& listener) {
    pc::Machine machine(pc::PcOptions{.drive_folder = module.folder(),
                                      .gus_port = options.gus_port,
                                      .private_files = module.private_files()});
    listener.begin_module();
    SongWatch watch;
    TimeUp time_up(watch, play_ps(options));
    std::optional<ProgressLine> progress;
    if (!options.quiet) progress.emplace(std::nullopt);
    std::optional<PlayedRow> last_row;

    RunPlan plan;
    plan.program = krv_startup_program;
    plan.command_tail = command_tail(options, module.dos_name());
    plan.keys = &time_up;
    plan.serve_every_ps = listener.real_time() ? service_period_ps : file_service_period_ps;
    plan.on_service = [&](pc::Time now) {
        time_up.served(now);
        listener.keep_pace(now);
    };
    // The program waits after every timer interrupt.
    plan.on_wait = [&] {
        if (time_up.pressed()) return;  // the program is ending
        const std::optional<RowTick> tick = watch.observe(machine);
        // The sound starts with the music, after the samples are loaded.
        if (watch.started()) machine.set_sound_sink(&listener.input());
        if (!tick) return;
        if (options.trace) print_trace(*tick, options.tracker_rules);
        last_row = PlayedRow{*tick, watch.elapsed(machine.now())};
        if (progress && progress->due()) progress->show(progress_text(*last_row));
    };
    const RunOutcome outcome = run_loop(machine, plan);
    if (progress && last_row) progress->finish(progress_text(*last_row));
    machine.set_sound_sink(nullptr);
    if (options.trace && std::fflush(stdout) != 0) trace_unwritable();

    if (outcome.end == RunOutcome::End::stopped) return outcome.exit_code;
    if (outcome.return_code != 0) {
        std::cerr << "modplay: " << name << ": " << load_error_text(outcome.return_code) << "\n";
        return 1;
    }
    listener.flush();
    return 0;
}

}  // namespace host
