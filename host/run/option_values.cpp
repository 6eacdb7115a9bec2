/*
 * Turns option texts into checked values; a text that does not fit raises UsageError with the
 * option, the text and what was expected.
 */
#include "host/run/option_values.h"

namespace host {

std::uint16_t parse_card_port(const std::string& option, std::string_view text) {
    static constexpr std::string_view ports[] = {"210", "220", "230", "240", "250", "260"};
    std::string_view digits = text;
    if (!digits.empty() && (digits.back() == 'h' || digits.back() == 'H')) digits.remove_suffix(1);
    // The index gives the port: "240h" loses its h, matches entry 3 and yields 0x210 + 0x30 =
    // 0x240.
    for (std::size_t i = 0; i < std::size(ports); ++i)
        if (digits == ports[i]) return static_cast<std::uint16_t>(0x210 + 0x10 * i);
    throw UsageError(Mistake::bad_value, {option, text, "a port from 210 to 260"});
}

int parse_stereo(std::string_view text) {
    const auto percent = number_of<int>(text);
    if (!percent || *percent < 0 || *percent > 100)
        throw UsageError(Mistake::bad_value, {"--stereo", text, "a number from 0 to 100"});
    return *percent;
}

}  // namespace host
