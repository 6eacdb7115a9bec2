// `modplay`: plays a module file through the intro's player on the virtual
// PC's GF1, driven by the timer interrupt as in the intro.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/modplay/dos_named_file.h"
#include "host/modplay/modplay_options.h"
#include "host/modplay/song_watch.h"
#include "host/outputs/resampler.h"
#include "host/outputs/wav_writer.h"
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

// MODPLAY's command line: the module's DOS name, the card's port in hex, and
// /L to play on past the end of the song.
std::string command_tail(const std::string& dos_name, std::uint16_t gus_port, bool loop) {
    char port[8];
    std::snprintf(port, sizeof port, "%X", gus_port);
    return " " + dos_name + " " + port + (loop ? " /L" : "");
}

int play(const host::ModplayOptions& options) {
    const host::DosNamedFile module(options.module);
    pc::Machine machine(pc::PcOptions{module.folder(), options.gus_port});
    host::SongWatch watch;
    ProgressLine progress;
    const pc::Time run_ps =
        options.seconds ? static_cast<pc::Time>(*options.seconds * pc::picoseconds_per_second)
                        : longest_pass_ps;
    int signal_exit = 0;
    // The card's sound goes to a WAV file, or else to the speakers in real time.
    std::optional<host::WavWriter> wav;
    std::unique_ptr<host::AudioOutput> speakers;
    if (options.wav) {
        wav.emplace(*options.wav);
    } else {
        try {
            speakers = std::make_unique<host::AudioOutput>(
                static_cast<int>(host::Resampler::default_output_rate_hz));
        } catch (const host::NoSoundDevice& error) {
            std::cerr << "modplay: no sound device (" << error.what()
                      << "); --wav FILE writes the sound to a file instead\n";
            return 1;
        }
    }
    pc::SoundSink& listener = wav ? static_cast<pc::SoundSink&>(*wav) : *speakers;
    host::Resampler resampler(listener,
                              wav ? host::Resampler::default_output_rate_hz : speakers->rate_hz());
    host::OutputStage stage(resampler, options.stereo_percent);
    host::Pacer pacer;
    if (speakers)
        machine.set_service(speaker_service_ps, [&](pc::Time now) {
            pacer.wait_for(now);
            while (speakers->queued_ps() > most_queued_sound_ps)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    // The program plays until a key, or to the end of the song; a key ends it
    // early, at a signal or when the time asked for is up.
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
        if (watch.started()) machine.set_sound_sink(&stage);
        if (tick) {
            if (options.trace) print_trace(*tick);
            progress.update(*tick, watch.elapsed(machine.now()));
        }
        if (watch.elapsed(machine.now()) >= run_ps) press_key();
    });
    const int code =
        machine.run(krv_startup_program,
                    command_tail(module.dos_name(), options.gus_port, options.seconds.has_value()));
    progress.finish();
    machine.set_sound_sink(nullptr);
    if (code == 0) {
        resampler.flush();
        if (wav) wav->finish();
        // Let the speakers play out what is queued.
        while (speakers && speakers->queued_ps() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (code != 0) {
        std::cerr << "modplay: " << options.module.string() << ": " << load_error_text(code)
                  << "\n";
        return 1;
    }
    return signal_exit;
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
    host::catch_stop_signals();
    try {
        return play(options);
    } catch (const std::exception& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 1;
    }
}
