// The bus entry points: C functions that forward to the one PC.
#include "pc/pc.h"

namespace pc {
namespace {

Pc& the(void* pc) {
    return *static_cast<Pc*>(pc);
}

}  // namespace

krv_bus make_bus(Pc* pc) {
    krv_bus bus{};
    bus.pc = pc;
    bus.in8 = [](void* p, std::uint16_t port) { return the(p).in8(port); };
    bus.in16 = [](void* p, std::uint16_t port) { return the(p).in16(port); };
    bus.out8 = [](void* p, std::uint16_t port, std::uint8_t v) { the(p).out8(port, v); };
    bus.out16 = [](void* p, std::uint16_t port, std::uint16_t v) { the(p).out16(port, v); };

    bus.video_read8 = [](void* p, std::uint16_t o) { return the(p).vga().read_memory(o); };
    bus.video_write8 = [](void* p, std::uint16_t o, std::uint8_t v) {
        the(p).vga().write_memory(o, v);
    };
    bus.video_write16 = [](void* p, std::uint16_t o, std::uint16_t v) {
        the(p).vga().write_memory16(o, v);
    };
    bus.video_write32 = [](void* p, std::uint16_t o, std::uint32_t v) {
        the(p).vga().write_memory32(o, v);
    };
    bus.video_fill = [](void* p, std::uint16_t o, std::uint8_t v, std::uint32_t n) {
        the(p).vga().fill_memory(o, v, n);
    };
    bus.video_copy_in = [](void* p, std::uint16_t o, const std::uint8_t* s, std::uint32_t n) {
        the(p).vga().copy_to_memory(o, s, n);
    };
    bus.text_read8 = [](void* p, std::uint16_t o) { return the(p).vga().read_text(o); };
    bus.text_write8 = [](void* p, std::uint16_t o, std::uint8_t v) {
        the(p).vga().write_text(o, v);
    };

    bus.memory = [](void* p, std::uint16_t segment) { return the(p).memory().segment(segment); };
    bus.code_address = [](void* p, krv_handler h) { return the(p).code().address_of(h); };
    bus.call_far = [](void* p, krv_far_pointer target) { the(p).call_far(target); };
    bus.disable_interrupts = [](void* p) { the(p).disable_interrupts(); };
    bus.enable_interrupts = [](void* p) { the(p).enable_interrupts(); };
    bus.pause = [](void* p) { the(p).pause(); };

    bus.dos_print_string = [](void* p, const char* text) { the(p).dos().print_string(text); };
    bus.dos_set_vector = [](void* p, std::uint8_t n, krv_far_pointer h) {
        the(p).dos().set_vector(n, h);
    };
    bus.dos_get_vector = [](void* p, std::uint8_t n) { return the(p).dos().get_vector(n); };
    bus.dos_create = [](void* p, const char* name, std::uint16_t a) {
        return the(p).dos().create(name, a);
    };
    bus.dos_open = [](void* p, const char* name, std::uint8_t a) {
        return the(p).dos().open(name, a);
    };
    bus.dos_close = [](void* p, std::uint16_t h) { return the(p).dos().close(h); };
    bus.dos_read = [](void* p, std::uint16_t h, void* b, std::uint16_t n) {
        return the(p).dos().read(h, b, n);
    };
    bus.dos_write = [](void* p, std::uint16_t h, const void* b, std::uint16_t n) {
        return the(p).dos().write(h, b, n);
    };
    bus.dos_delete = [](void* p, const char* name) { return the(p).dos().remove(name); };
    bus.dos_seek = [](void* p, std::uint16_t h, std::uint8_t origin, std::int32_t offset) {
        return the(p).dos().seek(h, origin, offset);
    };
    bus.dos_allocate = [](void* p, std::uint16_t n) { return the(p).dos().allocate(n); };
    bus.dos_free = [](void* p, std::uint16_t s) { return the(p).dos().free(s); };
    bus.dos_exec = [](void* p, const char* name, const krv_exec_parameters* b) {
        return the(p).dos().exec(name, b);
    };
    bus.dos_terminate = [](void* p, std::uint8_t code) { the(p).dos().terminate(code); };
    bus.dos_psp_segment = [](void* p) { return the(p).dos().psp_segment(); };
    bus.bios_set_mode = [](void* p, std::uint8_t mode) { the(p).bios().set_video_mode(mode); };
    return bus;
}

}  // namespace pc
