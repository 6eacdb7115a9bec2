// Scan-out of one frame per iteration in each of the show's modes and in
// text mode, beside a plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "pc/vga/vga.h"
#include "platform/vga_ports.h"
#include "show/dot_cube/cube_geometry.h"
#include "show/textured_ball/ball_geometry.h"
#include "show/video_mode_registers.h"

namespace {

// Measures how long the adapter takes to produce a frame in several video modes. scan_out has a
// set-up function program the mode, fills video memory, attaches the sink and then runs one
// adapter event per iteration. The sink keeps only the size of the latest frame, which gives the
// byte rate. plain_copy moves the same numbers of bytes with memcpy, as a yardstick.
class Counter final : public pc::FrameSink {
  public:
    std::size_t bytes = 0;
    void frame(const pc::Frame& frame) override { bytes = frame.pixels.size(); }
};

void crtc(pc::Vga& vga, std::uint8_t index, std::uint8_t value) {
    vga.write_port(vga::crtc_index_port, index, 0);
    vga.write_port(vga::crtc_data_port, value, 0);
}

void sequencer(pc::Vga& vga, std::uint8_t index, std::uint8_t value) {
    vga.write_port(vga::sequencer_index_port, index, 0);
    vga.write_port(vga::sequencer_data_port, value, 0);
}

// Video memory full of varied bytes, so that text mode draws many glyphs.
void scribble(pc::Vga& vga) {
    std::uint32_t state = 12345;
    for (std::uint32_t offset = 0; offset < 0x8000; ++offset) {
        // The fixed seed gives the same bytes on every run. The byte is taken from bit 16 up
        // because the low bits of such a generator repeat after short periods.
        state = state * 1103515245 + 12345;
        vga.write_text(static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(state >> 16));
    }
    // Opens all four planes before the loop, so that an unchained store fills each of them.
    sequencer(vga, vga::seq_map_mask, vga::map_mask_all_planes);
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
        state = state * 1103515245 + 12345;
        vga.write_memory(static_cast<std::uint16_t>(offset),
                         static_cast<std::uint8_t>(state >> 16));
    }
}

// The dot cube's screen: one scan line a row, split.
void unchained_320x400(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
    sequencer(vga, vga::seq_memory_mode, unchained_memory_mode);
    crtc(vga, vga::crtc_underline_location, 0x00);
    crtc(vga, vga::crtc_mode_control, byte_mode_control);
    // Shows each row on one scan line where mode 13h uses two, so 400 rows fit instead of 200.
    crtc(vga, vga::crtc_maximum_scan_line, 0x00);
    crtc(vga, vga::crtc_offset, cube_row_bytes / 2);
    // From this scan line on, the display starts again at address 0, which makes the split.
    crtc(vga, vga::crtc_line_compare, cube_split_line);
}

// The textured ball's screen: 164-byte rows.
void tweaked_320x564(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
    sequencer(vga, vga::seq_memory_mode, unchained_memory_mode);
    // Bit 7 of this register locks CRTC registers 0 to 7. It has to be cleared before the table
    // below is written, or writes to those would be ignored.
    crtc(vga, vga::crtc_vertical_retrace_end, 0x0E);  // protect off
    for (const CrtcWrite& write : tweaked_282_rows) crtc(vga, write.index, write.value);
    // The register counts in units of two bytes: 164 becomes 82.
    crtc(vga, vga::crtc_offset, ball_row_bytes / 2);
    vga.write_port(vga::misc_output_write_port, clock_28mhz_282_rows, 0);
}

void chained_mode_13h(pc::Vga& vga) {
    vga.set_mode(0x13, 0);
}

void text_720x400(pc::Vga& vga) {
    vga.set_mode(0x03, 0);
}

void scan_out(benchmark::State& state, void (*set_up)(pc::Vga&)) {
    pc::Vga vga;
    set_up(vga);
    scribble(vga);
    Counter counter;
    vga.set_frame_sink(&counter);
    for (auto _ : state) vga.run_event(vga.next_event());
    // The mode stays fixed during the loop, so the last frame's size holds for each iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * counter.bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void plain_copy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so it can't drop the repeated copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(scan_out, unchained_320x400, unchained_320x400);
BENCHMARK_CAPTURE(scan_out, tweaked_320x564, tweaked_320x564);
BENCHMARK_CAPTURE(scan_out, chained_mode_13h, chained_mode_13h);
BENCHMARK_CAPTURE(scan_out, text_720x400, text_720x400);
// One byte a pixel, matching the frame sizes above: 320 x 564 is 180,480 bytes. Both 320x400 cases
// compare with the first size.
BENCHMARK(plain_copy)->Arg(320 * 400)->Arg(320 * 564)->Arg(720 * 400);

BENCHMARK_MAIN();
