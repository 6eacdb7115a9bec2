// A program file loaded as a module: its code, and its static data with their
// stored initial values, fresh on every load.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos/drive.h"
#include "platform/bus.h"

namespace pc {

class ProgramModule {
  public:
    // Loads the module from an open file; check loaded() before use. Only
    // find_program() calls this, with a copy whose digest it has checked.
    explicit ProgramModule(int fd);
    // A program that is part of the host already.
    explicit ProgramModule(const BuiltInProgram& program)
        : entry_(program.entry), image_bytes_(program.image_bytes) {}
    ProgramModule(const ProgramModule&) = delete;
    ProgramModule& operator=(const ProgramModule&) = delete;
    ~ProgramModule();

    bool loaded() const { return entry_ != nullptr; }
    krv_program_entry_fn entry() const { return entry_; }
    std::uint32_t image_bytes() const { return image_bytes_; }

  private:
    void* handle_ = nullptr;
    krv_program_entry_fn entry_ = nullptr;
    std::uint32_t image_bytes_ = 0;
};

}  // namespace pc
