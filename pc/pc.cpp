/*
 * Ties the devices together on one virtual clock, now_, and one bus. Port accesses are routed to
 * the device that decodes them, logged, and then charged a bus cycle. next_due_ caches the
 * earliest event of timer, keyboard, VGA and service, and reschedule must refresh it whenever one
 * of them moves. run_due_events works events off in time order and raises interrupt requests,
 * which deliver_interrupts turns into calls through the vector table while the interrupt flag is
 * set.
 */
#include "pc/pc.h"

#include <algorithm>

#include "platform/keyboard_8042.h"
#include "platform/pic_8259.h"
#include "platform/pit_8253.h"

namespace pc {
namespace keyboard = platform::keyboard;
namespace pic = platform::pic;
namespace pit = platform::pit;

// Called before the constructor's body, so the Pc it is given has no sound card and no scheduler
// links yet.
krv_bus make_bus(Pc* pc);

Pc::Pc(const PcOptions& options)
    : bios_(*this),
      dos_(*this, Drive(options.drive_folder, options.private_folder, options.built_in_programs),
           options.programs),
      bus_(make_bus(this)) {
    if (options.gus_port) gf1_.emplace(*options.gus_port, gf1::ultrasound_timing);
    for (const PrivateFile& file : options.private_files)
        dos_.drive().add_file(file.name, file.bytes);
    // The devices get their scheduler before power_on touches anything; the closing reschedule
    // then sets next_due_ from whatever power-on left.
    pit_.set_scheduler(this);
    keyboard_.set_scheduler(this);
    vga_.set_scheduler(this);
    bios_.power_on();
    reschedule();
}

void Pc::log(std::uint16_t port, std::uint16_t value, bool write, bool word, std::int64_t count) {
    if (port_log_) port_log_(PortAccess{now_, port, value, write, word, count});
}

// Does the device's part only: logging and the bus cycle belong to the callers, so a 16-bit access
// made of two of these still costs one cycle.
std::uint8_t Pc::io_read(std::uint16_t port) {
    if (Vga::decodes(port)) return vga_.read_port(port, now_);
    if (gf1_ && gf1_->decodes(port)) return gf1_->read_port(port, now_);
    switch (port) {
        case pic::command_port:
        case pic::data_port:
            return pic_.read_port(port);
        case pit::counter_0_port:
        case pit::counter_1_port:
        case pit::counter_2_port:
        case pit::control_word_port:
            return pit_.read_port(port);
        case keyboard::data_port:
        case keyboard::port_b:
        case keyboard::status_port:
            return keyboard_.read_port(port, now_);
        default:
            return 0xFF;  // nothing answers: the bus floats high
    }
}

void Pc::io_write(std::uint16_t port, std::uint8_t value) {
    if (Vga::decodes(port)) {
        vga_.write_port(port, value, now_);
        return;
    }
    if (gf1_ && gf1_->decodes(port)) {
        gf1_->write_port(port, value, now_);
        return;
    }
    switch (port) {
        case pic::command_port:
        case pic::data_port:
            pic_.write_port(port, value);
            return;
        case pit::counter_0_port:
        case pit::counter_1_port:
        case pit::counter_2_port:
        case pit::control_word_port:
            pit_.write_port(port, value, now_);
            return;
        case keyboard::data_port:
        case keyboard::port_b:
        case keyboard::status_port:
            keyboard_.write_port(port, value);
            return;
        default:
            return;
    }
}

std::uint8_t Pc::in8(std::uint16_t port) {
    const std::uint8_t value = io_read(port);
    // Logged before the bus cycle, so the entry carries the time of the access and precedes those
    // of any interrupt handler.
    log(port, value, false, false);
    bus_cycle();
    return value;
}

std::uint16_t Pc::in16(std::uint16_t port) {
    std::uint16_t value;
    if (gf1_ && gf1_->decodes(port)) {
        // The card takes a 16-bit access whole; for other devices it becomes two byte accesses at
        // neighbouring ports.
        value = gf1_->read_port16(port, now_);
    } else {
        value = static_cast<std::uint16_t>(io_read(port) |
                                           io_read(static_cast<std::uint16_t>(port + 1)) << 8);
    }
    log(port, value, false, true);
    bus_cycle();
    return value;
}

// Polls until the masked bits equal `wanted`, folding reads that must fail alike into one step.
// `wanted` may have no bits outside `mask`, or the loop could not end.
std::uint8_t Pc::poll8(std::uint16_t port, std::uint8_t mask, std::uint8_t wanted) {
    for (;;) {
        const std::uint8_t value = io_read(port);
        std::int64_t reads = 1;
        if ((value & mask) != wanted) {
            // Every read before the value can change, and before the bus cycle
            // that runs the next event, gives this value again.
            const Time until = std::min(next_read_change(port, mask), next_due_);
            // Rounds up to the reads that still see the old value. With a change 2500 ps away and
            // a 1000 ps cycle, (2500 + 999) / 1000 = 3: reads at 0, 1000 and 2000 fail, and the
            // next is at 3000.
            if (until != never)
                reads = std::max<std::int64_t>(1, (until - now_ + bus_cycle_ps - 1) / bus_cycle_ps);
        }
        log(port, value, false, false, reads);
        // The last of the counted reads is charged by bus_cycle itself, hence the - 1.
        now_ += (reads - 1) * bus_cycle_ps;
        bus_cycle();
        if ((value & mask) == wanted) return value;
    }
}

Time Pc::next_read_change(std::uint16_t port, std::uint8_t mask) {
    if (Vga::decodes(port)) return vga_.next_read_change(port, mask, now_);
    return now_ + 1;  // any other port may answer differently at the next read
}

void Pc::out8(std::uint16_t port, std::uint8_t value) {
    log(port, value, true, false);
    io_write(port, value);
    bus_cycle();
}

void Pc::out16(std::uint16_t port, std::uint16_t value) {
    log(port, value, true, true);
    if (gf1_ && gf1_->decodes(port)) {
        gf1_->write_port16(port, value, now_);
    } else {
        // Low byte first, which index and data port pairs rely on: 0F02h to 3C4h selects index
        // 02h, then writes 0Fh to 3C5h.
        io_write(port, static_cast<std::uint8_t>(value));
        io_write(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
    }
    bus_cycle();
}

// Only sets the flag; a request already waiting is delivered at a later step, not inside this
// call.
void Pc::enable_interrupts() {
    interrupt_flag_ = true;
}

void Pc::pause() {
    // The hook runs before next_due_ is read, so an event it brings forward, such as a key it
    // sends, shortens this wait.
    if (pause_hook_) pause_hook_();
    // Stops one cycle early so that the bus cycle ends on the event: at 5000 with an event at 9000
    // and a 1000 ps cycle, time jumps to 8000. With no event due, just the one cycle passes.
    if (next_due_ != never && next_due_ > now_) now_ = next_due_ - bus_cycle_ps;
    bus_cycle();
}

void Pc::advance_to(Time until) {
    while (now_ < until) {
        // Goes from event to event instead of jumping to the end, so each handler runs at its
        // event's time.
        now_ = std::min(next_due_, until);
        run_due_events();
        if (interrupt_flag_ && pic_.has_request()) deliver_interrupts();
    }
}

void Pc::call_far(krv_far_pointer target) {
    const bool saved = interrupt_flag_;
    code_.call(target);
    // Whatever the callee does to the interrupt flag, the caller gets its own back.
    interrupt_flag_ = saved;
}

void Pc::send_key_bytes(std::initializer_list<std::uint8_t> bytes, Time at) {
    for (std::uint8_t b : bytes) keyboard_.send(b, at);
}

// An empty function switches the service off. Otherwise the period must be positive: with zero the
// service would stay due and run_due_events would not finish.
void Pc::set_service(Time period, std::function<void(Time)> service) {
    service_period_ = period;
    service_ = std::move(service);
    next_service_ = service_ ? now_ + period : never;
    reschedule();
}

void Pc::flush_sound() {
    if (gf1_) gf1_->render_until(now_);
}

void Pc::reschedule() {
    // The sound card is not among the sources, as it is rendered on demand.
    next_due_ =
        std::min({pit_.next_event(), keyboard_.next_event(), vga_.next_event(), next_service_});
}

void Pc::run_due_events() {
    while (next_due_ <= now_) {
        const Time timer_due = pit_.next_event();
        const Time key_due = keyboard_.next_event();
        const Time retrace_due = vga_.next_event();
        // One event runs per pass. At equal times the order is timer, keyboard, retrace, service,
        // so the service sees the others' work done.
        if (timer_due == next_due_) {
            pit_.run_event();
            pic_.raise(pic::timer_irq);
        } else if (key_due == next_due_) {
            keyboard_.run_event(key_due);
            pic_.raise(pic::keyboard_irq);
        } else if (retrace_due == next_due_) {
            vga_.run_event(retrace_due);
        } else if (next_service_ == next_due_) {
            const Time at = next_service_;
            // The next call is booked before this one is made, so a service that throws does not
            // leave the same event due again.
            next_service_ += service_period_;
            reschedule();
            // Renders up to the service's own due time, which now_ may already have passed.
            if (gf1_) gf1_->render_until(at);
            service_(at);
        }
        // The event just run has moved its own next one.
        reschedule();
    }
}

// The CPU takes each interrupt as INT n does: flags saved, IF cleared, and
// IRET puts the flag back as it was.
void Pc::deliver_interrupts() {
    while (interrupt_flag_ && pic_.has_request()) {
        const std::uint8_t vector = pic_.acknowledge();
        interrupt_flag_ = false;
        // A destructor puts the flag back even if the handler ends by throwing. True is the right
        // value, since the loop is entered only with the flag set.
        struct RestoreFlag {
            bool& flag;
            ~RestoreFlag() { flag = true; }
        } restore{interrupt_flag_};
        // Each vector is a 4-byte far pointer from address 0 on: vector 08h is read at 20h.
        code_.call(memory_.read32(std::uint32_t{vector} * 4));
    }
}

}  // namespace pc
