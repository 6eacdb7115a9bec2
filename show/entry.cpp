// Where DOS EXEC enters the show.
#include <cstdint>

#include "platform/bus.h"
#include "platform/platform.h"
#include "show/show.h"

extern "C" {

// The size DOS reserves in conventional memory for the show's image.
__attribute__((visibility("default"))) extern const std::uint32_t krv_program_image_bytes;
const std::uint32_t krv_program_image_bytes = 512;

__attribute__((visibility("default"))) void krv_program_entry(const krv_bus* bus) {
    platform::attach(bus);
    run_show();
}
}
