// DOS services as a program sees them through the bus.
#include "pc/dos/dos.h"

#include <gtest/gtest.h>

#include "pc/dos/errors.h"
#include "pc/pc.h"
#include "platform/platform.h"
#include "tests/support/support.h"

namespace {

using namespace pc;

class DosServices : public ::testing::Test {
  protected:
    DosServices() : pc_(PcOptions{folder_.path(), std::nullopt}) { platform::attach(pc_.bus()); }
    test_support::TempFolder folder_;
    Pc pc_;
};

TEST_F(DosServices, FilesRoundTripThroughHandles) {
    using namespace platform;
    const DosResult created = dos_create("DATA.BIN", 0);
    ASSERT_FALSE(created.carry);
    const auto handle = static_cast<std::uint16_t>(created.value);
    EXPECT_EQ(dos_write(handle, "abcdef", 6).value, 6u);
    EXPECT_EQ(dos_seek(handle, 2, -4).value, 2u);
    char buffer[8] = {};
    const DosResult read = dos_read(handle, buffer, 8);
    EXPECT_EQ(read.value, 4u) << "a read past the end comes back short";
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(dos_seek(handle, 0, 1).value, 1u);
    EXPECT_FALSE(dos_close(handle).carry);

    EXPECT_EQ(dos_close(handle).value, dos_error::invalid_handle);
    EXPECT_EQ(dos_read(99, buffer, 1).value, dos_error::invalid_handle);
    EXPECT_EQ(dos_open("DATA.BIN", 0x03).value, dos_error::invalid_access);
    const DosResult missing = dos_open("NOFILE.BIN", 0);
    EXPECT_TRUE(missing.carry);
    EXPECT_EQ(missing.value, dos_error::file_not_found);
    EXPECT_EQ(dos_open("..\\DATA.BIN", 0).value, dos_error::path_not_found);
    EXPECT_EQ(dos_delete("CON").value, dos_error::access_denied);
    EXPECT_FALSE(dos_delete("data.bin").carry);
}

TEST_F(DosServices, HandlesRunOut) {
    using namespace platform;
    std::vector<std::uint16_t> handles;
    for (;;) {
        const DosResult r = dos_create("MANY.TXT", 0);
        if (r.carry) {
            EXPECT_EQ(r.value, dos_error::too_many_open_files);
            break;
        }
        handles.push_back(static_cast<std::uint16_t>(r.value));
        ASSERT_LT(handles.size(), 100u);
    }
    EXPECT_EQ(handles.size(), Dos::handles_per_program - 5);
}

TEST_F(DosServices, MemoryBlocksComeFromTheArena) {
    using namespace platform;
    const DosResult a = dos_allocate(0x1000);
    ASSERT_FALSE(a.carry);
    const DosResult huge = dos_allocate(0xFFFF);
    ASSERT_TRUE(huge.carry);
    EXPECT_EQ(huge.value, dos_error::not_enough_memory);
    const DosResult largest = dos_allocate(huge.extra);
    EXPECT_FALSE(largest.carry) << "the size reported after a refusal can be had";
    EXPECT_TRUE(dos_allocate(1).carry);
    EXPECT_FALSE(dos_free(static_cast<std::uint16_t>(largest.value)).carry);
    EXPECT_EQ(dos_free(0x1234).value, dos_error::invalid_block);
    const DosResult again = dos_allocate(0x100);
    EXPECT_EQ(again.value, largest.value) << "first fit reuses the freed block";
    EXPECT_GT(again.value, a.value);
}

TEST_F(DosServices, ExecRefusesWhatIsNoProgram) {
    using namespace platform;
    EXPECT_EQ(dos_exec("KRV_LA.000", nullptr).value, dos_error::file_not_found);
    FILE* f = std::fopen((folder_.path() / "KRV_LA.000").c_str(), "w");
    std::fputs("not a program", f);
    std::fclose(f);
    EXPECT_EQ(dos_exec("KRV_LA.000", nullptr).value, dos_error::invalid_format);
}

TEST_F(DosServices, ExecRunsTheShowAndKeepsItsReturnCode) {
    std::filesystem::copy_file(test_support::bin_folder() / "KRV_LA.000",
                               folder_.path() / "KRV_LA.000");
    const platform::DosResult r = platform::dos_exec("KRV_LA.000", nullptr);
    EXPECT_FALSE(r.carry);
    EXPECT_EQ(pc_.dos().child_return_code(), 0);
}

// A program built into the drive, as the web build's show is.
int built_in_runs = 0;
void built_in_entry(const krv_bus* bus) {
    platform::attach(bus);
    ++built_in_runs;
    platform::dos_terminate(7);
}

class BuiltInPrograms : public ::testing::Test {
  protected:
    static constexpr std::uint32_t small_image = 4096;
    static constexpr std::uint32_t too_big_image = 1024 * 1024;
    BuiltInPrograms()
        : pc_(PcOptions{folder_.path(),
                        std::nullopt,
                        {{"TINY.EXE", built_in_entry, small_image},
                         {"HUGE.EXE", built_in_entry, too_big_image}}}) {
        platform::attach(pc_.bus());
        built_in_runs = 0;
    }
    test_support::TempFolder folder_;
    Pc pc_;
};

TEST_F(BuiltInPrograms, ExecFindsThemByDosNameAheadOfTheFolder) {
    // A file of the same name that is no program: the built-in one runs.
    FILE* f = std::fopen((folder_.path() / "TINY.EXE").c_str(), "w");
    std::fputs("not a program", f);
    std::fclose(f);
    for (const char* name : {"TINY.EXE", "tiny.exe"}) {
        built_in_runs = 0;
        const platform::DosResult r = platform::dos_exec(name, nullptr);
        EXPECT_FALSE(r.carry) << name;
        EXPECT_EQ(built_in_runs, 1) << name;
        EXPECT_EQ(pc_.dos().child_return_code(), 7) << name;
    }
    built_in_runs = 0;
    EXPECT_EQ(platform::dos_exec("TINY", nullptr).value, dos_error::file_not_found);
    EXPECT_EQ(platform::dos_exec("..\\TINY.EXE", nullptr).value, dos_error::path_not_found);
    EXPECT_EQ(built_in_runs, 0);
}

TEST_F(BuiltInPrograms, ExecReservesTheirImageSize) {
    const platform::DosResult r = platform::dos_exec("HUGE.EXE", nullptr);
    EXPECT_EQ(r.value, dos_error::not_enough_memory);
    EXPECT_EQ(built_in_runs, 0);
}

}  // namespace
