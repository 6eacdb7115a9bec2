#include "show/dot_cube/dot_cube.h"

void run_dot_cube() {}
