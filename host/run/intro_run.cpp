#include "host/run/intro_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

#include "host/outputs/frame_files.h"
#include "host/outputs/resampler.h"
#include "host/outputs/video_recorder.h"
#include "host/outputs/wav_writer.h"
#include "host/run/built_show.h"
#include "host/run/dos_messages.h"
#include "host/run/frame_fanout.h"
#include "host/run/key_input.h"
#include "host/run/pacer.h"
#include "host/run/progress.h"
#include "host/run/sound_fanout.h"
#include "host/run/stop_signals.h"
#include "host/window/audio_output.h"
#include "host/window/window.h"
#include "launcher/entry.h"
#include "pc/pc.h"

namespace host {
namespace {

constexpr pc::Time millisecond = 1'000'000'000;
constexpr pc::Time service_period_ps = 5 * millisecond;
constexpr pc::Time recording_key_delay_ps = 1000 * millisecond;
constexpr pc::Time closing_screen_hold_ps = 3000 * millisecond;
constexpr pc::Time most_queued_sound_ps = 50 * millisecond;
// About how long a recorded run is: the dialogue, 5,490 frames, the hold.
constexpr pc::Time expected_recording_ps = 92'000 * millisecond;
constexpr char no_display_recording[] = "intro.mp4";

// The launcher waits for a key and none can come.
struct NoMoreKeys {};

// Text the PC prints goes to stdout (stderr when the sound goes to stdout)
// as it is printed; LF CR is one line break, and a cleared screen starts a
// new line.
class TextMirror {
  public:
    explicit TextMirror(std::FILE* out) : out_(out) {}
    void text(char c) {
        if (c == '\r') return;
        std::fputc(c, out_);
        line_open_ = c != '\n';
        if (!line_open_) std::fflush(out_);
    }
    void end_line() {
        if (line_open_) text('\n');
        std::fflush(out_);
    }

  private:
    std::FILE* out_;
    bool line_open_ = false;
};

bool display_available() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
}

std::unique_ptr<KeyInput> key_input(const LauncherOptions& options, bool recording, bool window) {
    if (options.keys)
        return std::make_unique<KeyScript>(*options.keys, recording ? recording_key_delay_ps : 0);
    if (recording) return std::make_unique<KeyScript>("Y2", recording_key_delay_ps);
    if (window) return std::make_unique<NoKeys>();
    if (::isatty(STDIN_FILENO)) return std::make_unique<TerminalKeys>();
    std::string piped{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return std::make_unique<KeyScript>(std::move(piped), 0);
}

// Shows each frame in the window when its time has come on the wall clock.
class WindowPresenter final : public pc::FrameSink {
  public:
    WindowPresenter(Window& window, Pacer& pacer) : window_(window), pacer_(pacer) {}
    void frame(const pc::Frame& frame) override {
        pacer_.wait_for(frame.time);
        window_.show(frame);
        last_ = frame;
    }
    const std::optional<pc::Frame>& last() const { return last_; }

  private:
    Window& window_;
    Pacer& pacer_;
    std::optional<pc::Frame> last_;
};

// F12: a screenshot into the current folder, or one line saying why not.
void try_screenshot(const pc::Frame& frame) {
    try {
        const std::filesystem::path name = save_screenshot(frame);
        std::cerr << "launcher: screenshot " << name.string() << "\n";
    } catch (const PngError& error) {
        std::cerr << "launcher: no screenshot: " << error.what() << "\n";
    }
}

class RecorderSinks final : public pc::FrameSink, public pc::SoundSink {
  public:
    explicit RecorderSinks(VideoRecorder& recorder) : recorder_(recorder) {}
    void frame(const pc::Frame& frame) override { recorder_.add_frame(frame); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t,
                 std::int64_t) override {
        recorder_.add_audio(left_right, frames);
    }

  private:
    VideoRecorder& recorder_;
};

// Counts what goes to the 48 kHz outputs, so that a run without a card (or
// whose card stopped early) can be filled up with silence to its full length.
class FrameCounter final : public pc::SoundSink {
  public:
    explicit FrameCounter(pc::SoundSink& output) : output_(output) {}
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t numerator,
                 std::int64_t denominator) override {
        frames_ += frames;
        output_.samples(left_right, frames, numerator, denominator);
    }
    void pad_to(pc::Time end) {
        const auto due =
            static_cast<std::uint64_t>(pc::ps_to_periods(end, Resampler::default_output_rate_hz));
        const std::vector<std::int16_t> silence(2 * 4800, 0);
        while (frames_ < due) {
            const std::size_t n = std::min<std::uint64_t>(due - frames_, silence.size() / 2);
            samples(silence.data(), n, Resampler::default_output_rate_hz, 1);
        }
    }

  private:
    pc::SoundSink& output_;
    std::uint64_t frames_ = 0;
};

}  // namespace

