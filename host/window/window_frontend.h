// The intro watched in a window, in real time: the PC runs ahead of the
// sound device while no program waits for a key and just in time while one
// does; each frame is shown when the sound (or, without it, the wall clock)
// reaches it; the window's keys go to the PC, F12 saves the frame on the
// screen, and what went wrong is said at the end.
//
// Pause holds the playback (picture and sound) and the PC where they are;
// while held, keys belong to the inspector: Right one frame on, PageDown one
// second, End the next part of the show; Left one frame back, PageUp one
// second, Home the start of this part (of the one before, at its start); I
// the state of the frame on the screen over it (shown live once the
// playback goes on). A step runs the PC on unseen and unheard where it has
// not computed that far yet; a step back starts the PC again and replays
// the run so far the same way, the keys typed into it at their times.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/outputs/frame_scaling.h"
#include "host/run/run_loop.h"
#include "host/run/scan_codes.h"
#include "host/study/moment.h"
#include "host/study/show_clock.h"
#include "host/window/audio_output.h"
#include "host/window/playback_clock.h"
#include "host/window/real_time_playback.h"
#include "host/window/window.h"
#include "pc/frame.h"

namespace host {

struct WindowSettings {
    bool fullscreen = false;
    Scaling scaling = Scaling::sharp;
    WindowScaler scaler = WindowScaler::automatic;
    bool sound = true;      // open the sound device
    pc::Time ahead_ps = 0;  // how far the PC runs ahead while no program waits
    bool stats = false;     // report at the end even when nothing went wrong
};

class WindowFrontend final : public Frontend, public pc::FrameSink {
  public:
    // Throws NoDisplay. With sound, opens the sound device too, or says on
    // stderr that the intro runs silently.
    explicit WindowFrontend(const WindowSettings& settings);

    // The sound device, if one is open.
    AudioOutput* audio() { return audio_.get(); }

    void retrace(std::uint64_t number, pc::Time time) override;
    bool wants_frame(std::uint64_t number) const override;
    void frame(const pc::Frame& frame) override;
    void serve(pc::Machine& machine, pc::Time now) override;
    void program_waits() override { playback_->program_waits(); }
    bool take_key_press() override;
    bool takes_keys() const override { return window_.takes_keys(); }

    // How the run starts again for a step back: `prepare` gets the next
    // start ready, or throws std::runtime_error saying why it cannot. Then
    // the window throws RestartRun, and serves the new PC as the old.
    void allow_restart(std::function<void()> prepare) { prepare_restart_ = std::move(prepare); }

    // The run ended at `end`: plays and shows what is buffered, then reports.
    void finish(pc::Time end);
    // One line on stderr when anything went wrong, or always with stats.
    void report() const;

  private:
    void look_after_window();
    void frame_shown(const pc::Frame& frame);
    // The inspector's hold on the playback, until Pause again (or a step
    // that needs the PC to run on).
    void hold();
    void inspector_key(Key key);
    // To the first frame `wanted` after the one on the screen.
    void step(std::function<bool(const pc::Frame&)> wanted);
    // To the first frame `wanted` of the run, one before that on the screen:
    // the run starts again.
    void step_back(std::function<bool(const pc::Frame&)> wanted);
    // The overlay's lines over frame `frame_number`: none while it is off.
    std::vector<std::string> overlay_lines(std::uint64_t frame_number) const;
    void refresh_overlay();

    Window window_;
    std::unique_ptr<AudioOutput> audio_;
    WallClock wall_clock_;
    std::optional<RealTimePlayback> playback_;
    pc::Machine* machine_ = nullptr;  // the one served last, and when
    pc::Time served_at_ = 0;
    bool key_pressed_ = false;
    // The moments of the frames computed and not yet overtaken on the screen.
    std::map<std::uint64_t, Moment> moments_;
    ShowClock show_clock_;
    bool overlay_ = false;
    // While a step runs the PC on: the frame it stops at.
    std::function<bool(const pc::Frame&)> stepping_to_;
    bool replaying_ = false;     // the step is one back: the run replays
    pc::Time retrace_time_ = 0;  // of the retrace under way
    // The keys that went to the PC, at their times, for a run started again;
    // those up to `keys_replayed_` have gone to the PC that runs now.
    struct SentKey {
        pc::Time at;
        std::uint8_t byte;
    };
    std::vector<SentKey> keys_sent_;
    std::size_t keys_replayed_ = 0;
    std::function<void()> prepare_restart_;
    // The retrace that began each part of the show, as far as it came
    // (the same in every start of the run).
    std::map<std::uint8_t, std::uint64_t> part_starts_;
    bool stats_;
    // For the statistics: the wall clock above stands while the run is held.
    std::chrono::steady_clock::time_point wall_at_start_;
    double cpu_at_start_;
};

}  // namespace host
