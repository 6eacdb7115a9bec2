/*
 * Fills closed standard descriptors with /dev/null, and writes a text to standard output with its
 * failure turned into an exit code.
 */
#include "host/run/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace host {

void hold_closed_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Any other outcome than EBADF means that the number is in use, so it is left alone.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: this one, since those below it are open.
        ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

int print_to_standard_output(std::string_view program, std::string_view text) {
    // The flush is part of the test: fwrite may only fill the buffer, and a full device then shows
    // up in fflush alone.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "%.*s: cannot write standard output: %s\n",
                 static_cast<int>(program.size()), program.data(), std::strerror(errno));
    return 1;
}

}  // namespace host
