// The drive: plain DOS names inside one folder, nothing outside it.
#include "pc/dos/drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "pc/dos/errors.h"
#include "tests/support/support.h"

namespace {

using namespace pc;

// Checks a drive from two sides: the error codes and contents a DOS program gets through it, and
// what the real folder on disk holds afterwards. File names are first judged on their own by
// check_name, without a folder. The other cases put real files in temporary folders, then open,
// create and remove them through a Drive, where error 0 means success. read_all and write_text
// work directly on the descriptor inside an Opened, so one open file can be written and then seen
// through a second open.
TEST(Drive, AcceptsOnlyPlainDosNames) {
    struct Case {
        const char* name;
        std::uint16_t error;
    };
    // Two kinds of refusal are told apart. A name of the wrong shape gives path_not_found:
    // 12345678.ABC fits with 8 and 3 characters, while NINECHARS has nine and LONG is a fourth
    // letter too many. A device name gives access_denied, in lower case and with an extension too,
    // as con.txt shows.
    const Case cases[] = {
        {"K0RV4N.M0D", 0},
        {"krv_la.000", 0},
        {"A", 0},
        {"12345678.ABC", 0},
        {"", dos_error::path_not_found},
        {".", dos_error::path_not_found},
        {"..", dos_error::path_not_found},
        {"..\\SECRET.TXT", dos_error::path_not_found},
        {"../SECRET.TXT", dos_error::path_not_found},
        {"SUB\\FILE.TXT", dos_error::path_not_found},
        {"C:FILE.TXT", dos_error::path_not_found},
        {"\\ETC\\PASSWD", dos_error::path_not_found},
        {"/etc/passwd", dos_error::path_not_found},
        {"NINECHARS.TXT", dos_error::path_not_found},
        {"A.LONG", dos_error::path_not_found},
        {"A.B.C", dos_error::path_not_found},
        {"SPACE .TXT", dos_error::path_not_found},
        {"NUL", dos_error::access_denied},
        {"con.txt", dos_error::access_denied},
        {"COM1", dos_error::access_denied},
        {"LPT3.DOC", dos_error::access_denied},
    };
    for (const Case& c : cases) EXPECT_EQ(Drive::check_name(c.name), c.error) << c.name;
}

using test_support::content_of;

// Reads at explicit offsets with pread, which leaves the descriptor's own position alone, so a
// write_text after it still starts where it would have without the read. The open must have
// succeeded, because the descriptor is used unchecked.
std::string read_all(const Drive::Opened& opened) {
    std::string text;
    char buffer[64];
    ssize_t n;
    // The text's length so far is the next offset. End of file (0) and a read error (-1) both end
    // the loop, so an error shows up as a text that is too short.
    while ((n = ::pread(opened.fd->get(), buffer, sizeof buffer, static_cast<off_t>(text.size()))) >
           0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Returns void because ASSERT_EQ needs that. A failed assertion leaves this helper but not the
// calling test, which runs on.
void write_text(const Drive::Opened& opened, const std::string& text) {
    ASSERT_EQ(::write(opened.fd->get(), text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
}

TEST(Drive, MatchesNamesWithoutRegardToCase) {
    test_support::TempFolder folder;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // drive looks at the folder.
    std::ofstream(folder.path() / "Mixed.Txt") << "hello";
    Drive drive(folder.path());
    EXPECT_EQ(read_all(drive.open("MIXED.TXT", false)), "hello");
    EXPECT_EQ(read_all(drive.open("mixed.txt", false)), "hello");
    EXPECT_EQ(drive.open("OTHER.TXT", false).error, dos_error::file_not_found);
    // The name differs from the file's only in case, so this create has to hit the existing file
    // and empty it, not add a second one beside it.
    EXPECT_EQ(drive.create("mixed.TXT").error, 0);
    EXPECT_EQ(read_all(drive.open("MIXED.txt", false)), "") << "created anew, empty";
    EXPECT_EQ(drive.remove("NEW.dat"), dos_error::file_not_found);
}

// What the programs create or change is theirs alone: the folder, the private
// folder and another run on the same folder see none of it.
TEST(Drive, ChangesStayInThePrivateLayer) {
    test_support::TempFolder folder, private_folder;
    std::ofstream(folder.path() / "KEEP.TXT") << "original";
    std::ofstream(folder.path() / "GONE.TXT") << "to be removed";
    Drive drive(folder.path(), private_folder.path());
    // Made before any change and given the same two folders, so the checks at the end can tell a
    // private change from a shared one.
    Drive other_run(folder.path(), private_folder.path());

    const Drive::Opened changed = drive.open("KEEP.TXT", true);
    ASSERT_EQ(changed.error, 0);
    EXPECT_EQ(read_all(changed), "original") << "a writable open starts from the folder's file";
    // The write starts at offset 0 and cuts nothing off. REWRITTEN has 9 letters against the 8 of
    // the original, so it covers the old text completely.
    write_text(changed, "REWRITTEN");
    // The writable open is still held here: a second open must see the new bytes without the first
    // being closed.
    EXPECT_EQ(read_all(drive.open("KEEP.TXT", false)), "REWRITTEN");

    const Drive::Opened made = drive.create("NEW.DAT");
    ASSERT_EQ(made.error, 0);
    write_text(made, "new");
    EXPECT_EQ(read_all(drive.open("new.dat", false)), "new");

    EXPECT_EQ(drive.remove("GONE.TXT"), 0);
    EXPECT_EQ(drive.open("GONE.TXT", false).error, dos_error::file_not_found);
    // A removed name counts as missing for a second remove as well, although the folder still
    // holds the file.
    EXPECT_EQ(drive.remove("GONE.TXT"), dos_error::file_not_found);
    EXPECT_EQ(drive.create("GONE.TXT").error, 0) << "a removed name can be made again";
    EXPECT_EQ(drive.remove("NEW.DAT"), 0);
    EXPECT_EQ(drive.open("NEW.DAT", false).error, dos_error::file_not_found);

    // GONE.TXT was removed and made again through the drive, and its real file must have survived
    // both. The vectors are compared in order, and NEW.DAT must not appear.
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"GONE.TXT", "KEEP.TXT"}));
    EXPECT_EQ(content_of(folder.path() / "KEEP.TXT"), "original");
    EXPECT_EQ(content_of(folder.path() / "GONE.TXT"), "to be removed");
    EXPECT_TRUE(private_folder.files().empty()) << "private files have no names";
    EXPECT_EQ(read_all(other_run.open("KEEP.TXT", false)), "original");
    EXPECT_EQ(other_run.open("NEW.DAT", false).error, dos_error::file_not_found);
}

// The private layer lives in memory: a fallback folder that is not there
// does not matter (the launcher's tests run the fallback itself).
TEST(Drive, ThePrivateLayerNeedsNoFolder) {
    test_support::TempFolder folder;
    std::ofstream(folder.path() / "KEEP.TXT") << "original";
    Drive drive(folder.path(), folder.path() / "missing");
    const Drive::Opened made = drive.create("NEW.DAT");
    ASSERT_EQ(made.error, 0);
    write_text(made, "new");
    EXPECT_EQ(read_all(drive.open("NEW.DAT", false)), "new");
    const Drive::Opened changed = drive.open("KEEP.TXT", true);
    ASSERT_EQ(changed.error, 0);
    // Exactly as long as the original's 8 characters, so nothing of the old text is left behind
    // it.
    write_text(changed, "CHANGED!");
    EXPECT_EQ(read_all(drive.open("KEEP.TXT", false)), "CHANGED!");
    EXPECT_TRUE(drive.private_folder().empty()) << "in memory";
    EXPECT_EQ(folder.files(), std::vector<std::string>{"KEEP.TXT"});
    EXPECT_EQ(content_of(folder.path() / "KEEP.TXT"), "original");
}

TEST(Drive, NeverFollowsALinkOutOfTheFolder) {
    test_support::TempFolder folder, outside;
    std::ofstream(outside.path() / "SECRET.TXT") << "secret";
    std::filesystem::create_symlink(outside.path() / "SECRET.TXT", folder.path() / "LINK.TXT");
    std::filesystem::create_directory(folder.path() / "SUBDIR");
    Drive drive(folder.path());
    EXPECT_EQ(drive.open("LINK.TXT", false).error, dos_error::access_denied);
    // The DOS error is the same for a link and a folder; trouble is what tells the two causes
    // apart.
    EXPECT_EQ(drive.open("LINK.TXT", false).trouble, Drive::Trouble::link);
    // Creating empties an existing file, so following the link here would wipe the file outside.
    // The read at the end would then find no text.
    EXPECT_EQ(drive.create("LINK.TXT").error, dos_error::access_denied);
    EXPECT_EQ(drive.open("SUBDIR", false).error, dos_error::access_denied);
    EXPECT_EQ(drive.open("SUBDIR", false).trouble, Drive::Trouble::not_a_file);
    EXPECT_EQ(drive.remove("SUBDIR"), dos_error::access_denied);
    std::ifstream secret(outside.path() / "SECRET.TXT");
    std::string content;
    secret >> content;
    EXPECT_EQ(content, "secret");
}

TEST(Drive, MissingFolderIsAClearError) {
    test_support::TempFolder folder;
    // The main folder must exist when the drive is built, unlike the private one, whose absence is
    // accepted.
    EXPECT_THROW(Drive(folder.path() / "missing"), std::runtime_error);
}

}  // namespace
