#include "platform/vga_registers.h"
#include "show/position_record.h"
#include "show/show.h"

// The show's only clock. The frame is counted before the wait, so the record
// names it when the retrace hands it out. Letting a retrace under way finish
// first means a call never returns twice within one retrace.
void wait_vertical_retrace() {
    count_show_frame();
    platform::poll_input_status_1(vga::status_vertical_retrace, 0x00);
    platform::poll_input_status_1(vga::status_vertical_retrace, vga::status_vertical_retrace);
}
