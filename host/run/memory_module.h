// A program module that an executable carries in its own bytes, loaded
// afresh from them: its code, and its static data with their stored initial
// values, new on every load and gone with the object. The `launcher`
// executable runs the launcher so, and a seek back in the window, which
// starts the PC again, finds it as it was at the first start.
#pragma once

#include <cstdint>
#include <span>

#include "pc/dos/unique_fd.h"
#include "platform/bus.h"

namespace host {

class MemoryModule {
  public:
    // Throws std::runtime_error when the bytes do not load as a module.
    explicit MemoryModule(std::span<const std::uint8_t> image);
    MemoryModule(const MemoryModule&) = delete;
    MemoryModule& operator=(const MemoryModule&) = delete;
    ~MemoryModule();

    krv_program_entry_fn entry() const { return entry_; }

  private:
    // Open while the module is loaded, so that no other load takes its name.
    pc::UniqueFd file_;
    void* handle_ = nullptr;
    krv_program_entry_fn entry_ = nullptr;
};

}  // namespace host
