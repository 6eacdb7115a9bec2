// The card programming that follows each tick: the fade of voices about to
// restart on the 4th interrupt, the voice update on the 5th.
#pragma once

void ramp_down_step();
void voice_update_step();
// The tracker's rules, on every other interrupt: each voice's frequency
// toward its exact step (voice_steps.cpp).
void dither_pitch_step();
