// `modplay`: plays a module file through the intro's player on the virtual
// PC's GF1, driven by the timer interrupt as in the intro.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/modplay/dos_named_file.h"
#include "host/modplay/listener.h"
#include "host/modplay/modplay_options.h"
#include "host/modplay/module_bytes.h"
#include "host/modplay/module_check.h"
#include "host/modplay/module_info.h"
#include "host/modplay/module_run.h"
#include "host/modplay/rule_differences.h"
#include "host/run/fatal_signals.h"
#include "host/run/own_lines_only.h"
#include "host/run/standard_streams.h"
#include "host/run/stop_signals.h"
#include "host/run/usage.h"

namespace {

std::string display_name(const std::filesystem::path& file) {
    return file == host::standard_stream ? "standard input" : file.string();
}

// The module's bytes and what they are; prints why not and returns nothing
// when the player cannot play them.
std::optional<std::pair<std::vector<std::uint8_t>, host::ModuleFacts>> read_module(
    const std::filesystem::path& file) {
    try {
        std::vector<std::uint8_t> bytes = host::read_module_bytes(file);
        host::ModuleFacts facts = host::check_module(bytes);
        return std::pair{std::move(bytes), std::move(facts)};
    } catch (const host::NotPlayable& refused) {
        std::cerr << "modplay: " << display_name(file) << ": cannot play it: " << refused.what()
                  << "\n";
    } catch (const std::runtime_error& error) {
        // Reading standard input, the run may have been stopped.
        if (!host::stop_signal()) std::cerr << "modplay: " << error.what() << "\n";
    }
    return std::nullopt;
}

// A stop signal ends the run with one line; nothing of the sound is kept.
int stopped() {
    std::cerr << "modplay: stopped by a signal\n";
    return 128 + host::stop_signal();
}

int print_info(const host::ModplayOptions& options) {
    int code = 0;
    for (std::size_t i = 0; i < options.modules.size(); ++i) {
        const auto module = read_module(options.modules[i]);
        if (host::stop_signal()) return stopped();
        if (!module) {
            code = 1;
            continue;
        }
        std::ostringstream text;
        if (i != 0) text << "\n";
        host::print_module_info(text, display_name(options.modules[i]), module->second,
                                host::rule_differences(module->first, module->second));
        if (host::print_to_standard_output("modplay", text.str()) != 0) return 1;
    }
    return code;
}

int play_all(const host::ModplayOptions& options) {
    // Opened with the first module that plays, so that refusals come first.
    std::optional<host::Listener> listener;
    int code = 0;
    for (const std::filesystem::path& file : options.modules) {
        const auto module = read_module(file);
        if (host::stop_signal()) return stopped();
        if (!module) {
            code = 1;
            continue;
        }
        const std::string name = display_name(file);
        const host::ModuleFacts& facts = module->second;
        if (!facts.damage.empty())
            std::cerr << "modplay: " << name << ": damaged, playing what is there: " << facts.damage
                      << "\n";
        if (!facts.silence.empty())
            std::cerr << "modplay: " << name << ": plays only silence: " << facts.silence << "\n";
        if (!options.quiet && options.modules.size() > 1)
            std::cerr << name << (facts.title.empty() ? "" : ": " + facts.title) << "\n";
        if (!listener) {
            try {
                // What the sound library says of a missing device is its own.
                const host::OwnLinesOnly quiet_library("modplay: ");
                listener.emplace(options);
            } catch (const host::NoSoundDevice& error) {
                std::cerr << "modplay: no sound device (" << error.what()
                          << "); --wav FILE writes the sound to a file instead\n";
                return 1;
            }
        }
        const host::DosNamedFile dos_file(file, module->first);
        const int played = host::play_module(options, name, dos_file, *listener);
        if (played > 128) return stopped();
        if (played != 0) code = played;
    }
    if (host::stop_signal()) return stopped();
    if (listener) listener->finish();
    return code;
}

int run(int argc, char** argv) {
    const host::ModplayOptions options = host::parse_modplay_options(argc, argv);
    if (options.help) return host::print_to_standard_output("modplay", host::modplay_usage());
    if (options.version)
        return host::print_to_standard_output(
            "modplay", "modplay, the module player of <<<Late Again>>> by OMB, version 1.0\n");
    host::catch_stop_signals();
    host::catch_fatal_signals();
    // A closed pipe and a file size limit are errors of the write, reported
    // like any other.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    return options.info ? print_info(options) : play_all(options);
}

}  // namespace

int main(int argc, char** argv) {
    host::hold_closed_standard_streams();
    try {
        return run(argc, argv);
    } catch (const host::UsageError& error) {
        std::fprintf(stderr, "modplay: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "modplay: %s\n", error.what());
        return 1;
    }
}
