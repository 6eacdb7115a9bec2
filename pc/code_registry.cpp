/*
 * Gives handlers far pointers and runs what a far pointer names; the address is only a key into a
 * map, and no machine code lies there.
 */
#include "pc/code_registry.h"

namespace pc {

krv_far_pointer CodeRegistry::address_of(krv_handler handler) {
    if (auto found = addresses_.find(handler); found != addresses_.end()) return found->second;
    // The first handler gets 9F00:0100, the second 9F00:0110. Routines set with place do not
    // count.
    const auto offset = static_cast<std::uint32_t>(0x100 + 0x10 * addresses_.size());
    const krv_far_pointer at = std::uint32_t{program_code_segment} << 16 | offset;
    addresses_.emplace(handler, at);
    code_[at] = Code{nullptr, nullptr, handler};
    return at;
}

void CodeRegistry::place(krv_far_pointer at, Routine routine, void* context) {
    code_[at] = Code{routine, context, nullptr};
}

bool CodeRegistry::call(krv_far_pointer target) const {
    const auto found = code_.find(target);
    if (found == code_.end()) return false;
    const Code& code = found->second;
    if (code.handler != nullptr)
        code.handler();
    else
        code.routine(code.context);
    return true;
}

}  // namespace pc
