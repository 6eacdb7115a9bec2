/*
 * Declares the launcher's entry point, which takes the bus and never returns.
 */
#pragma once

#include "platform/bus.h"

extern "C" void krv_launcher_entry(const krv_bus* bus);
