#include "pc/bios.h"

#include "pc/pc.h"

namespace pc {
namespace {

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
    CodeRegistry& code = pc_.code();
    code.place(timer_handler_address, &Bios::timer_interrupt, this);
    code.place(keyboard_handler_address, &Bios::keyboard_interrupt, this);
    code.place(iret_address, &Bios::no_operation, this);
    ConventionalMemory& memory = pc_.memory();
    for (std::uint32_t vector = 0; vector < 256; ++vector) memory.write32(vector * 4, iret_address);
    memory.write32(0x08 * 4, timer_handler_address);
    memory.write32(0x09 * 4, keyboard_handler_address);
    memory.write16(key_buffer_head, key_buffer_start & 0xFF);
    memory.write16(key_buffer_tail, key_buffer_start & 0xFF);
    set_video_mode(0x03);
}

// INT 8: the BIOS clock, 1,573,040 ticks a day.
void Bios::timer_interrupt(void* context) {
    auto& bios = *static_cast<Bios*>(context);
    ConventionalMemory& memory = bios.pc_.memory();
    std::uint32_t ticks = memory.read32(timer_ticks) + 1;
    if (ticks >= 0x1800B0) {
        ticks = 0;
        memory.segment(0)[timer_overflow] = 1;
    }
    memory.write32(timer_ticks, ticks);
    bios.pc_.io_write(Pic::command_port, 0x20);
}

// INT 9: reads the code, acknowledges it and keeps ASCII keys in the buffer.
void Bios::keyboard_interrupt(void* context) {
    auto& bios = *static_cast<Bios*>(context);
    Pc& pc = bios.pc_;
    const std::uint8_t code = pc.io_read(KeyboardController::data_port);
    const std::uint8_t port_b = pc.io_read(KeyboardController::control_port_b);
    pc.io_write(KeyboardController::control_port_b, port_b | 0x80);
    pc.io_write(KeyboardController::control_port_b, port_b);
    std::uint8_t& flags = pc.memory().segment(0)[keyboard_flags];
    if (code == 0xE0) {
        flags |= 0x02;
    } else {
        if (!(code & 0x80)) bios.store_key(code);
        flags &= static_cast<std::uint8_t>(~0x02);
    }
    pc.io_write(Pic::command_port, 0x20);
}

void Bios::no_operation(void*) {}

void Bios::store_key(std::uint8_t scan_code) {
    ConventionalMemory& memory = pc_.memory();
    const bool extended = memory.segment(0)[keyboard_flags] & 0x02;
    const char ascii =
        scan_code < sizeof ascii_of_scan_code && !extended ? ascii_of_scan_code[scan_code] : 0;
    const std::uint32_t tail = 0x400 + memory.read16(key_buffer_tail);
    std::uint32_t next = tail + 2;
    if (next >= key_buffer_end) next = key_buffer_start;
    if (next == 0x400u + memory.read16(key_buffer_head)) return;  // buffer full: the key is lost
    memory.write16(tail,
                   static_cast<std::uint16_t>(scan_code << 8 | static_cast<std::uint8_t>(ascii)));
    memory.write16(key_buffer_tail, static_cast<std::uint16_t>(next - 0x400));
}

void Bios::set_video_mode(std::uint8_t mode) {
    pc_.vga().set_mode(mode, pc_.now());
    ConventionalMemory& memory = pc_.memory();
    memory.segment(0)[video_mode] = mode;
    memory.write16(cursor_position, 0);
    update_cursor();  // every mode set homes the CRTC cursor; the port writes also let the PC see
                      // the new timing
    if (mode_listener_) mode_listener_(mode);
}

void Bios::update_cursor() {
    ConventionalMemory& memory = pc_.memory();
    const std::uint8_t column = memory.segment(0)[cursor_position];
    const std::uint8_t row = memory.segment(0)[cursor_position + 1];
    const auto location = static_cast<std::uint16_t>(row * text_columns + column);
    pc_.io_write(vga::crtc_index_port, vga::crtc_cursor_location_high);
    pc_.io_write(vga::crtc_data_port, static_cast<std::uint8_t>(location >> 8));
    pc_.io_write(vga::crtc_index_port, vga::crtc_cursor_location_low);
    pc_.io_write(vga::crtc_data_port, static_cast<std::uint8_t>(location));
}

// INT 10h AH=0Eh in text mode: BEL, BS, LF and CR move the cursor, anything
// else is stored with the normal attribute; the screen scrolls at the bottom.
void Bios::teletype(char c) {
    if (listener_) listener_(c);
    ConventionalMemory& memory = pc_.memory();
    if (memory.segment(0)[video_mode] != 0x03) return;
    std::uint8_t column = memory.segment(0)[cursor_position];
    std::uint8_t row = memory.segment(0)[cursor_position + 1];
    Vga& vga = pc_.vga();
    switch (c) {
        case '\a':
            return;
        case '\b':
            if (column > 0) --column;
            break;
        case '\r':
            column = 0;
            break;
        case '\n':
            ++row;
            break;
        default: {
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
        for (std::uint16_t i = 0; i < row_bytes * (text_rows - 1); ++i)
            vga.write_text(i, vga.read_text(static_cast<std::uint16_t>(i + row_bytes)));
        for (std::uint16_t i = row_bytes * (text_rows - 1); i < row_bytes * text_rows; i += 2) {
            vga.write_text(i, ' ');
            vga.write_text(static_cast<std::uint16_t>(i + 1), blank_attribute);
        }
    }
    memory.segment(0)[cursor_position] = column;
    memory.segment(0)[cursor_position + 1] = row;
    update_cursor();
}

}  // namespace pc
