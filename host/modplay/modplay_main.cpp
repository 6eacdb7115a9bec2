// `modplay`: plays a module file through the intro's player on the virtual
// PC's GF1, driven by the timer interrupt as in the intro.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/modplay/dos_named_file.h"
#include "host/modplay/modplay_options.h"
#include "host/modplay/module_bytes.h"
#include "host/modplay/module_check.h"
#include "host/modplay/module_info.h"
#include "host/modplay/rule_differences.h"
#include "host/modplay/song_watch.h"
#include "host/outputs/resampler.h"
#include "host/outputs/sound_thread.h"
#include "host/outputs/wav_writer.h"
#include "host/run/fatal_signals.h"
#include "host/run/key_input.h"
#include "host/run/launcher_options.h"
#include "host/run/pacer.h"
#include "host/run/scan_codes.h"
#include "host/run/sound_fanout.h"
#include "host/run/stop_signals.h"
#include "host/window/audio_output.h"
#include "pc/machine.h"
#include "platform/startup_program.h"

namespace {

constexpr pc::Time longest_pass_ps = 3600 * pc::picoseconds_per_second;
constexpr pc::Time speaker_service_ps = 5'000'000'000;     // 5 ms
constexpr pc::Time most_queued_sound_ps = 50'000'000'000;  // what the speakers lag behind

std::string clock_text(pc::Time t) {
    const auto tenths = t / (pc::picoseconds_per_second / 10);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

// The one-line display on stderr: rewritten in place on a terminal, printed
// once at the end otherwise.
class ProgressLine {
  public:
    ProgressLine() : terminal_(::isatty(STDERR_FILENO) != 0) {}
    void update(const host::RowTick& tick, pc::Time elapsed) {
        last_ = text(tick, elapsed);
        const auto now = std::chrono::steady_clock::now();
        if (!terminal_ || now - printed_ < std::chrono::milliseconds(100)) return;
        printed_ = now;
        std::cerr << '\r' << last_ << "   " << std::flush;
    }
    void finish() {
        if (last_.empty()) return;
        std::cerr << (terminal_ ? "\r" : "") << last_ << "   \n";
    }

  private:
    static std::string text(const host::RowTick& tick, pc::Time elapsed) {
        return "position " + std::to_string(tick.position) + " of " +
               std::to_string(tick.song_length) + ", row " + std::to_string(tick.row) + ", " +
               clock_text(elapsed);
    }
    bool terminal_;
    std::string last_;
    std::chrono::steady_clock::time_point printed_{};
};

void print_trace(const host::RowTick& tick) {
    if (tick.first)
        std::printf("rules: %s\n", tick.tracker_rules ? "tracker (ProTracker's)" : "intro");
    std::printf("interrupt %lld  position %d  pattern %d  row %d  speed %d  %d ticks/s\n",
                static_cast<long long>(tick.interrupt), tick.position, tick.pattern, tick.row,
                tick.speed, tick.ticks_per_second);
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

// Where the sound of every module goes: a WAV file (or standard output), or
// else the speakers in real time, through the output stage and the
// resampler. Into a file, all but the card run on a thread of their own.
class Listener {
  public:
    explicit Listener(const host::ModplayOptions& options) {
        if (options.wav) {
            wav_.emplace(*options.wav);
        } else {
            speakers_ = std::make_unique<host::AudioOutput>(
                static_cast<int>(host::Resampler::default_output_rate_hz),
                2 * most_queued_sound_ps);
        }
        resampler_.emplace(wav_ ? static_cast<pc::SoundSink&>(*wav_) : *speakers_,
                           wav_ ? host::Resampler::default_output_rate_hz : speakers_->rate_hz());
        stage_.emplace(*resampler_, options.stereo_percent);
        if (wav_) to_file_.emplace(*stage_);
    }
    // What the card's sound goes to.
    pc::SoundSink& input() { return to_file_ ? static_cast<pc::SoundSink&>(*to_file_) : *stage_; }
    host::AudioOutput* speakers() { return speakers_.get(); }
    // The end of one module's sound.
    void flush() {
        if (to_file_)
            to_file_->then([this] { resampler_->flush(); });
        else
            resampler_->flush();
    }
    void finish() {
        if (to_file_) to_file_->finish();
        if (wav_) wav_->finish();
        // Let the speakers play out what is queued.
        if (speakers_) {
            speakers_->end_of_sound();
            speakers_->start();
        }
        while (speakers_ && speakers_->queued_ps() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

  private:
    std::optional<host::WavWriter> wav_;
    std::unique_ptr<host::AudioOutput> speakers_;
    std::optional<host::Resampler> resampler_;
    std::optional<host::OutputStage> stage_;
    std::optional<host::SoundThread> to_file_;
};

// MODPLAY's command line: the module's DOS name, the card's port in hex, and
// how long to play: /Rn for n more passes, /L to play on until a key; /T
// for the tracker's rules.
std::string command_tail(const host::ModplayOptions& options, const std::string& dos_name) {
    char port[8];
    std::snprintf(port, sizeof port, "%X", options.gus_port);
    std::string tail = " " + dos_name + " " + port + (options.tracker_rules ? " /T" : "");
    if (options.seconds) return tail + " /L";
    if (options.repeat != 0) return tail + " /R" + std::to_string(options.repeat);
    return tail;
}

// Plays one module on a fresh PC. Returns the program's exit code, or
// 128 + n when signal n stopped it.
int play(const host::ModplayOptions& options, const std::string& name,
         const host::DosNamedFile& module, Listener& listener) {
    pc::Machine machine(pc::PcOptions{.drive_folder = module.folder(),
                                      .gus_port = options.gus_port,
                                      .private_files = module.private_files()});
    host::SongWatch watch;
    ProgressLine progress;
    const pc::Time run_ps =
        options.seconds ? static_cast<pc::Time>(*options.seconds * pc::picoseconds_per_second)
                        : longest_pass_ps * (options.repeat + 1);
    int signal_exit = 0;
    host::Pacer pacer;
    if (host::AudioOutput* speakers = listener.speakers())
        machine.set_service(speaker_service_ps, [&, speakers](pc::Time now) {
            pacer.wait_for(now);
            if (speakers->queued_ps() >= most_queued_sound_ps) speakers->start();
            while (speakers->queued_ps() > most_queued_sound_ps)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    // The program plays to the end of the song or until a key, which comes
    // at a signal or when the time asked for is up.
    bool key_pressed = false;
    auto press_key = [&] {
        host::type_key(machine, *host::scan_code_of(' '), machine.now());
        key_pressed = true;
    };
    machine.set_wait_hook([&] {
        if (key_pressed) return;
        if (host::stop_signal()) {
            signal_exit = 128 + host::stop_signal();
            press_key();
            return;
        }
        const auto tick = watch.observe(machine);
        // The sound starts with the music, after the samples are loaded.
        if (watch.started()) machine.set_sound_sink(&listener.input());
        if (tick) {
            if (options.trace) print_trace(*tick);
            if (!options.quiet) progress.update(*tick, watch.elapsed(machine.now()));
        }
        if (watch.elapsed(machine.now()) >= run_ps) press_key();
    });
    const int code = machine.run(krv_startup_program, command_tail(options, module.dos_name()));
    progress.finish();
    machine.set_sound_sink(nullptr);
    if (code == 0) listener.flush();
    if (code != 0) {
        std::cerr << "modplay: " << name << ": " << load_error_text(code) << "\n";
        return 1;
    }
    return signal_exit;
}

std::string display_name(const std::filesystem::path& file) {
    return file == host::standard_stream ? "standard input" : file.string();
}

// The module's bytes and what they are; prints why not and returns nothing
// when the player cannot play them.
std::optional<std::pair<std::vector<std::uint8_t>, host::ModuleFacts>> read_module(
    const std::filesystem::path& file) {
    try {
        std::vector<std::uint8_t> bytes = host::read_module_bytes(file);
        host::ModuleFacts facts = host::check_module(bytes);
        return std::pair{std::move(bytes), std::move(facts)};
    } catch (const host::NotPlayable& refused) {
        std::cerr << "modplay: " << display_name(file) << ": cannot play it: " << refused.what()
                  << "\n";
    } catch (const std::runtime_error& error) {
        std::cerr << "modplay: " << error.what() << "\n";
    }
    return std::nullopt;
}

int print_info(const host::ModplayOptions& options) {
    int code = 0;
    for (std::size_t i = 0; i < options.modules.size(); ++i) {
        const auto module = read_module(options.modules[i]);
        if (!module) {
            code = 1;
            continue;
        }
        if (i != 0) std::cout << "\n";
        host::print_module_info(std::cout, display_name(options.modules[i]), module->second,
                                host::rule_differences(module->first, module->second));
    }
    return code;
}

int play_all(const host::ModplayOptions& options) {
    // Opened with the first module that plays, so that refusals come first.
    std::optional<Listener> listener;
    int code = 0;
    for (const std::filesystem::path& file : options.modules) {
        const auto module = read_module(file);
        if (!module) {
            code = 1;
            continue;
        }
        const std::string name = display_name(file);
        const host::ModuleFacts& facts = module->second;
        if (!facts.damage.empty())
            std::cerr << "modplay: " << name << ": damaged, playing what is there: " << facts.damage
                      << "\n";
        if (!options.quiet && options.modules.size() > 1)
            std::cerr << name << (facts.title.empty() ? "" : ": " + facts.title) << "\n";
        if (!listener) {
            try {
                listener.emplace(options);
            } catch (const host::NoSoundDevice& error) {
                std::cerr << "modplay: no sound device (" << error.what()
                          << "); --wav FILE writes the sound to a file instead\n";
                return 1;
            }
        }
        const host::DosNamedFile dos_file(file, module->first);
        const int played = play(options, name, dos_file, *listener);
        if (played > 128) {
            listener->finish();
            return played;
        }
        if (played != 0) code = played;
    }
    if (listener) listener->finish();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    host::ModplayOptions options;
    try {
        options = host::parse_modplay_options(argc, argv);
    } catch (const host::UsageError& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << host::modplay_usage();
        return 0;
    }
    if (options.version) {
        std::cout << "modplay, the module player of <<<Late Again>>> by OMB, version 1.0\n";
        return 0;
    }
    host::catch_stop_signals();
    host::catch_fatal_signals();
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return options.info ? print_info(options) : play_all(options);
    } catch (const std::exception& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 1;
    }
}
