// DOS services as a program sees them through the bus.
#include "pc/dos/dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "pc/dos/errors.h"
#include "pc/dos/sha256.h"
#include "pc/pc.h"
#include "platform/platform.h"
#include "tests/support/printed_name.h"
#include "tests/support/support.h"

namespace {

using namespace pc;

// Each test gets a new PC whose drive is an empty temporary folder. The folder is declared before
// the PC because members are built in that order and destroyed in reverse, so the drive exists for
// as long as the PC does.
class DosServices : public ::testing::Test {
  protected:
    // Attaching the bus sends the platform's dos_ calls to this PC; without it the tests would
    // have nothing to answer them.
    DosServices() : pc_(PcOptions{folder_.path(), std::nullopt}) { platform::attach(pc_.bus()); }
    test_support::TempFolder folder_;
    Pc pc_;
};

// A DosResult carries either a result or, with carry set, an error code in the same value field.
// The checks on value alone therefore compare with codes from dos_error.
TEST_F(DosServices, FilesRoundTripThroughHandles) {
    using namespace platform;
    const DosResult created = dos_create("DATA.BIN", 0);
    ASSERT_FALSE(created.carry);
    const auto handle = static_cast<std::uint16_t>(created.value);
    EXPECT_EQ(dos_write(handle, "abcdef", 6).value, 6u);
    // Origin 2 counts from the end: 6 - 4 is position 2, so the read that follows gets the last
    // four bytes although eight were asked for.
    EXPECT_EQ(dos_seek(handle, 2, -4).value, 2u);
    char buffer[8] = {};
    const DosResult read = dos_read(handle, buffer, 8);
    EXPECT_EQ(read.value, 4u) << "a read past the end comes back short";
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(dos_seek(handle, 0, 1).value, 1u);
    EXPECT_FALSE(dos_close(handle).carry);

    // The handle was closed just above, so a second close is refused in the same way as a number
    // never handed out.
    EXPECT_EQ(dos_close(handle).value, dos_error::invalid_handle);
    EXPECT_EQ(dos_read(99, buffer, 1).value, dos_error::invalid_handle);
    // The access modes are 0, 1 and 2 for read, write and both, so 3 is refused even though the
    // file exists.
    EXPECT_EQ(dos_open("DATA.BIN", 0x03).value, dos_error::invalid_access);
    const DosResult missing = dos_open("NOFILE.BIN", 0);
    EXPECT_TRUE(missing.carry);
    EXPECT_EQ(missing.value, dos_error::file_not_found);
    // A path may not climb out of the drive's folder, and the error names the path and not the
    // file.
    EXPECT_EQ(dos_open("..\\DATA.BIN", 0).value, dos_error::path_not_found);
    // CON is a DOS device name and cannot be deleted as a file.
    EXPECT_EQ(dos_delete("CON").value, dos_error::access_denied);
    // Names are matched without regard to case, so this removes DATA.BIN.
    EXPECT_FALSE(dos_delete("data.bin").carry);
}

// Creating the same file again succeeds and uses up another handle each time, so one name is
// enough to fill the table.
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
        // Ends the test if the limit never takes effect, as the loop has no other way out.
        ASSERT_LT(handles.size(), 100u);
    }
    // DOS gives each program five standard handles at the start (input, output, error, auxiliary
    // and printer), so that many fewer are left to open.
    EXPECT_EQ(handles.size(), Dos::handles_per_program - 5);
}

// Sizes are in paragraphs of 16 bytes: 0x1000 is 64 KB, and 0xFFFF is nearly 1 MB, more than can
// be free below 640 KB.
TEST_F(DosServices, MemoryBlocksComeFromTheArena) {
    using namespace platform;
    const DosResult a = dos_allocate(0x1000);
    ASSERT_FALSE(a.carry);
    const DosResult huge = dos_allocate(0xFFFF);
    ASSERT_TRUE(huge.carry);
    EXPECT_EQ(huge.value, dos_error::not_enough_memory);
    // A refused request reports the largest free block in extra. Taking exactly that much leaves
    // nothing, so even a single paragraph is refused next.
    const DosResult largest = dos_allocate(huge.extra);
    EXPECT_FALSE(largest.carry) << "the size reported after a refusal can be had";
    EXPECT_TRUE(dos_allocate(1).carry);
    EXPECT_FALSE(dos_free(static_cast<std::uint16_t>(largest.value)).carry);
    // Only a segment that an allocation returned can be freed.
    EXPECT_EQ(dos_free(0x1234).value, dos_error::invalid_block);
    const DosResult again = dos_allocate(0x100);
    EXPECT_EQ(again.value, largest.value) << "first fit reuses the freed block";
    // The first block is still held, so the reused space must lie above it.
    EXPECT_GT(again.value, a.value);
}

