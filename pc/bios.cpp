/*
 * Plays the part of the PC's ROM BIOS with C++ functions. power_on programs the interrupt
 * controller through the ports, registers the handlers at ROM addresses and points the vector
 * table at them, so an interrupt reaches them through its vector as it would reach a program's own
 * handler. The clock, the key buffer, the video mode and the cursor live in the BIOS data area and
 * not in the object, so programs can read and change them there. Mode sets and teletype output
 * draw through the Vga and then copy the cursor position to the CRTC.
 */
#include "pc/bios.h"

#include "pc/pc.h"
#include "platform/bios_data_area.h"
#include "platform/keyboard_8042.h"
#include "platform/pic_8259.h"

namespace pc {
namespace {

namespace bda = platform::bios_data;
namespace keyboard = platform::keyboard;
namespace pic = platform::pic;

// The data area's segment is 40h, so offset 6Ch becomes linear address 46Ch.
constexpr std::uint32_t linear(std::uint16_t bda_offset) {
    return bda::segment * 16u + bda_offset;
}

// A far pointer has the segment in its upper half: offset FEA5h gives F000FEA5h.
constexpr krv_far_pointer bios_address(std::uint16_t offset) {
    return 0xF000u << 16 | offset;
}
// Where the IBM BIOS keeps these handlers; only their addresses matter here.
constexpr krv_far_pointer timer_handler_address = bios_address(0xFEA5);
constexpr krv_far_pointer keyboard_handler_address = bios_address(0xE987);
constexpr krv_far_pointer iret_address = bios_address(0xFF53);

constexpr std::uint8_t text_columns = 80;
constexpr std::uint8_t text_rows = 25;
constexpr std::uint8_t blank_attribute = 0x07;

// Set-1 make codes 00h..39h without shift, as the BIOS turns them into ASCII.
constexpr char ascii_of_scan_code[0x3A] = {
    0,    0x1B, '1', '2', '3', '4', '5', '6', '7', '8', '9',  '0', '-', '=',  0x08,
    0x09, 'q',  'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p',  '[', ']', 0x0D, 0,
    'a',  's',  'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,   '\\', 'z',
    'x',  'c',  'v', 'b', 'n', 'm', ',', '.', '/', 0,   '*',  0,   ' '};

}  // namespace

Bios::Bios(Pc& pc) : pc_(pc) {}

void Bios::power_on() {
    // As the PC/XT BIOS: one 8259, edge triggered, IR0 at INT 08h, everything unmasked.
    pc_.io_write(pic::command_port, pic::icw1 | pic::icw1_sngl | pic::icw1_ic4);
    // After ICW1 the 8259 takes the data port writes in a fixed order: the vector base, then ICW4,
    // as a single chip has no ICW3. The write after those is the interrupt mask.
    pc_.io_write(pic::data_port, pic::pc_vector_base);
    pc_.io_write(pic::data_port, pic::icw4_upm);
    pc_.io_write(pic::data_port, 0x00);
    CodeRegistry& code = pc_.code();
    code.place(timer_handler_address, &Bios::timer_interrupt, this);
    code.place(keyboard_handler_address, &Bios::keyboard_interrupt, this);
    code.place(iret_address, &Bios::no_operation, this);
    ConventionalMemory& memory = pc_.memory();
    // Every vector first gets the handler that does nothing, so an interrupt nobody has hooked is
    // harmless; the two real handlers then replace their entries.
    for (std::uint32_t vector = 0; vector < 256; ++vector) memory.write32(vector * 4, iret_address);
    memory.write32(pic::timer_vector * 4u, timer_handler_address);
    memory.write32(pic::keyboard_vector * 4u, keyboard_handler_address);
    // Equal head and tail mean an empty key buffer.
    memory.write16(linear(bda::buffer_head), bda::kb_buffer);
    memory.write16(linear(bda::buffer_tail), bda::kb_buffer);
    set_video_mode(0x03);
}

// INT 8: the BIOS clock, 1,573,040 ticks a day.
void Bios::timer_interrupt(void* context) {
    auto& bios = *static_cast<Bios*>(context);
    ConventionalMemory& memory = bios.pc_.memory();
    std::uint32_t ticks = memory.read32(linear(bda::timer_low)) + 1;
    // The last tick of the day is 1,573,039; the next one sets the count to 0 and raises the
    // midnight flag, which stays set until other code clears it.
    if (ticks >= bda::ticks_per_day) {
        ticks = 0;
        memory.segment(bda::segment)[bda::timer_ofl] = 1;
    }
    memory.write32(linear(bda::timer_low), ticks);
    // Without the end of interrupt the 8259 would hold back further requests of this and lower
    // priority.
    bios.pc_.io_write(pic::command_port, pic::non_specific_eoi);
}

// INT 9: reads the code, acknowledges it and keeps ASCII keys in the buffer.
void Bios::keyboard_interrupt(void* context) {
    auto& bios = *static_cast<Bios*>(context);
    Pc& pc = bios.pc_;
    const std::uint8_t code = pc.io_read(keyboard::data_port);
    const std::uint8_t port_b = pc.io_read(keyboard::port_b);
    // Raising the clear bit and then restoring port B is the pulse that acknowledges the key.
    pc.io_write(keyboard::port_b, port_b | keyboard::port_b_clear_keyboard);
    pc.io_write(keyboard::port_b, port_b);
    std::uint8_t& flags = pc.memory().segment(bda::segment)[bda::kb_flag_3];
    // E0h is only the first byte of an extended key: it is remembered in the data area for the
    // code that the next interrupt brings.
    if (code == keyboard::extended_prefix) {
        flags |= bda::lc_e0;
    } else {
        // store_key reads the E0h flag, so the flag may be cleared only afterwards. A release
        // stores nothing but still ends the prefix.
        if (!(code & keyboard::break_bit)) bios.store_key(code);
        flags &= static_cast<std::uint8_t>(~bda::lc_e0);
    }
    pc.io_write(pic::command_port, pic::non_specific_eoi);
}

void Bios::no_operation(void*) {}

void Bios::store_key(std::uint8_t scan_code) {
    ConventionalMemory& memory = pc_.memory();
    const bool extended = memory.segment(bda::segment)[bda::kb_flag_3] & bda::lc_e0;
    // Extended keys and codes from 3Ah up get ASCII 0, which leaves the scan code to tell them
    // apart.
    const char ascii =
        scan_code < sizeof ascii_of_scan_code && !extended ? ascii_of_scan_code[scan_code] : 0;
    const std::uint16_t tail = memory.read16(linear(bda::buffer_tail));
    // The buffer is a ring of words. One slot stays unused, since filling it would make tail equal
    // head, which means empty.
    auto next = static_cast<std::uint16_t>(tail + 2);
    if (next >= bda::kb_buffer_end) next = bda::kb_buffer;
    if (next == memory.read16(linear(bda::buffer_head))) return;  // buffer full: the key is lost
    // The scan code goes in the upper byte and the character in the lower: the A key stores 1E61h.
    // The word is written before the tail moves past it.
    memory.write16(linear(tail),
                   static_cast<std::uint16_t>(scan_code << 8 | static_cast<std::uint8_t>(ascii)));
    memory.write16(linear(bda::buffer_tail), next);
}

void Bios::set_video_mode(std::uint8_t mode) {
    pc_.vga().set_mode(mode, pc_.now());
    ConventionalMemory& memory = pc_.memory();
    memory.segment(bda::segment)[bda::crt_mode] = mode;
    memory.write16(linear(bda::cursor_posn), 0);
    update_cursor();  // every mode set homes the CRTC cursor
    // The listener runs last, when the data area and the cursor already show the new mode.
    if (mode_listener_) mode_listener_(mode);
}

void Bios::update_cursor() {
    const std::uint8_t* data = pc_.memory().segment(bda::segment);
    const std::uint8_t column = data[bda::cursor_posn];
    const std::uint8_t row = data[bda::cursor_posn + 1];
    // The CRTC counts character cells, not bytes: row 2, column 5 is cell 165, sent as 00h and
    // A5h.
    const auto location = static_cast<std::uint16_t>(row * text_columns + column);
    pc_.io_write(vga::crtc_index_port, vga::crtc_cursor_location_high);
    pc_.io_write(vga::crtc_data_port, static_cast<std::uint8_t>(location >> 8));
    pc_.io_write(vga::crtc_index_port, vga::crtc_cursor_location_low);
    pc_.io_write(vga::crtc_data_port, static_cast<std::uint8_t>(location));
}

// INT 10h AH=0Eh in text mode: BEL, BS, LF and CR move the cursor, anything
// else is stored with the normal attribute; the screen scrolls at the bottom.
void Bios::teletype(char c) {
    // The listener gets each character before the mode is tested, so it hears text printed in
    // graphics modes too.
    if (listener_) listener_(c);
    std::uint8_t* data = pc_.memory().segment(bda::segment);
    if (data[bda::crt_mode] != 0x03) return;
    std::uint8_t column = data[bda::cursor_posn];
    std::uint8_t row = data[bda::cursor_posn + 1];
    Vga& vga = pc_.vga();
    switch (c) {
        case '\a':
            return;
        case '\b':
            // Backspace only moves the cursor; it erases nothing and stops at the left edge.
            if (column > 0) --column;
            break;
        case '\r':
            column = 0;
            break;
        case '\n':
            ++row;
            break;
        default: {
            // A cell takes two bytes, character then attribute: row 1, column 3 starts at offset
            // 166.
            const auto at = static_cast<std::uint16_t>((row * text_columns + column) * 2);
            vga.write_text(at, static_cast<std::uint8_t>(c));
            vga.write_text(static_cast<std::uint16_t>(at + 1), blank_attribute);
            if (++column == text_columns) {
                column = 0;
                ++row;
            }
        }
    }
    if (row == text_rows) {
        row = text_rows - 1;
        constexpr std::uint16_t row_bytes = text_columns * 2;
        // Copying upwards from offset 0 is right for this overlap: each byte is read from one row
        // ahead before the loop overwrites it.
        for (std::uint16_t i = 0; i < row_bytes * (text_rows - 1); ++i)
            vga.write_text(i, vga.read_text(static_cast<std::uint16_t>(i + row_bytes)));
        for (std::uint16_t i = row_bytes * (text_rows - 1); i < row_bytes * text_rows; i += 2) {
            vga.write_text(i, ' ');
            vga.write_text(static_cast<std::uint16_t>(i + 1), blank_attribute);
        }
    }
    data[bda::cursor_posn] = column;
    data[bda::cursor_posn + 1] = row;
    update_cursor();
}

}  // namespace pc
