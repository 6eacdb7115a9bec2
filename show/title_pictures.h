// The two title pictures before the first scene: 812 frames.
#pragma once

void show_title_pictures();
