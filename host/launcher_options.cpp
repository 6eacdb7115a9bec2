/*
 * Turns the launcher's arguments into LauncherOptions, starting from defaults and reading left to
 * right. Each value is checked as it is met, so the first bad one throws UsageError before a PC
 * exists. A repeated option replaces its earlier value. Help and version only set flags, and
 * parsing goes on, so a later mistake is still reported.
 */
#include "host/launcher_options.h"

#include <unistd.h>

#include <string_view>

#include "host/scan_codes.h"

namespace host {
namespace {

// Follows the Linux link to the running executable, so the default drive does not depend on where
// the user starts it. If the link cannot be read, the current directory serves instead.
std::filesystem::path executable_folder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

// Accepts only the listed spellings, with one optional trailing h. For "220h" the suffix goes,
// "220" matches index 1, and 0x210 + 0x10 * 1 gives 0x220; "0x220" and "215" throw.
std::uint16_t parse_gus_port(std::string_view text) {
    static constexpr std::string_view ports[] = {"210", "220", "230", "240", "250", "260"};
    std::string_view digits = text;
    if (!digits.empty() && (digits.back() == 'h' || digits.back() == 'H')) digits.remove_suffix(1);
    for (std::size_t i = 0; i < std::size(ports); ++i)
        if (digits == ports[i]) return static_cast<std::uint16_t>(0x210 + 0x10 * i);
    throw UsageError("--gus: expected a port from 210 to 260 or 'none', got '" + std::string(text) +
                     "'");
}

}  // namespace

const char* launcher_usage() {
    return "Usage: launcher [options]\n"
           "Runs the intro <<<Late Again>>> by OMB on a virtual PC.\n"
           "\n"
           "  --keys KEYS    type these keys at the launcher's questions, for example Y2\n"
           "                 (default: the terminal's keys, or the text on standard input)\n"
           "  --drive DIR    the folder that is the PC's current directory\n"
           "                 (default: the folder that holds launcher and KRV_LA.000)\n"
           "  --gus PORT     the port the sound card sits at, 210 to 260 (default 220),\n"
           "                 or 'none' for a PC without one\n"
           "  --help         show this text\n"
           "  --version      show the version\n";
}

LauncherOptions parse_launcher_options(int argc, char** argv) {
    LauncherOptions options;
    options.drive = executable_folder();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Advances the loop's own index, so the value is not parsed again as an option. Whatever
        // follows is taken, even text that begins with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(std::string(arg) + ": a value is missing");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--keys") {
            // An empty value still sets the optional, so the launcher gets a script without keys
            // and does not turn to standard input.
            options.keys = value();
            for (char c : *options.keys)
                if (!scan_code_of(c))
                    throw UsageError(std::string("--keys: there is no key for '") + c + "'");
        } else if (arg == "--drive") {
            options.drive = value();
            if (!std::filesystem::is_directory(options.drive))
                throw UsageError("--drive: " + options.drive.string() + " is not a folder");
        } else if (arg == "--gus") {
            const std::string port = value();
            options.gus_port = port == "none" ? std::nullopt : std::optional(parse_gus_port(port));
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "' (see --help)");
        }
    }
    return options;
}

}  // namespace host