int run_intro(const LauncherOptions& options) {
    std::optional<std::filesystem::path> record = options.record;
    std::unique_ptr<Window> window;
    if (!record && !options.headless) {
        try {
            if (!display_available()) throw NoDisplay("no DISPLAY or WAYLAND_DISPLAY is set");
            window = std::make_unique<Window>(options.fullscreen, options.scaling);
        } catch (const NoDisplay& error) {
            std::cerr << "launcher: no display (" << error.what() << "); recording to "
                      << no_display_recording << " instead\n";
            check_writable("recording", no_display_recording);
            record = no_display_recording;
        }
    }

    pc::Pc pc(pc::PcOptions{
        .drive_folder = options.drive, .gus_port = options.gus_port, .programs = intro_programs()});
    DosMessages dos_messages(pc.dos().drive());
    pc.dos().set_notice_listener([&](const pc::DosNotice& n) { dos_messages.notice(n); });
    TextMirror mirror(options.wav == "-" ? stderr : stdout);
    pc.bios().set_text_listener([&](char c) { mirror.text(c); });
    pc.bios().set_mode_listener([&](std::uint8_t) { mirror.end_line(); });
    const auto keys = key_input(options, record.has_value(), window != nullptr);

    // Pictures.
    FrameFanout frames;
    Pacer pacer;
    std::optional<WindowPresenter> presenter;
    if (window) {
        presenter.emplace(*window, pacer);
        frames.add(&*presenter);
    }
    std::unique_ptr<VideoRecorder> recorder;
    std::optional<RecorderSinks> recorder_sinks;
    if (record) {
        recorder = std::make_unique<VideoRecorder>(RecordingSettings{
            *record, options.record_width, options.record_height, options.frames_per_second});
        recorder_sinks.emplace(*recorder);
        frames.add(&*recorder_sinks);
    }
    std::optional<Screenshots> screenshots;
    if (!options.screenshots.empty()) {
        screenshots.emplace(options.screenshots);
        frames.add(&*screenshots);
    }
    std::optional<FrameFolder> frame_folder;
    if (options.frames) {
        frame_folder.emplace(*options.frames, options.frames_from, options.frames_to);
        frames.add(&*frame_folder);
    }
    pc.vga().set_frame_sink(&frames);

    // Sound: the card's frames go through one resampler to 48 kHz for the
    // recording and the WAV file, and through another to the device's rate.
    SoundFanout at_48khz;
    if (recorder_sinks) at_48khz.add(&*recorder_sinks);
    std::unique_ptr<WavWriter> wav;
    if (options.wav) {
        wav = std::make_unique<WavWriter>(*options.wav);
        at_48khz.add(wav.get());
    }
    std::unique_ptr<AudioOutput> audio;
    if (window && pc.gf1()) {
        try {
            audio =
                std::make_unique<AudioOutput>(static_cast<int>(Resampler::default_output_rate_hz));
        } catch (const NoSoundDevice& error) {
            std::cerr << "launcher: no sound device (" << error.what()
                      << "); the intro runs silently\n";
        }
    }
    SoundFanout card_rate;
    std::optional<Resampler> to_48khz, to_device;
    if (audio && audio->rate_hz() == Resampler::default_output_rate_hz)
        at_48khz.add(audio.get());
    else if (audio)
        card_rate.add(&to_device.emplace(*audio, audio->rate_hz()));
    FrameCounter counted_48khz(at_48khz);
    if (recorder_sinks || wav || (audio && !to_device))
        card_rate.add(&to_48khz.emplace(counted_48khz));
    OutputStage separation(card_rate, options.stereo_percent);
    if (pc.gf1()) pc.gf1()->set_sound_sink(&separation);

    std::optional<Progress> progress;
    if (record) progress.emplace(expected_recording_ps);
    bool key_after_end = false;
    auto service = [&](pc::Time now) {
        if (stop_signal()) throw StopRun{128 + stop_signal()};
        if (pc.gf1()) pc.gf1()->render_until(now);
        if (progress) progress->update(recorder->frames_written(), now);
        if (!window) return;
        const Window::Events events = window->poll();
        if (events.quit) throw StopRun{0};
        if (events.screenshot && presenter->last()) try_screenshot(*presenter->last());
        if (events.pc_key_pressed) key_after_end = true;
        for (std::uint8_t b : events.key_bytes) pc.send_key_bytes({b}, now);
        pacer.wait_for(now);
        while (audio && audio->queued_ps() > most_queued_sound_ps)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    pc.set_service(service_period_ps, service);
    const bool window_keys = window && window->takes_keys();
    pc.set_pause_hook([&] {
        std::fflush(stdout);
        if (!keys->offer(pc) && !window_keys) throw NoMoreKeys{};
    });

    try {
        pc.dos().run(krv_launcher_entry);
        mirror.end_line();
        // The closing screen stays: until a key in the window (or one more key
        // of the key script), for a while in a recording.
        if (window) {
            key_after_end = false;
            while (!key_after_end) {
                if (pc.keyboard().idle()) {
                    if (keys->offer(pc))
                        key_after_end = true;
                    else if (!window_keys)
                        break;  // no key can come
                }
                pc.advance_to(pc.now() + service_period_ps);
            }
        } else if (record) {
            pc.advance_to(pc.now() + closing_screen_hold_ps);
        }
    } catch (const StopRun& stop) {
        mirror.end_line();
        if (stop.exit_code != 0) std::cerr << "launcher: stopped by a signal\n";
        return stop.exit_code;
    } catch (const NoMoreKeys&) {
        mirror.end_line();
        std::cerr << "launcher: the launcher waits for a key and none can come; "
                     "give the answers with --keys, for example --keys Y2\n";
        return 1;
    }
    if (pc.gf1()) pc.gf1()->render_until(pc.now());
    if (to_48khz) to_48khz->flush();
    if (!audio) counted_48khz.pad_to(pc.now());
    if (wav) wav->finish();
    if (recorder) {
        recorder->finish(pc.now());
        progress->finish(recorder->frames_written(), pc.now());
        std::fprintf(
            stderr, "launcher: recorded %s: %llu frames, %.3f s\n", record->c_str(),
            static_cast<unsigned long long>(recorder->frames_written()),
            static_cast<double>(pc.now()) / static_cast<double>(pc::picoseconds_per_second));
    }
    if (screenshots && !screenshots->missing().empty()) {
        std::cerr << "launcher: the run ended before frame " << *screenshots->missing().begin()
                  << "; no screenshot of it\n";
        return 1;
    }
    return 0;
}

}  // namespace host
