// The CRTC's raster timing, derived from the registers, and the clock that
// runs it from the PC's virtual time.
#pragma once

#include <cstdint>

#include "pc/time.h"
#include "pc/vga/registers.h"

namespace pc::vga {

inline constexpr std::int64_t dot_clock_25_hz = 25'175'000;  // Misc Output bits 2-3 = 0
inline constexpr std::int64_t dot_clock_28_hz = 28'322'000;  // Misc Output bits 2-3 = 1

struct ScanTiming {
    std::int64_t dot_clock_hz = dot_clock_25_hz;
    std::int64_t dots_per_line = 800;  // dot clocks per scan line
    std::int64_t display_dots = 640;   // dot clocks with display enable on
    std::int64_t lines_per_frame = 449;
    std::int64_t display_lines = 400;
    std::int64_t retrace_start_line = 412;
    std::int64_t retrace_lines = 2;

    static ScanTiming from(const Registers& registers);
    bool operator==(const ScanTiming&) const = default;
};

// Line n of the raster (counted from the clock's origin, across frames) starts
// at origin + n * dots_per_line dot clocks, rounded up to the picosecond, so
// the status bits and the retrace events agree to the picosecond and never
// drift. A change of timing keeps the beam where it is.
class ScanClock {
  public:
    void retime(const ScanTiming& timing, Time now);

    // The first start of vertical retrace at or after `t`.
    Time next_retrace_start(Time t) const;

    // Input Status 1: vertical retrace and display enable off.
    std::uint8_t status(Time now) {
        if (now < line_begin_ || now >= line_end_) locate(now);
        return static_cast<std::uint8_t>(
            line_status_ | (now >= line_display_end_ ? status_display_disabled : 0x00));
    }

    // The earliest time after `now` at which the status bits under `mask`
    // may differ from theirs at `now`: the end of display enable or of the
    // line, the end or the start of the vertical retrace.
    Time next_status_change(std::uint8_t mask, Time now);

  private:
    Time dot_time(std::int64_t dots) const;
    std::int64_t line_at(Time t) const;
    void locate(Time now);

    ScanTiming timing_;
    Time origin_ = 0;
    // The line the last status read fell in.
    std::int64_t line_ = -1;
    Time line_begin_ = 0;
    Time line_end_ = 0;
    Time line_display_end_ = 0;
    std::uint8_t line_status_ = 0;
};

}  // namespace pc::vga
