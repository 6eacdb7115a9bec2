/*
 * Finds the build's output, makes throwaway folders and runs work in other processes. `run` fills
 * a pipe before the program starts and leaves the output to StartedProgram, while
 * `in_fresh_process` forks without starting a program and brings a string back through a pipe.
 * Failures to set up a folder or a pipe are thrown.
 */
#include "tests/support/support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tests/support/started_program.h"

extern char** environ;

namespace test_support {

// The environment variable, read at each call, wins over the path fixed at build time.
std::filesystem::path bin_folder() {
    const char* bin = std::getenv("KRV_BIN");
    return bin != nullptr ? bin : KRV_BIN_DIR;
}

std::filesystem::path source_folder() {
    const char* source = std::getenv("KRV_SOURCE");
    return source != nullptr ? source : KRV_SOURCE_DIR;
}

std::filesystem::path constructor_module() {
    return KRV_CONSTRUCTOR_MODULE;
}

std::filesystem::path without_memory_files() {
    return KRV_WITHOUT_MEMORY_FILES;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krv-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name only after the call.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have taken away its own rights to the folder; they are given back first, since
    // removal has to list and change it. Errors go into `ignored` because a destructor must not
    // throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string content_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TempFolder::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    for (const std::string& change : changes) {
        // Without a '=' find gives npos, and substr then takes the whole string as the name.
        const std::string name = change.substr(0, change.find('='));
        // Comparing with the '=' included keeps longer names: a change to HOME drops "HOME=/a" but
        // not "HOMEPAGE=x". Changes apply in order, so the last one for a name wins.
        std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name + "="); });
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    return environment;
}

RunResult run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
              const std::string& input, const RunSetting& setting) {
    if (input.empty()) return StartedProgram(program, arguments, -1, setting).wait();
    int in[2];
    if (::pipe2(in, O_CLOEXEC)) throw std::runtime_error("pipe failed");
    // The whole input goes into the pipe while this end still holds it open,
    // so that a program that ends without reading it raises no SIGPIPE here.
    if (input.size() > static_cast<std::size_t>(::fcntl(in[1], F_GETPIPE_SZ)))
        throw std::invalid_argument("input longer than a pipe holds");
    // Nothing reads the pipe yet, so these writes rely on the size check above to finish without
    // blocking. The write end is closed before the program starts, which lets it see the end of
    // its input.
    for (std::size_t done = 0; done < input.size();) {
        const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
        if (n <= 0) throw std::runtime_error("cannot write the input");
        done += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
    StartedProgram started(program, arguments, in[0], setting);
    ::close(in[0]);
    return started.wait();
}

std::string in_fresh_process(const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel)) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        std::string result;
        try {
            result = work();
        } catch (...) {
            // An exception must not unwind into the caller's frames, which the child has copies
            // of, so it is turned into a result.
            result = "<exception>";
        }
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(channel[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    // Reading to the end comes before waitpid: a child with more to say than the pipe holds would
    // block in write while this process waited for it to exit.
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed>";
    return result;
}

}  // namespace test_support
