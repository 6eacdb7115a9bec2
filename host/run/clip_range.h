// A clip: the part of a run that --from and --to choose for the files. Each
// bound is a frame number (retraces since power-on, as --frames numbers its
// files), a virtual time from the run's start or a part of the run
// (host/run/run_parts.h). The run goes from its start either way; the clip
// follows it retrace by retrace and knows where it begins and ends only
// when the run gets there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "host/run/run_parts.h"
#include "pc/time.h"

namespace host {

struct FrameBound {
    std::uint64_t number;
    bool operator==(const FrameBound&) const = default;
};
struct TimeBound {
    pc::Time time;
    bool operator==(const TimeBound&) const = default;
};
struct PartBound {
    RunPart part;
    bool operator==(const PartBound&) const = default;
};
// From: the first frame it names. To: a frame number names the last frame,
// a time the first frame no longer in the clip, a part the end of that part.
using ClipBound = std::variant<FrameBound, TimeBound, PartBound>;

// "123", "12.5s" or a part's id; none for anything else.
std::optional<ClipBound> clip_bound_of(std::string_view text);
// False when the bounds, of one kind, leave the clip empty.
bool in_order(const ClipBound& from, const ClipBound& to);

// Where a part begins within the clip, from the clip's start.
struct PartStart {
    RunPart part;
    pc::Time time;
    bool operator==(const PartStart&) const = default;
};

class ClipRange {
  public:
    // Without a start the clip begins with the run, without an end it lasts to the run's end.
    ClipRange(std::optional<ClipBound> from, std::optional<ClipBound> to);

    // Each retrace in turn, with the part of the run its frame belongs to.
    void retrace(std::uint64_t number, pc::Time time, RunPart part);
    // Whether the latest retrace's frame is in the clip.
    bool holds_latest() const { return holds_latest_; }
    // The virtual time until which the clip is known: the latest retrace's.
    pc::Time known_until() const { return known_until_; }

    // Once the clip has begun: where, as virtual time of the run (0 for a
    // clip from the run's start) and as its first frame.
    std::optional<pc::Time> start() const { return start_; }
    std::optional<std::uint64_t> first_frame() const { return first_frame_; }
    // Whether its end has come: with no first frame, it ended before it began
    // (a --to before the --from, of another kind).
    bool ended() const { return ended_; }
    // Once it has ended: the time of the first retrace after it, and its last frame.
    std::optional<pc::Time> end() const { return end_; }
    std::optional<std::uint64_t> last_frame() const { return last_frame_; }
    // The parts the clip has shown so far, in order.
    const std::vector<PartStart>& parts() const { return parts_; }

  private:
    bool begins_at(std::uint64_t number, pc::Time time, RunPart part) const;
    bool past_at(std::uint64_t number, pc::Time time, RunPart part) const;

    std::optional<ClipBound> from_, to_;
    bool begun_, ended_ = false, holds_latest_ = false;
    pc::Time known_until_ = 0;
    std::optional<pc::Time> start_, end_;
    std::optional<std::uint64_t> first_frame_, last_frame_;
    std::vector<PartStart> parts_;
};

}  // namespace host
