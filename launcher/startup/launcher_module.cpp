// The launcher as a loadable module: the `launcher` executable carries it
// and loads it afresh for every start of the PC (startup/launcher.cpp).
#include "launcher/entry.h"

extern "C" __attribute__((visibility("default"))) void krv_program_entry(const krv_bus* bus) {
    krv_launcher_entry(bus);
}
