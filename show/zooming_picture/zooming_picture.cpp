#include "show/zooming_picture/zooming_picture.h"

void run_zooming_picture() {}
