#include "show/bouncing_logo/bouncing_logo.h"

void run_bouncing_logo() {}
