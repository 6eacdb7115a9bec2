#include "launcher/modplay_program.h"

#include "launcher/player/player.h"
#include "platform/platform.h"

using namespace platform;

char modplay_file_name[13] = {};
std::uint16_t modplay_gus_base = 0x220;
std::uint8_t modplay_stop_requested = 0;

extern "C" void krv_modplay_entry(const krv_bus* bus) {
    attach(bus);
    gus_base = modplay_gus_base;
    card_init();
    song_init();
    const LoadResult loaded = load_module(modplay_file_name);
    if (loaded.carry) dos_terminate(loaded.error);
    player_start();
    while (!modplay_stop_requested) pause();
    player_stop();
    dos_terminate(0);
}
