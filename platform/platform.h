// What a program calls to reach the hardware: ordinary functions over the bus
// that the program's entry point received. No emulation lives here.
#pragma once

#include <cstdint>

#include "platform/bus.h"

namespace platform {

using FarPointer = krv_far_pointer;
using InterruptHandler = krv_handler;
using DosResult = krv_dos_result;
using ExecParameters = krv_exec_parameters;

// Binds this program's copy of the platform to the PC's bus.
void attach(const krv_bus* bus);

inline constexpr FarPointer far_pointer(std::uint16_t segment, std::uint16_t offset) {
    return (FarPointer{segment} << 16) | offset;
}
inline constexpr std::uint16_t segment_of(FarPointer p) {
    return static_cast<std::uint16_t>(p >> 16);
}
inline constexpr std::uint16_t offset_of(FarPointer p) {
    return static_cast<std::uint16_t>(p);
}

std::uint8_t in8(std::uint16_t port);
std::uint16_t in16(std::uint16_t port);
void out8(std::uint16_t port, std::uint8_t value);
void out16(std::uint16_t port, std::uint16_t value);

void disable_interrupts();
void enable_interrupts();
void pause();

std::uint8_t* memory(std::uint16_t segment);
FarPointer code_address(InterruptHandler handler);
void call_far(FarPointer target);

std::uint8_t video_read8(std::uint16_t offset);
void video_write8(std::uint16_t offset, std::uint8_t value);
void video_write16(std::uint16_t offset, std::uint16_t value);
void video_write32(std::uint16_t offset, std::uint32_t value);
void video_fill(std::uint16_t offset, std::uint8_t value, std::uint32_t count);
void video_copy_in(std::uint16_t offset, const std::uint8_t* source, std::uint32_t count);

std::uint8_t text_read8(std::uint16_t offset);
void text_write8(std::uint16_t offset, std::uint8_t value);

void dos_print_string(const char* text);
void dos_set_vector(std::uint8_t number, FarPointer handler);
FarPointer dos_get_vector(std::uint8_t number);
DosResult dos_create(const char* name, std::uint16_t attributes);
DosResult dos_open(const char* name, std::uint8_t access);
DosResult dos_close(std::uint16_t handle);
DosResult dos_read(std::uint16_t handle, void* buffer, std::uint16_t count);
DosResult dos_write(std::uint16_t handle, const void* buffer, std::uint16_t count);
DosResult dos_delete(const char* name);
DosResult dos_seek(std::uint16_t handle, std::uint8_t origin, std::int32_t offset);
DosResult dos_allocate(std::uint16_t paragraphs);
DosResult dos_free(std::uint16_t segment);
DosResult dos_exec(const char* name, const ExecParameters* parameters);
[[noreturn]] void dos_terminate(std::uint8_t return_code);
std::uint16_t dos_psp_segment();

void bios_set_mode(std::uint8_t mode);

}  // namespace platform
