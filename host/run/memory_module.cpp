/*
 * Loads a shared object from bytes in memory: the constructor writes them to an anonymous memory
 * file, has the loader open that file through its /proc name and looks up the entry symbol, and
 * the destructor unloads the module.
 */
#include "host/run/memory_module.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace host {
namespace {

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error("the program's module does not load: " + why);
}

}  // namespace

MemoryModule::MemoryModule(std::span<const std::uint8_t> image)
    : file_(::memfd_create("program", MFD_CLOEXEC)) {
    if (!file_) fail(std::strerror(errno));
    // write may take only part of the bytes, so `done` counts what is in and the loop goes on from
    // there.
    for (std::size_t done = 0; done < image.size();) {
        const ssize_t n = ::write(file_.get(), image.data() + done, image.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    // A name that no loaded module has: the loader maps it anew, with fresh data.
    const std::string path = "/proc/self/fd/" + std::to_string(file_.get());
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) fail(::dlerror());
    entry_ = reinterpret_cast<krv_program_entry_fn>(::dlsym(handle_, KRV_PROGRAM_ENTRY));
    // The destructor does not run for an object whose constructor throws, so the handle is closed
    // here first.
    if (entry_ == nullptr) {
        ::dlclose(handle_);
        fail("it has no entry");
    }
}

MemoryModule::~MemoryModule() {
    ::dlclose(handle_);
}

}  // namespace host
