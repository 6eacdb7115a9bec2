#include "pc/vga/scan_timing.h"

#include <algorithm>

namespace pc::vga {

ScanTiming ScanTiming::from(const Registers& registers) {
    ScanTiming timing;
    // Clock Select: 0 and 1 are the two crystals; the external clock (2) is
    // not fitted, so it and the reserved value run at the first crystal's rate.
    const int clock_select = (registers.misc_output & misc_clock_select) >> misc_clock_select_shift;
    timing.dot_clock_hz = clock_select == 1 ? dot_clock_28_hz : dot_clock_25_hz;
    const std::uint8_t clocking = registers.sequencer[seq_clocking_mode];
    const std::int64_t clocks_per_character =
        (registers.nine_dot_characters() ? 9 : 8) * (clocking & clocking_dot_clock_half ? 2 : 1);
    timing.dots_per_line = (registers.crtc[crtc_horizontal_total] + 5) * clocks_per_character;
    timing.display_dots =
        std::min(timing.dots_per_line,
                 (registers.crtc[crtc_end_horizontal_display] + 1) * clocks_per_character);
    timing.lines_per_frame = registers.vertical_total() + 2;
    timing.display_lines =
        std::min<std::int64_t>(registers.vertical_display_end() + 1, timing.lines_per_frame);
    // A retrace start beyond the total never comes on the real CRTC; here it
    // comes at the last line, so that frames keep coming.
    const int retrace_start = registers.vertical_retrace_start();
    timing.retrace_start_line = std::min<std::int64_t>(retrace_start, timing.lines_per_frame - 1);
    // The retrace lasts until the line counter's low four bits equal the
    // end value: 1 to 16 lines.
    const int retrace_lines =
        (registers.crtc[crtc_vertical_retrace_end] - retrace_start) & retrace_end_line;
    timing.retrace_lines = retrace_lines == 0 ? 16 : retrace_lines;
    return timing;
}

namespace {

// The time `dots` clocks take, rounded up to the picosecond.
Time dots_to_ps(std::int64_t dots, std::int64_t dot_clock_hz) {
    const Wide scaled = static_cast<Wide>(dots) * picoseconds_per_second;
    return static_cast<Time>((scaled + dot_clock_hz - 1) / dot_clock_hz);
}

}  // namespace

Time ScanClock::dot_time(std::int64_t dots) const {
    return origin_ + dots_to_ps(dots, timing_.dot_clock_hz);
}

std::int64_t ScanClock::line_at(Time t) const {
    std::int64_t line = ps_to_periods(t - origin_, timing_.dot_clock_hz) / timing_.dots_per_line;
    while (dot_time((line + 1) * timing_.dots_per_line) <= t) ++line;
    while (line > 0 && dot_time(line * timing_.dots_per_line) > t) --line;
    return line;
}

void ScanClock::retime(const ScanTiming& timing, Time now) {
    if (timing.dot_clock_hz != timing_.dot_clock_hz ||
        timing.dots_per_line != timing_.dots_per_line ||
        timing.lines_per_frame != timing_.lines_per_frame) {
        const std::int64_t line = line_at(now);
        const std::int64_t dot = std::clamp<std::int64_t>(
            ps_to_periods(now - origin_, timing_.dot_clock_hz) - line * timing_.dots_per_line, 0,
            timing.dots_per_line - 1);
        // A counter already past the new total starts the next frame.
        std::int64_t frame_line = line % timing_.lines_per_frame;
        if (frame_line >= timing.lines_per_frame) frame_line = 0;
        origin_ = now - dots_to_ps(frame_line * timing.dots_per_line + dot, timing.dot_clock_hz);
    }
    timing_ = timing;
    line_ = -1;
    line_begin_ = line_end_ = never;
}

Time ScanClock::next_retrace_start(Time t) const {
    const std::int64_t lines = timing_.lines_per_frame;
    const std::int64_t line = line_at(std::max(t, origin_));
    std::int64_t frame = std::max<std::int64_t>(0, (line - timing_.retrace_start_line) / lines);
    while (dot_time((frame * lines + timing_.retrace_start_line) * timing_.dots_per_line) < t)
        ++frame;
    return dot_time((frame * lines + timing_.retrace_start_line) * timing_.dots_per_line);
}

Time ScanClock::next_status_change(std::uint8_t mask, Time now) {
    if (now < line_begin_ || now >= line_end_) locate(now);
    if (mask & status_display_disabled)
        return now < line_display_end_ ? line_display_end_ : line_end_;
    if (!(mask & status_vertical_retrace)) return never;  // the other bits read 0
    const std::int64_t lines = timing_.lines_per_frame;
    const std::int64_t into_retrace = (line_ % lines - timing_.retrace_start_line + lines) % lines;
    const std::int64_t lines_to_change = into_retrace < timing_.retrace_lines
                                             ? timing_.retrace_lines - into_retrace
                                             : lines - into_retrace;
    return dot_time((line_ + lines_to_change) * timing_.dots_per_line);
}

void ScanClock::locate(Time now) {
    const std::int64_t dots = timing_.dots_per_line;
    const Time following_end = line_ >= 0 && now >= line_end_ ? dot_time((line_ + 2) * dots) : 0;
    if (now < following_end) {  // the common case: polling moved on by one line
        ++line_;
        line_begin_ = line_end_;
        line_end_ = following_end;
    } else {
        line_ = line_at(now);
        line_begin_ = dot_time(line_ * dots);
        line_end_ = dot_time((line_ + 1) * dots);
    }
    const std::int64_t frame_line = line_ % timing_.lines_per_frame;
    line_display_end_ = frame_line < timing_.display_lines
                            ? dot_time(line_ * dots + timing_.display_dots)
                            : line_begin_;
    const std::int64_t into_retrace =
        (frame_line - timing_.retrace_start_line + timing_.lines_per_frame) %
        timing_.lines_per_frame;
    line_status_ = into_retrace < timing_.retrace_lines ? status_vertical_retrace : 0x00;
}

}  // namespace pc::vga
