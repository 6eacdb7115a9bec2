/*
 * Runs playback in the window and turns its keys into input for the PC or into steps through the
 * run. retrace records a moment under each frame's number, frame passes the picture to playback_,
 * and playback_ calls back frame_shown when it is due. The predicate stepping_to_ switches modes:
 * while it is set, frames are neither paced nor shown until one satisfies it, and then hold takes
 * over again. Quitting and stepping back leave through exceptions, StopRun and RestartRun, so
 * state must be consistent before either is thrown.
 */
#include "host/window/window_frontend.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "host/outputs/frame_files.h"
#include "host/outputs/resampler.h"
#include "host/run/stop_signals.h"
#include "host/study/moment_text.h"
#include "host/window/playback_stats.h"

namespace host {
namespace {

// F12: a screenshot into the current folder, or one line saying why not.
void try_screenshot(const pc::Frame& frame) {
    // Only PngError is caught here; anything else save_screenshot throws goes on to the caller.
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
    // The cast gives both arms the same base type, so the reference binds to the clock itself and
    // not to a copy. playback_ is declared after audio_ and wall_clock_, so it is destroyed before
    // the clock it was given.
    const PlaybackClock& clock = audio_ ? static_cast<const PlaybackClock&>(*audio_) : wall_clock_;
    playback_.emplace(
        clock, audio_.get(),
        Pacing{settings.ahead_ps,
               audio_ ? std::optional(SoundDevice{audio_->pull_ps(), audio_->latency_ps()})
                      : std::nullopt},
        [this](const pc::Frame& frame) { frame_shown(frame); }, [this] { look_after_window(); });
    wall_at_start_ = std::chrono::steady_clock::now();
    cpu_at_start_ = cpu_seconds_used();
}

void WindowFrontend::serve(pc::Machine& machine, pc::Time now) {
    machine_ = &machine;
    // Keys polled before the next serve are stamped with this time.
    served_at_ = now;
    // A run started again gets the keys of the run before at their times.
    for (; keys_replayed_ < keys_sent_.size() && keys_sent_[keys_replayed_].at <= now;
         ++keys_replayed_)
        machine.send_key_byte(keys_sent_[keys_replayed_].byte, keys_sent_[keys_replayed_].at);
    // A step runs the PC on as fast as it computes.
    if (!stepping_to_) playback_->keep_pace(now);
}

void WindowFrontend::retrace(std::uint64_t number, pc::Time time) {
    // Set before the early returns, because wants_frame builds its candidate from it even when no
    // moment is recorded.
    retrace_time_ = time;
    if (!machine_) return;
    // The clock counts from the show's first frame, so it sees every one.
    const std::uint64_t show_frame = show_clock_.show_frame(*machine_, number).value_or(0);
    // A step back replays frames seen before: it looks at the one it stops at.
    if (replaying_ && !wants_frame(number)) return;
    // The moment is stored before frame gets the same number, since the step to the next part
    // looks its candidates up in moments_.
    const Moment& moment =
        moments_.emplace(number, capture_moment(*machine_, show_frame, number, time)).first->second;
    // emplace keeps the first number stored for a part, so neither later frames nor a replay move
    // its start. Frames the show clock gives no number count as 0 and start no part.
    if (moment.show_frame > 0) part_starts_.emplace(moment.place.part, number);
    // While a step runs the PC on, the frames before this one were not wanted.
    if (stepping_to_) moments_.erase(moments_.begin(), moments_.lower_bound(number));
}

bool WindowFrontend::wants_frame(std::uint64_t number) const {
    if (!stepping_to_) return true;
    // A step wants the picture of the frame it stops at only.
    pc::Frame candidate;
    // Only number and time are filled in, so a step's predicate must not look at the picture.
    candidate.number = number;
    candidate.time = retrace_time_;
    return stepping_to_(candidate);
}

void WindowFrontend::frame(const pc::Frame& frame) {
    if (!stepping_to_) {
        playback_->frame(frame);
        return;
    }
    if (!stepping_to_(frame)) return;
    // Cleared before hold, whose loop would otherwise end at once. The step's predicate is gone
    // from here on.
    stepping_to_ = nullptr;
    replaying_ = false;
    // The keys typed after this frame in a run before belong to no run now.
    keys_sent_.resize(keys_replayed_);
    if (audio_) audio_->end_passing(frame.time);
    playback_->show_now(frame);
    // Blocks inside this call, and so keeps the PC standing, until Pause or a step that needs the
    // PC.
    hold();
}

void WindowFrontend::frame_shown(const pc::Frame& frame) {
    // lower_bound spares the shown frame's own moment, which the overlay and the part keys still
    // look up.
    moments_.erase(moments_.begin(), moments_.lower_bound(frame.number));
    window_.show(frame, overlay_lines(frame.number));
}

std::vector<std::string> WindowFrontend::overlay_lines(std::uint64_t frame_number) const {
    const auto moment = moments_.find(frame_number);
    return overlay_ && moment != moments_.end() ? moment_lines(moment->second)
                                                : std::vector<std::string>{};
}

void WindowFrontend::refresh_overlay() {
    const auto& shown = playback_->on_screen();
    window_.set_overlay(shown ? overlay_lines(shown->number) : std::vector<std::string>{});
}

// Polls about every 10 ms until Pause, or until a key sets stepping_to_. In that second case it
// returns with the wall clock still standing, the PC runs on, and frame calls hold again at the
// frame wanted.
void WindowFrontend::hold() {
    if (audio_) audio_->hold();
    if (playback_->on_screen()) wall_clock_.stand_at(playback_->on_screen()->time);
    for (bool held = true; held && !stepping_to_;) {
        // The exit code is 128 plus the signal's number, so signal 2 gives 130.
        if (stop_signal()) throw StopRun{128 + stop_signal()};
        const Window::Events events = window_.poll();
        if (events.quit) throw StopRun{0};
        // The key bytes of the same poll are dropped, so nothing typed during a hold reaches the
        // PC.
        for (const Key key : events.pressed) inspector_key(key);
        if (events.screenshot && playback_->on_screen()) try_screenshot(*playback_->on_screen());
        held = !events.pause;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The sound goes on once the PC is ahead again (keep_pace starts it).
    if (!stepping_to_) wall_clock_.go_on();
}

void WindowFrontend::inspector_key(Key key) {
    const auto& shown = playback_->on_screen();
    // One poll can bring several keys; once one of them has set a step going, the rest are
    // ignored.
    if (!shown || stepping_to_) return;
    // Copied, because the predicates below outlive this call and the frame on the screen changes
    // under the reference.
    const std::uint64_t number = shown->number;
    const pc::Time time = shown->time;
    if (key == key_of_code("ArrowRight")) {
        step([number](const pc::Frame& f) { return f.number > number; });
    } else if (key == key_of_code("PageDown")) {
        step([time](const pc::Frame& f) { return f.time >= time + pc::picoseconds_per_second; });
    } else if (key == key_of_code("End")) {
        if (const auto moment = moments_.find(number); moment != moments_.end()) {
            const std::uint8_t part = moment->second.place.part;
            step([this, part](const pc::Frame& f) {
                const auto later = moments_.find(f.number);
                return later != moments_.end() && later->second.place.part > part;
            });
        }
    } else if (key == key_of_code("ArrowLeft")) {
        // The first match in a replay is the frame before: from 100, frame 99 passes as 99 + 1 >=
        // 100. Adding on the left keeps an unsigned 0 from wrapping.
        step_back([number](const pc::Frame& f) { return f.number + 1 >= number; });
    } else if (key == key_of_code("PageUp")) {
        step_back(
            [time](const pc::Frame& f) { return f.time + pc::picoseconds_per_second >= time; });
    } else if (key == key_of_code("Home")) {
        const auto moment = moments_.find(number);
        const auto start = moment == moments_.end() || moment->second.show_frame == 0
                               ? part_starts_.end()
                               : part_starts_.find(moment->second.place.part);
        // With parts starting at frames 10, 500 and 900, Home at 700 goes to 500, at 500 to 10,
        // and at 10 does nothing. This test also keeps std::prev below from stepping before the
        // first entry.
        if (start == part_starts_.end() ||
            (start->second == number && start == part_starts_.begin()))
            return;
        const std::uint64_t first =
            start->second < number ? start->second : std::prev(start)->second;
        step_back([first](const pc::Frame& f) { return f.number >= first; });
    } else if (key == key_of_code("KeyI")) {
        overlay_ = !overlay_;
        refresh_overlay();
    }
}

void WindowFrontend::step(std::function<bool(const pc::Frame&)> wanted) {
    // A frame already queued is shown at once and the hold simply continues, with both clocks
    // moved to its time.
    if (playback_->show_queued(wanted)) {
        if (audio_) audio_->skip_to(playback_->on_screen()->time);
        wall_clock_.stand_at(playback_->on_screen()->time);
        refresh_overlay();
        return;
    }
    // Not computed yet: the PC runs on to it, and the sound on the way is passed by.
    stepping_to_ = std::move(wanted);
    if (audio_) {
        audio_->skip_to(pc::never);
        audio_->start_passing();
    }
}

void WindowFrontend::step_back(std::function<bool(const pc::Frame&)> wanted) {
    // prepare_restart_ runs before any state is touched, so a refusal leaves the hold as it was.
    if (!prepare_restart_) return;
    try {
        prepare_restart_();
    } catch (const std::runtime_error& error) {
        std::cerr << "launcher: no step back: " << error.what() << "\n";
        return;
    }
    // The new PC runs unseen and unheard to the frame, with the keys of this one.
    machine_ = nullptr;
    // keys_sent_ and part_starts_ are kept: the replay needs the first, and the second holds for
    // every start.
    moments_.clear();
    show_clock_ = ShowClock();
    keys_replayed_ = 0;
    playback_->rewind();
    if (audio_) {
        audio_->rewind();
        audio_->start_passing();
    }
    stepping_to_ = std::move(wanted);
    replaying_ = true;
    // Unwinds out of hold and its callers, so all the state for the replay has to be set by now.
    throw RestartRun{};
}

void WindowFrontend::look_after_window() {
    if (stop_signal()) throw StopRun{128 + stop_signal()};
    const Window::Events events = window_.poll();
    if (events.quit) throw StopRun{0};
    if (events.screenshot && playback_->on_screen()) try_screenshot(*playback_->on_screen());
    if (events.pc_key_pressed) key_pressed_ = true;
    if (machine_)
        for (std::uint8_t b : events.key_bytes) {
            // Sent and recorded with one time, so a replay repeats it exactly. Counting it as
            // replayed at once keeps the next serve from sending it twice.
            machine_->send_key_byte(b, served_at_);
            keys_sent_.push_back({served_at_, b});
            keys_replayed_ = keys_sent_.size();
        }
    if (events.pause) hold();
}

// Reading clears the flag, so several presses between two calls count as one.
bool WindowFrontend::take_key_press() {
    const bool pressed = key_pressed_;
    key_pressed_ = false;
    return pressed;
}

void WindowFrontend::finish(pc::Time end) {
    try {
        // Only StopRun is swallowed; a RestartRun passes through and skips the report.
        playback_->finish(end);
    } catch (const StopRun&) {
        // Quitting while the buffer plays out only ends it sooner.
    }
    report();
}

void WindowFrontend::report() const {
    const PlaybackTrouble trouble = playback_->trouble();
    // Trouble alone prints the line without the cost, which is worked out only with stats.
    if (!stats_ && !trouble.any()) return;
    std::optional<PlaybackCost> cost;
    if (stats_)
        cost = PlaybackCost{
            playback_->played_ps(),
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_at_start_)
                .count(),
            cpu_seconds_used() - cpu_at_start_};
    std::cerr << "launcher: " << playback_stats_line(trouble, cost) << "\n";
}

}  // namespace host
