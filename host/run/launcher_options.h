// The launcher executable's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "host/outputs/frame_scaling.h"
#include "host/run/clip_range.h"
#include "host/run/option_values.h"
#include "host/run/pacing.h"
#include "host/run/sound_fanout.h"
#include "show/show_parts.h"

namespace host {

struct LauncherOptions {
    std::optional<std::string> keys;                // --keys: the answers to type
    std::filesystem::path drive;                    // --drive: the PC's current directory
    std::optional<std::uint16_t> gus_port = 0x220;  // --gus: where the card sits, or none

    bool headless = false;                          // --headless: no window, no sound device
    std::optional<std::uint64_t> inspect;           // --inspect N: the state at show frame N
    std::optional<std::filesystem::path> record;    // --record FILE.mp4
    int record_width = 1440, record_height = 1080;  // --size WxH
    std::optional<int> frames_per_second;           // --fps N
    std::optional<std::filesystem::path> wav;       // --wav FILE
    std::map<std::uint64_t, std::filesystem::path> screenshots;  // --screenshot N:FILE.png
    std::optional<std::filesystem::path> frames;                 // --frames DIR
    std::optional<ClipBound> from, to;                   // --from, --to: the clip the files hold
    bool fullscreen = false;                             // --fullscreen
    Scaling scaling = Scaling::sharp;                    // --scale sharp|nearest
    WindowScaler scaler = WindowScaler::automatic;       // --scaler auto|own|sdl
    int audio_buffer_ms = default_buffer_ms;             // --audio-buffer MS
    bool stats = false;                                  // --stats
    int stereo_percent = OutputStage::as_the_card_pans;  // --stereo PERCENT

    bool help = false;
    bool version = false;
};

// Frame numbers a run can reach: the show's frames with room for the dialogue
// and the closing screen, about 20 seconds at 70 frames a second.
inline constexpr std::uint64_t last_frame_of_a_run = show_frames + 1510;

LauncherOptions parse_launcher_options(int argc, char** argv);
const char* launcher_usage();

}  // namespace host
