/*
 * Embeds the launcher module's bytes in the executable's read-only data when it is assembled, and
 * hands them out without a copy.
 */
#include "host/run/launcher_image.h"

// The build names the module's file (host/CMakeLists.txt).
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl krv_launcher_image\n"
    ".hidden krv_launcher_image\n"
    "krv_launcher_image:\n"
    ".incbin \"" KRV_LAUNCHER_MODULE
    "\"\n"
    ".globl krv_launcher_image_end\n"
    ".hidden krv_launcher_image_end\n"
    "krv_launcher_image_end:\n"
    ".popsection\n");

extern "C" const std::uint8_t krv_launcher_image[];
extern "C" const std::uint8_t krv_launcher_image_end[];

namespace host {

std::span<const std::uint8_t> launcher_image() {
    // The end label is one past the last byte.
    return {krv_launcher_image, krv_launcher_image_end};
}

}  // namespace host
