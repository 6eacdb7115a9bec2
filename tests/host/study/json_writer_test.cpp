// The JSON's numbers read the same in every build: the writer's own shortest
// text of a double equals std::to_chars's where the library has it.
#include "host/study/json_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace {

std::string to_chars_text(double value) {
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

TEST(JsonWriter, WritesDoublesAsToCharsDoes) {
    // Whole numbers where fixed and exponent compete, fractions of a byte,
    // rates, times, and the edges of the exponent's range.
    const double table[] = {0,           -0.0,
                            1,           10,
                            100,         1e5,
                            123456,      1e15,
                            1e16,        1.5e17,
                            1e21,        0.5,
                            0.1,         0.001,
                            0.0001,      1.5e-5,
                            1e-7,        44'100,
                            30'870,      617'400.0 / 14,
                            -2.25,       1.0 / 3,
                            21.314159,   1.0 / 512,
                            5e-324,      1.7976931348623157e308,
                            300.0 / 512, 19'293.75,
                            123.456e10};
    for (const double value : table) EXPECT_EQ(host::shortest_text(value), to_chars_text(value));
    // And a spread of values with every count of digits.
    double value = 1.0;
    for (int i = 0; i < 4000; ++i) {
        value = std::fmod(value * 7.3 + 0.137, 1e6) / (1 + i % 9);
        const double scaled = value * std::pow(10.0, i % 40 - 20);
        EXPECT_EQ(host::shortest_text(scaled), to_chars_text(scaled)) << i;
        EXPECT_EQ(host::shortest_text(-scaled), to_chars_text(-scaled)) << i;
    }
}

}  // namespace
