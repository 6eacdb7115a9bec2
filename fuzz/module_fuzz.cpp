// A module file through load_module, then about 3,000 timer interrupts of
// replay on a fresh virtual PC with a GUS at 220h, as the launcher runs it.
// The title's first byte, which the player does not read, picks the rules:
// odd for the tracker's, even for the intro's.
//
// During the replay, conventional memory other than the vector table, the
// BIOS data area and the pattern block is poisoned, so that a cell read from
// anywhere else is an AddressSanitizer report; the file's bytes, the tables
// and the card's memory are bounded by the sanitizers themselves.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/scratch_folder.h"
#include "launcher/player/player.h"
#include "launcher/player/player_data.h"
#include "pc/pc.h"
#include "platform/mod_format.h"
#include "platform/platform.h"

namespace {

constexpr char module_name[] = "FUZZ.MOD";
constexpr std::uint16_t card_port = 0x220;
constexpr pc::Time millisecond_ps = 1'000'000'000;
constexpr int replay_ms = 3000;                    // the timer runs at about 1,000 Hz
constexpr std::uint32_t vectors_and_bios = 0x500;  // INT vectors and the BIOS data area

// What load_module sizes the pattern block by.
std::uint32_t pattern_block_bytes() {
    return platform::mod::pattern_count(player.order_table) *
           platform::mod::pattern_bytes(player.channel_count);
}

// Leaves only the vector table, the BIOS data area and the pattern block
// addressable while it lives.
class PatternBlockOnly {
  public:
    explicit PatternBlockOnly(pc::ConventionalMemory& memory) : base_(memory.segment(0)) {
        const std::uint32_t first = std::uint32_t{player.pattern_memory} * 16;
        const std::uint32_t end = first + pattern_block_bytes();
        ASAN_POISON_MEMORY_REGION(base_ + vectors_and_bios, first - vectors_and_bios);
        ASAN_POISON_MEMORY_REGION(base_ + end, pc::ConventionalMemory::bytes - end);
    }
    PatternBlockOnly(const PatternBlockOnly&) = delete;
    PatternBlockOnly& operator=(const PatternBlockOnly&) = delete;
    ~PatternBlockOnly() { ASAN_UNPOISON_MEMORY_REGION(base_, pc::ConventionalMemory::bytes); }

  private:
    std::uint8_t* base_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder("module");
    fuzz::write_file(folder.path() / module_name, data, size);

    // A fresh PC and player data each time: every run starts from power-on.
    pc::Pc pc(pc::PcOptions{folder.path(), card_port});
    platform::attach(pc.bus());
    player = PlayerData{};
    if (size != 0 && (data[0] & 1) != 0) player.rules = rules_tracker;
    gus_base = card_port;
    card_init();
    song_init();
    const LoadResult loaded = load_module(module_name);
    if (loaded.carry) return 0;  // the launcher plays nothing then
    {
        const PatternBlockOnly guard(pc.memory());
        player_start();
        pc.advance_to(pc.now() + replay_ms * millisecond_ps);
        player_stop();
    }
    return 0;
}
