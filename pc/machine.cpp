/*
 * Puts a narrow front over the emulated PC, forwarding each call to the device or DOS layer that
 * answers it. Running a program and idling both go through run_step, which renders the sound up to
 * the moment the step ended. Sinks, listeners and hooks are handed on to the parts that call them,
 * while the state readers copy out what those parts hold now.
 */
#include "pc/machine.h"

#include <cstring>
#include <stdexcept>

#include "pc/pc.h"
#include "pc/vga/text_font.h"

namespace pc {

Machine::Machine(const PcOptions& options) : pc_(std::make_unique<Pc>(options)) {}

// Defined here because the header only declares Pc, and unique_ptr needs the complete type to
// delete it.
Machine::~Machine() = default;

namespace {

// Runs `step`, then hands out the sound up to where it ended. What the
// programs wrote lives in the drive's private layer, which goes with the PC
// however a step ends.
template <typename Step>
auto run_step(Pc& pc, Step step) {
    const auto result = step();
    pc.flush_sound();
    return result;
}

}  // namespace

std::uint8_t Machine::run(krv_program_entry_fn program, std::string_view command_tail) {
    return run_step(*pc_, [&] { return pc_->dos().run(program, command_tail); });
}

void Machine::idle_until(Time until) {
    run_step(*pc_, [&] {
        pc_->advance_to(until);
        // run_step keeps its step's result in a variable, so the step has to return something.
        return until;
    });
}

std::optional<std::uint8_t> Machine::child_return_code() const {
    return pc_->dos().child_return_code();
}

Time Machine::now() const {
    return pc_->now();
}

void Machine::set_frame_sink(FrameSink* sink) {
    pc_->vga().set_frame_sink(sink);
}

void Machine::set_sound_sink(SoundSink* sink) {
    // Without a card the sink is dropped silently; has_sound_card tells the two cases apart.
    if (Gf1* card = pc_->gf1()) card->set_sound_sink(sink);
}

bool Machine::has_sound_card() const {
    return pc_->gf1() != nullptr;
}

void Machine::set_text_listener(std::function<void(char)> listener) {
    pc_->bios().set_text_listener(std::move(listener));
}

void Machine::set_mode_listener(std::function<void(std::uint8_t)> listener) {
    pc_->bios().set_mode_listener(std::move(listener));
}

void Machine::send_key_byte(std::uint8_t byte, Time at) {
    pc_->send_key_bytes({byte}, at);
}

bool Machine::keyboard_idle() const {
    return pc_->keyboard().idle();
}

void Machine::set_notice_listener(std::function<void(const DosNotice&)> listener) {
    pc_->dos().set_notice_listener(std::move(listener));
}

void Machine::set_wait_hook(std::function<void()> hook) {
    pc_->set_pause_hook(std::move(hook));
}

void Machine::set_service(Time period, std::function<void(Time)> service) {
    pc_->set_service(period, std::move(service));
}

void Machine::read_memory(std::uint32_t linear, std::span<std::uint8_t> into) const {
    // Comparing `linear` first keeps the subtraction from wrapping below zero, and no sum is
    // formed that could overflow. An empty span exactly at the end passes.
    if (linear > ConventionalMemory::bytes || into.size() > ConventionalMemory::bytes - linear)
        throw std::out_of_range("read past the end of conventional memory");
    std::memcpy(into.data(), pc_->memory().data() + linear, into.size());
}

VgaState Machine::vga_state() const {
    return pc_->vga().state();
}

std::optional<CardState> Machine::card_state() {
    // Has to come before state(), which would otherwise describe the card as of its last
    // rendering; this is why the method is not const.
    pc_->flush_sound();
    if (const Gf1* card = pc_->gf1()) return card->state();
    return std::nullopt;
}

// The header states the plane size itself, without including the VGA's; the two must not drift
// apart.
static_assert(Machine::plane_bytes == vga::VideoMemory::plane_bytes);

void Machine::read_planes(std::span<std::uint8_t, 4 * plane_bytes> into) const {
    // Planes follow one another whole: offset 5 of plane 2 lands at 2 * 65536 + 5 = 131077.
    const vga::VideoMemory& memory = pc_->vga().memory();
    for (std::size_t plane = 0; plane < vga::VideoMemory::plane_count; ++plane)
        for (std::size_t offset = 0; offset < plane_bytes; ++offset)
            into[plane * plane_bytes + offset] =
                memory.at(plane, static_cast<std::uint16_t>(offset));
}

std::uint64_t Machine::retraces() const {
    return pc_->vga().frame_count();
}

std::span<const std::uint8_t, 256 * 16> Machine::text_font() {
    return std::span<const std::uint8_t, 256 * 16>(vga::text_font_8x16);
}

}  // namespace pc
