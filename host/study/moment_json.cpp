/*
 * Turns a captured moment into one JSON object. The exported function writes the show's place and
 * time itself, then hands the VGA, card and song to helpers that append to the same writer, so the
 * order of calls is the order of the keys. Nothing is kept between calls; position and rate
 * conversions come from the functions declared with the moment.
 */
#include "host/study/moment_json.h"

#include "host/study/json_writer.h"
#include "platform/gf1_ports.h"

namespace host {
namespace {

namespace chip = platform::gf1;

// Voice Control and Volume Control share their layout.
const char* loop_name(std::uint8_t control) {
    // The bidirectional bit counts only when looping is enabled: with loop_enable clear the answer
    // is "off" whatever the other bit holds.
    if (!(control & chip::voice_bit::loop_enable)) return "off";
    return control & chip::voice_bit::bidirectional ? "bidirectional" : "forward";
}

const char* direction_name(std::uint8_t control) {
    return control & chip::voice_bit::decreasing ? "down" : "up";
}

void write_vga(JsonWriter& json, const pc::VgaState& vga) {
    json.open_object("vga");
    json.text("mode", memory_name(vga.memory));  // how the mode lays out video memory
    json.number("width", std::int64_t{vga.width});
    json.number("height", std::int64_t{vga.height});
    json.number("start_address", std::int64_t{vga.start_address});
    json.number("next_start_address", std::int64_t{vga.next_start_address});
    json.number("offset", std::int64_t{vga.offset});
    json.number("line_compare", std::int64_t{vga.line_compare});
    json.number("map_mask", std::int64_t{vga.map_mask});
    json.numbers("palette", vga.palette, 3);
    json.numbers("dac", vga.dac, 3);
    json.close();
}

// Writes one unnamed object, as an element of the voices array. The card is needed beside the
// voice because the stepping frequency is computed from both.
void write_voice(JsonWriter& json, const pc::CardState& card, const pc::VoiceState& voice) {
    json.open_object();
    // The bit says halted, so it is inverted: a clear bit gives true.
    json.boolean("playing", (voice.voice_control & chip::voice_bit::halt) == 0);
    json.number("position", position_bytes(voice.position));
    json.number("loop_start", position_bytes(voice.loop_start));
    json.number("loop_end", position_bytes(voice.loop_end));
    json.text("loop", loop_name(voice.voice_control));
    json.text("direction", direction_name(voice.voice_control));
    json.number("frequency_hz", frequency_hz(card, voice));
    json.number("volume", std::int64_t{voice.volume});
    json.number("pan", std::int64_t{voice.pan});
    json.open_object("ramp");
    json.boolean("running", (voice.volume_control & chip::volume_bit::halt) == 0);
    // Ramp bounds are shifted up to the scale of the volume level, so that start, end and volume
    // compare directly. Widening to 64 bits comes first, so the shift drops no high bits.
    json.number("start", std::int64_t{voice.ramp_start} << chip::volume_level_shift);
    json.number("end", std::int64_t{voice.ramp_end} << chip::volume_level_shift);
    // Only the step bits of the rate value count here; the pace is the separate every_frames
    // value.
    json.number("step", std::int64_t{voice.ramp_rate & chip::ramp_step_mask});
    json.number("every_frames", std::int64_t{voice.frames_per_ramp_step});
    json.text("loop", loop_name(voice.volume_control));
    json.text("direction", direction_name(voice.volume_control));
    json.close();
    json.close();
}

void write_card(JsonWriter& json, const pc::CardState& card) {
    json.open_object("gf1");
    json.number("rate_hz", rate_hz(card));
    json.number("active_voices", std::int64_t{card.active_voices});
    json.open_array("voices");
    for (const pc::VoiceState& voice : card.voices) write_voice(json, card, voice);
    json.close();
    json.close();
}

void write_player(JsonWriter& json, const platform::SongPosition& song) {
    json.open_object("player");
    json.number("position", std::int64_t{song.position});
    json.number("pattern", std::int64_t{song.pattern});
    json.number("row", std::int64_t{song.row});
    json.number("tick", std::int64_t{song.tick});
    json.number("speed", std::int64_t{song.speed});
    json.number("interrupts", std::int64_t{song.interrupts});
    json.close();
}

}  // namespace

std::string moment_json(const Moment& moment) {
    JsonWriter json;
    json.open_object();
    json.text("scene", scene_id(moment));
    json.text("scene_name", scene_name(moment));
    // Braces refuse a narrowing conversion, which a 64-bit unsigned counter would need, hence the
    // casts here and for retrace.
    json.number("show_frame", static_cast<std::int64_t>(moment.show_frame));
    json.number("scene_frame", std::int64_t{moment.place.part_frame});
    json.number("retrace", static_cast<std::int64_t>(moment.retrace));
    json.number("time_s", pc::to_seconds(moment.time));
    write_vga(json, moment.vga);
    // The key is written in both cases, so a reader finds gf1 as null rather than missing.
    if (moment.card)
        write_card(json, *moment.card);
    else
        json.null("gf1");
    if (moment.song)
        write_player(json, *moment.song);
    else
        json.null("player");
    json.close();
    return json.str();
}

}  // namespace host
