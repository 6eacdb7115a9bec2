// DOS memory blocks in conventional memory, counted in 16-byte paragraphs.
// Each block is preceded by its one-paragraph arena header, as in DOS.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class MemoryArena {
  public:
    MemoryArena(std::uint16_t first_segment, std::uint16_t end_segment)
        : first_(first_segment), end_(end_segment) {}

    struct Allocation {
        std::uint16_t segment = 0;  // first paragraph of the block, after its header
        std::uint16_t error = 0;
        std::uint16_t largest = 0;  // the largest block there is room for, after a refusal
    };
    // First fit, as DOS does by default.
    Allocation allocate(std::uint32_t paragraphs, std::uint16_t owner);
    std::uint16_t free(std::uint16_t segment);
    // Makes a block the given program's, as DOS does for a program's own blocks.
    void give(std::uint16_t segment, std::uint16_t owner);
    void free_owned_by(std::uint16_t owner);

    std::uint32_t largest_free() const;

  private:
    struct Block {
        std::uint32_t header;  // segment of the arena header
        std::uint32_t paragraphs;
        std::uint16_t owner;
    };
    std::uint32_t first_;
    std::uint32_t end_;
    std::vector<Block> blocks_;  // sorted by address
};

}  // namespace pc
