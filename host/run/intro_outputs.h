// Everything a run of the intro shows or writes, built from the options and
// attached to the PC: the text it prints on stdout, the window with its sound
// device, the recording, the WAV file, screenshots and frame files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "host/outputs/frame_files.h"
#include "host/outputs/resampler.h"
#include "host/outputs/video_recorder.h"
#include "host/outputs/wav_writer.h"
#include "host/run/clip_sinks.h"
#include "host/run/dos_messages.h"
#include "host/run/frame_fanout.h"
#include "host/run/launcher_options.h"
#include "host/run/progress.h"
#include "host/run/run_loop.h"
#include "host/run/sound_fanout.h"
#include "host/window/window_frontend.h"
#include "pc/machine.h"

namespace host {

// Text the PC prints goes to stdout (stderr when the sound goes to stdout)
// as it is printed; LF CR is one line break, and a cleared screen starts a
// new line. Text that cannot be written (a closed or full stream) ends the
// run: each call throws OutputError then.
// A run started again prints its text again: what was written already is
// passed over.
class TextMirror {
  public:
    explicit TextMirror(std::FILE* out) : out_(out) {}
    void text(char c);
    void end_line();
    void flush();
    // The PC starts again from power-on.
    void restarted() { seen_ = 0; }

  private:
    [[noreturn]] void fail() const;

    std::FILE* out_;
    bool line_open_ = false;
    std::uint64_t written_ = 0;  // characters
    std::uint64_t seen_ = 0;     // in this start of the run
};

// Hands the 48 kHz sound and the frames to the recorder.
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
    bool wants_samples() const override { return output_.wants_samples(); }
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t numerator,
                 std::int64_t denominator) override;
    void pad_to(pc::Time end);

  private:
    pc::SoundSink& output_;
    std::uint64_t frames_ = 0;
};

class IntroOutputs {
  public:
    // Without --record or --headless a window, or a recording to intro.mp4
    // in the current folder when there is no display.
    IntroOutputs(const LauncherOptions& options, pc::Machine& machine);
    IntroOutputs(const IntroOutputs&) = delete;
    IntroOutputs& operator=(const IntroOutputs&) = delete;
    ~IntroOutputs();

    bool recording() const { return recorder_ != nullptr; }
    // The run can start again (a step back in the window) with `prepare`
    // getting the next start ready; not when it writes files, which would
    // take the part replayed twice.
    void allow_restart(std::function<void()> prepare);
    // The PC was started again as `machine` (which replaces the one
    // attached): everything goes to it, the sound's way starts afresh and
    // the text already printed is passed over.
    void restarted(pc::Machine& machine);
    // The window, when the run is watched in one.
    Frontend* frontend() { return window_.get(); }

    // At every service point and whenever a program waits for a key.
    void service(pc::Time now);
    void flush_text();
    // The run has ended: the text's last line is closed.
    void end_text() { text_.end_line(); }
    // The run was stopped: the window says what went wrong in it.
    void stopped();
    // Completes the files of a run that went to its end, at virtual time
    // `end`; returns the exit code: 1 when a screenshot's frame never came,
    // or when the show did not run or the music could not start (then no
    // file is completed: none of them would hold the whole intro).
    int finish(pc::Time end);

  private:
    // What DOS noticed: its line, and no file takes anything more.
    void notice(const pc::DosNotice& notice);
    // Everything that the PC gives out goes here.
    void attach(pc::Machine& machine);
    void detach();
    // The stages of the sound's way as before the card's first sample.
    void start_sound();

    pc::Machine* machine_;
    const int stereo_percent_;
    TextMirror text_;
    DosMessages dos_messages_;
    std::unique_ptr<WindowFrontend> window_;
    std::optional<std::filesystem::path> record_path_;
    std::unique_ptr<VideoRecorder> recorder_;
    std::optional<RecorderSinks> recorder_sinks_;
    std::optional<Screenshots> screenshots_;
    std::optional<FrameFolder> frame_folder_;
    FrameFanout frames_;
    // The files that --from and --to limit: the recording, the WAV file and
    // the frame files; a recording in place of a window holds the whole run.
    bool clip_asked_;
    ClipOutputs clip_;
    std::optional<ClipOutputs> whole_run_;
    ClipOutputs* recorded_ = &clip_;  // what the recording goes through

    // The card's frames go through one resampler to 48 kHz for the recording,
    // the WAV file and a device at that rate, through another to a device at
    // a different rate.
    SoundFanout at_48khz_;
    std::unique_ptr<WavWriter> wav_;
    FrameCounter counted_48khz_{at_48khz_};
    SoundFanout card_rate_;
    std::optional<Resampler> to_48khz_;
    std::optional<Resampler> to_device_;
    std::optional<OutputStage> separation_;
    std::optional<Progress> progress_;
};

}  // namespace host
