// Where DOS EXEC enters the show.
#include "show/entry.h"

#include "platform/platform.h"
#include "show/show.h"
#include "show/show_image.h"

namespace {
// Room for the scenes' unrolled drawing code behind the blocks.
constexpr std::uint32_t code_bytes_estimate = 32768;
}  // namespace

extern "C" {

// The size DOS reserves in conventional memory for the show's image: the
// stack, the data blocks, then the code.
const std::uint32_t krv_program_image_bytes =
    show_stack_bytes + sizeof(ShowImage) + code_bytes_estimate;

void krv_program_entry(const krv_bus* bus) {
    platform::attach(bus);
    run_show();
}
}
