// What tests share: temporary folders, running the built programs, and
// finding the build's output.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The folder that holds launcher, KRV_LA.000 and modplay.
std::filesystem::path bin_folder();
std::filesystem::path source_folder();
// A program module that is not the show (support/constructor_module.cpp).
std::filesystem::path constructor_module();
// A wrapper that runs a program where memfd_create fails
// (support/without_memory_files.cpp): `without_memory_files PROGRAM ARGS...`.
std::filesystem::path without_memory_files();

// The whole of a file's bytes; empty where it cannot be read.
std::string content_of(const std::filesystem::path& file);

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> files() const;  // names, sorted

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int exit_code = -1;  // 128 + n when killed by signal n
    std::string out;
    std::string err;
};

// Where and with what environment a program runs: NAME=VALUE sets a
// variable, a plain NAME removes it.
struct RunSetting {
    std::vector<std::string> environment;
    std::filesystem::path folder;  // empty: the test's own
};

// This process's environment with the changes of RunSetting::environment.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

// Runs a program with arguments, standard input from `input` (at most what
// a pipe holds, 64 KB), and waits (a StartedProgram, started_program.h).
RunResult run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::string& input = "", const RunSetting& setting = {});

// Runs `work` in a forked copy of this process, whose program data are still
// at their stored values, and returns what it returned.
std::string in_fresh_process(const std::function<std::string()>& work);

}  // namespace test_support
