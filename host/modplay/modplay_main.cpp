// `modplay`: plays a module file through the intro's player on the virtual
// PC's GF1, driven by the timer interrupt as in the intro.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "host/modplay/dos_named_file.h"
#include "host/modplay/modplay_options.h"
#include "host/modplay/song_watch.h"
#include "host/outputs/resampler.h"
#include "host/outputs/wav_writer.h"
#include "host/run/fatal_signals.h"
#include "host/run/launcher_options.h"
#include "host/run/pacer.h"
#include "host/run/sound_fanout.h"
#include "host/run/stop_signals.h"
#include "host/window/audio_output.h"
#include "launcher/modplay_program.h"
#include "launcher/player/player_data.h"
#include "pc/pc.h"

namespace {

constexpr std::uint16_t pic_command_port = 0x20;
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
               std::to_string(player.song_length) + ", row " + std::to_string(tick.row) + ", " +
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

int play(const host::ModplayOptions& options) {
    const host::DosNamedFile module(options.module);
    pc::Pc pc(pc::PcOptions{module.folder(), options.gus_port});
    module.put_on(pc.dos().drive());
    std::strncpy(modplay_file_name, module.dos_name().c_str(), sizeof modplay_file_name - 1);
    modplay_gus_base = options.gus_port;
    modplay_stop_requested = 0;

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
    pc::Gf1& card = *pc.gf1();
    pc.set_port_log([&](const pc::Pc::PortAccess& a) {
        if (a.port != pic_command_port || !a.write) return;
        // The sound starts with the music, after the samples are loaded.
        if (watch.interrupts() == 0) card.set_sound_sink(&stage);
        watch.count_interrupt(a.time);
    });
    host::Pacer pacer;
    if (speakers)
        pc.set_service(speaker_service_ps, [&](pc::Time now) {
            card.render_until(now);
            pacer.wait_for(now);
            while (speakers->queued_ps() > most_queued_sound_ps)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    pc.set_pause_hook([&] {
        if (host::stop_signal()) {
            signal_exit = 128 + host::stop_signal();
            modplay_stop_requested = 1;
            return;
        }
        if (const auto tick = watch.observe()) {
            // A default run ends where the song comes round again.
            if (!options.seconds && watch.pass_complete()) {
                modplay_stop_requested = 1;
                return;
            }
            if (options.trace) print_trace(*tick);
            progress.update(*tick, watch.elapsed(pc.now()));
        }
        if (watch.elapsed(pc.now()) >= run_ps) modplay_stop_requested = 1;
    });
    const int code = pc.dos().run(krv_modplay_entry);
    progress.finish();
    if (code == 0) {
        card.render_until(pc.now());
        resampler.flush();
        card.set_sound_sink(nullptr);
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
    host::catch_fatal_signals();
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return play(options);
    } catch (const std::exception& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 1;
    }
}
