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

// One function per bus entry (platform/bus.h), with the entry's name and
// parameters: in8, out16, video_fill, dos_open, bios_set_mode and so on.
#define KRV_PLATFORM_DECLARATION(type, name, parameters, arguments) type name parameters;
#define KRV_PLATFORM_DECLARATION_NORETURN(type, name, parameters, arguments) \
    [[noreturn]] type name parameters;
KRV_BUS_ENTRIES(KRV_PLATFORM_DECLARATION, KRV_PLATFORM_DECLARATION_NORETURN)
#undef KRV_PLATFORM_DECLARATION
#undef KRV_PLATFORM_DECLARATION_NORETURN

}  // namespace platform
