#include "pc/dos/program_module.h"

#include <dlfcn.h>

namespace pc {

ProgramModule::ProgramModule(int fd) {
    // Through the descriptor, so that what runs is exactly the copy that was checked.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) return;
    auto entry = reinterpret_cast<krv_program_entry_fn>(::dlsym(handle_, KRV_PROGRAM_ENTRY));
    const auto* image =
        static_cast<const std::uint32_t*>(::dlsym(handle_, KRV_PROGRAM_IMAGE_BYTES));
    if (entry == nullptr || image == nullptr) return;
    entry_ = entry;
    image_bytes_ = *image;
}

ProgramModule::~ProgramModule() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

}  // namespace pc
