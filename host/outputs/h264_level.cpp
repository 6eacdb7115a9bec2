#include "host/outputs/h264_level.h"

#include <iterator>

namespace host {
namespace {

constexpr H264Level levels[] = {
    {10, 1'485, 99},           {11, 3'000, 396},         {12, 6'000, 396},
    {13, 11'880, 396},         {20, 11'880, 396},        {21, 19'800, 792},
    {22, 20'250, 1'620},       {30, 40'500, 1'620},      {31, 108'000, 3'600},
    {32, 216'000, 5'120},      {40, 245'760, 8'192},     {41, 245'760, 8'192},
    {42, 522'240, 8'704},      {50, 589'824, 22'080},    {51, 983'040, 36'864},
    {52, 2'073'600, 36'864},   {60, 4'177'920, 139'264}, {61, 8'355'840, 139'264},
    {62, 16'711'680, 139'264},
};

}  // namespace

const H264Level& lowest_h264_level(int width, int height, std::int64_t rate_numerator,
                                   std::int64_t rate_denominator) {
    const std::int64_t across = (width + 15) / 16, down = (height + 15) / 16;
    const std::int64_t frame = across * down;
    for (const H264Level& level : levels) {
        const std::int64_t side_squared = 8 * std::int64_t{level.frame_macroblocks};
        if (frame <= level.frame_macroblocks && across * across <= side_squared &&
            down * down <= side_squared &&
            frame * rate_numerator <= level.macroblocks_per_s * rate_denominator)
            return level;
    }
    return *std::prev(std::end(levels));
}

}  // namespace host
