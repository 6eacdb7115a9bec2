// The player's fixed tables: card volume levels, periods per finetune row,
// the note of every period, the vibrato half-sine and the pan positions.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mod_format.h"

inline constexpr int note_count = 36;
inline constexpr int finetune_rows = 16;
inline constexpr int highest_note_period = 856;

// GF1 current-volume levels (register 09h) for the scaled volumes 0..63.
inline constexpr std::uint16_t volume_table[64] = {
    0x4E20, 0x98D0, 0xA1A0, 0xA6A0, 0xABA0, 0xB010, 0xB280, 0xB4A0,  //
    0xB700, 0xB930, 0xBB50, 0xBD90, 0xBFB0, 0xC0D0, 0xC1E0, 0xC300,  //
    0xC3F0, 0xC500, 0xC610, 0xC6F0, 0xC7E0, 0xC8E0, 0xC9E0, 0xCAF0,  //
    0xCBC0, 0xCCE0, 0xCDC0, 0xCEB0, 0xCFA0, 0xD040, 0xD0C0, 0xD150,  //
    0xD1A0, 0xD230, 0xD2C0, 0xD320, 0xD380, 0xD410, 0xD480, 0xD4E0,  //
    0xD550, 0xD5C0, 0xD630, 0xD6A0, 0xD720, 0xD790, 0xD810, 0xD890,  //
    0xD900, 0xD990, 0xD9D0, 0xDA50, 0xDAD0, 0xDB20, 0xDBB0, 0xDBF0,  //
    0xDC80, 0xDCD0, 0xDD60, 0xDDB0, 0xDE40, 0xDE90, 0xDF30, 0xDF80,
};

// Row: the sample's finetune nibble (8..15 are -8..-1); column: the note,
// C-1 (longest period) to B-3.
inline constexpr std::uint16_t period_table[finetune_rows][note_count] = {
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
     302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    {850, 802, 757, 715, 674, 637, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337, 318,
     300, 284, 268, 253, 239, 225, 213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 113},
    {844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335, 316,
     298, 282, 266, 251, 237, 224, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118, 112},
    {838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332, 314,
     296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118, 111},
    {832, 785, 741, 699, 660, 623, 588, 555, 524, 495, 467, 441, 416, 392, 370, 350, 330, 312,
     294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 124, 117, 110},
    {826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328, 309,
     292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116, 109},
    {820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325, 307,
     290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115, 109},
    {814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323, 305,
     288, 272, 256, 242, 228, 216, 204, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114, 108},
    {907, 856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339,
     320, 302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120},
    {900, 850, 802, 757, 715, 675, 636, 601, 567, 535, 505, 477, 450, 425, 401, 379, 357, 337,
     318, 300, 284, 268, 253, 238, 225, 212, 200, 189, 179, 169, 159, 150, 142, 134, 126, 119},
    {894, 844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447, 422, 398, 376, 355, 335,
     316, 298, 282, 266, 251, 237, 223, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118},
    {887, 838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444, 419, 395, 373, 352, 332,
     314, 296, 280, 264, 249, 235, 222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118},
    {881, 832, 785, 741, 699, 660, 623, 588, 555, 524, 494, 467, 441, 416, 392, 370, 350, 330,
     312, 294, 278, 262, 247, 233, 220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 123, 117},
    {875, 826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437, 413, 390, 368, 347, 328,
     309, 292, 276, 260, 245, 232, 219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116},
    {868, 820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434, 410, 387, 365, 345, 325,
     307, 290, 274, 258, 244, 230, 217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115},
    {862, 814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431, 407, 384, 363, 342, 323,
     305, 288, 272, 256, 242, 228, 216, 203, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114},
};

// For each period 0..856: the column of the finetune-0 row that holds the
// smallest period not below it.
inline constexpr auto note_table = [] {
    std::array<std::uint8_t, highest_note_period + 1> notes{};
    int note = note_count - 1;
    for (int p = 0; p <= highest_note_period; ++p) {
        while (period_table[0][note] < p) --note;
        notes[p] = static_cast<std::uint8_t>(note);
    }
    return notes;
}();

// A period's note; a period above 856 (in a cell, or the C-1 of a low
// finetune row) counts as the lowest note.
inline constexpr std::uint8_t note_of(std::uint16_t period) {
    return note_table[period <= highest_note_period ? period : highest_note_period];
}

// Half a sine period, 255 sin(pi i / 32); the vibrato position gives the sign.
inline constexpr std::uint8_t vibrato_table[32] = {
    0,   25,  50,  74,  98,  120, 142, 162, 180, 197, 212, 225, 236, 244, 250, 254,
    255, 254, 250, 244, 236, 225, 212, 197, 180, 162, 142, 120, 98,  74,  50,  25,
};

// GF1 pan (register 0Ch, 0 left .. 15 right) of each voice, one for every
// channel a module can have: the 4-channel pattern, carried on for 6 and 8.
inline constexpr auto pan_table = [] {
    constexpr std::uint8_t four_channels[] = {1, 14, 14, 1};
    std::array<std::uint8_t, platform::mod::max_channels> pans{};
    for (std::size_t v = 0; v < pans.size(); ++v) pans[v] = four_channels[v % 4];
    return pans;
}();
