/*
 * Prints a vector of numbers as a constant array in a C++ header. Both public functions pass
 * through one template and differ in the element type they name. The array is inline constexpr, so
 * several sources may include the header.
 */
#include "tools/packer/generated_header.h"

#include <fstream>

#include "tools/packer/pack_error.h"

namespace packer {
namespace {

// Written next to the output and renamed over it, so that a failed run never
// leaves half a header for the next build to take.
template <typename Value>
void write_header(const std::filesystem::path& output, const std::string& name,
                  const std::string& made_from, const char* type,
                  const std::vector<Value>& values) {
    // The partial file sits in the same folder as the output, which keeps the rename within one
    // file system.
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial);
        if (!out) throw PackError(partial, "cannot be written");
        out << "// Made by the build from " << made_from << "; edit that, not this.\n"
            << "#pragma once\n\n#include <cstdint>\n\nnamespace asset {\n\n"
            << "inline constexpr std::" << type << " " << name << "[" << values.size() << "] = {\n";
        // The unary plus promotes a byte to int; without it the stream would print a character.
        // Lines break after 24 values.
        for (std::size_t i = 0; i < values.size(); ++i)
            out << +values[i] << (i + 1 == values.size() ? "\n" : (i % 24 == 23 ? ",\n" : ","));
        out << "};\n\n}  // namespace asset\n";
        if (!out) throw PackError(partial, "cannot be written");
    }
    // The block above has closed the stream by now.
    std::filesystem::rename(partial, output);
}

}  // namespace

void write_byte_header(const std::filesystem::path& output, const std::string& name,
                       const std::string& made_from, const std::vector<std::uint8_t>& bytes) {
    write_header(output, name, made_from, "uint8_t", bytes);
}

void write_word_header(const std::filesystem::path& output, const std::string& name,
                       const std::string& made_from, const std::vector<std::uint16_t>& words) {
    write_header(output, name, made_from, "uint16_t", words);
}

}  // namespace packer
