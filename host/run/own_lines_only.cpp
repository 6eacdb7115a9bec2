/*
 * Points stderr at a memory file for the object's life, then puts the real stderr back and copies
 * out the held lines that start with the prefix.
 */
#include "host/run/own_lines_only.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

namespace host {

OwnLinesOnly::OwnLinesOnly(std::string prefix) : prefix_(std::move(prefix)) {
    // Text buffered before now belongs to the real stderr, so it goes out before the switch.
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    held_ = ::memfd_create("krv-stderr", MFD_CLOEXEC);
    if (saved_ >= 0 && held_ >= 0 && ::dup2(held_, STDERR_FILENO) >= 0) return;
    // Without a place to hold them, the lines go through as they come.
    if (saved_ >= 0) ::close(saved_);
    if (held_ >= 0) ::close(held_);
    // Both are -1 or both are open; the destructor tests only saved_.
    saved_ = held_ = -1;
}

OwnLinesOnly::~OwnLinesOnly() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::string said;
    char buffer[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(held_, buffer, sizeof buffer, at);
        if (n <= 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    ::close(held_);
    for (std::size_t at = 0; at < said.size();) {
        // For a last line without a newline find gives npos, min picks size - 1, and `end` becomes
        // size.
        const std::size_t end = std::min(said.find('\n', at), said.size() - 1) + 1;
        const std::string_view line(said.data() + at, end - at);
        if (line.starts_with(prefix_)) std::fwrite(line.data(), 1, line.size(), stderr);
        at = end;
    }
    std::fflush(stderr);
}

}  // namespace host
