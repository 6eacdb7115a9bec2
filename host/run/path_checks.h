// The checks that both option parsers make of the paths they are given,
// before anything runs. Each throws UsageError in the words of usage.h, with
// the system's own reason for a name it refuses (a part too long, a loop of
// links, a path through a file); none lets the file system's exceptions out.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// A file can be made or replaced under `file`: its folder is there and
// can be written.
void check_writable(const std::string& option, const std::filesystem::path& file);
// An output: a file as for check_writable, or a stream (a pipe, a character
// device, "-" for standard output).
void check_output(const std::string& option, const std::filesystem::path& file);
// A folder that is there.
void check_folder(const std::string& option, const std::filesystem::path& folder);
// A folder to write files into: one that is there, or that can be made.
void check_folder_to_fill(const std::string& option, const std::filesystem::path& folder);

}  // namespace host
