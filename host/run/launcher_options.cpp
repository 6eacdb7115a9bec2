#include "host/run/launcher_options.h"

#include <string_view>
#include <utility>
#include <vector>

#include "host/outputs/output_file.h"
#include "host/outputs/video_recorder.h"
#include "host/run/scan_codes.h"

namespace host {
namespace {

std::filesystem::path executable_folder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

void parse_size(std::string_view text, LauncherOptions& options) {
    const auto x = text.find('x');
    const auto w = x == std::string_view::npos ? std::nullopt : number_of<int>(text.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : number_of<int>(text.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 7680 || *h > 4320 || *w % 2 || *h % 2)
        throw UsageError(
            "--size: expected WIDTHxHEIGHT, even numbers from 320x240 to 7680x4320, got '" +
            std::string(text) + "'");
    options.record_width = *w;
    options.record_height = *h;
}

void parse_screenshot(std::string_view text, LauncherOptions& options) {
    const auto colon = text.find(':');
    const auto n = colon == std::string_view::npos
                       ? std::nullopt
                       : number_of<std::uint64_t>(text.substr(0, colon));
    if (!n || colon + 1 >= text.size())
        throw UsageError("--screenshot: expected FRAME:FILE.png, got '" + std::string(text) + "'");
    if (*n > last_frame_of_a_run)
        throw UsageError("--screenshot: frame " + std::to_string(*n) +
                         " is past the end of the intro (about " +
                         std::to_string(last_frame_of_a_run) + " frames)");
    options.screenshots[*n] = std::filesystem::path(std::string(text.substr(colon + 1)));
}

// The whole character at `at` of a UTF-8 text, for a message.
std::string character_at(const std::string& text, std::size_t at) {
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(at, end - at);
}

void check_keys(const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!scan_code_of(keys[i]))
            throw UsageError("--keys: there is no key for '" + character_at(keys, i) + "'");
}

// A file output: a new name or a regular file, or a stream (a pipe, a
// character device, "-").
void check_output(const std::string& option, const std::filesystem::path& file) {
    switch (output_target(file)) {
        case OutputTarget::stream:
            return;
        case OutputTarget::unusable:
            check_writable(option, file);  // a folder is no file name
            throw UsageError(option + ": " + file.string() +
                             " is neither a regular file nor a pipe or character device");
        default:
            check_writable(option, file);
    }
}

// Two outputs of one run never write the same file.
void check_distinct_outputs(const LauncherOptions& options) {
    std::vector<std::pair<std::string, std::filesystem::path>> outputs;
    if (options.record) outputs.emplace_back("--record", *options.record);
    if (options.wav && *options.wav != "-") outputs.emplace_back("--wav", *options.wav);
    for (const auto& [frame, file] : options.screenshots)
        outputs.emplace_back("--screenshot", file);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            std::error_code error;
            const auto a = std::filesystem::weakly_canonical(outputs[i].second, error);
            const auto b = std::filesystem::weakly_canonical(outputs[j].second, error);
            if (a == b)
                throw UsageError(outputs[j].first + ": " + outputs[j].second.string() +
                                 " is already the file of " + outputs[i].first);
        }
}

}  // namespace

const char* launcher_usage() {
    return "Usage: launcher [options]\n"
           "Runs the intro <<<Late Again>>> by OMB on a virtual PC, in a window with sound.\n"
           "\n"
           "  --keys KEYS          type these keys at the launcher's questions, for example Y2\n"
           "  --drive DIR          the folder that is the PC's current directory\n"
           "                       (default: the folder that holds launcher and KRV_LA.000)\n"
           "  --gus PORT           the port the sound card sits at, 210 to 260 (default 220),\n"
           "                       or 'none' for a PC without one\n"
           "  --fullscreen         start in fullscreen (Alt+Enter or F11 toggle it)\n"
           "  --scale MODE         sharp (default: whole pixels, then smooth) or nearest\n"
           "  --stereo PERCENT     stereo separation, 100 as the card pans, 0 for mono\n"
           "  --scaler WHO         who scales the picture: own (the launcher), sdl (SDL's\n"
           "                       renderer, cheap on a GPU) or auto (default: own where\n"
           "                       drawing is in software)\n"
           "  --audio-buffer MS    how far ahead of the sound device the PC runs while no\n"
           "                       program waits for a key, 20 to 5000 (default 500)\n"
           "  --stats              print sound underruns, dropped and late frames and the\n"
           "                       CPU time used at the end (printed anyway when any went\n"
           "                       wrong)\n"
           "\n"
           "  --record FILE.mp4    record H.264 and AAC into FILE.mp4 as fast as possible\n"
           "  --size WxH           size of the recording (default 1440x1080)\n"
           "  --fps N              record at a constant N frames a second instead of each\n"
           "                       frame at its own time\n"
           "  --headless           no window and no sound device, as fast as possible\n"
           "  --wav FILE           write the sound (48 kHz stereo 16-bit)\n"
           "  --screenshot N:FILE  write frame N as a PNG (repeatable)\n"
           "  --frames DIR         write every frame as an indexed PNG, --from N --to M to limit\n"
           "\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "\n"
           "In the window: F12 saves a screenshot, Ctrl+F9 quits. Without a display the\n"
           "intro is recorded to intro.mp4. Without --keys a recording answers Y and 2.\n";
}

