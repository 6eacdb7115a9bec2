// A program module that is not the show: its constructor runs as soon as it
// is mapped and leaves a mark (the file named by KRV_TEST_MARKER), so a test
// can see that EXEC refused it before loading anything. Run, it ends with 7.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/bus.h"

namespace {

__attribute__((constructor)) void leave_a_mark() {
    if (const char* marker = std::getenv("KRV_TEST_MARKER"))
        ::close(::open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) extern const std::uint32_t krv_program_image_bytes;
const std::uint32_t krv_program_image_bytes = 4096;

__attribute__((visibility("default"))) void krv_program_entry(const krv_bus* bus) {
    bus->dos_terminate(bus->pc, 7);
}
}
