#include "host/run/option_values.h"

#include <unistd.h>

namespace host {

std::uint16_t parse_card_port(const std::string& option, std::string_view text) {
    static constexpr std::string_view ports[] = {"210", "220", "230", "240", "250", "260"};
    std::string_view digits = text;
    if (!digits.empty() && (digits.back() == 'h' || digits.back() == 'H')) digits.remove_suffix(1);
    for (std::size_t i = 0; i < std::size(ports); ++i)
        if (digits == ports[i]) return static_cast<std::uint16_t>(0x210 + 0x10 * i);
    throw UsageError(option + ": expected a port from 210 to 260, got '" + std::string(text) + "'");
}

int parse_stereo(std::string_view text) {
    const auto percent = number_of<int>(text);
    if (!percent || *percent < 0 || *percent > 100)
        throw UsageError("--stereo: expected a number from 0 to 100, got '" + std::string(text) +
                         "'");
    return *percent;
}

void check_writable(const std::string& option, const std::filesystem::path& file) {
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (file.filename().empty() || std::filesystem::is_directory(file))
        throw UsageError(option + ": " + file.string() + " is not a file name");
    if (!std::filesystem::is_directory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        throw UsageError(option + ": cannot write into " + folder.string());
}

}  // namespace host
