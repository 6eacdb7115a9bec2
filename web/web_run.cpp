// One run of the intro in the browser, inside the page's worker: the PC with
// the show built into its drive runs the launcher through the host's run
// loop, as the window does, with the page as its front end. Pictures go to
// the page, sound to the audio worklet, keys come from the page or a key
// script. A fast run has no front end: it goes as fast as the machine
// computes, silently, and ends when the key script has no answer left.
#include <emscripten.h>
#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

#include "host/outputs/frame_hash.h"
#include "host/outputs/show_frames.h"
#include "host/outputs/sound_hash.h"
#include "host/run/frame_fanout.h"
#include "host/run/key_input.h"
#include "host/run/run_loop.h"
#include "host/run/sound_fanout.h"
#include "host/run/stop_signals.h"
#include "pc/machine.h"
#include "platform/startup_program.h"
#include "show/entry.h"
#include "web/browser.h"
#include "web/page_frontend.h"
#include "web/page_pictures.h"
#include "web/page_study.h"
#include "web/page_text.h"
#include "web/sound_ring.h"

namespace {

constexpr pc::Time millisecond = 1'000'000'000;
// How long a fast run keeps the launcher's last screen, for the page to show it.
constexpr pc::Time fast_last_screen_ps = 100 * millisecond;
constexpr char drive_folder[] = "/drive";  // in emscripten's memory file system
// The show's module file, as the launcher starts it; here it is built in.
constexpr char show_name[] = "KRV_LA.000";

std::string json_object(const std::map<std::uint64_t, std::uint64_t>& hashes) {
    std::string json = "{";
    for (const auto& [show_frame, hash] : hashes) {
        if (json.size() > 1) json += ",";
        json += "\"" + std::to_string(show_frame) + "\":\"" + host::hash_digits(hash) + "\"";
    }
    return json + "}";
}

const char* end_name(host::RunOutcome::End end) {
    switch (end) {
        case host::RunOutcome::End::finished:
            return "finished";
        case host::RunOutcome::End::stopped:
            return "stopped";
        case host::RunOutcome::End::keys_ran_out:
            return "keys_ran_out";
    }
    return "";
}

}  // namespace

// Runs the intro to its end; `keys` are typed when the launcher waits for one.
// With `hold_at`, the inspector's run holds at that show frame first.
extern "C" EMSCRIPTEN_KEEPALIVE int krv_web_run(const char* keys, int fast, double hold_at) {
    ::mkdir(drive_folder, 0755);
    pc::Machine machine(pc::PcOptions{
        .drive_folder = drive_folder,
        .built_in_programs = {{show_name, krv_program_entry, krv_program_image_bytes}}});
    host::KeyScript script(keys, 0);

    std::map<std::uint64_t, std::uint64_t> hashes;
    std::optional<web::PagePictures> pictures;
    // What the BIOS prints, for the page to mirror where a screen reader reads it.
    std::optional<web::PageText> text;
    host::ShowFrames numbering([&](std::uint64_t show_frame, const pc::Frame& frame) {
        hashes[show_frame] = host::frame_hash(frame);
        pictures->tag(frame.number, show_frame);
    });
    machine.set_mode_listener([&](std::uint8_t mode) { numbering.mode_set(mode); });

    // The card's sound as the golden test hashes it; the listener's, in a
    // normal run, through the line out to the page.
    host::SoundHash sound_hash;
    host::SoundFanout card_sound;
    card_sound.add(&sound_hash);
    // While the ring waits for the page to play the sound, the pictures and
    // the text that come due go to the page.
    std::optional<web::SoundRing> ring;
    std::optional<host::OutputStage> line_out;
    std::optional<web::PageFrontend> frontend;
    if (!fast) {
        ring.emplace([&](std::uint64_t played) {
            const std::uint64_t heard = ring->heard_when_drawn(played);
            pictures->show_due(heard);
            text->show_due(heard);
        });
        card_sound.add(&line_out.emplace(*ring, host::OutputStage::as_the_card_pans));
        frontend.emplace(*ring);
    }

    pictures.emplace(numbering, ring ? &*ring : nullptr);
    host::FrameFanout frames;
    frames.add(&numbering);
    frames.add(&*pictures);
    // The page's inspector, when it asks for a moment, stands before both.
    std::optional<web::PageInspector> inspector;
    if (hold_at > 0)
        inspector.emplace(machine, static_cast<std::uint64_t>(hold_at), frames, card_sound);
    machine.set_frame_sink(inspector ? static_cast<pc::FrameSink*>(&*inspector) : &frames);
    machine.set_sound_sink(inspector ? static_cast<pc::SoundSink*>(&*inspector) : &card_sound);

    text.emplace(ring ? &*ring : nullptr);
    machine.set_text_listener([&](char c) { text->printed(c); });

    host::RunPlan plan;
    plan.program = krv_startup_program;
    plan.keys = &script;
    plan.frontend = frontend ? &*frontend : nullptr;
    plan.on_service = [&](pc::Time now) {
        if (web::stop_requested()) throw host::StopRun{0};
        text->hand_over(now);
    };
    const host::RunOutcome outcome = host::run_loop(machine, plan);
    // The sound up to the program's end, as the golden test hashes it.
    const std::string sound = host::hash_digits(sound_hash.hash());
    if (fast && outcome.end == host::RunOutcome::End::finished)
        machine.idle_until(machine.now() + fast_last_screen_ps);
    machine.set_frame_sink(nullptr);
    machine.set_sound_sink(nullptr);
    machine.set_mode_listener(nullptr);
    machine.set_text_listener(nullptr);
    text->hand_over(machine.now());
    // What is queued plays out, with its pictures (a stop ends it at once).
    if (ring) ring->wait_for_queue(0);

    web::post_done(end_name(outcome.end), json_object(hashes), sound);
    return outcome.return_code;
}
