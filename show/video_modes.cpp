/*
 * Turns BIOS mode 13h into an unchained mode by rewriting sequencer and CRTC registers. Unchaining
 * comes first because it also lifts the write protection that would block part of the timing
 * table.
 */
#include "show/video_modes.h"

#include "platform/vga_registers.h"
#include "show/video_mode_registers.h"

void unchain_video_memory() {
    platform::write_sequencer(vga::seq_memory_mode, unchained_memory_mode);
    platform::write_sequencer(vga::seq_reset, sequencer_synchronous_reset);
    platform::write_sequencer(vga::seq_reset, sequencer_run);
    // Read back first, so that only the protect bit changes.
    const std::uint8_t retrace_end = platform::read_crtc(vga::crtc_vertical_retrace_end);
    platform::write_crtc(vga::crtc_vertical_retrace_end,
                         static_cast<std::uint8_t>(retrace_end & ~vga::retrace_end_protect));
}

void set_tweaked_320x282_mode(std::uint8_t offset_words) {
    unchain_video_memory();
    for (const CrtcWrite& write : tweaked_282_rows) platform::write_crtc(write.index, write.value);
    platform::set_offset(offset_words);
    platform::write_misc_output(clock_28mhz_282_rows);
}
