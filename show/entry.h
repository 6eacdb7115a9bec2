// Where DOS EXEC enters the show, and the size it reserves for the show's image.
#pragma once

#include <cstdint>

#include "platform/bus.h"

extern "C" {
__attribute__((visibility("default"))) extern const std::uint32_t krv_program_image_bytes;
__attribute__((visibility("default"))) void krv_program_entry(const krv_bus* bus);
}
