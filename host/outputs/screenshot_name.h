// The name a front end gives the screenshot of a frame (F12):
// late_again_NNNNNN.png, by the frame's number.
#pragma once

#include <cstdint>
#include <string>

namespace host {

std::string screenshot_name(std::uint64_t frame_number);

}  // namespace host
