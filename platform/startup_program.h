// The program that an executable carries: its front end hands it to the PC,
// which starts it as COMMAND.COM starts the program the user names. Each
// executable links exactly one definition (launcher/startup/), so that the
// front end runs its program without knowing which one it is.
#pragma once

#include "platform/bus.h"

extern "C" void krv_startup_program(const krv_bus* bus);
