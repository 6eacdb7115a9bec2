/*
 * Pads a frame's number to six digits; a longer one widens the name, to 35 characters at most.
 */
#include "host/outputs/screenshot_name.h"

#include <cstdio>

namespace host {

std::string screenshot_name(std::uint64_t frame_number) {
    char name[40];
    std::snprintf(name, sizeof name, "late_again_%06llu.png",
                  static_cast<unsigned long long>(frame_number));
    return name;
}

}  // namespace host
