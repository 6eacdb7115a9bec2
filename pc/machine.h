// The PC as a front end sees it: built from its options, it runs the program
// that the front end hands it and gives out frames, samples and the text that
// the BIOS prints, and takes in keys. The front ends (launcher, modplay, the
// browser page) use nothing else of pc/: no device, no program's variables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "pc/dos/dos_notice.h"
#include "pc/frame.h"
#include "pc/pc_options.h"
#include "pc/sound.h"
#include "pc/state_view.h"
#include "pc/time.h"
#include "platform/bus.h"

namespace pc {

class Pc;

class Machine {
  public:
    explicit Machine(const PcOptions& options);
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine();

    // Runs a program as the one the user starts from DOS, with its command
    // tail, and returns its return code. Sound is handed out up to the end.
    // However a run ends (a hook or the service may end it by throwing), the
    // drive's folder is as it was: the programs only wrote its private layer.
    std::uint8_t run(krv_program_entry_fn program, std::string_view command_tail = {});
    // Lets time run with no program to `until` (the last screen stays); the
    // same for sound and files.
    void idle_until(Time until);
    Time now() const;
    // The return code of the program that the last one started (INT 21h AH=4Dh).
    std::optional<std::uint8_t> child_return_code() const;

    // Frames out: one retrace notice each, and the picture when the sink wants it.
    void set_frame_sink(FrameSink* sink);
    // Samples out, at the card's own rate; nothing comes without a card.
    void set_sound_sink(SoundSink* sink);
    bool has_sound_card() const;
    // Every character that the BIOS teletype prints, and every video mode set.
    void set_text_listener(std::function<void(char)> listener);
    void set_mode_listener(std::function<void(std::uint8_t)> listener);

    // Keys in: set-1 scan-code bytes from the keyboard, each no earlier than
    // `at`, one per IRQ 1.
    void send_key_byte(std::uint8_t byte, Time at);
    // No key byte is still on its way.
    bool keyboard_idle() const;

    // Told why EXEC refused a program and when a file could not be written.
    void set_notice_listener(std::function<void(const DosNotice&)> listener);

    // Called whenever a program waits in a polling loop (for a key, say).
    void set_wait_hook(std::function<void()> hook);
    // Called every `period` of virtual time, with the sound up to then handed out.
    void set_service(Time period, std::function<void(Time)> service);

    // Conventional memory as it is now, to look at what a program publishes there.
    void read_memory(std::uint32_t linear, std::span<std::uint8_t> into) const;

    // The devices' state as it is now, to look at (state_view.h); within a
    // frame sink's call, as at that retrace. The card's state is that of its
    // output brought up to now, which hands the sound up to now to its sink.
    VgaState vga_state() const;
    std::optional<CardState> card_state();  // none without a card
    static constexpr std::size_t plane_bytes = 65536;
    // Video memory's four planes, plane 0 first.
    void read_planes(std::span<std::uint8_t, 4 * plane_bytes> into) const;
    // Vertical retraces since power-on: the number of the next frame.
    std::uint64_t retraces() const;
    // The text mode's 8x16 font: 16 rows a character, top row first, the
    // leftmost dot in bit 7.
    static std::span<const std::uint8_t, 256 * 16> text_font();

  private:
    std::unique_ptr<Pc> pc_;
};

}  // namespace pc
