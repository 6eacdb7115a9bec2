// What the executables' command lines share: the values that options of more
// than one executable take; with them come the error of a command line that
// makes no sense (usage.h) and the checks of paths (path_checks.h).
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/run/path_checks.h"
#include "host/run/usage.h"

namespace host {

// The whole text as a number, or nothing.
template <typename Number>
std::optional<Number> number_of(std::string_view text) {
    Number n{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// The card's port from "210" to "260" (an "h" may follow).
std::uint16_t parse_card_port(const std::string& option, std::string_view text);
// A stereo separation from 0 to 100 percent.
int parse_stereo(std::string_view text);

}  // namespace host
