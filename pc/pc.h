// The virtual PC: one clock, the devices, the BIOS and DOS, and the bus that
// the programs reach them through.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "pc/bios.h"
#include "pc/code_registry.h"
#include "pc/conventional_memory.h"
#include "pc/dos/dos.h"
#include "pc/gf1/gf1.h"
#include "pc/keyboard_controller.h"
#include "pc/pc_options.h"
#include "pc/pic.h"
#include "pc/pit.h"
#include "pc/scheduler.h"
#include "pc/time.h"
#include "pc/vga/vga.h"
#include "platform/bus.h"

namespace pc {

class Pc final : private Scheduler {
  public:
    explicit Pc(const PcOptions& options);
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    const krv_bus* bus() const { return &bus_; }
    Time now() const { return now_; }

    // Port access from a program: takes effect now and costs one bus cycle,
    // at whose end due events run and interrupts are delivered, as at the
    // end of an instruction.
    std::uint8_t in8(std::uint16_t port);
    std::uint16_t in16(std::uint16_t port);
    void out8(std::uint16_t port, std::uint8_t value);
    void out16(std::uint16_t port, std::uint16_t value);
    // Reads `port` until its bits under `mask` equal `wanted`, as a loop of
    // in8 would, read for read and cycle for cycle. Reads that cannot see
    // anything new (the value cannot change before them and no event falls
    // due) are made in one step.
    std::uint8_t poll8(std::uint16_t port, std::uint8_t mask, std::uint8_t wanted);

    // Port access from the BIOS's own code: no cycle, no interrupt.
    std::uint8_t io_read(std::uint16_t port);
    void io_write(std::uint16_t port, std::uint8_t value);

    void disable_interrupts() { interrupt_flag_ = false; }
    void enable_interrupts();
    bool interrupt_flag() const { return interrupt_flag_; }
    // A polling loop's pause: time runs to the next event.
    void pause();
    // Runs the code at a far pointer as `pushf; call far` does.
    void call_far(krv_far_pointer target);

    // Lets virtual time run to `until` (or the next event before it), as a CPU
    // that only waits would; for tests and for the host between programs.
    void advance_to(Time until);

    ConventionalMemory& memory() { return memory_; }
    const ConventionalMemory& memory() const { return memory_; }
    CodeRegistry& code() { return code_; }
    Pit& pit() { return pit_; }
    KeyboardController& keyboard() { return keyboard_; }
    const KeyboardController& keyboard() const { return keyboard_; }
    Vga& vga() { return vga_; }
    const Vga& vga() const { return vga_; }
    Gf1* gf1() { return gf1_ ? &*gf1_ : nullptr; }
    const Gf1* gf1() const { return gf1_ ? &*gf1_ : nullptr; }
    Bios& bios() { return bios_; }
    Dos& dos() { return dos_; }
    const Dos& dos() const { return dos_; }

    // The keyboard sends bytes; they arrive one per IRQ 1.
    void send_key_bytes(std::initializer_list<std::uint8_t> bytes, Time at);

    // Called whenever a program pauses in a polling loop (it waits for input).
    void set_pause_hook(std::function<void()> hook) { pause_hook_ = std::move(hook); }
    // Called every `period` of virtual time, for the host's pacing and keys;
    // the card's sound is brought up to that time first.
    void set_service(Time period, std::function<void(Time)> service);
    // Hands the card's sound up to now to its sink, as at the end of a run.
    void flush_sound();

    // Records every port access of the programs, for tests. A poll's reads
    // that give the same bits under its mask come as one record: `count`
    // reads one bus cycle apart, the first at `time` with `value`.
    struct PortAccess {
        Time time;
        std::uint16_t port;
        std::uint16_t value;
        bool write;
        bool word;
        std::int64_t count = 1;
    };
    void set_port_log(std::function<void(const PortAccess&)> log) { port_log_ = std::move(log); }

  private:
    void bus_cycle() {
        now_ += bus_cycle_ps;
        if (now_ >= next_due_) run_due_events();
        if (interrupt_flag_ && pic_.has_request()) deliver_interrupts();
    }
    void run_due_events();
    void reschedule();
    void next_event_moved() override { reschedule(); }
    void deliver_interrupts();
    void log(std::uint16_t port, std::uint16_t value, bool write, bool word,
             std::int64_t count = 1);
    // The earliest time after now at which a read of `port` may give other
    // bits under `mask`, if nothing is written to the adapter before.
    Time next_read_change(std::uint16_t port, std::uint8_t mask);

    ConventionalMemory memory_;
    CodeRegistry code_;
    Pic pic_;
    Pit pit_;
    KeyboardController keyboard_;
    Vga vga_;
    std::optional<Gf1> gf1_;
    Bios bios_;
    Dos dos_;
    krv_bus bus_{};

    Time now_ = 0;
    Time next_due_ = 0;
    bool interrupt_flag_ = true;
    std::function<void()> pause_hook_;
    Time service_period_ = 0;
    Time next_service_ = never;
    std::function<void(Time)> service_;
    std::function<void(const PortAccess&)> port_log_;
};

}  // namespace pc
