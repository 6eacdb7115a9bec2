// One displayed frame, as the VGA hands it over at the start of a vertical retrace.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/time.h"

namespace pc {

struct Frame {
    std::uint64_t number = 0;  // vertical retraces before this one since power-on: the first is 0
    Time time = 0;             // virtual time of the retrace start
    int width = 0;             // pixels per scan line
    int height = 0;            // displayed scan lines
    std::vector<std::uint8_t> pixels;         // colour indices, width x height, top line first
    std::array<std::uint8_t, 768> palette{};  // 256 x red, green, blue, 0..255
};

// Whether two frames show the same picture, whenever they came.
inline bool same_picture(const Frame& a, const Frame& b) {
    return a.width == b.width && a.height == b.height && a.palette == b.palette &&
           a.pixels == b.pixels;
}

// At every vertical retrace the VGA tells the sink, then asks whether it wants
// the picture; only then does it scan the picture out and hand it over.
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    // Retrace `number` has started at `time`, whether its picture is wanted or not.
    virtual void retrace(std::uint64_t /*number*/, Time /*time*/) {}
    // Whether the sink wants retrace `number`'s picture; a question without
    // side effects, so it may be asked more than once.
    virtual bool wants_frame(std::uint64_t /*number*/) const { return true; }
    virtual void frame(const Frame& frame) = 0;
};

}  // namespace pc
