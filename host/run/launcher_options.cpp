/*
 * Turns the command line into LauncherOptions, or throws a UsageError that says what is wrong.
 * Parsing takes two stages: a loop checks and stores the arguments one by one in the order given,
 * then rules about combinations are tested once everything is known, so the order of options does
 * not change what may go together. The set of given names lets those rules see an option whose
 * value equals its default. The usage text is built here too, with its list of parts taken from
 * the show's own table.
 */
#include "host/run/launcher_options.h"

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "host/outputs/file_names.h"
#include "host/outputs/png_frame.h"
#include "host/outputs/video_recorder.h"
#include "host/run/command_line.h"
#include "host/run/scan_codes.h"

namespace host {
namespace {

// The second field says that the option takes a value. A new name here also needs a branch in
// parse_launcher_options: that chain has no final else, so a name without one would be accepted
// and do nothing.
constexpr OptionSpec launcher_options[] = {
    {"--help", false, "-h"}, {"--version"},      {"--keys", true},         {"--drive", true},
    {"--gus", true},         {"--headless"},     {"--inspect", true},      {"--record", true},
    {"--size", true},        {"--fps", true},    {"--wav", true},          {"--screenshot", true},
    {"--frames", true},      {"--from", true},   {"--to", true},           {"--fullscreen"},
    {"--scale", true},       {"--scaler", true}, {"--audio-buffer", true}, {"--stats"},
    {"--stereo", true},
};

// The outputs whose frames and sound --from and --to choose.
constexpr char outputs_a_range_limits[] = "--record, --wav and --frames";

// A frame number is also held against the end of the run; a time or a part's name passes without
// that check.
ClipBound parse_clip_bound(std::string_view option, std::string_view text) {
    const auto bound = clip_bound_of(text);
    if (!bound)
        throw UsageError(Mistake::bad_value,
                         {option, text, "a frame number, a time such as 12.5s or a part's name"});
    if (const auto* frame = std::get_if<FrameBound>(&*bound);
        frame && frame->number > last_frame_of_a_run)
        throw UsageError(Mistake::past_the_end, {option, std::to_string(frame->number),
                                                 std::to_string(last_frame_of_a_run)});
    return *bound;
}

// Whether frame `number` can be in the clip, as far as the options tell.
bool may_be_in_clip(std::uint64_t number, const LauncherOptions& options) {
    // A bound given as a time or a part yields null here and counts as no limit, so the answer
    // leans towards yes. With --from 100 --to 5s, frame 99 is out, but frame 100 and all later
    // ones may be in.
    const auto* from = options.from ? std::get_if<FrameBound>(&*options.from) : nullptr;
    const auto* to = options.to ? std::get_if<FrameBound>(&*options.to) : nullptr;
    return (!from || number >= from->number) && (!to || number <= to->number);
}

std::filesystem::path executable_folder() {
    std::error_code error;
    // The link points to the running executable, so the default drive does not depend on the
    // directory it was started from. The error_code form does not throw when the link can't be
    // read; the current directory serves then.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

void parse_size(std::string_view text, LauncherOptions& options) {
    const auto x = text.find('x');
    // Without an 'x' both numbers stay empty, and the one test below refuses that along with bad
    // numbers, sizes out of range and odd ones: 1440x1080 passes, 1441x1080 does not. The options
    // are written after both have passed.
    const auto w = x == std::string_view::npos ? std::nullopt : number_of<int>(text.substr(0, x));
    const auto h = x == std::string_view::npos ? std::nullopt : number_of<int>(text.substr(x + 1));
    if (!w || !h || *w < 320 || *h < 240 || *w > 7680 || *h > 4320 || *w % 2 || *h % 2)
        throw UsageError(Mistake::bad_value,
                         {"--size", text, "WIDTHxHEIGHT, even numbers from 320x240 to 7680x4320"});
    options.record_width = *w;
    options.record_height = *h;
}

void parse_screenshot(std::string_view text, LauncherOptions& options) {
    // The first colon splits the value, so the file name may hold more of them: 7:a:b.png is frame
    // 7 and the file a:b.png.
    const auto colon = text.find(':');
    const auto n = colon == std::string_view::npos
                       ? std::nullopt
                       : number_of<std::uint64_t>(text.substr(0, colon));
    // A missing colon leaves n empty and is caught first. The second half refuses an empty file
    // name: in "7:" the colon is at 1, and 1 + 1 reaches the size of 2.
    if (!n || colon + 1 >= text.size())
        throw UsageError(Mistake::bad_value, {"--screenshot", text, "FRAME:FILE.png"});
    if (*n > last_frame_of_a_run)
        throw UsageError(Mistake::past_the_end,
                         {"--screenshot", std::to_string(*n), std::to_string(last_frame_of_a_run)});
    // A second file for the same frame replaces the first.
    options.screenshots[*n] = std::filesystem::path(std::string(text.substr(colon + 1)));
}

// The whole character at `at` of a UTF-8 text, for a message.
std::string character_at(const std::string& text, std::size_t at) {
    // Starts past the byte at `at`, then takes in the bytes of the form 10xxxxxx that continue a
    // character: for the two bytes C3 A9 both are returned, not half a letter.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return text.substr(at, end - at);
}

// KeyScript skips a character that has no scan code without a word, so a mistyped answer has to be
// refused here, before the run. The test goes byte by byte, as the script does, while the message
// shows the whole character.
void check_keys(const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!scan_code_of(keys[i]))
            throw UsageError(Mistake::no_key, {"--keys", character_at(keys, i)});
}

// Two outputs of one run never write the same file, however it is spelled:
// not two files, nor a file and a frame of --frames.
void check_distinct_outputs(const LauncherOptions& options) {
    std::vector<std::pair<std::string, std::filesystem::path>> outputs;
    if (options.record) outputs.emplace_back("--record", *options.record);
    // A --wav of "-" is left out and so clashes with nothing.
    if (options.wav && *options.wav != "-") outputs.emplace_back("--wav", *options.wav);
    for (const auto& [frame, file] : options.screenshots)
        outputs.emplace_back("--screenshot", file);
    if (options.frames) outputs.emplace_back("--frames", *options.frames);
    // Compares each pair once. The error blames the later entry of the list: with --record and
    // --wav on one file, --wav is named as the one at fault, whichever came first on the command
    // line.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (same_output_file(outputs[i].second, outputs[j].second))
                throw UsageError(Mistake::same_file,
                                 {outputs[j].first, outputs[j].second.native(), outputs[i].first});
    if (!options.frames) return;
    // A file under a frame's name in the frames' folder is that frame's file.
    for (const auto& [option, file] : outputs) {
        const std::string name = file.filename().string();
        // Cuts off the 6 characters of "frame_" and the 4 of ".png": "frame_12.png" is 12 long,
        // which leaves the 2 characters "12".
        const auto number =
            name.starts_with("frame_") && name.ends_with(".png")
                ? number_of<std::uint64_t>(std::string_view(name).substr(6, name.size() - 10))
                : std::nullopt;
        // Frames outside the clip are not written, so their names stay free: with --from 100, a
        // screenshot may go to frame_50.png in that folder. The number is turned back into the
        // sink's own file name, so a name that spells it differently does not clash.
        if (number && may_be_in_clip(*number, options) &&
            same_output_file(file, *options.frames / PngFolderSink::file_name(*number)))
            throw UsageError(Mistake::same_file, {option, file.native(), "--frames"});
    }
}

// --inspect runs headless and writes nothing but its frame's files.
void check_inspect_alone(const std::set<std::string_view>& given) {
    // --frames is missing from this list on purpose, as an inspection writes its frame there.
    // --size and --fps need no entry: they require --record, which is refused.
    static constexpr std::string_view others[] = {
        "--record", "--wav", "--screenshot", "--from", "--to", "--fullscreen", "--stats"};
    for (const std::string_view other : others)
        if (given.count(other)) throw UsageError(Mistake::cannot_go_with, {other, {}, "--inspect"});
}

// The parts that --from and --to take, wrapped as the usage text's lines.
std::string clip_parts_lines() {
    constexpr std::string_view indent = "                       ";
    std::string lines, line(indent);
    for (RunPart part = 0; part < run_part_count; ++part) {
        const std::string word =
            std::string(run_part_id(part)) + (part + 1 < run_part_count ? "," : "");
        // The 1 is the space before the word. A line of 70 characters still takes a word of 9,
        // which makes exactly 80; a word of 10 starts a new line.
        if (line.size() + 1 + word.size() > 80) {
            lines += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
    }
    // The last line is still pending when the loop ends.
    return lines + line + "\n";
}

}  // namespace

const char* launcher_usage() {
    // Static, so the text is built on the first call and the returned pointer stays valid after
    // the function returns.
    static const std::string text =
        std::string(
            "Usage: launcher [options]\n"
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
            "  --frames DIR         write every frame as an indexed PNG, named by its number\n"
            "  --from AT, --to AT   limit --record, --wav and --frames to a clip: AT is a frame\n"
            "                       number, a time from the run's start (12.5s: --to ends\n"
            "                       the clip before it) or a part (--to: to its end):\n") +
        clip_parts_lines() +
        "  --inspect N          print the PC's state at show frame N as JSON, headless;\n"
        "                       with --frames DIR, write that frame and its four planes\n"
        "\n"
        "  --help               show this text\n"
        "  --version            show the version\n"
        "\n"
        "A value may also follow its option after '=', as in --keys=Y2.\n"
        "In the window: F12 saves a screenshot, Ctrl+F9 quits; Pause holds the intro,\n"
        "and while held Right/Left step a frame, PgDn/PgUp a second, End/Home go to\n"
        "the next part or this one's start, and I shows the PC's state.\n"
        "Without a display the intro is recorded to intro.mp4 (or intro-2.mp4 and so\n"
        "on, when that is taken).\n"
        "Without --keys a recording answers Y and 2.\n";
    return text.c_str();
}

LauncherOptions parse_launcher_options(int argc, char** argv) {
    const CommandLine line(argc, argv, launcher_options);
    LauncherOptions options;
    // Returns before the values are checked below, and with the drive still unset, so these
    // options serve for help or version and not for a run.
    if (asks_help_or_version(line, options)) return options;
    // Set ahead of the loop so that --drive can replace it.
    options.drive = executable_folder();
    // Tells an option that was given from one left at its default: --size 1440x1080 changes
    // nothing in the options, yet still calls for --record.
    std::set<std::string_view> given;
    for (const GivenArgument& argument : line.arguments()) {
        if (!argument.option) throw UsageError(Mistake::unexpected_argument, {{}, argument.value});
        const std::string_view option = argument.option->name;
        const std::string& value = argument.value;
        given.insert(option);
        // Reads this argument's value as a number, both limits included. The unit brings its own
        // leading space: --audio-buffer 10 is answered with "20 to 5000 milliseconds".
        auto count = [&](std::uint64_t least, std::uint64_t most, const char* unit) {
            const auto n = number_of<std::uint64_t>(value);
            if (!n || *n < least || *n > most)
                throw UsageError(Mistake::bad_value,
                                 {option, value,
                                  most == UINT64_MAX ? std::string("a number")
                                                     : std::to_string(least) + " to " +
                                                           std::to_string(most) + unit});
            return *n;
        };
        if (option == "--keys") {
            check_keys(value);
            options.keys = value;
        } else if (option == "--drive") {
            check_folder("--drive", value);
            options.drive = value;
        } else if (option == "--gus") {
            // The port has a default, so "none" must clear it to leave the PC without a card.
            if (value == "none")
                options.gus_port = std::nullopt;
            else
                options.gus_port = parse_card_port("--gus", value);
        } else if (option == "--headless") {
            options.headless = true;
        } else if (option == "--inspect") {
            options.inspect = count(1, last_frame_of_a_run, "");
        } else if (option == "--record") {
            check_writable("--record", value);
            if (!recordable(value))
                throw UsageError(Mistake::refused_name, {"--record", value, not_recordable_reason});
            options.record = value;
        } else if (option == "--size") {
            parse_size(value, options);
        } else if (option == "--fps") {
            // The limit of 240 is tested before the cast, so the value fits an int.
            options.frames_per_second = static_cast<int>(count(1, 240, " frames a second"));
        } else if (option == "--wav") {
            check_output("--wav", value);
            options.wav = value;
        } else if (option == "--screenshot") {
            parse_screenshot(value, options);
        } else if (option == "--frames") {
            check_folder_to_fill("--frames", value);
            options.frames = value;
        } else if (option == "--from") {
            options.from = parse_clip_bound(option, value);
        } else if (option == "--to") {
            options.to = parse_clip_bound(option, value);
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--scale") {
            if (value != "sharp" && value != "nearest")
                throw UsageError(Mistake::bad_value, {option, value, "sharp or nearest"});
            // Just two values get past the test above, so one comparison settles it.
            options.scaling = value == "sharp" ? Scaling::sharp : Scaling::nearest;
        } else if (option == "--scaler") {
            if (value == "auto")
                options.scaler = WindowScaler::automatic;
            else if (value == "own")
                options.scaler = WindowScaler::own;
            else if (value == "sdl")
                options.scaler = WindowScaler::renderer;
            else
                throw UsageError(Mistake::bad_value, {option, value, "auto, own or sdl"});
        } else if (option == "--audio-buffer") {
            options.audio_buffer_ms = static_cast<int>(count(20, 5000, " milliseconds"));
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--stereo") {
            options.stereo_percent = parse_stereo(value);
        }
    }
    // Waits until the loop is done, so a file that a later --screenshot for the same frame
    // replaced is not checked.
    for (const auto& [frame, file] : options.screenshots) check_output("--screenshot", file);
    // Needs the final --from and --to, which may follow the outputs on the command line.
    check_distinct_outputs(options);
    if ((given.count("--size") || given.count("--fps")) && !options.record)
        throw UsageError(Mistake::belongs_to, {"--size and --fps", {}, "--record"});
    // A screenshot names its own frame, so --screenshot alone gives a clip nothing to limit.
    if ((options.from || options.to) && !options.record && !options.wav && !options.frames)
        throw UsageError(Mistake::belongs_to, {"--from and --to", {}, outputs_a_range_limits});
    if (options.from && options.to && !in_order(*options.from, *options.to))
        throw UsageError(Mistake::comes_after, {"--from", {}, "--to"});
    // A recording already runs without a window, so --headless beside it is refused rather than
    // ignored.
    if (options.record && options.headless)
        throw UsageError(Mistake::windowless_already, {"--record"});
    if (options.inspect) check_inspect_alone(given);
    return options;
}

}  // namespace host
