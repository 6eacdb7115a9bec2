// What the executables' command lines share: the error of one that makes no
// sense, and the values that options of more than one executable take.
#pragma once

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host {

// A command line that makes no sense; main prints it and exits with code 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

// Throws UsageError when a file cannot be written where the option says.
void check_writable(const std::string& option, const std::filesystem::path& file);

}  // namespace host
