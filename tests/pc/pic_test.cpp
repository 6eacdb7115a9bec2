// The 8259's command words, on the device alone: the initialisation
// sequence, the two EOIs and the register that port 20h reads.
#include "pc/pic.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pic_8259.h"

namespace {

namespace pic = platform::pic;

// Initialised as the PC BIOS does it, IR0 at INT 08h.
pc::Pic pc_pic() {
    // ICW1 announces a single controller with an ICW4, so ICW2 is followed directly by ICW4, with
    // no ICW3 between. The order of the writes is all that tells the words apart.
    pc::Pic p;
    p.write_port(pic::command_port, pic::icw1 | pic::icw1_sngl | pic::icw1_ic4);
    p.write_port(pic::data_port, pic::pc_vector_base);
    p.write_port(pic::data_port, pic::icw4_upm);
    return p;
}

// A controller that took too few words would store the last one as the mask, so ICW4 would show up
// in the first read. One that waited for too many would swallow 0xFD, and the second read would
// fail.
TEST(Pic, InitialisationTakesTheWordsThatIcw1AsksForBeforeTheMask) {
    struct Case {
        const char* what;
        std::uint8_t icw1;
        std::vector<std::uint8_t> words;  // to port 21h after ICW1, ICW2 first
    } cases[] = {
        {"single, no ICW4", pic::icw1 | pic::icw1_sngl, {0x70}},
        {"single with ICW4", pic::icw1 | pic::icw1_sngl | pic::icw1_ic4, {0x70, pic::icw4_upm}},
        {"cascaded with ICW4", pic::icw1 | pic::icw1_ic4, {0x70, 0x04, pic::icw4_upm}},
        {"cascaded, no ICW4", pic::icw1, {0x70, 0x04}},
    };
    for (const Case& c : cases) {
        pc::Pic p;
        p.write_port(pic::command_port, c.icw1);
        for (std::uint8_t w : c.words) p.write_port(pic::data_port, w);
        EXPECT_EQ(p.read_port(pic::data_port), 0x00) << c.what << ": ICW1 clears the mask";
        p.write_port(pic::data_port, 0xFD);  // OCW1: all but IR1 masked
        EXPECT_EQ(p.read_port(pic::data_port), 0xFD) << c.what;
        // IR0 is raised too, but 0xFD masks it, so the acknowledge takes IR1: base 0x70 plus 1 is
        // 0x71.
        p.raise(0);
        p.raise(1);
        ASSERT_TRUE(p.has_request()) << c.what;
        EXPECT_EQ(p.acknowledge(), 0x71) << c.what << ": ICW2 gives the vector of IR0";
    }
}

TEST(Pic, SpecificEoiEndsItsLevelAndNonSpecificTheHighest) {
    pc::Pic p = pc_pic();
    p.raise(pic::keyboard_irq);
    EXPECT_EQ(p.acknowledge(), pic::keyboard_vector);
    p.raise(pic::timer_irq);
    EXPECT_EQ(p.acknowledge(), pic::timer_vector) << "IR0 goes ahead of IR1 in service";
    p.raise(pic::keyboard_irq);
    EXPECT_FALSE(p.has_request()) << "IR1 waits behind itself";
    // Both levels are in service now. The specific EOI names IR1 and ends it although IR0 ranks
    // higher. The new IR1 request still has to wait for IR0, which the non-specific EOI then ends.
    p.write_port(pic::command_port,
                 pic::ocw2_eoi | pic::ocw2_sl | pic::keyboard_irq);  // specific EOI
    EXPECT_FALSE(p.has_request()) << "IR0 is still in service";
    p.write_port(pic::command_port, pic::non_specific_eoi);
    ASSERT_TRUE(p.has_request());
    EXPECT_EQ(p.acknowledge(), pic::keyboard_vector);
}

TEST(Pic, Ocw3ChoosesWhetherPort20hReadsIrrOrIsr) {
    pc::Pic p = pc_pic();
    p.raise(0);
    p.raise(3);
    // Acknowledging moves IR0 from the request register to the in-service register. That leaves
    // bit 3 pending, 0x08, and bit 0 in service, 0x01, so the two reads cannot be confused.
    p.acknowledge();
    EXPECT_EQ(p.read_port(pic::command_port), 0x08) << "IRR after initialisation";
    p.write_port(pic::command_port, pic::ocw3 | pic::ocw3_rr | pic::ocw3_ris);
    EXPECT_EQ(p.read_port(pic::command_port), 0x01) << "ISR";
    p.write_port(pic::command_port, pic::ocw3 | pic::ocw3_ris);  // RR clear: no change
    EXPECT_EQ(p.read_port(pic::command_port), 0x01);
    p.write_port(pic::command_port, pic::ocw3 | pic::ocw3_rr);
    EXPECT_EQ(p.read_port(pic::command_port), 0x08) << "IRR again";
    EXPECT_EQ(p.read_port(pic::data_port), 0x00) << "OCW3 leaves the mask alone";
}

}  // namespace
