// What the fault tests share: the launcher and its show, the texts it ends
// with, WAV contents, a tmpfs over a test folder, a pseudo-terminal, and a
// snapshot of a folder to see that a run left it exactly as it was.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/support.h"

namespace fault_rig {

namespace fs = std::filesystem;

inline constexpr char closing_line[] = "Party Release... Final Release... Only Release!\n";
inline constexpr char signal_message[] = "launcher: stopped by a signal\n";
// Mode 13h comes right after the port echo: from then on the show runs.
inline constexpr char show_started[] = "220h\n";

inline fs::path launcher() {
    return test_support::bin_folder() / "launcher";
}

inline void copy_show(const fs::path& drive) {
    fs::copy_file(test_support::bin_folder() / "KRV_LA.000", drive / "KRV_LA.000");
}

// `text` with every `placeholder` in it replaced by `value`: the cases' way of
// naming a folder or file that exists only while the test runs.
inline std::string filled_in(std::string text, std::string_view placeholder,
                             const std::string& value) {
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;
         at += value.size())
        text.replace(at, placeholder.size(), value);
    return text;
}

inline std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// What the launcher said on stderr but the window's playback line, which a
// busy machine (a sanitized build, parallel tests) may cause by costing the
// window a frame.
inline std::string without_playback_line(const std::string& said) {
    std::string kept;
    for (std::size_t at = 0; at < said.size();) {
        const std::size_t end = std::min(said.find('\n', at), said.size() - 1) + 1;
        const std::string_view line(said.data() + at, end - at);
        if (!(line.starts_with("launcher: ") && line.find(" sound underrun") != line.npos &&
              line.ends_with(" shown late\n")))
            kept += line;
        at = end;
    }
    return kept;
}

using test_support::content_of;

// Whether the process has a handler of its own for the signal (SigCgt in its
// status), waiting up to `seconds` for it to install one.
inline bool catches_signal(pid_t pid, int signal_number, double seconds) {
    for (int waited_ms = 0; waited_ms < seconds * 1000; waited_ms += 10) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigCgt:") &&
                (std::stoull(line.substr(7), nullptr, 16) >> (signal_number - 1) & 1))
                return true;
        ::usleep(10'000);
    }
    return false;
}

// The sound of a WAV file's bytes, after the header.
inline std::string wav_data(const std::string& bytes) {
    return bytes.size() > 44 ? bytes.substr(44) : "";
}
inline bool silent(const std::string& sound) {
    return std::all_of(sound.begin(), sound.end(), [](char b) { return b == 0; });
}

// Every entry of a folder with its kind, contents and times, and the folder's
// own modification time: equal snapshots mean nothing was created, removed,
// renamed or written there, not even for a moment.
class FolderSnapshot {
  public:
    explicit FolderSnapshot(const fs::path& folder) {
        struct stat own {};
        ::stat(folder.c_str(), &own);
        folder_time_ = {own.st_mtim.tv_sec, own.st_mtim.tv_nsec};
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat s {};
            ::lstat(entry.path().c_str(), &s);
            entries_[entry.path().filename().string()] = {
                s.st_mode, s.st_ino, s.st_mtim.tv_nsec,
                S_ISREG(s.st_mode) ? content_of(entry.path()) : std::string()};
        }
    }
    bool operator==(const FolderSnapshot&) const = default;
    std::size_t size() const { return entries_.size(); }

  private:
    std::pair<long, long> folder_time_;
    struct Entry {
        mode_t mode;
        ino_t inode;
        long modified_ns;
        std::string content;
        bool operator==(const Entry&) const = default;
    };
    std::map<std::string, Entry> entries_;
};

// A tmpfs over a test folder for as long as it lives; mounted() is false
// where mounting is not permitted (the test then skips).
class Tmpfs {
  public:
    Tmpfs(const fs::path& where, const char* options) : where_(where) {
        if (::mount("krv-test", where.c_str(), "tmpfs", 0, options) == 0)
            mounted_ = true;
        else
            reason_ = std::strerror(errno);
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    ~Tmpfs() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    bool make_read_only() const {
        return ::mount("krv-test", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Fills the file system up, then gives back `bytes` of it.
    void fill_leaving(std::uintmax_t bytes) const {
        const fs::path filler = where_ / "FILLER.BIN";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            }
        }
        fs::resize_file(filler, fs::file_size(filler) - std::min(bytes, fs::file_size(filler)));
    }

  private:
    fs::path where_;
    bool mounted_ = false;
    std::string reason_;
};

// A pseudo-terminal as standard input, to see that the launcher gives the
// terminal back as it found it.
class Terminal {
  public:
    Terminal() {
        if (::openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        ::fcntl(controller_, F_SETFD, FD_CLOEXEC);
        ::fcntl(terminal_, F_SETFD, FD_CLOEXEC);
        ::tcgetattr(terminal_, &before_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal() {
        ::close(terminal_);
        ::close(controller_);
    }
    int fd() const { return terminal_; }
    bool as_it_was() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag &&
               std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before_.c_cc));
    }
    bool raw() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return !(now.c_lflag & ICANON) && !(now.c_lflag & ECHO);
    }

  private:
    int controller_ = -1;
    int terminal_ = -1;
    termios before_{};
};

}  // namespace fault_rig
