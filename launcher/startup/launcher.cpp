// The `launcher` executable carries the launcher.
#include "launcher/entry.h"
#include "platform/startup_program.h"

extern "C" void krv_startup_program(const krv_bus* bus) {
    krv_launcher_entry(bus);
}
