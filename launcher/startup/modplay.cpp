// The `modplay` executable carries MODPLAY.
#include "launcher/modplay_program.h"
#include "platform/startup_program.h"

extern "C" void krv_startup_program(const krv_bus* bus) {
    krv_modplay_entry(bus);
}
