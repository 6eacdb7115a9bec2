// The A000h window: where CPU reads and writes land in the four planes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "tests/pc/vga_driver.h"
#include "tests/support/printed_name.h"

namespace {

using vga_test::VgaDriver;

// Checks where bytes land by running a short program of register and memory writes on a fresh mode
// 13h adapter, then reading back all four planes and comparing them with a list of expected plane
// bytes. Each expected byte is zeroed once checked, so a final scan for nonzero bytes finds
// strays. Separate tests cover reads, the clearing done by a mode set, and text memory. Reading
// the planes back changes the memory mode and Read Map, so it comes after the writes under test.
struct PlaneByte {
    int plane;
    // The offset inside the plane, which under chain 4 differs from the CPU address: a store at
    // 1235h is listed as plane 1, offset 1234h.
    std::uint16_t offset;
    std::uint8_t value;
};

struct AddressingCase {
    std::string name;
    // Starts from mode 13h with chain 4 on; a case about planar access has to call unchain first.
    std::function<void(VgaDriver&)> program;
    std::vector<PlaneByte> expected;  // every other byte of the planes stays 0
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const AddressingCase& addressing_case, std::ostream* out) {
    *out << addressing_case.name;
}

// Reads all four planes back through Read Map with chain 4 off.
std::array<std::vector<std::uint8_t>, 4> read_planes(VgaDriver& vga) {
    vga.sequencer(vga::seq_memory_mode, unchained_memory_mode);
    std::array<std::vector<std::uint8_t>, 4> planes;
    for (int plane = 0; plane < 4; ++plane) {
        vga.graphics(vga::gc_read_map_select, static_cast<std::uint8_t>(plane));
        planes[plane].resize(65536);
        // The counter is 32 bits wide because a 16-bit one would wrap to 0 before reaching 65536
        // and the loop would not end.
        for (std::uint32_t offset = 0; offset < 65536; ++offset)
            planes[plane][offset] =
                vga.bus->video_read8(vga.bus->pc, static_cast<std::uint16_t>(offset));
    }
    return planes;
}

class VgaAddressing : public testing::TestWithParam<AddressingCase> {};

TEST_P(VgaAddressing, StoresLandInThePlanesTheRegistersSelect) {
    VgaDriver vga(0x13);
    GetParam().program(vga);
    auto planes = read_planes(vga);
    for (const PlaneByte& byte : GetParam().expected) {
        EXPECT_EQ(planes[byte.plane][byte.offset], byte.value)
            << "plane " << byte.plane << " offset " << byte.offset;
        // Clears what has been accounted for, so the scan below can demand 0 everywhere. Listing
        // the same nonzero byte twice would therefore fail the second time.
        planes[byte.plane][byte.offset] = 0;
    }
    // ASSERT stops at the first stray; a misplaced fill could otherwise report up to 262144
    // failures.
    for (int plane = 0; plane < 4; ++plane)
        for (std::uint32_t offset = 0; offset < 65536; ++offset)
            ASSERT_EQ(planes[plane][offset], 0)
                << "stray byte in plane " << plane << " offset " << offset;
}

void write8(VgaDriver& vga, std::uint16_t offset, std::uint8_t value) {
    vga.bus->video_write8(vga.bus->pc, offset, value);
}

// In the first case 1235h has low bits 01, which pick plane 1, and the rest, 1234h, is the offset
// in that plane.
INSTANTIATE_TEST_SUITE_P(
    Cases, VgaAddressing,
    testing::Values(
        AddressingCase{"chain4_byte_goes_to_plane_of_low_bits_at_offset_and_fffc",
                       [](VgaDriver& v) { write8(v, 0x1235, 0x77); },
                       {{1, 0x1234, 0x77}}},
        AddressingCase{"chain4_skips_planes_the_map_mask_disables",
                       [](VgaDriver& v) {
                           // 0Dh is 1101b: plane 1 is off. Address 0101h belongs to plane 1, so
                           // its byte is dropped, while 0102h belongs to plane 2 and is stored at
                           // 0100h.
                           v.sequencer(vga::seq_map_mask, 0x0D);
                           write8(v, 0x0101, 0x11);
                           write8(v, 0x0102, 0x22);
                       },
                       {{2, 0x0100, 0x22}}},
        AddressingCase{
            "chain4_32_bit_store_spreads_over_four_planes",
            [](VgaDriver& v) { v.bus->video_write32(v.bus->pc, 0x0040, 0x44332211); },
            {{0, 0x0040, 0x11}, {1, 0x0040, 0x22}, {2, 0x0040, 0x33}, {3, 0x0040, 0x44}}},
        AddressingCase{"unchained_byte_goes_to_every_plane_the_map_mask_enables",
                       [](VgaDriver& v) {
                           v.unchain();
                           // 05h is 0101b, so the one byte is stored in planes 0 and 2 at the
                           // address as given.
                           v.sequencer(vga::seq_map_mask, 0x05);
                           write8(v, 0x0100, 0x5A);
                       },
                       {{0, 0x0100, 0x5A}, {2, 0x0100, 0x5A}}},
        AddressingCase{
            "unchained_32_bit_store_puts_lowest_byte_at_lowest_address",
            [](VgaDriver& v) {
                v.unchain();
                // With plane 3 alone enabled, the four bytes must appear at four successive
                // offsets of one plane, not spread over the planes as under chain 4.
                v.sequencer(vga::seq_map_mask, 0x08);
                v.bus->video_write32(v.bus->pc, 0x2000, 0x04030201);
            },
            {{3, 0x2000, 0x01}, {3, 0x2001, 0x02}, {3, 0x2002, 0x03}, {3, 0x2003, 0x04}}},
        AddressingCase{
            "unchained_32_bit_store_wraps_at_64k",
            [](VgaDriver& v) {
                v.unchain();
                v.sequencer(vga::seq_map_mask, 0x01);
                // The bytes go to FFFEh, FFFFh, 0000h and 0001h: the address wraps inside the
                // window in the middle of the store.
                v.bus->video_write32(v.bus->pc, 0xFFFE, 0x04030201);
            },
            {{0, 0xFFFE, 0x01}, {0, 0xFFFF, 0x02}, {0, 0x0000, 0x03}, {0, 0x0001, 0x04}}},
        AddressingCase{"unchained_16_bit_store",
                       [](VgaDriver& v) {
                           v.unchain();
                           v.sequencer(vga::seq_map_mask, 0x02);
                           v.bus->video_write16(v.bus->pc, 0x0300, 0xBBAA);
                       },
                       {{1, 0x0300, 0xAA}, {1, 0x0301, 0xBB}}},
        AddressingCase{
            "fill_of_65535_bytes_spares_the_last_byte",
            [](VgaDriver& v) {
                v.unchain();
                v.sequencer(vga::seq_map_mask, vga::map_mask_all_planes);
                // 65535 bytes from 0 cover offsets 0000h to FFFEh in all four planes; FFFFh lies
                // just past the end.
                v.bus->video_fill(v.bus->pc, 0, 0x20, 65535);
                // Put back what the fill wrote, so only the spared byte is left to see.
                v.bus->video_fill(v.bus->pc, 0, 0x00, 65535);
                v.bus->video_fill(v.bus->pc, 0xFFFF, 0x31, 1);
            },
            {{0, 0xFFFF, 0x31}, {1, 0xFFFF, 0x31}, {2, 0xFFFF, 0x31}, {3, 0xFFFF, 0x31}}},
        AddressingCase{
            "fill_through_a_partial_map_mask_wraps",
            [](VgaDriver& v) {
                v.unchain();
                // 06h is 0110b, planes 1 and 2. Two bytes from FFFFh fill the last offset and then
                // offset 0 in both.
                v.sequencer(vga::seq_map_mask, 0x06);
                v.bus->video_fill(v.bus->pc, 0xFFFF, 0x09, 2);
            },
            {{1, 0xFFFF, 0x09}, {2, 0xFFFF, 0x09}, {1, 0x0000, 0x09}, {2, 0x0000, 0x09}}},
        AddressingCase{"copy_in_chain4_interleaves_the_planes",
                       [](VgaDriver& v) {
                           // Six bytes go past one group of four: addresses 10h to 13h take planes
                           // 0 to 3 at offset 10h, then 14h and 15h take planes 0 and 1 at offset
                           // 14h.
                           const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
                           v.bus->video_copy_in(v.bus->pc, 0x0010, bytes, sizeof bytes);
                       },
                       {{0, 0x0010, 1},
                        {1, 0x0010, 2},
                        {2, 0x0010, 3},
                        {3, 0x0010, 4},
                        {0, 0x0014, 5},
                        {1, 0x0014, 6}}},
        AddressingCase{"copy_in_unchained_reaches_the_enabled_plane",
                       [](VgaDriver& v) {
                           v.unchain();
                           v.sequencer(vga::seq_map_mask, 0x04);
                           const std::uint8_t bytes[3] = {7, 8, 9};
                           // The three source bytes land at FFFFh, 0000h and 0001h of plane 2, so
                           // the copy wraps as the fill does.
                           v.bus->video_copy_in(v.bus->pc, 0xFFFF, bytes, sizeof bytes);
                       },
                       {{2, 0xFFFF, 7}, {2, 0x0000, 8}, {2, 0x0001, 9}}}),
    test_support::printed_name);

TEST(VgaMemory, ChainedReadsComeFromThePlaneOfTheLowBits) {
    VgaDriver vga(0x13);
    // Eight successive addresses visit each plane twice; each holds its own low byte, 00h to 07h,
    // so a read from the wrong plane or offset gives a different number.
    for (std::uint16_t a = 0x400; a < 0x408; ++a) write8(vga, a, static_cast<std::uint8_t>(a));
    for (std::uint16_t a = 0x400; a < 0x408; ++a)
        EXPECT_EQ(vga.bus->video_read8(vga.bus->pc, a), static_cast<std::uint8_t>(a));
}

TEST(VgaMemory, UnchainedReadsFollowReadMapAndCopyKeepsPlanesApart) {
    VgaDriver vga(0x13);
    vga.unchain();
    for (int plane = 0; plane < 4; ++plane) {
        // One plane is enabled at a time, so offset 0500h holds 10h, 11h, 12h and 13h in planes 0
        // to 3.
        vga.sequencer(vga::seq_map_mask, static_cast<std::uint8_t>(1 << plane));
        write8(vga, 0x0500, static_cast<std::uint8_t>(0x10 + plane));
    }
    // A read through plane 0 copied with the Map Mask on plane 3 only, as the dot erase does.
    vga.graphics(vga::gc_read_map_select, 0);
    const std::uint8_t from_plane_0 = vga.bus->video_read8(vga.bus->pc, 0x0500);
    // Map Mask governs writes and Read Map reads, so the byte read from plane 0 can be stored in
    // plane 3 alone.
    vga.sequencer(vga::seq_map_mask, 0x08);
    write8(vga, 0x0600, from_plane_0);
    for (int plane = 0; plane < 4; ++plane) {
        vga.graphics(vga::gc_read_map_select, static_cast<std::uint8_t>(plane));
        EXPECT_EQ(vga.bus->video_read8(vga.bus->pc, 0x0500), 0x10 + plane);
        EXPECT_EQ(vga.bus->video_read8(vga.bus->pc, 0x0600), plane == 3 ? 0x10 : 0x00);
    }
}

TEST(VgaMemory, ModeSetsClearMemory) {
    VgaDriver vga(0x13);
    vga.unchain();
    vga.sequencer(vga::seq_map_mask, vga::map_mask_all_planes);
    // Dirties all of the 64K in every plane; the count needs more than 16 bits.
    vga.bus->video_fill(vga.bus->pc, 0, 0xEE, 65536);
    // The mode set also brings back chain 4, which read_planes turns off again before it looks.
    vga.set_mode(0x13);
    const auto planes = read_planes(vga);
    // The bytes are unsigned, so a sum of 0 means that each one is 0. The largest sum, 65536 times
    // 255, still fits an int.
    for (const auto& plane : planes) EXPECT_EQ(std::accumulate(plane.begin(), plane.end(), 0), 0);
}

TEST(VgaMemory, TextModeKeepsCharactersAndAttributesInPlanes0And1) {
    VgaDriver vga(0x03);
    EXPECT_EQ(vga.bus->text_read8(vga.bus->pc, 0), 0x20);  // the cleared screen is 0720h
    EXPECT_EQ(vga.bus->text_read8(vga.bus->pc, 1), 0x07);
    // Offset 3999 is the attribute of the last cell of the 80 by 25 screen, so the clear reached
    // the end.
    EXPECT_EQ(vga.bus->text_read8(vga.bus->pc, 2 * 80 * 25 - 1), 0x07);
    // A row takes 160 bytes, so 160 and 161 are the character and attribute of the first cell of
    // the second row.
    vga.bus->text_write8(vga.bus->pc, 160, 'A');
    vga.bus->text_write8(vga.bus->pc, 161, 0x1E);
    EXPECT_EQ(vga.bus->text_read8(vga.bus->pc, 160), 'A');
    EXPECT_EQ(vga.bus->text_read8(vga.bus->pc, 161), 0x1E);
    EXPECT_EQ(vga.pc.vga().registers().sequencer[vga::seq_memory_mode],
              vga::memory_mode_extended);  // odd/even, no Chain 4
}

}  // namespace
