// The inspector's JSON writer: a double comes out as the shortest digits
// that read back as the same double, whatever its size.
#include "host/inspect/json_writer.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonWriter, ADoubleIsTheShortestDigitsThatReadBack) {
    const struct {
        double value;
        const char* digits;
    } cases[] = {
        {0.5, "0.5"},
        {0.1, "0.1"},
        {617'400.0 / 14, "44100"},
        {1.0 / 3, "0.3333333333333333"},
        {2.5e-7, "2.5e-07"},
        {-1.25, "-1.25"},
        {123456789.125, "123456789.125"},
    };
    for (const auto& c : cases) {
        host::JsonWriter json;
        json.open_array();
        json.number({}, c.value);
        json.close();
        EXPECT_EQ(json.str(), std::string("[\n  ") + c.digits + "\n]\n") << c.digits;
    }
}

}  // namespace
