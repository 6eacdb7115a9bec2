#include "pc/gf1/clip.h"

#include <algorithm>

namespace pc::gf1 {

// A loop the compiler turns into vector instructions, wider where the CPU has
// AVX2 (the loader picks that build where it runs).
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void clip_to_16_bits(
    const std::int32_t* __restrict wide, std::int16_t* __restrict narrow, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        narrow[i] = static_cast<std::int16_t>(std::clamp(wide[i], -32768, 32767));
}

}  // namespace pc::gf1
