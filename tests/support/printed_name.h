// Names for parameterised tests, from how their parameter prints. Each
// parameter type has a PrintTo that says what the case is by name and value
// ("20 active voices, D3h"); `printed_name` turns that into the test's name
// (".../20_active_voices_D3h"), so the names that ctest lists are stable and
// readable, and a failure prints the same words.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_support {

inline constexpr struct PrintedName {
    template <class Parameter>
    std::string operator()(const testing::TestParamInfo<Parameter>& info) const {
        const std::string printed = testing::PrintToString(info.param);
        std::string name;
        for (const char c : printed) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name;
    }
} printed_name;

}  // namespace test_support
