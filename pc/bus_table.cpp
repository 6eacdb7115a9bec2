// The bus entry points: what each entry of platform/bus.h does on the one PC.
#include "pc/pc.h"

namespace pc {
namespace {

// One function per bus entry, with the entry's name and parameters after the PC.
namespace entry {

// make_bus calls these functions by the bus entry's name and passes its arguments in order, so
// names and parameters here must keep in step with platform/bus.h.
std::uint8_t in8(Pc& pc, std::uint16_t port) {
    return pc.in8(port);
}
std::uint16_t in16(Pc& pc, std::uint16_t port) {
    return pc.in16(port);
}
std::uint8_t poll8(Pc& pc, std::uint16_t port, std::uint8_t mask, std::uint8_t wanted) {
    return pc.poll8(port, mask, wanted);
}
void out8(Pc& pc, std::uint16_t port, std::uint8_t value) {
    pc.out8(port, value);
}
void out16(Pc& pc, std::uint16_t port, std::uint16_t value) {
    pc.out16(port, value);
}

std::uint8_t video_read8(Pc& pc, std::uint16_t offset) {
    return pc.vga().read_memory(offset);
}
void video_write8(Pc& pc, std::uint16_t offset, std::uint8_t value) {
    pc.vga().write_memory(offset, value);
}
void video_write16(Pc& pc, std::uint16_t offset, std::uint16_t value) {
    pc.vga().write_memory16(offset, value);
}
void video_write32(Pc& pc, std::uint16_t offset, std::uint32_t value) {
    pc.vga().write_memory32(offset, value);
}
// The count has 32 bits because a full 64 KB, 10000h bytes, does not fit in 16.
void video_fill(Pc& pc, std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
    pc.vga().fill_memory(offset, value, count);
}
void video_copy_in(Pc& pc, std::uint16_t offset, const std::uint8_t* source, std::uint32_t count) {
    pc.vga().copy_to_memory(offset, source, count);
}
// Text memory has its own path in the Vga, apart from the graphics memory above; Bios::teletype
// writes through the same one.
std::uint8_t text_read8(Pc& pc, std::uint16_t offset) {
    return pc.vga().read_text(offset);
}
void text_write8(Pc& pc, std::uint16_t offset, std::uint8_t value) {
    pc.vga().write_text(offset, value);
}

// Hands out a pointer straight into the PC's memory, so what a program writes there is seen at
// once by the BIOS and DOS code.
std::uint8_t* memory(Pc& pc, std::uint16_t segment) {
    return pc.memory().segment(segment);
}
// A handler gets its address on the first request and the same one on later requests, so a program
// can compare vectors.
krv_far_pointer code_address(Pc& pc, krv_handler handler) {
    return pc.code().address_of(handler);
}
void call_far(Pc& pc, krv_far_pointer target) {
    pc.call_far(target);
}
void disable_interrupts(Pc& pc) {
    pc.disable_interrupts();
}
void enable_interrupts(Pc& pc) {
    pc.enable_interrupts();
}
void pause(Pc& pc) {
    pc.pause();
}

// The text ends at a '$', not at a zero byte.
void dos_print_string(Pc& pc, const char* text) {
    pc.dos().print_string(text);
}
void dos_set_vector(Pc& pc, std::uint8_t number, krv_far_pointer handler) {
    pc.dos().set_vector(number, handler);
}
krv_far_pointer dos_get_vector(Pc& pc, std::uint8_t number) {
    return pc.dos().get_vector(number);
}
// The attributes reach Dos::create, which ignores them.
krv_dos_result dos_create(Pc& pc, const char* name, std::uint16_t attributes) {
    return pc.dos().create(name, attributes);
}
krv_dos_result dos_open(Pc& pc, const char* name, std::uint8_t access) {
    return pc.dos().open(name, access);
}
krv_dos_result dos_close(Pc& pc, std::uint16_t handle) {
    return pc.dos().close(handle);
}
krv_dos_result dos_read(Pc& pc, std::uint16_t handle, void* buffer, std::uint16_t count) {
    return pc.dos().read(handle, buffer, count);
}
krv_dos_result dos_write(Pc& pc, std::uint16_t handle, const void* buffer, std::uint16_t count) {
    return pc.dos().write(handle, buffer, count);
}
// `delete` is a reserved word in C++, hence the method's other name.
krv_dos_result dos_delete(Pc& pc, const char* name) {
    return pc.dos().remove(name);
}
krv_dos_result dos_seek(Pc& pc, std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
    return pc.dos().seek(handle, origin, offset);
}
krv_dos_result dos_allocate(Pc& pc, std::uint16_t paragraphs) {
    return pc.dos().allocate(paragraphs);
}
krv_dos_result dos_free(Pc& pc, std::uint16_t segment) {
    return pc.dos().free(segment);
}
// Returns when the child program has ended, not when it has started.
krv_dos_result dos_exec(Pc& pc, const char* name, const krv_exec_parameters* parameters) {
    return pc.dos().exec(name, parameters);
}
// Does not return: Dos::terminate throws ProgramExit, which must pass through the program's own
// frames to reach Dos::start_program.
void dos_terminate(Pc& pc, std::uint8_t return_code) {
    pc.dos().terminate(return_code);
}
std::uint16_t dos_psp_segment(Pc& pc) {
    return pc.dos().psp_segment();
}

// Goes through the BIOS and not straight to the Vga, so the data area, the cursor and the mode
// listener follow the change.
void bios_set_mode(Pc& pc, std::uint8_t mode) {
    pc.bios().set_video_mode(mode);
}

}  // namespace entry
}  // namespace

// The table keeps the bare pointer, so the Pc must outlive every use of the bus. Each entry is a
// lambda without captures, which converts to a plain function pointer and finds its PC in the
// first argument.
krv_bus make_bus(Pc* pc) {
    krv_bus bus{};
    bus.pc = pc;
#define KRV_PC_ENTRY(type, name, parameters, arguments)      \
    bus.name = [](void* p, auto... values) -> type {         \
        return entry::name(*static_cast<Pc*>(p), values...); \
    };
    // One macro serves for both arguments, since C++ lets a void function return the result of a
    // void call.
    KRV_BUS_ENTRIES(KRV_PC_ENTRY, KRV_PC_ENTRY)
#undef KRV_PC_ENTRY
    return bus;
}

}  // namespace pc
