/*
 * Keeps a fixed table of paths that a signal handler can walk without allocating or locking.
 * Noting a file claims a slot, forgetting it releases the slot, and removal unlinks whatever is
 * still marked.
 */
#include "host/outputs/leftover_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>

namespace host {
namespace {

constexpr int slots = 16;

struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};

// Constant-initialised, so a signal handler may read it at any time.
std::array<Slot, slots> noted;

}  // namespace

int note_leftover_file(const std::filesystem::path& path) {
    std::error_code error;
    // An absolute path still names the file after a change of directory.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error || absolute.native().size() >= PATH_MAX) return -1;
    for (int i = 0; i < slots; ++i) {
        Slot& slot = noted[i];
        if (slot.used.load()) continue;
        // The path is copied before the slot is marked used, so a handler never reads a
        // half-written name.
        std::strcpy(slot.path, absolute.c_str());
        slot.used.store(true);
        return i;
    }
    return -1;
}

void forget_leftover_file(int slot) {
    // Accepts the -1 of a failed note, so callers need not check.
    if (slot >= 0) noted[slot].used.store(false);
}

void remove_leftover_files() {
    for (Slot& slot : noted)
        if (slot.used.load()) ::unlink(slot.path);
}

}  // namespace host
