#include <cstdint>

#include "platform/platform.h"
#include "platform/vga_registers.h"
#include "show/dot_cube/cube_geometry.h"
#include "show/dot_cube/dot_cube_routines.h"
#include "show/show_image.h"

namespace {

constexpr std::uint8_t dot_colour = 16;

struct RotatedDot {
    std::int16_t x, y, z;
};

// A turn by angle 1 about the x axis, then by angle 2 about the y axis, in
// 16.16 fixed point; depth and height come out doubled. The products with
// z1 need more than 32 bits, so they are formed in 64.
RotatedDot rotate(const DotRecord& dot, const CubeBlock& cube) {
    const std::int32_t y1 = 4 * (cube.cos_1 * dot.y - cube.sin_1 * dot.z);
    const std::int32_t z1 = 2 * (cube.sin_1 * dot.y + cube.cos_1 * dot.z);
    const std::int64_t x2 = 2 * cube.cos_2 * dot.x - ((std::int64_t{cube.sin_2} * z1) >> 15);
    const std::int64_t z2 = 4 * cube.sin_2 * dot.x + ((std::int64_t{cube.cos_2} * z1) >> 14);
    return {static_cast<std::int16_t>(x2 >> 16), static_cast<std::int16_t>(y1 >> 16),
            static_cast<std::int16_t>(z2 >> 16)};
}

void erase_dot(const DotEraseRecord& record) {
    platform::set_map_mask(record.map_mask);
    platform::video_write8(
        record.offset,
        platform::video_read8(static_cast<std::uint16_t>(record.offset + clean_copy_bytes)));
}

void draw_dot(std::int16_t x, std::int16_t y, std::int16_t z, DotEraseRecord& record,
              const CubeBlock& cube) {
    const int d = static_cast<std::int16_t>(cube.eye_distance + z);
    const int row = 256 * y / d + dot_centre_row;
    const int px = 256 * x / d + dot_centre_x;
    record.offset = static_cast<std::uint16_t>(cube_row_bytes * row + (px >> 2));
    record.map_mask = static_cast<std::uint8_t>(1 << (px & 3));
    platform::set_map_mask(record.map_mask);
    platform::video_write8(record.offset, dot_colour);
}

}  // namespace

// Each stored dot is drawn with its point mirror; each is erased from the
// clean copy just before it is drawn anew.
void draw_dot_lattice() {
    CubeBlock& cube = show_image.cube_block;
    for (int k = 0; k < 256; ++k) {
        const RotatedDot p = rotate(cube.dot_list[k], cube);
        erase_dot(cube.dot_erase_records[k]);
        draw_dot(p.x, p.y, p.z, cube.dot_erase_records[k], cube);
        erase_dot(cube.mirror_erase_records[k]);
        draw_dot(static_cast<std::int16_t>(-p.x), static_cast<std::int16_t>(-p.y),
                 static_cast<std::int16_t>(-p.z), cube.mirror_erase_records[k], cube);
    }
}

void advance_rotation() {
    CubeBlock& cube = show_image.cube_block;
    cube.angle_1 = static_cast<std::uint8_t>(cube.angle_1 + cube.angle_step_1);
    cube.angle_2 = static_cast<std::uint8_t>(cube.angle_2 + cube.angle_step_2);
    cube.sin_1 = cube.sine_table[cube.angle_1];
    cube.cos_1 = cube.sine_table[static_cast<std::uint8_t>(cube.angle_1 + 64)];
    cube.sin_2 = cube.sine_table[cube.angle_2];
    cube.cos_2 = cube.sine_table[static_cast<std::uint8_t>(cube.angle_2 + 64)];
}
