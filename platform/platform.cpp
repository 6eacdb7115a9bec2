#include "platform/platform.h"

namespace platform {
namespace {
const krv_bus* bus = nullptr;
}

void attach(const krv_bus* b) {
    bus = b;
}

std::uint8_t in8(std::uint16_t port) {
    return bus->in8(bus->pc, port);
}
std::uint16_t in16(std::uint16_t port) {
    return bus->in16(bus->pc, port);
}
void out8(std::uint16_t port, std::uint8_t value) {
    bus->out8(bus->pc, port, value);
}
void out16(std::uint16_t port, std::uint16_t value) {
    bus->out16(bus->pc, port, value);
}

void disable_interrupts() {
    bus->disable_interrupts(bus->pc);
}
void enable_interrupts() {
    bus->enable_interrupts(bus->pc);
}
void pause() {
    bus->pause(bus->pc);
}

std::uint8_t* memory(std::uint16_t segment) {
    return bus->memory(bus->pc, segment);
}
FarPointer code_address(InterruptHandler handler) {
    return bus->code_address(bus->pc, handler);
}
void call_far(FarPointer target) {
    bus->call_far(bus->pc, target);
}

std::uint8_t video_read8(std::uint16_t offset) {
    return bus->video_read8(bus->pc, offset);
}
void video_write8(std::uint16_t offset, std::uint8_t value) {
    bus->video_write8(bus->pc, offset, value);
}
void video_write16(std::uint16_t offset, std::uint16_t value) {
    bus->video_write16(bus->pc, offset, value);
}
void video_write32(std::uint16_t offset, std::uint32_t value) {
    bus->video_write32(bus->pc, offset, value);
}
void video_fill(std::uint16_t offset, std::uint8_t value, std::uint32_t count) {
    bus->video_fill(bus->pc, offset, value, count);
}
void video_copy_in(std::uint16_t offset, const std::uint8_t* source, std::uint32_t count) {
    bus->video_copy_in(bus->pc, offset, source, count);
}

std::uint8_t text_read8(std::uint16_t offset) {
    return bus->text_read8(bus->pc, offset);
}
void text_write8(std::uint16_t offset, std::uint8_t value) {
    bus->text_write8(bus->pc, offset, value);
}

void dos_print_string(const char* text) {
    bus->dos_print_string(bus->pc, text);
}
void dos_set_vector(std::uint8_t number, FarPointer handler) {
    bus->dos_set_vector(bus->pc, number, handler);
}
FarPointer dos_get_vector(std::uint8_t number) {
    return bus->dos_get_vector(bus->pc, number);
}
DosResult dos_create(const char* name, std::uint16_t attributes) {
    return bus->dos_create(bus->pc, name, attributes);
}
DosResult dos_open(const char* name, std::uint8_t access) {
    return bus->dos_open(bus->pc, name, access);
}
DosResult dos_close(std::uint16_t handle) {
    return bus->dos_close(bus->pc, handle);
}
DosResult dos_read(std::uint16_t handle, void* buffer, std::uint16_t count) {
    return bus->dos_read(bus->pc, handle, buffer, count);
}
DosResult dos_write(std::uint16_t handle, const void* buffer, std::uint16_t count) {
    return bus->dos_write(bus->pc, handle, buffer, count);
}
DosResult dos_delete(const char* name) {
    return bus->dos_delete(bus->pc, name);
}
DosResult dos_seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset) {
    return bus->dos_seek(bus->pc, handle, origin, offset);
}
DosResult dos_allocate(std::uint16_t paragraphs) {
    return bus->dos_allocate(bus->pc, paragraphs);
}
DosResult dos_free(std::uint16_t segment) {
    return bus->dos_free(bus->pc, segment);
}
DosResult dos_exec(const char* name, const ExecParameters* parameters) {
    return bus->dos_exec(bus->pc, name, parameters);
}
void dos_terminate(std::uint8_t return_code) {
    bus->dos_terminate(bus->pc, return_code);
    __builtin_unreachable();
}
std::uint16_t dos_psp_segment() {
    return bus->dos_psp_segment(bus->pc);
}

void bios_set_mode(std::uint8_t mode) {
    bus->bios_set_mode(bus->pc, mode);
}

}  // namespace platform
