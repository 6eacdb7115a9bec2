/*
 * Turns bound texts into typed bounds and tracks, retrace by retrace, whether the current frame
 * lies between them. The beginning and the end each latch once reached, so a clip is one unbroken
 * stretch of frames. Retraces must come in run order, because each call builds on the state the
 * last one left.
 */
#include "host/run/clip_range.h"

#include "host/run/option_values.h"

namespace host {
namespace {

// Seconds with up to twelve decimals, as picoseconds; none past a day.
std::optional<pc::Time> seconds_of(std::string_view text) {
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto seconds = number_of<std::uint64_t>(whole);
    if (!seconds || *seconds > 86'400 || fraction.size() > 12) return std::nullopt;
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    pc::Time time = static_cast<pc::Time>(*seconds) * pc::picoseconds_per_second;
    // Each decimal is worth a tenth of the one before: "12.5" gives 12 seconds plus 5 times 10^11
    // ps. The twelfth decimal is worth 1 ps, so the division stays exact.
    pc::Time digit_value = pc::picoseconds_per_second;
    for (const char c : fraction) {
        if (c < '0' || c > '9') return std::nullopt;
        digit_value /= 10;
        time += (c - '0') * digit_value;
    }
    return time;
}

}  // namespace

std::optional<ClipBound> clip_bound_of(std::string_view text) {
    if (const auto number = number_of<std::uint64_t>(text)) return FrameBound{*number};
    if (text.size() > 1 && text.back() == 's')
        if (const auto time = seconds_of(text.substr(0, text.size() - 1))) return TimeBound{*time};
    // Reached also by a text ending in "s" that is no valid time, so a part's id may end in that
    // letter.
    if (const auto part = run_part_with_id(text)) return PartBound{*part};
    return std::nullopt;
}

// Equal frames or parts pass because the end bound is inclusive: 5 to 5 is one frame. Equal times
// leave nothing. Bounds of different kinds pass, as only the run can order them.
bool in_order(const ClipBound& from, const ClipBound& to) {
    if (const auto* f = std::get_if<FrameBound>(&from))
        if (const auto* t = std::get_if<FrameBound>(&to)) return f->number <= t->number;
    if (const auto* f = std::get_if<TimeBound>(&from))
        if (const auto* t = std::get_if<TimeBound>(&to)) return f->time < t->time;
    if (const auto* f = std::get_if<PartBound>(&from))
        if (const auto* t = std::get_if<PartBound>(&to)) return f->part <= t->part;
    return true;
}

ClipRange::ClipRange(std::optional<ClipBound> from, std::optional<ClipBound> to)
    : from_(from), to_(to), begun_(!from) {
    if (begun_) start_ = 0;
}

// Needs from_ to be set; retrace() calls it only while begun_ is false, which implies that.
bool ClipRange::begins_at(std::uint64_t number, pc::Time time, RunPart part) const {
    if (const auto* frame = std::get_if<FrameBound>(&*from_)) return number >= frame->number;
    if (const auto* at = std::get_if<TimeBound>(&*from_)) return time >= at->time;
    return part == std::get<PartBound>(*from_).part;
}

bool ClipRange::past_at(std::uint64_t number, pc::Time time, RunPart part) const {
    if (const auto* frame = std::get_if<FrameBound>(&*to_)) return number > frame->number;
    if (const auto* at = std::get_if<TimeBound>(&*to_)) return time >= at->time;
    return part > std::get<PartBound>(*to_).part;
}

void ClipRange::retrace(std::uint64_t number, pc::Time time, RunPart part) {
    known_until_ = time;
    if (!begun_) begun_ = begins_at(number, time, part);
    // Checked even before the clip has begun; an end that comes first latches and keeps the clip
    // empty.
    if (to_ && !ended_) ended_ = past_at(number, time, part);
    const bool held = holds_latest_;
    holds_latest_ = begun_ && !ended_;
    if (holds_latest_) {
        if (!first_frame_) {
            first_frame_ = number;
            if (from_) start_ = time;
        }
        last_frame_ = number;
        // Relies on start_, set by the constructor or just above.
        if (parts_.empty() || parts_.back().part != part) parts_.push_back({part, time - *start_});
    } else if (held) {
        // Reached once at most: with frames 10 to 12, retrace 13 sets the end time and last_frame_
        // stays 12.
        end_ = time;
    }
}

}  // namespace host
