// The show's parts in the order that run_show plays them, with their lengths
// in frames (calls of wait_vertical_retrace): the one list that whatever
// counts the show's frames goes by. The show says which part runs, and its
// frame within it, in its position record (platform/show_position.h).
// Header-only, so that the front ends and the tests can include it.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

struct ShowPart {
    const char* id;        // for files and chapters
    const char* name;      // for people
    std::uint16_t frames;  // how long it lasts
};

// One `{"id", "name", frames}` each: tools/readme_frames.sh reads them so.
inline constexpr ShowPart show_parts[] = {
    {"title_omb", "OMB presents", 406},                // show_title_pictures, the first
    {"title_late_again", "Late Again", 406},           // and the second picture
    {"dot_cube", "The dot cube", 1155},                // run_dot_cube
    {"textured_ball", "The textured ball", 561},       // run_textured_ball
    {"bouncing_ball", "The bouncing ball", 1338},      // run_bouncing_ball
    {"zooming_picture", "The zooming picture", 1063},  // run_zooming_picture
    {"bouncing_logo", "The bouncing logo", 561},       // run_bouncing_logo
};

inline constexpr std::uint8_t show_part_count = std::size(show_parts);

// A part's index in the list, from its id; an id not in the list does not compile.
consteval std::uint8_t show_part_index(std::string_view id) {
    for (std::uint8_t part = 0; part < show_part_count; ++part)
        if (id == show_parts[part].id) return part;
    throw "not a part of the show";
}

// The show frame (show frame 1 is the show's first) at which a part begins;
// for show_part_count, the frame after the show.
constexpr std::uint32_t first_show_frame(std::uint8_t part) {
    std::uint32_t frame = 1;
    for (std::uint8_t p = 0; p < part; ++p) frame += show_parts[p].frames;
    return frame;
}

// How many frames the whole show lasts.
inline constexpr std::uint32_t show_frames = first_show_frame(show_part_count) - 1;
