// DOS file names and EXEC names, given to the drive's name check and to
// open, create, remove and EXEC of the DOS, over a drive folder with awkward
// entries: names in mixed case, a folder, a FIFO, a symbolic link out of the
// folder and a dangling one, a file that is no program.
//
// Every input is a list of operations: one byte that picks the operation (and
// the access mode of an open), then the name up to a zero byte. After each
// input the PC starts afresh, with an empty private layer; a folder that
// changed in any way, or any change beside it, is a fault.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "fuzz/scratch_folder.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;

// Regular files of the drive and what they hold.
const std::map<std::string, std::string> drive_files = {
    {"README.TXT", "read me\n"},
    {"mixed.Dat", "mixed case\n"},
    {"KRV_LA.000", "not a program module"},
    {"EMPTY", ""},
    {"TOOLONGNAME.TXT", "not an 8.3 name\n"},
};
constexpr char outside_text[] = "beside the drive\n";

std::string content_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "dos_names: %s\n", what.c_str());
    std::abort();
}

class Fixture {
  public:
    Fixture() : root_("dos-names"), drive_(root_.path() / "drive") {
        fs::create_directory(drive_);
        fuzz::write_file(root_.path() / "outside.txt",
                         reinterpret_cast<const std::uint8_t*>(outside_text),
                         sizeof outside_text - 1);
        make_entries();
    }

    // A fresh PC on the drive, whose private layer starts empty.
    pc::Dos& fresh_dos() {
        pc_.reset();
        pc_.emplace(pc::PcOptions{drive_, std::nullopt});
        return pc_->dos();
    }

    // Makes the drive's awkward entries.
    void make_entries() {
        for (const auto& [name, text] : drive_files)
            fuzz::write_file(drive_ / name, reinterpret_cast<const std::uint8_t*>(text.data()),
                             text.size());
        fs::create_directory(drive_ / "SUBDIR");
        ::mkfifo((drive_ / "FIFO").c_str(), 0644);
        fs::create_symlink("../outside.txt", drive_ / "LINK.TXT");
        fs::create_symlink("../made_outside.txt", drive_ / "DANGLE.TXT");
    }

    void check_untouched() const {
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(drive_)) {
            const std::string name = entry.path().filename().string();
            if (!drive_files.contains(name) && name != "SUBDIR" && name != "FIFO" &&
                name != "LINK.TXT" && name != "DANGLE.TXT")
                fault("a file was left on the drive: " + name);
            ++entries;
        }
        if (entries != drive_files.size() + 4) fault("an entry of the drive is gone");
        for (const auto& [name, text] : drive_files)
            if (content_of(drive_ / name) != text ||
                !fs::is_regular_file(fs::symlink_status(drive_ / name)))
                fault("a file of the drive changed: " + name);
        if (!fs::is_symlink(fs::symlink_status(drive_ / "LINK.TXT")) ||
            !fs::is_symlink(fs::symlink_status(drive_ / "DANGLE.TXT")))
            fault("a link of the drive changed");
        std::size_t beside = 0;
        for (const auto& entry : fs::directory_iterator(root_.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "drive" && name != "outside.txt")
                fault("a file appeared beside the drive: " + name);
            ++beside;
        }
        if (beside != 2 || content_of(root_.path() / "outside.txt") != outside_text)
            fault("the file beside the drive changed");
        if (!fs::is_empty(drive_ / "SUBDIR"))
            fault("something was written into a folder on the drive");
    }

  private:
    fuzz::ScratchFolder root_;
    fs::path drive_;
    std::optional<pc::Pc> pc_;
};

enum Operation : std::uint8_t { check, open_file, create_file, remove_file, exec_file, operations };

void close_if_opened(pc::Dos& dos, const krv_dos_result& result) {
    if (!result.carry) dos.close(static_cast<std::uint16_t>(result.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    pc::Dos& dos = fixture.fresh_dos();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at < input.size()) {
        const auto code = static_cast<std::uint8_t>(input[at++]);
        const std::size_t end = std::min(input.find('\0', at), input.size());
        const std::string name(input.substr(at, end - at));
        at = end + 1;
        const std::uint16_t error = pc::Drive::check_name(name);
        if (error != 0 && error != 3 && error != 5)
            fault("check_name gave error " + std::to_string(error));
        switch (code % operations) {
            case check:
                break;
            case open_file: {
                const krv_dos_result opened =
                    dos.open(name.c_str(), static_cast<std::uint8_t>(code / operations));
                if (!opened.carry) {
                    char buffer[64];
                    dos.read(static_cast<std::uint16_t>(opened.value), buffer, sizeof buffer);
                }
                close_if_opened(dos, opened);
                break;
            }
            case create_file:
                close_if_opened(dos, dos.create(name.c_str(), 0));
                break;
            case remove_file:
                dos.remove(name.c_str());
                break;
            case exec_file:
                if (!dos.exec(name.c_str(), nullptr).carry)
                    fault("EXEC ran a file that is no program");
                break;
        }
    }
    fixture.check_untouched();
    return 0;
}
