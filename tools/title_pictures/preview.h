// An RGB preview of a picture, stretched to the 4:3 shape a monitor gives mode 13h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette.h"

void write_preview_png(const std::string& path, const std::vector<uint8_t>& pixels,
                       const Palette& palette);
