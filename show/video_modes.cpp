#include "show/video_modes.h"

#include "platform/vga_registers.h"

namespace {

constexpr std::uint8_t unchained_memory_mode = 0x06;  // Chain 4 off, odd/even off
constexpr std::uint8_t reset_synchronous = 0x01;
constexpr std::uint8_t reset_run = 0x03;
constexpr std::uint8_t retrace_end_protect = 0x80;  // CRTC 11h bit 7 guards 00h..07h
constexpr std::uint8_t clock_28mhz_282_rows = 0xE7;

struct CrtcWrite {
    std::uint8_t index;
    std::uint8_t value;
};

// 11h comes after the registers it protects; the Offset follows them all.
constexpr CrtcWrite tweaked_282_rows[] = {
    {0x06, 0x62},  // Vertical Total
    {0x07, 0xF0},  // Overflow
    {0x09, 0x61},  // Maximum Scan Line: two scan lines a row
    {0x0F, 0x31},  // Cursor Location Low
    {0x10, 0x37},  // Vertical Retrace Start
    {0x11, 0x89},  // Vertical Retrace End, protect set again
    {0x12, 0x33},  // Vertical Display End
    {0x14, 0x00},  // Underline Location: double word off
    {0x15, 0x3C},  // Start Vertical Blanking
    {0x16, 0x5C},  // End Vertical Blanking
    {0x17, 0xE3},  // Mode Control: byte addressing
};

}  // namespace

void unchain_video_memory() {
    platform::write_sequencer(platform::sequencer_memory_mode, unchained_memory_mode);
    platform::write_sequencer(platform::sequencer_reset, reset_synchronous);
    platform::write_sequencer(platform::sequencer_reset, reset_run);
    const std::uint8_t retrace_end = platform::read_crtc(platform::crtc_vertical_retrace_end);
    platform::write_crtc(platform::crtc_vertical_retrace_end,
                         static_cast<std::uint8_t>(retrace_end & ~retrace_end_protect));
}

void set_tweaked_320x282_mode(std::uint8_t offset_words) {
    unchain_video_memory();
    for (const CrtcWrite& write : tweaked_282_rows) platform::write_crtc(write.index, write.value);
    platform::set_offset(offset_words);
    platform::write_misc_output(clock_28mhz_282_rows);
}
