/*
 * Keeps a list of allocated blocks sorted by address and derives free space from the gaps between
 * them. Since gaps are not stored, freeing just erases a block and neighbouring gaps merge by
 * themselves.
 */
#include "pc/dos/memory_arena.h"

#include <algorithm>

#include "pc/dos/errors.h"

namespace pc {

// With first_ 100, end_ 200 and one block of 10 paragraphs at header 100, the next gap starts at
// 111. A request for 20 needs 111 + 1 + 20 = 132, which fits, so the header goes to 111 and the
// caller gets 112.
MemoryArena::Allocation MemoryArena::allocate(std::uint32_t paragraphs, std::uint16_t owner) {
    std::uint32_t start = first_;
    auto next = blocks_.begin();
    for (;; ++next) {
        const std::uint32_t gap_end = next == blocks_.end() ? end_ : next->header;
        if (gap_end >= start + 1 + paragraphs) {
            // Inserting before `next` keeps the list sorted, which the gap walks rely on.
            blocks_.insert(next, Block{start, paragraphs, owner});
            return {static_cast<std::uint16_t>(start + 1), 0, 0};
        }
        if (next == blocks_.end()) break;
        start = next->header + 1 + next->paragraphs;
    }
    return {0, dos_error::not_enough_memory,
            static_cast<std::uint16_t>(std::min<std::uint32_t>(largest_free(), 0xFFFF))};
}

std::uint32_t MemoryArena::largest_free() const {
    std::uint32_t largest = 0;
    std::uint32_t start = first_;
    for (const Block& block : blocks_) {
        // The test keeps the unsigned subtraction from wrapping when blocks touch; the 1 is the
        // header a new block would need.
        if (block.header > start) largest = std::max(largest, block.header - start - 1);
        start = block.header + 1 + block.paragraphs;
    }
    if (end_ > start) largest = std::max(largest, end_ - start - 1);
    return largest;
}

std::uint16_t MemoryArena::free(std::uint16_t segment) {
    // Matches only the exact segment that allocate() returned, one past the header.
    const auto block = std::find_if(blocks_.begin(), blocks_.end(),
                                    [&](const Block& b) { return b.header + 1 == segment; });
    if (block == blocks_.end()) return dos_error::invalid_block;
    blocks_.erase(block);
    return 0;
}

void MemoryArena::give(std::uint16_t segment, std::uint16_t owner) {
    for (Block& b : blocks_)
        if (b.header + 1 == segment) b.owner = owner;
}

void MemoryArena::free_owned_by(std::uint16_t owner) {
    std::erase_if(blocks_, [&](const Block& b) { return b.owner == owner; });
}

}  // namespace pc
