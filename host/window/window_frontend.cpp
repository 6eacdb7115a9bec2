#include "host/window/window_frontend.h"

#include <iostream>

#include "host/outputs/frame_files.h"
#include "host/outputs/resampler.h"
#include "host/run/stop_signals.h"
#include "host/window/playback_stats.h"

namespace host {
namespace {

// F12: a screenshot into the current folder, or one line saying why not.
void try_screenshot(const pc::Frame& frame) {
    try {
        const std::filesystem::path name = save_screenshot(frame);
        std::cerr << "launcher: screenshot " << name.string() << "\n";
    } catch (const PngError& error) {
        std::cerr << "launcher: no screenshot: " << error.what() << "\n";
    }
}

}  // namespace

WindowFrontend::WindowFrontend(const WindowSettings& settings)
    : window_(settings.fullscreen, settings.scaling, settings.scaler), stats_(settings.stats) {
    if (settings.sound) {
        try {
            audio_ = std::make_unique<AudioOutput>(
                static_cast<int>(Resampler::default_output_rate_hz), settings.ahead_ps);
        } catch (const NoSoundDevice& error) {
            std::cerr << "launcher: no sound device (" << error.what()
                      << "); the intro runs silently\n";
        }
    }
    const PlaybackClock& clock = audio_ ? static_cast<const PlaybackClock&>(*audio_) : wall_clock_;
    playback_.emplace(
        clock, audio_.get(),
        Pacing{settings.ahead_ps,
               audio_ ? std::optional(SoundDevice{audio_->pull_ps(), audio_->latency_ps()})
                      : std::nullopt},
        [this](const pc::Frame& frame) { window_.show(frame); }, [this] { look_after_window(); });
    cpu_at_start_ = cpu_seconds_used();
}

void WindowFrontend::serve(pc::Machine& machine, pc::Time now) {
    machine_ = &machine;
    served_at_ = now;
    playback_->keep_pace(now);
}

void WindowFrontend::look_after_window() {
    if (stop_signal()) throw StopRun{128 + stop_signal()};
    const Window::Events events = window_.poll();
    if (events.quit) throw StopRun{0};
    if (events.screenshot && playback_->on_screen()) try_screenshot(*playback_->on_screen());
    if (events.pc_key_pressed) key_pressed_ = true;
    if (machine_)
        for (std::uint8_t b : events.key_bytes) machine_->send_key_byte(b, served_at_);
}

bool WindowFrontend::take_key_press() {
    const bool pressed = key_pressed_;
    key_pressed_ = false;
    return pressed;
}

void WindowFrontend::finish(pc::Time end) {
    try {
        playback_->finish(end);
    } catch (const StopRun&) {
        // Quitting while the buffer plays out only ends it sooner.
    }
    report();
}

void WindowFrontend::report() const {
    const PlaybackTrouble trouble = playback_->trouble();
    if (!stats_ && !trouble.any()) return;
    std::optional<PlaybackCost> cost;
    if (stats_)
        cost = PlaybackCost{playback_->played_ps(),
                            static_cast<double>(wall_clock_.now_ps()) /
                                static_cast<double>(pc::picoseconds_per_second),
                            cpu_seconds_used() - cpu_at_start_};
    std::cerr << "launcher: " << playback_stats_line(trouble, cost) << "\n";
}

}  // namespace host
