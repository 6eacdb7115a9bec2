// The bouncing logo scene, the last: 561 frames.
#pragma once

void run_bouncing_logo();
