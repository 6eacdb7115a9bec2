#include "show/textured_ball/textured_ball.h"

void run_textured_ball() {}
