#include "show/show.h"

#include "platform/platform.h"

void run_show() { platform::dos_terminate(0); }
