// Far pointers for code: the handlers that programs and the BIOS put into
// the vector table get a segment:offset each, so the table holds plain bytes.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/bus.h"

namespace pc {

class CodeRegistry {
  public:
    using Routine = void (*)(void* context);

    // A program's handler gets an address in the programs' code segment.
    krv_far_pointer address_of(krv_handler handler);
    // A routine of the PC itself at a fixed address (the BIOS).
    void place(krv_far_pointer at, Routine routine, void* context);

    // Runs the code at `target`; false when nothing is there.
    bool call(krv_far_pointer target) const;

  private:
    struct Code {
        Routine routine = nullptr;
        void* context = nullptr;
        krv_handler handler = nullptr;
    };
    static constexpr std::uint16_t program_code_segment = 0x9F00;
    std::unordered_map<krv_far_pointer, Code> code_;
    std::unordered_map<krv_handler, krv_far_pointer> addresses_;
};

}  // namespace pc
