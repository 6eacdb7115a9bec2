// The host's frame sinks: the frame hash and the PNG files.
#include <gtest/gtest.h>

#include "host/outputs/frame_hash.h"
#include "host/outputs/png_frame.h"
#include "tests/pc/vga_driver.h"
#include "tests/support/png_file.h"

namespace {

using test_support::read_png;
using test_support::ReadPng;

// Checks what becomes of a finished frame: its reduction to a hash, and its storage as an indexed
// PNG. Hand-made frames from small_frame test the hash and the writer directly, with read_png
// reading the file back. An emulated VGA in mode 0x13 then feeds the sinks, which receive frames
// only once set_frame_sink has attached them.
pc::Frame small_frame() {
    pc::Frame frame;
    frame.number = 7;
    frame.width = 3;
    frame.height = 2;
    frame.pixels = {0, 1, 2, 3, 4, 255};
    // 768 entries, three per colour; the cast wraps the products, so entry 52 holds 260 - 256 = 4.
    for (std::size_t i = 0; i < frame.palette.size(); ++i)
        frame.palette[i] = static_cast<std::uint8_t>(i * 5);
    return frame;
}

TEST(FrameHash, IsStableAndSeesGeometryPixelsAndPalette) {
    const pc::Frame frame = small_frame();
    EXPECT_EQ(host::frame_hash(frame), host::frame_hash(small_frame()));
    EXPECT_EQ(host::frame_hash(frame), 0x55B0712E6D334669u)
        << "the value must not change between versions";

    pc::Frame other = frame;
    other.number = 8;
    other.time = 12345;
    EXPECT_EQ(host::frame_hash(other), host::frame_hash(frame))
        << "number and time are not the picture";
    other = frame;
    // 3 by 2 becomes 2 by 3 with the same six pixels, so only the geometry can change the hash.
    std::swap(other.width, other.height);
    EXPECT_NE(host::frame_hash(other), host::frame_hash(frame));
    other = frame;
    other.pixels[5] = 254;
    EXPECT_NE(host::frame_hash(other), host::frame_hash(frame));
    other = frame;
    // The last palette byte, 767 * 5 mod 256 = 251, becomes 250: a hash that stopped short of the
    // palette's end would miss it.
    other.palette[767] ^= 1;
    EXPECT_NE(host::frame_hash(other), host::frame_hash(frame));
}

TEST(FrameHash, SameProgramGivesSameFramesOnEveryRun) {
    auto run = [] {
        vga_test::VgaDriver vga(0x13);
        host::FrameHashSink hashes;
        vga.pc.vga().set_frame_sink(&hashes);
        for (int frame = 0; frame < 5; ++frame) {
            // Each pass fills two more 320-pixel rows in a new colour, at offsets 0, 640 and so on
            // to 2560, so the picture changes from frame to frame.
            vga.bus->video_fill(vga.bus->pc, static_cast<std::uint16_t>(frame * 640),
                                static_cast<std::uint8_t>(40 + frame), 640);
            vga.wait_vertical_retrace();
        }
        return hashes.fingerprints();
    };
    const auto first = run();
    const auto second = run();
    // Stops the test on a mismatch, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].hash, second[i].hash);
        EXPECT_EQ(first[i].time, second[i].time);
        EXPECT_EQ(first[i].width, 320);
        // Mode 0x13 has 200 rows, but each is scanned twice, and the frame holds the scanned
        // lines.
        EXPECT_EQ(first[i].height, 400);
    }
}

TEST(PngFrame, WritesAnIndexedPictureWithItsPalette) {
    test_support::TempFolder folder;
    const pc::Frame frame = small_frame();
    host::write_png(frame, folder.path() / "frame.png");
    const ReadPng png = read_png(folder.path() / "frame.png");
    EXPECT_EQ(png.width, 3u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.bit_depth, 8);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.pixels, frame.pixels);
    ASSERT_EQ(png.palette.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(png.palette[i].red, frame.palette[i * 3]);
        EXPECT_EQ(png.palette[i].green, frame.palette[i * 3 + 1]);
        EXPECT_EQ(png.palette[i].blue, frame.palette[i * 3 + 2]);
    }
}

TEST(PngFrame, ReportsAFileThatCannotBeWritten) {
    test_support::TempFolder folder;
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_THROW(host::write_png(small_frame(), folder.path() / "missing" / "frame.png"),
                 host::PngError);
    EXPECT_THROW(host::write_png(pc::Frame{}, folder.path() / "empty.png"), host::PngError);
}

TEST(PngSinks, ScreenshotTakesItsFrameAndFolderTakesEveryFrameFromTheFirst) {
    test_support::TempFolder out;
    vga_test::VgaDriver vga(0x13);
    // The number the next finished frame will carry; the sinks' targets count from it.
    const std::uint64_t next = vga.pc.vga().frame_count();
    host::PngScreenshotSink screenshot(out.path() / "shot.png", next + 1);
    vga.pc.vga().set_frame_sink(&screenshot);
    // Finishes frames next to next + 2; the screenshot wants the middle one.
    vga.run_frames(3);
    EXPECT_TRUE(screenshot.written());
    EXPECT_EQ(read_png(out.path() / "shot.png").height, 400u);

    // A folder of its own keeps shot.png out of the list of files compared below.
    test_support::TempFolder frames;
    host::PngFolderSink folder(frames.path(), next + 4);
    vga.pc.vga().set_frame_sink(&folder);
    // Finishes next + 3 to next + 5; the first comes before the folder sink's start and leaves no
    // file.
    vga.run_frames(3);
    EXPECT_EQ(frames.files(), (std::vector<std::string>{host::PngFolderSink::file_name(next + 4),
                                                        host::PngFolderSink::file_name(next + 5)}));
    EXPECT_EQ(host::PngFolderSink::file_name(12), "frame_000012.png");
}

}  // namespace
