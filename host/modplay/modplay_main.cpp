// `modplay`: plays a module file through the intro's player on the virtual
// PC's GF1, driven by the timer interrupt as in the intro.
#include <csignal>
#include <iostream>
#include <optional>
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
#include "host/run/option_values.h"
#include "host/run/stop_signals.h"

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
        std::cerr << "modplay: " << error.what() << "\n";
    }
    return std::nullopt;
}

int print_info(const host::ModplayOptions& options) {
    int code = 0;
    for (std::size_t i = 0; i < options.modules.size(); ++i) {
        const auto module = read_module(options.modules[i]);
        if (!module) {
            code = 1;
            continue;
        }
        if (i != 0) std::cout << "\n";
        host::print_module_info(std::cout, display_name(options.modules[i]), module->second,
                                host::rule_differences(module->first, module->second));
    }
    return code;
}

int play_all(const host::ModplayOptions& options) {
    // Opened with the first module that plays, so that refusals come first.
    std::optional<host::Listener> listener;
    int code = 0;
    for (const std::filesystem::path& file : options.modules) {
        const auto module = read_module(file);
        if (!module) {
            code = 1;
            continue;
        }
        const std::string name = display_name(file);
        const host::ModuleFacts& facts = module->second;
        if (!facts.damage.empty())
            std::cerr << "modplay: " << name << ": damaged, playing what is there: " << facts.damage
                      << "\n";
        if (!options.quiet && options.modules.size() > 1)
            std::cerr << name << (facts.title.empty() ? "" : ": " + facts.title) << "\n";
        if (!listener) {
            try {
                listener.emplace(options);
            } catch (const host::NoSoundDevice& error) {
                std::cerr << "modplay: no sound device (" << error.what()
                          << "); --wav FILE writes the sound to a file instead\n";
                return 1;
            }
        }
        const host::DosNamedFile dos_file(file, module->first);
        const int played = host::play_module(options, name, dos_file, *listener);
        if (played > 128) {
            listener->finish();
            return played;
        }
        if (played != 0) code = played;
    }
    if (listener) listener->finish();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    host::ModplayOptions options;
    try {
        options = host::parse_modplay_options(argc, argv);
    } catch (const host::UsageError& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << host::modplay_usage();
        return 0;
    }
    if (options.version) {
        std::cout << "modplay, the module player of <<<Late Again>>> by OMB, version 1.0\n";
        return 0;
    }
    host::catch_stop_signals();
    host::catch_fatal_signals();
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return options.info ? print_info(options) : play_all(options);
    } catch (const std::exception& error) {
        std::cerr << "modplay: " << error.what() << "\n";
        return 1;
    }
}
