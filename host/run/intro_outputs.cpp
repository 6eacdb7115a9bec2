/*
 * Connects a run's pictures, sound and text to the outputs that the options ask for, and completes
 * the files at the end. The card's sound passes the separation stage into a fan-out at the card's
 * rate and from there up to two resamplers; the 48 kHz one feeds a counter in front of a second
 * fan-out, so that missing sound can be filled up with silence. Pictures go through one fan-out,
 * of which the clip is a sink. A notice from DOS takes the file sinks out again and makes finish()
 * return before it completes a file.
 */
#include "host/run/intro_outputs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "host/outputs/file_names.h"
#include "host/run/own_lines_only.h"
#include "host/run/run_parts.h"
#include "host/run/show_place.h"
#include "show/show_parts.h"

namespace host {
namespace {

// Times are in picoseconds.
constexpr pc::Time millisecond = 1'000'000'000;
constexpr char no_display_recording[] = "intro.mp4";
// What a player shows about a recording, in the intro's own words.
RecordingTags intro_tags() {
    return {"Late Again", "OMB", "1994",
            "KORVAN of OMB Presents an 80K Intro called <<<Late Again>>> - our entry for the "
            "Overdue Party '94. Party Release... Final Release... Only Release!"};
}

// A chapter at the start of each part that the recording shows.
std::vector<Chapter> chapters_of(const ClipRange& range) {
    std::vector<Chapter> chapters;
    for (const PartStart& part : range.parts())
        chapters.push_back({part.time, std::string(run_part_name(part.part))});
    return chapters;
}

bool display_available() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
           std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

void TextMirror::text(char c) {
    if (c == '\r') return;
    // After 10 characters and a restart, the first 10 of the new start only keep line_open_ up to
    // date, and the 11th is written. A CR is left out of both counts.
    if (seen_++ < written_) {
        line_open_ = c != '\n';
        return;
    }
    ++written_;
    if (std::fputc(c, out_) == EOF) fail();
    line_open_ = c != '\n';
    if (!line_open_) flush();
}

void TextMirror::flush() {
    // The stream's error flag stays set, so an earlier failed write is found even when there is
    // nothing left to flush.
    if (std::fflush(out_) != 0 || std::ferror(out_)) fail();
}

void TextMirror::fail() const {
    // When only the stream's flag tells of the failure errno may be 0, whose text would not name
    // an error, so EIO is used.
    throw OutputError(std::string("cannot write ") +
                      (out_ == stdout ? "standard output" : "standard error") + ": " +
                      std::strerror(errno != 0 ? errno : EIO));
}

void TextMirror::end_line() {
    // The break goes through text() to be counted: a replay adds it at the same place, and the two
    // counts stay in step.
    if (line_open_) text('\n');
    flush();
}

void FrameCounter::samples(const std::int16_t* left_right, std::size_t frames,
                           std::int64_t numerator, std::int64_t denominator) {
    frames_ += frames;
    output_.samples(left_right, frames, numerator, denominator);
}

void FrameCounter::pad_to(pc::Time end) {
    // An end of 2 s makes 96,000 frames due at 48 kHz; with 90,000 counted, blocks of 4,800 and
    // 1,200 follow. Nothing is added when the count is already there.
    const auto due =
        static_cast<std::uint64_t>(pc::ps_to_periods(end, Resampler::default_output_rate_hz));
    const std::vector<std::int16_t> silence(2 * 4800, 0);
    while (frames_ < due) {
        const std::size_t n = std::min<std::uint64_t>(due - frames_, silence.size() / 2);
        // This call raises frames_, which is what ends the loop.
        samples(silence.data(), n, Resampler::default_output_rate_hz, 1);
    }
}

// The PC is attached last, when all sinks stand. If a step before that throws, the destructor does
// not run, and there is nothing to detach.
IntroOutputs::IntroOutputs(const LauncherOptions& options, pc::Machine& machine)
    : machine_(&machine),
      stereo_percent_(options.stereo_percent),
      text_(options.wav == "-" ? stderr : stdout),
      record_path_(options.record),
      clip_asked_(options.from || options.to),
      clip_(machine, options.from, options.to) {
    // Pictures.
    if (!record_path_ && !options.headless) {
        try {
            // Thrown into the handler below, so that a missing variable and a window that fails
            // with NoDisplay both end in a recording.
            if (!display_available()) throw NoDisplay("no DISPLAY or WAYLAND_DISPLAY is set");
            const OwnLinesOnly quiet_libraries("launcher: ");
            window_ = std::make_unique<WindowFrontend>(WindowSettings{
                options.fullscreen, options.scaling, options.scaler, machine.has_sound_card(),
                options.audio_buffer_ms * millisecond, options.stats});
            frames_.add(window_.get());
        } catch (const NoDisplay& error) {
            // A recording of the user's own is never replaced.
            record_path_ = free_name(no_display_recording);
            std::cerr << "launcher: no display (" << error.what() << "); recording to "
                      << record_path_->string() << " instead\n";
            check_writable("recording", *record_path_);
        }
    }
    frames_.add(&clip_.frames);
    at_48khz_.add(&clip_.sound);
    // True only for a recording made in place of a window. Its own ClipOutputs has no bounds, and
    // recorded_ points to it from here on, so that later code need not ask which of the two the
    // recorder hangs on.
    if (record_path_ && !options.record && clip_asked_) {
        recorded_ = &whole_run_.emplace(machine, std::nullopt, std::nullopt);
        frames_.add(&whole_run_->frames);
        at_48khz_.add(&whole_run_->sound);
    }
    if (record_path_) {
        recorder_ = std::make_unique<VideoRecorder>(
            RecordingSettings{*record_path_, options.record_width, options.record_height,
                              options.frames_per_second, intro_tags()});
        recorder_sinks_.emplace(*recorder_);
        recorded_->frames_out.add(&*recorder_sinks_);
        recorded_->sound_out.add(&*recorder_sinks_);
        progress_.emplace();
    }
    if (!options.screenshots.empty()) {
        screenshots_.emplace(options.screenshots);
        // Screenshots join the run's own fan-out and not the clip's, so --from and --to do not
        // limit them.
        frames_.add(&*screenshots_);
    }
    if (options.frames) {
        frame_folder_.emplace(*options.frames);
        clip_.frames_out.add(&*frame_folder_);
    }

    // Sound.
    if (options.wav) {
        wav_ = std::make_unique<WavWriter>(*options.wav);
        clip_.sound_out.add(wav_.get());
    }
    AudioOutput* audio = window_ ? window_->audio() : nullptr;
    // A device at 48 kHz shares the fan-out with the files. Any other gets its own resampler, and
    // to_device_ being set then tells the test below that the device does not need the 48 kHz one.
    if (audio && audio->rate_hz() == Resampler::default_output_rate_hz)
        at_48khz_.add(audio);
    else if (audio)
        card_rate_.add(&to_device_.emplace(*audio, audio->rate_hz()));
    if (recorder_sinks_ || wav_ || (audio && !to_device_))
        card_rate_.add(&to_48khz_.emplace(counted_48khz_));
    separation_.emplace(card_rate_, stereo_percent_);
    attach(machine);
}

IntroOutputs::~IntroOutputs() {
    detach();
}

// The listeners capture `this` and the sinks are addresses of members, so the object must stay
// where it is and detach() before it is gone.
void IntroOutputs::attach(pc::Machine& machine) {
    machine_ = &machine;
    clip_.frames.follow(machine);
    if (whole_run_) whole_run_->frames.follow(machine);
    machine.set_notice_listener([this](const pc::DosNotice& n) { notice(n); });
    machine.set_text_listener([this](char c) { text_.text(c); });
    machine.set_mode_listener([this](std::uint8_t) { text_.end_line(); });
    machine.set_frame_sink(&frames_);
    machine.set_sound_sink(&*separation_);
}

// Uses machine_, so the PC attached last must still exist, also when a restart replaces it.
void IntroOutputs::detach() {
    machine_->set_frame_sink(nullptr);
    machine_->set_sound_sink(nullptr);
    machine_->set_text_listener(nullptr);
    machine_->set_mode_listener(nullptr);
    machine_->set_notice_listener(nullptr);
}

void IntroOutputs::start_sound() {
    // The fan-outs keep their places: the stages are made anew in theirs.
    if (to_device_) to_device_.emplace(*window_->audio(), window_->audio()->rate_hz());
    if (to_48khz_) to_48khz_.emplace(counted_48khz_);
    separation_.emplace(card_rate_, stereo_percent_);
}

void IntroOutputs::allow_restart(std::function<void()> prepare) {
    if (!window_) return;
    window_->allow_restart([this, prepare = std::move(prepare)] {
        // Tested when a restart is asked for, not when it is allowed. The recorder needs no test:
        // it exists only without a window, and then no restart is set up.
        if (wav_ || screenshots_ || frame_folder_)
            throw std::runtime_error("the run writes files, which would take it twice");
        prepare();
    });
}

// detach() has to come first, as attach() overwrites the pointer to the old PC. The new sound
// stages must stand before attach() hands out the address of the first one.
void IntroOutputs::restarted(pc::Machine& machine) {
    detach();
    start_sound();
    text_.restarted();
    attach(machine);
}

void IntroOutputs::notice(const pc::DosNotice& notice) {
    // On a terminal the line starts where the PC's text has left one open.
    text_.end_line();
    dos_messages_.notice(notice);
    // Nothing more goes into a file: none of them could be whole.
    if (recorder_sinks_) {
        // The sinks are only unlinked and live on. Removing one again at a second notice finds
        // nothing to erase in the frame fan-out.
        recorded_->frames_out.remove(&*recorder_sinks_);
        recorded_->sound_out.remove(&*recorder_sinks_);
    }
    if (screenshots_) frames_.remove(&*screenshots_);
    if (frame_folder_) clip_.frames_out.remove(&*frame_folder_);
    if (wav_) clip_.sound_out.remove(wav_.get());
    // service() stops reporting from here on, and finish() returns before it would use this.
    progress_.reset();
}

// The padding adds only what is lacking since the last call: going from 1.0 s to 1.5 s adds 24,000
// silent frames.
void IntroOutputs::service(pc::Time now) {
    // The show is nearly all of a recording: the dialogue and the closing
    // screen are a few seconds.
    if (progress_)
        progress_->update(recorder_->frames_written(),
                          static_cast<double>(read_show_place(*machine_).show_frame) / show_frames);
    // Without a card the silence goes along with the pictures, so the file
    // holds the two side by side.
    if (recorder_ && !machine_->has_sound_card()) counted_48khz_.pad_to(now);
    // A line without its end yet (the closing message's last) shows at once.
    text_.flush();
}

void IntroOutputs::stopped() {
    if (window_) window_->report();
}

void IntroOutputs::flush_text() {
    text_.flush();
}

int IntroOutputs::finish(pc::Time end) {
    // Flushed before the padding below, so that the sound this lets out is counted and not filled
    // up with silence as well.
    if (to_48khz_) to_48khz_->flush();
    if (to_device_) to_device_->flush();
    if (window_) window_->finish(end);
    // Its one line has been said; what was written goes with the run.
    if (dos_messages_.run_incomplete()) return 1;
    if (!(window_ && window_->audio())) counted_48khz_.pad_to(end);
    // Has to follow the padding, which goes through the clip like the card's sound; this call
    // decides all that is still held.
    clip_.sound.finish();
    if (whole_run_) whole_run_->sound.finish();
    const ClipRange& clip = clip_.range;
    // A recording of the whole run does not count here, since recorded_ then points to whole_run_.
    const bool clip_written = wav_ || frame_folder_ || (recorder_ && recorded_ == &clip_);
    // Returning here leaves the files without their finishing calls.
    if (clip_asked_ && clip_written && !clip.first_frame()) {
        std::cerr << (clip.ended() ? "launcher: the clip ends before it begins (--to comes "
                                     "before --from); no file is written\n"
                                   : "launcher: the run ended before the clip began; no file "
                                     "is written\n");
        return 1;
    }
    if (wav_) wav_->finish();
    if (recorder_) {
        const ClipRange& range = recorded_->range;
        // A recording from 10 s with no end of its own, in a run that ends at 95 s, is 85 s long.
        const pc::Time length = range.end().value_or(end) - *range.start();
        recorder_->finish(length, chapters_of(range));
        progress_->finish(recorder_->frames_written());
        std::fprintf(stderr, "launcher: recorded %s: %llu frames, %.3f s\n", record_path_->c_str(),
                     static_cast<unsigned long long>(recorder_->frames_written()),
                     pc::to_seconds(length));
    }
    // The first frame is known to exist here: under the same two conditions its absence has
    // returned above.
    if (clip_asked_ && clip_written)
        std::fprintf(stderr, "launcher: the clip is frames %llu to %llu, %.6f s to %.6f s\n",
                     static_cast<unsigned long long>(*clip.first_frame()),
                     static_cast<unsigned long long>(*clip.last_frame()),
                     pc::to_seconds(*clip.start()), pc::to_seconds(clip.end().value_or(end)));
    // By now the other files are complete; a missing screenshot changes only the exit code, and
    // the message names just the first one.
    if (screenshots_ && !screenshots_->missing().empty()) {
        std::cerr << "launcher: the run ended before frame " << *screenshots_->missing().begin()
                  << "; no screenshot of it\n";
        return 1;
    }
    return 0;
}

}  // namespace host