LauncherOptions parse_launcher_options(int argc, char** argv) {
    LauncherOptions options;
    options.drive = executable_folder();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + ": a value is missing");
            return argv[++i];
        };
        auto count = [&](std::uint64_t least, std::uint64_t most, const char* unit) {
            const std::string text = value();
            const auto n = number_of<std::uint64_t>(text);
            if (!n || *n < least || *n > most)
                throw UsageError(std::string(arg) + ": expected " +
                                 (most == UINT64_MAX ? std::string("a number")
                                                     : std::to_string(least) + " to " +
                                                           std::to_string(most) + unit) +
                                 ", got '" + text + "'");
            return *n;
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--keys") {
            options.keys = value();
            check_keys(*options.keys);
        } else if (arg == "--drive") {
            options.drive = value();
            if (!std::filesystem::is_directory(options.drive))
                throw UsageError("--drive: " + options.drive.string() + " is not a folder");
        } else if (arg == "--gus") {
            const std::string port = value();
            if (port == "none")
                options.gus_port = std::nullopt;
            else
                options.gus_port = parse_card_port("--gus", port);
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--record") {
            options.record = value();
            if (!recordable(*options.record))
                throw UsageError("--record: " + options.record->string() + ": " +
                                 not_recordable_reason);
            check_writable("--record", *options.record);
        } else if (arg == "--size") {
            parse_size(value(), options);
        } else if (arg == "--fps") {
            options.frames_per_second = static_cast<int>(count(1, 240, " frames a second"));
        } else if (arg == "--wav") {
            options.wav = value();
            check_output("--wav", *options.wav);
        } else if (arg == "--screenshot") {
            parse_screenshot(value(), options);
        } else if (arg == "--frames") {
            options.frames = value();
            // The folder is made when it is not there yet.
            if (std::filesystem::exists(*options.frames) &&
                !std::filesystem::is_directory(*options.frames))
                throw UsageError("--frames: " + options.frames->string() +
                                 " is a file, not a folder");
            check_writable("--frames", std::filesystem::is_directory(*options.frames)
                                           ? *options.frames / "frame.png"
                                           : *options.frames);
        } else if (arg == "--from") {
            options.frames_from = count(0, UINT64_MAX, "");
        } else if (arg == "--to") {
            options.frames_to = count(0, UINT64_MAX, "");
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--scale") {
            const std::string mode = value();
            if (mode != "sharp" && mode != "nearest")
                throw UsageError("--scale: expected sharp or nearest, got '" + mode + "'");
            options.scaling = mode == "sharp" ? Scaling::sharp : Scaling::nearest;
        } else if (arg == "--scaler") {
            const std::string who = value();
            if (who == "auto")
                options.scaler = WindowScaler::automatic;
            else if (who == "own")
                options.scaler = WindowScaler::own;
            else if (who == "sdl")
                options.scaler = WindowScaler::renderer;
            else
                throw UsageError("--scaler: expected auto, own or sdl, got '" + who + "'");
        } else if (arg == "--audio-buffer") {
            const std::string text = value();
            const auto ms = number_of<int>(text);
            if (!ms || *ms < 20 || *ms > 5000)
                throw UsageError("--audio-buffer: expected milliseconds from 20 to 5000, got '" +
                                 text + "'");
            options.audio_buffer_ms = *ms;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--stereo") {
            options.stereo_percent = parse_stereo(value());
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "' (see --help)");
        }
    }
    for (const auto& [frame, file] : options.screenshots) check_output("--screenshot", file);
    check_distinct_outputs(options);
    if (options.frames_from > options.frames_to) throw UsageError("--from: comes after --to");
    if ((options.frames_per_second || options.record_width != 1440 ||
         options.record_height != 1080) &&
        !options.record)
        throw UsageError("--size and --fps belong to --record");
    if (options.record && options.headless)
        throw UsageError("--record already runs without a window");
    return options;
}

}  // namespace host
