/*
 * Turns the entries of the bus table into ordinary functions that call through one shared pointer.
 * attach must come first: the pointer starts null and is not checked.
 */
#include "platform/platform.h"

namespace platform {
namespace {
const krv_bus* bus = nullptr;
}

void attach(const krv_bus* b) {
    bus = b;
}

// Each function hands its arguments to its bus entry, the PC's pointer first.
#define KRV_BUS_ARGUMENTS(...) (bus->pc __VA_OPT__(, ) __VA_ARGS__)
#define KRV_PLATFORM_FORWARD(type, name, parameters, arguments) \
    type name parameters {                                      \
        return bus->name KRV_BUS_ARGUMENTS arguments;           \
    }
// Without a return path the function can be [[noreturn]]; an entry that came back would be
// undefined behaviour.
#define KRV_PLATFORM_FORWARD_NORETURN(type, name, parameters, arguments) \
    type name parameters {                                               \
        bus->name KRV_BUS_ARGUMENTS arguments;                           \
        __builtin_unreachable();                                         \
    }
KRV_BUS_ENTRIES(KRV_PLATFORM_FORWARD, KRV_PLATFORM_FORWARD_NORETURN)

}  // namespace platform
