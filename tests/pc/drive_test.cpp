// The drive: plain DOS names inside one folder, nothing outside it.
#include "pc/dos/drive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "pc/dos/errors.h"
#include "tests/support/support.h"

namespace {

using namespace pc;

TEST(Drive, AcceptsOnlyPlainDosNames) {
    struct Case {
        const char* name;
        std::uint16_t error;
    };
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

TEST(Drive, MatchesNamesWithoutRegardToCase) {
    test_support::TempFolder folder;
    std::ofstream(folder.path() / "Mixed.Txt") << "hello";
    const Drive drive(folder.path());
    EXPECT_EQ(drive.open("MIXED.TXT", false).error, 0);
    EXPECT_EQ(drive.open("mixed.txt", false).error, 0);
    EXPECT_EQ(drive.open("OTHER.TXT", false).error, dos_error::file_not_found);
    bool created = true;
    EXPECT_EQ(drive.create("mixed.TXT", &created).error, 0);
    EXPECT_FALSE(created) << "an existing file is truncated, not made anew";
    EXPECT_EQ(folder.files(), std::vector<std::string>{"Mixed.Txt"});
    EXPECT_EQ(drive.create("new.dat", &created).error, 0);
    EXPECT_TRUE(created);
    EXPECT_EQ(folder.files(), (std::vector<std::string>{"Mixed.Txt", "NEW.DAT"}));
    EXPECT_EQ(drive.remove("NEW.dat"), 0);
    EXPECT_EQ(drive.remove("NEW.DAT"), dos_error::file_not_found);
}

TEST(Drive, NeverFollowsALinkOutOfTheFolder) {
    test_support::TempFolder folder, outside;
    std::ofstream(outside.path() / "SECRET.TXT") << "secret";
    std::filesystem::create_symlink(outside.path() / "SECRET.TXT", folder.path() / "LINK.TXT");
    std::filesystem::create_directory(folder.path() / "SUBDIR");
    const Drive drive(folder.path());
    bool created = false;
    EXPECT_EQ(drive.open("LINK.TXT", false).error, dos_error::access_denied);
    EXPECT_EQ(drive.create("LINK.TXT", &created).error, dos_error::access_denied);
    EXPECT_EQ(drive.open("SUBDIR", false).error, dos_error::access_denied);
    EXPECT_EQ(drive.remove("SUBDIR"), dos_error::access_denied);
    std::ifstream secret(outside.path() / "SECRET.TXT");
    std::string content;
    secret >> content;
    EXPECT_EQ(content, "secret");
}

TEST(Drive, MissingFolderIsAClearError) {
    EXPECT_THROW(Drive("/nonexistent/krv-drive"), std::runtime_error);
}

}  // namespace