// Reads in binary so that the bytes reach the hash unchanged. A file that cannot be opened reads
// as empty and yields the digest of no bytes instead of an error.
Sha256 digest_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return sha256(bytes);
}

// The 56-character text fits one 64-byte block but leaves no room for the padding and the length,
// so a second block is needed. The million letters exercise a long run of blocks.
TEST(Sha256, MatchesTheStandardsExamples) {
    const std::string abc = "abc";
    const std::string two_blocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const auto of = [](const std::string& text) {
        return hex(sha256({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    };
    EXPECT_EQ(of(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(of(abc), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(of(two_blocks), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(of(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// What EXEC finds under the show's name, and whether the PC was told its digest.
enum class ExecFile { missing, text, show, cut_short, module_with_constructor, link, folder };

// One row of the table below. The error is what the caller of dos_exec sees, and the notice is
// what the PC reports to its listener; an empty notice means that none may be sent.
struct ExecCase {
    const char* what;
    ExecFile file;
    bool listed;  // the file's own digest (for cut_short: the whole show's) is in the options
    std::uint16_t error;  // 0: it runs
    std::optional<DosNotice::Kind> notice;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExecCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ExecCase& c, std::ostream* out) {
    *out << c.what;
}

class ExecTest : public testing::TestWithParam<ExecCase> {};

// Puts one kind of file under the show's name, lists a digest or not, runs EXEC and compares the
// error, the notice and the return code with the table row.
TEST_P(ExecTest, RunsOnlyAProgramWithAKnownDigest) {
    const ExecCase& c = GetParam();
    // The marker goes into a second folder, so it does not appear on the DOS drive.
    test_support::TempFolder folder, outside;
    const std::filesystem::path file = folder.path() / "KRV_LA.000";
    const std::filesystem::path show = test_support::bin_folder() / "KRV_LA.000";
    const std::filesystem::path marker = outside.path() / "constructor_ran";
    ::setenv("KRV_TEST_MARKER", marker.c_str(), 1);
    // Starts as the digest of the whole show. The text and module cases replace it with their own
    // file's, while the cut-off copy keeps it and so cannot match.
    Sha256 digest = digest_of(show);
    switch (c.file) {
        case ExecFile::missing:
            break;
        case ExecFile::text:
            std::ofstream(file) << "not a program";
            digest = digest_of(file);
            break;
        case ExecFile::show:
            std::filesystem::copy_file(show, file);
            break;
        case ExecFile::cut_short:
            std::filesystem::copy_file(show, file);
            std::filesystem::resize_file(file, std::filesystem::file_size(show) / 2);
            break;
        case ExecFile::module_with_constructor:
            std::filesystem::copy_file(test_support::constructor_module(), file);
            digest = digest_of(file);
            break;
        case ExecFile::link:
            std::filesystem::create_symlink(show, file);
            // The link leads to the real show, whose digest is listed, so a refusal can only come
            // from its being a link.
            break;
        case ExecFile::folder:
            std::filesystem::create_directory(file);
            break;
    }
    PcOptions options{folder.path(), std::nullopt};
    // The list is keyed by the upper-case DOS name and has to be filled before the PC is built
    // from these options.
    if (c.listed) options.programs["KRV_LA.000"] = digest;
    Pc pc(options);
    std::vector<DosNotice> notices;
    // The listener is set before EXEC runs, so that a notice sent during the call is caught.
    pc.dos().set_notice_listener([&](const DosNotice& n) { notices.push_back(n); });
    platform::attach(pc.bus());
    // The name is given in lower case on purpose: it must still find the file and its digest, and
    // the notice must report it in upper case.
    const platform::DosResult r = platform::dos_exec("krv_la.000", nullptr);
    ::unsetenv("KRV_TEST_MARKER");
    EXPECT_EQ(r.carry, c.error != 0);
    if (c.error) {
        EXPECT_EQ(r.value, c.error);
    }
    // An assertion and not an expectation, because the next lines read the first notice.
    ASSERT_EQ(notices.size(), c.notice ? 1u : 0u);
    if (c.notice) {
        EXPECT_EQ(notices[0].kind, *c.notice);
        EXPECT_EQ(notices[0].name, "KRV_LA.000");
    }
    // A module's constructor runs as soon as it is loaded, before its entry is called. The marker
    // therefore tells whether a refused file was loaded at all, which the error code alone would
    // not show.
    const bool ran = c.error == 0;
    EXPECT_EQ(std::filesystem::exists(marker), ran && c.file == ExecFile::module_with_constructor)
        << "nothing of a refused file is mapped";
    if (ran) {
        // The show ends with 0 and the test module with 7, so the code also tells which program
        // ran.
        EXPECT_EQ(pc.dos().child_return_code(), c.file == ExecFile::show ? 0 : 7);
    }
}

using Kind = DosNotice::Kind;
// Several rows share invalid_format, and only the notice separates them. The text file has its
// digest listed, so it passes that check and fails when loaded; the unlisted and cut-off files are
// stopped at the digest.
INSTANTIATE_TEST_SUITE_P(
    Dos, ExecTest,
    testing::Values(ExecCase{"Missing", ExecFile::missing, true, dos_error::file_not_found,
                             Kind::program_missing},
                    ExecCase{"NotAProgram", ExecFile::text, true, dos_error::invalid_format,
                             Kind::program_not_loadable},
                    ExecCase{"TheShow", ExecFile::show, true, 0, std::nullopt},
                    ExecCase{"TheShowUnlisted", ExecFile::show, false, dos_error::invalid_format,
                             Kind::program_unknown},
                    ExecCase{"TheShowCutShort", ExecFile::cut_short, true,
                             dos_error::invalid_format, Kind::program_unknown},
                    ExecCase{"AnotherModule", ExecFile::module_with_constructor, false,
                             dos_error::invalid_format, Kind::program_unknown},
                    ExecCase{"AnotherModuleListed", ExecFile::module_with_constructor, true, 0,
                             std::nullopt},
                    ExecCase{"ALinkToTheShow", ExecFile::link, true, dos_error::access_denied,
                             Kind::program_is_link},
                    ExecCase{"AFolder", ExecFile::folder, true, dos_error::access_denied,
                             Kind::program_not_a_file}),
    test_support::printed_name);

// A program built into the drive, as the web build's show is.
int built_in_runs = 0;
// Runs as the child program: it attaches to the bus it is given, counts the call and ends with 7,
// the code the tests read back through child_return_code.
void built_in_entry(const krv_bus* bus) {
    platform::attach(bus);
    ++built_in_runs;
    platform::dos_terminate(7);
}

// Both programs share one entry point and differ only in name and image size, so a different
// outcome must come from one of those two.
class BuiltInPrograms : public ::testing::Test {
  protected:
    static constexpr std::uint32_t small_image = 4096;
    // 1 MB is more than a DOS program can ever be given, while 4 KB fits easily.
    static constexpr std::uint32_t too_big_image = 1024 * 1024;
    BuiltInPrograms()
        : pc_(PcOptions{folder_.path(),
                        std::nullopt,
                        {{"TINY.EXE", built_in_entry, small_image},
                         {"HUGE.EXE", built_in_entry, too_big_image}}}) {
        platform::attach(pc_.bus());
        // The counter is a global that outlives each test, so it is cleared here.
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
        // Cleared for each spelling, so a count of 1 means that this very call ran the program
        // once.
        built_in_runs = 0;
        const platform::DosResult r = platform::dos_exec(name, nullptr);
        EXPECT_FALSE(r.carry) << name;
        EXPECT_EQ(built_in_runs, 1) << name;
        EXPECT_EQ(pc_.dos().child_return_code(), 7) << name;
    }
    built_in_runs = 0;
    // EXEC adds no extension: TINY does not find TINY.EXE. A path leading out of the folder is
    // refused even when its last part names a built-in program.
    EXPECT_EQ(platform::dos_exec("TINY", nullptr).value, dos_error::file_not_found);
    EXPECT_EQ(platform::dos_exec("..\\TINY.EXE", nullptr).value, dos_error::path_not_found);
    EXPECT_EQ(built_in_runs, 0);
}

// A built-in program has no file to load, but its declared size must still be available as DOS
// memory. The request fails before the entry is called, so the count stays 0.
TEST_F(BuiltInPrograms, ExecReservesTheirImageSize) {
    const platform::DosResult r = platform::dos_exec("HUGE.EXE", nullptr);
    EXPECT_EQ(r.value, dos_error::not_enough_memory);
    EXPECT_EQ(built_in_runs, 0);
}

}  // namespace
