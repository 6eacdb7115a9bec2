// The BIOS: its data area, the default IRQ 0 and IRQ 1 handlers, video mode
// set and teletype output.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

class Pc;

class Bios {
  public:
    // BIOS data area, segment 0040h.
    static constexpr std::uint32_t key_buffer_head = 0x41A;
    static constexpr std::uint32_t key_buffer_tail = 0x41C;
    static constexpr std::uint32_t key_buffer_start = 0x41E;
    static constexpr std::uint32_t key_buffer_end = 0x43E;
    static constexpr std::uint32_t video_mode = 0x449;
    static constexpr std::uint32_t cursor_position = 0x450;  // column, then row
    static constexpr std::uint32_t timer_ticks = 0x46C;
    static constexpr std::uint32_t timer_overflow = 0x470;
    static constexpr std::uint32_t keyboard_flags = 0x496;  // bit 1: last code was E0h

    explicit Bios(Pc& pc);

    // Fills the vector table and the data area as at power-on.
    void power_on();

    void set_video_mode(std::uint8_t mode);
    void teletype(char c);

    // Every character that the teletype prints, as it prints it.
    void set_text_listener(std::function<void(char)> listener) { listener_ = std::move(listener); }
    // Every video mode set.
    void set_mode_listener(std::function<void(std::uint8_t)> listener) {
        mode_listener_ = std::move(listener);
    }

  private:
    static void timer_interrupt(void* bios);
    static void keyboard_interrupt(void* bios);
    static void no_operation(void* bios);
    void store_key(std::uint8_t scan_code);
    void update_cursor();

    Pc& pc_;
    std::function<void(char)> listener_;
    std::function<void(std::uint8_t)> mode_listener_;
};

}  // namespace pc
