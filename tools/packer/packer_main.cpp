// `packer`: turns one asset into the byte layout of a show data block, as a
// generated header. Any fault in the asset fails the build with a message
// that names the file.
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/packer/generated_header.h"
#include "tools/packer/layouts.h"
#include "tools/packer/pack_error.h"

namespace {

// Printed after every error except a PackError, so its option names must stay in step with the
// keys that pack and checked_picture look up.
constexpr const char* usage =
    "Usage: packer KIND INPUT [options] --name NAME --output FILE.h\n"
    "  rows INPUT.png --size WxH --colours LIST        picture rows, one byte a pixel\n"
    "  planar INPUT.png --size WxH --colours LIST      plane by plane (x mod 4)\n"
    "  palette INPUT.png --entries N                   the first N colours, 6-bit\n"
    "  text INPUT.txt --glyphs MAP --row-stride R --column-stride C --count N\n"
    "       [--join-lines-with space|nothing]          glyph offsets, 16-bit words\n"
    "LIST is colour indices and ranges, for example 1-5,13-31,34.\n";

// The command line taken apart: two positional words, then options keyed without their leading
// dashes.
struct Arguments {
    std::string kind;
    std::filesystem::path input;
    std::map<std::string, std::string> options;

    // The reference points into the map, so it lasts as long as these Arguments do. A missing key
    // throws, which main turns into the usage text and exit code 2.
    const std::string& option(const std::string& key) const {
        const auto found = options.find(key);
        if (found == options.end()) throw std::invalid_argument("--" + key + " is missing");
        return found->second;
    }
    // Text with no leading number, or one too large for int, makes std::stoi throw; main reports
    // that like a missing option.
    int number(const std::string& key) const { return std::stoi(option(key)); }
};

// Walks the words after the input in pairs: "--size" followed by "64x32" is stored as
// options["size"] = "64x32". Names are not checked here, and a repeated option keeps its last
// value.
Arguments parse(int argc, char** argv) {
    if (argc < 3) throw std::invalid_argument("a kind and an input are needed");
    Arguments arguments{argv[1], argv[2], {}};
    for (int i = 3; i < argc; i += 2) {
        const std::string key = argv[i];
        // The second test keeps argv[i + 1] below in range when the last option has no value.
        if (key.rfind("--", 0) != 0 || i + 1 >= argc)
            throw std::invalid_argument("expected '--option value' at '" + key + "'");
        arguments.options[key.substr(2)] = argv[i + 1];
    }
    return arguments;
}

packer::IndexedPicture checked_picture(const Arguments& a) {
    const packer::IndexedPicture picture = packer::read_indexed_png(a.input);
    const std::string& size = a.option("size");
    // For "320x200" x is 3, so the width is read from "320" and the height from "200", past the
    // separator.
    const auto x = size.find('x');
    if (x == std::string::npos) throw std::invalid_argument("--size wants WxH");
    packer::check_size(a.input, picture, std::stoi(size.substr(0, x)),
                       std::stoi(size.substr(x + 1)));
    packer::check_colours(a.input, picture, packer::parse_colour_set(a.option("colours")));
    return picture;
}

// Chooses the layout by kind. Each layout is built as an argument of the header writer, so a check
// that throws does so before the writer runs.
void pack(const Arguments& a) {
    const std::filesystem::path output = a.option("output");
    const std::string& name = a.option("name");
    const std::string made_from = a.input.string() + " (" + a.kind + ")";
    if (a.kind == "rows") {
        packer::write_byte_header(output, name, made_from,
                                  packer::picture_rows(checked_picture(a)));
    } else if (a.kind == "planar") {
        packer::write_byte_header(output, name, made_from,
                                  packer::planar_order(a.input, checked_picture(a)));
    } else if (a.kind == "palette") {
        // This kind goes round checked_picture, so it needs neither --size nor --colours.
        packer::write_byte_header(
            output, name, made_from,
            packer::six_bit_palette(a.input, packer::read_indexed_png(a.input),
                                    a.number("entries")));
    } else if (a.kind == "text") {
        const std::filesystem::path map_file = a.option("glyphs");
        const auto map =
            packer::read_glyph_map(map_file, a.number("row-stride"), a.number("column-stride"));
        const auto join =
            a.options.contains("join-lines-with") ? a.option("join-lines-with") : "nothing";
        // Checked here because the call below treats anything but "space" as no separator.
        if (join != "space" && join != "nothing")
            throw std::invalid_argument("--join-lines-with wants space or nothing");
        packer::write_word_header(
            output, name, made_from,
            packer::glyph_table(a.input, map, map_file, join == "space" ? U' ' : 0,
                                a.number("count")));
    } else {
        throw std::invalid_argument("unknown kind '" + a.kind + "'");
    }
}

}  // namespace

// PackError is itself a std::exception, so its handler has to come first. A bad asset thus gives
// exit code 1 without the usage text, other errors 2 with it.
int main(int argc, char** argv) {
    try {
        pack(parse(argc, argv));
        return 0;
    } catch (const packer::PackError& error) {
        std::cerr << "packer: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "packer: " << error.what() << "\n" << usage;
        return 2;
    }
}
