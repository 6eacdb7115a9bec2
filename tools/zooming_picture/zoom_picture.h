// The zoom picture: a clock face with a guilloché dial and blued hands, brass bezel,
// quarter gears in the corners and ruby jewels on the edges, on a quilted navy ground.
// It tiles seamlessly: everything that crosses an edge is centred on a corner or an
// edge's midpoint and drawn from the nearest periodic copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

inline constexpr int picture_size = 256;

// 256 x 256 colour indices in 1..79, row by row.
std::vector<std::uint8_t> render_zoom_picture(const Palette& palette,
                                              const std::string& serif_bold_font);
