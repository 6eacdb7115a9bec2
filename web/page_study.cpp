/*
 * While `target_` is set the run is a seek: frames and sound stop here, and only retraces pass on
 * to the frame sink. Each retrace first renews `now_`, which `wants_frame` then compares with the
 * target, so a picture is wanted only at the show frame sought. That picture starts a hold, which
 * ends by clearing `target_` for play or moving it to a later frame.
 */
#include "web/page_study.h"

#include <array>
#include <vector>

#include "host/outputs/frame_hash.h"
#include "host/outputs/palette_colours.h"
#include "host/outputs/screenshot_name.h"
#include "host/study/moment.h"
#include "host/study/moment_json.h"
#include "web/browser.h"
#include "web/study_browser.h"

namespace web {
namespace {

constexpr double progress_interval_ms = 100;

}  // namespace

void PageInspector::retrace(std::uint64_t number, pc::Time time) {
    now_ = clock_.show_frame(machine_, number);
    frames_.retrace(number, time);
    if (target_ && wall_ms() - progress_ms_ >= progress_interval_ms) {
        progress_ms_ = wall_ms();
        post_seek_progress(now_.value_or(0), *target_);
    }
}

bool PageInspector::wants_frame(std::uint64_t number) const {
    return target_ ? now_ == target_ : frames_.wants_frame(number);
}

void PageInspector::frame(const pc::Frame& frame) {
    if (target_) hold(frame);
    // Tests `target_` afresh because `hold` may have cleared it: on play, the held frame itself
    // goes on to the sink if wanted.
    if (!target_ && frames_.wants_frame(frame.number)) frames_.frame(frame);
}

void PageInspector::samples(const std::int16_t* left_right, std::size_t frames,
                            std::int64_t rate_numerator, std::int64_t rate_denominator) {
    if (!target_) sound_.samples(left_right, frames, rate_numerator, rate_denominator);
}

void PageInspector::hold(const pc::Frame& frame) {
    // The card's sound up to here goes to this sink, which is still seeking: unheard.
    const host::Moment moment = host::capture_moment(machine_, *now_, frame.number, frame.time);
    std::vector<std::uint8_t> planes(4 * pc::Machine::plane_bytes);
    machine_.read_planes(std::span<std::uint8_t, 4 * pc::Machine::plane_bytes>(planes));
    post_held(frame, host::palette_colours(frame, host::PixelLayout::rgba_bytes),
              host::screenshot_name(frame.number), planes, host::moment_json(moment),
              host::hash_digits(host::frame_hash(frame)));
    for (;;) {
        const InspectorCommand command = wait_for_command();
        if (command.play) {
            target_.reset();
            return;
        }
        // A frame at or before the held one is ignored and the wait starts again: held at 500, a
        // command for 500 changes nothing, while 501 resumes the seek.
        if (command.show_frame > *now_) {
            target_ = command.show_frame;
            progress_ms_ = wall_ms();
            return;
        }
    }
}

}  // namespace web
