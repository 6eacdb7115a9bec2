/*
 * Shows two full-screen pictures in mode 13h, one after the other, each faded in from black, held
 * and faded out. The fades step the shared current_palette in memory and load it into the DAC once
 * per retrace, so the first picture must leave it at zero for the second.
 */
#include "show/title_pictures.h"

#include "platform/platform.h"
#include "show/position_record.h"
#include "show/show.h"
#include "show/show_image.h"
#include "show/show_parts.h"

namespace {

constexpr std::uint8_t bios_mode_13h = 0x13;
// DAC components have six bits, so 63 steps reach any target from 0 and return to black; a target
// of 20 is reached after 20 steps and then holds.
constexpr int fade_steps = 63;
// With both fades a picture takes 63 + 280 + 63 = 406 retraces.
constexpr int hold_frames = 280;

// Every byte moves one step towards its target and stops there.
void fade_current_palette_in(const std::uint8_t* target) {
    std::uint8_t* current = show_image.palette_set.current_palette;
    for (int i = 0; i < 768; ++i) {
        const auto raised = static_cast<std::uint8_t>(current[i] + 1);
        current[i] = raised > target[i] ? target[i] : raised;
    }
}

void fade_current_palette_out() {
    std::uint8_t* current = show_image.palette_set.current_palette;
    for (int i = 0; i < 768; ++i)
        if (current[i] > 0) --current[i];
}

// Copied while the DAC is all black, so the copy is never seen.
void show_title_picture(const TitlePicture& picture, const std::uint8_t* target) {
    platform::video_copy_in(0, picture.pixels, sizeof picture.pixels);
    for (int step = 0; step < fade_steps; ++step) {
        fade_current_palette_in(target);
        load_palette(show_image.palette_set.current_palette, 768);
        wait_vertical_retrace();
    }
    for (int frame = 0; frame < hold_frames; ++frame) wait_vertical_retrace();
    for (int step = 0; step < fade_steps; ++step) {
        fade_current_palette_out();
        load_palette(show_image.palette_set.current_palette, 768);
        wait_vertical_retrace();
    }
}

}  // namespace

void show_title_pictures() {
    platform::bios_set_mode(bios_mode_13h);
    // The mode set brings in the BIOS's default colours; this load replaces them before any pixels
    // are copied.
    load_palette(show_image.palette_set.current_palette, 768);
    start_show_part(show_part_index("title_omb"));
    show_title_picture(show_image.first_title_picture,
                       show_image.palette_set.first_picture_palette);
    start_show_part(show_part_index("title_late_again"));
    show_title_picture(show_image.second_title_picture,
                       show_image.palette_set.second_picture_palette);
}
