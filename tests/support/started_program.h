// A built program started in the background: its output is collected as it
// comes, standard input is a given descriptor (a terminal, a pipe, or
// nothing). `run` waits for one at once; tests that act on a program while it
// runs (signals, closing its window) keep it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/support.h"

namespace test_support {

class StartedProgram {
  public:
    // `input_fd` < 0: standard input reads nothing. The program runs in its
    // own process group, so that a signal meant for it reaches nothing else.
    StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   int input_fd, const RunSetting& setting);
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();  // kills a program that is still running

    // Waits until standard output or error holds `text`; false if the
    // program ended (or `seconds` passed) first.
    bool wait_for_text(const std::string& text, double seconds = 120);
    // The same for standard output alone.
    bool wait_for_out(const std::string& text, double seconds = 120);

    std::string out_so_far();
    std::string err_so_far();
    void send(int signal_number) const;
    pid_t pid() const { return pid_; }

    RunResult wait();

  private:
    bool wait_until(bool out_only, const std::string& text, double seconds);
    void collect(int fd, std::string& into);

    pid_t pid_ = 0;
    bool finished_ = false;
    std::mutex mutex_;
    std::string out_, err_;
    int closed_ = 0;
    std::vector<std::thread> readers_;
};

}  // namespace test_support
