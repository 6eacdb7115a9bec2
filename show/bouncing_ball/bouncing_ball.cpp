#include "show/bouncing_ball/bouncing_ball.h"

void run_bouncing_ball() {}
