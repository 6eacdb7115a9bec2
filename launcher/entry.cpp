// Where DOS starts the launcher: bind the platform to the PC's bus and run.
#include "launcher/entry.h"

#include "launcher/launcher.h"
#include "platform/platform.h"

extern "C" void krv_launcher_entry(const krv_bus* bus) {
    platform::attach(bus);
    run_launcher();
}
