#include "host/window/window_frontend.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "host/outputs/frame_files.h"
#include "host/outputs/resampler.h"
#include "host/run/stop_signals.h"

namespace host {
namespace {

constexpr pc::Time most_queued_sound_ps = 50'000'000'000;  // 50 ms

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

WindowFrontend::WindowFrontend(bool fullscreen, Scaling scaling, bool sound)
    : window_(fullscreen, scaling) {
    if (!sound) return;
    try {
        audio_ = std::make_unique<AudioOutput>(static_cast<int>(Resampler::default_output_rate_hz));
    } catch (const NoSoundDevice& error) {
        std::cerr << "launcher: no sound device (" << error.what()
                  << "); the intro runs silently\n";
    }
}

void WindowFrontend::frame(const pc::Frame& frame) {
    pacer_.wait_for(frame.time);
    window_.show(frame);
    shown_ = frame;
}

void WindowFrontend::serve(pc::Machine& machine, pc::Time now) {
    const Window::Events events = window_.poll();
    if (events.quit) throw StopRun{0};
    if (events.screenshot && shown_) try_screenshot(*shown_);
    if (events.pc_key_pressed) key_pressed_ = true;
    for (std::uint8_t b : events.key_bytes) machine.send_key_byte(b, now);
    pacer_.wait_for(now);
    while (audio_ && audio_->queued_ps() > most_queued_sound_ps)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

bool WindowFrontend::take_key_press() {
    const bool pressed = key_pressed_;
    key_pressed_ = false;
    return pressed;
}

}  // namespace host
