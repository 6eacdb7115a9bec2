/*
 * Picks a level from a fixed table in two stages: first by picture size and macroblock rate, then,
 * starting from that result, by whether the coded pictures fit the level's bit rate and buffer.
 * Both searches return the first row that fits and fall back to the last row.
 */
#include "host/outputs/h264_level.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace host {
namespace {

// Rows must stay in ascending order, since the first match is taken as the lowest level.
constexpr H264Level levels[] = {
    {10, 1'485, 99, 64'000, 175'000},
    {11, 3'000, 396, 192'000, 500'000},
    {12, 6'000, 396, 384'000, 1'000'000},
    {13, 11'880, 396, 768'000, 2'000'000},
    {20, 11'880, 396, 2'000'000, 2'000'000},
    {21, 19'800, 792, 4'000'000, 4'000'000},
    {22, 20'250, 1'620, 4'000'000, 4'000'000},
    {30, 40'500, 1'620, 10'000'000, 10'000'000},
    {31, 108'000, 3'600, 14'000'000, 14'000'000},
    {32, 216'000, 5'120, 20'000'000, 20'000'000},
    {40, 245'760, 8'192, 20'000'000, 25'000'000},
    {41, 245'760, 8'192, 50'000'000, 62'500'000},
    {42, 522'240, 8'704, 50'000'000, 62'500'000},
    {50, 589'824, 22'080, 135'000'000, 135'000'000},
    {51, 983'040, 36'864, 240'000'000, 240'000'000},
    {52, 2'073'600, 36'864, 240'000'000, 240'000'000},
    {60, 4'177'920, 139'264, 240'000'000, 240'000'000},
    {61, 8'355'840, 139'264, 480'000'000, 480'000'000},
    {62, 16'711'680, 139'264, 800'000'000, 800'000'000},
};

// The most bits that any run of pictures holds beyond what `bits_per_s`
// brings in from its first picture's time to its last's.
double buffer_needed(const std::vector<CodedPicture>& pictures, double bits_per_s) {
    // One pass suffices: `least` keeps the lowest value of bits so far minus bits brought in,
    // taken just before each picture, which is the best place for a run to start. At 100 bits/s,
    // 300 bits at 0 s and 200 bits at 1 s give 300, then 500 - 100 = 400, so the need is 400.
    double need = 0, total = 0, least = std::numeric_limits<double>::infinity();
    for (const CodedPicture& picture : pictures) {
        least = std::min(least, total - bits_per_s * picture.seconds);
        total += static_cast<double>(picture.bits);
        need = std::max(need, total - bits_per_s * picture.seconds - least);
    }
    return need;
}

}  // namespace

const H264Level& lowest_h264_level(int width, int height, std::int64_t rate_numerator,
                                   std::int64_t rate_denominator) {
    // Sizes round up to whole macroblocks: 1920 x 1080 is 120 x 68 = 8160. At 60/1 frames a second
    // that is 489,600 a second, too many for level 40 or 41, so level 42 is chosen.
    const std::int64_t across = (width + 15) / 16, down = (height + 15) / 16;
    const std::int64_t frame = across * down;
    for (const H264Level& level : levels) {
        // Comparing squares bounds each side without a square root, and the rate test below is
        // cross-multiplied so that no fraction is lost.
        const std::int64_t side_squared = 8 * std::int64_t{level.frame_macroblocks};
        if (frame <= level.frame_macroblocks && across * across <= side_squared &&
            down * down <= side_squared &&
            frame * rate_numerator <= level.macroblocks_per_s * rate_denominator)
            return level;
    }
    return *std::prev(std::end(levels));
}

const H264Level& level_holding(const H264Level& at_least,
                               const std::vector<CodedPicture>& pictures) {
    // Without pictures the need is zero, so `at_least` itself is returned.
    for (const H264Level& level : levels)
        if (level.idc >= at_least.idc &&
            buffer_needed(pictures, static_cast<double>(level.bits_per_s)) <=
                static_cast<double>(level.buffer_bits))
            return level;
    return *std::prev(std::end(levels));
}

}  // namespace host
