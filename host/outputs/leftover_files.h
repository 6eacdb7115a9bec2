// The names a run has put on disk for files that are not complete yet, so
// that a fatal signal can remove them: kept in fixed storage, read by
// remove_leftover_files() with async-signal-safe calls only.
#pragma once

#include <filesystem>

namespace host {

// Notes a file to remove if the process dies; returns its slot, or -1 when
// all slots are taken (the file is then only removed by its owner).
int note_leftover_file(const std::filesystem::path& path);
// The file is complete or gone: forget it.
void forget_leftover_file(int slot);
// Unlinks every noted file; safe in a signal handler.
void remove_leftover_files();

}  // namespace host
