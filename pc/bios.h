// The BIOS: the interrupt controller's set-up, its data area (the fields in
// platform/bios_data_area.h), the default IRQ 0 and IRQ 1 handlers, video
// mode set and teletype output.
#pragma once

#include <cstdint>
#include <functional>

namespace pc {

class Pc;

class Bios {
  public:
    explicit Bios(Pc& pc);

    // Sets up the interrupt controller and fills the vector table and the data
    // area as at power-on.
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
