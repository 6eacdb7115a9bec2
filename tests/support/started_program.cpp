/*
 * Spawns a program with its standard output and error on two pipes and gives each pipe a thread
 * that appends what arrives to a string under one mutex. The waiting functions poll those strings,
 * so a test can act as soon as some text shows up. `wait` joins both threads before it reaps the
 * child, and the destructor goes through it too after a kill, so the threads never outlive the
 * strings they fill.
 */
#include "tests/support/started_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

StartedProgram::StartedProgram(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments, int input_fd,
                               const RunSetting& setting) {
    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the child; the copies that dup2 makes on 0, 1
    // and 2 do not carry the flag and stay open there.
    if (::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) throw std::runtime_error("pipe failed");
    const int no_input = input_fd < 0 ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd < 0 ? no_input : input_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    if (!setting.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setting.folder.c_str());
    std::vector<std::string> environment = environment_with(setting.environment);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{program.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // No group number is set in the attributes, so the child leads a new group numbered like its
    // own pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int spawned =
        ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (no_input >= 0) ::close(no_input);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("cannot start " + program.string());
    }
    // A reader stops at end of file, which comes only when no write end is left open, hence the
    // parent's two closes above.
    readers_.emplace_back([this, fd = out[0]] { collect(fd, out_); });
    readers_.emplace_back([this, fd = err[0]] { collect(fd, err_); });
}

StartedProgram::~StartedProgram() {
    if (!finished_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

bool StartedProgram::wait_for_text(const std::string& text, double seconds) {
    return wait_until(false, text, seconds);
}

bool StartedProgram::wait_for_out(const std::string& text, double seconds) {
    return wait_until(true, text, seconds);
}

bool StartedProgram::wait_until(bool out_only, const std::string& text, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            if (out_.find(text) != std::string::npos) return true;
            if (!out_only && err_.find(text) != std::string::npos) return true;
            // Both streams have ended and the searches under this same lock found nothing, so
            // waiting longer cannot help.
            if (closed_ == 2) return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string StartedProgram::out_so_far() {
    std::lock_guard lock(mutex_);
    return out_;
}

std::string StartedProgram::err_so_far() {
    std::lock_guard lock(mutex_);
    return err_;
}

void StartedProgram::send(int signal_number) const {
    ::kill(pid_, signal_number);
}

RunResult StartedProgram::wait() {
    // The readers must drain the pipes first, or a child with much output would block on a full
    // pipe and never exit. After the joins nothing else writes the strings, so they are read below
    // without the lock.
    for (std::thread& reader : readers_) reader.join();
    readers_.clear();
    int status = 0;
    ::waitpid(pid_, &status, 0);
    finished_ = true;
    RunResult result;
    // A program killed by SIGKILL, signal 9, gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = out_;
    result.err = err_;
    return result;
}

void StartedProgram::collect(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard lock(mutex_);
        into.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::lock_guard lock(mutex_);
    ++closed_;
}

}  // namespace test_support
