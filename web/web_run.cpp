// One run of the intro in the browser, inside the page's worker: the PC with
// the show built into its drive, the launcher on it, pictures to the page,
// sound to the audio worklet, keys from the page or a key script.
//
// Virtual time runs ahead of the played sound by a buffer while no program
// waits for a key and just in time while one does; each picture goes out with
// the sample frame it belongs to, so the page shows it when that sound plays.
// A fast run skips the sound and the waiting and shows a picture now and then.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "host/outputs/frame_hash.h"
#include "host/outputs/show_frames.h"
#include "host/outputs/sound_hash.h"
#include "host/run/frame_fanout.h"
#include "host/run/key_input.h"
#include "host/run/sound_fanout.h"
#include "launcher/entry.h"
#include "pc/pc.h"
#include "show/entry.h"
#include "web/browser.h"

namespace {

constexpr pc::Time millisecond = 1'000'000'000;
constexpr pc::Time service_period_ps = 5 * millisecond;
constexpr pc::Time run_ahead_ps = 500 * millisecond;
constexpr pc::Time just_in_time_ps = 20 * millisecond;
constexpr pc::Time closing_screen_ps = 100 * millisecond;
constexpr double fast_picture_interval_ms = 100;
constexpr int stereo_percent = 100;
constexpr char drive_folder[] = "/drive";
constexpr char show_name[] = "KRV_LA.000";

// The listener's sound, at the card's own rate, into the worklet's ring.
class SoundRing final : public pc::SoundSink {
  public:
    void samples(const std::int16_t* left_right, std::size_t frames, std::int64_t rate_numerator,
                 std::int64_t rate_denominator) override {
        if (rate_numerator * denominator_ != numerator_ * rate_denominator) {
            web::set_sound_rate(rate_numerator, rate_denominator);
            numerator_ = rate_numerator;
            denominator_ = rate_denominator;
        }
        web::write_sound(left_right, frames);
        written_ += frames;
    }
    std::uint64_t written() const { return written_; }
    // Sample frames in a span of virtual time.
    std::size_t frames_in(pc::Time span) const {
        return numerator_ == 0
                   ? 0
                   : static_cast<std::size_t>(pc::ps_to_periods(span, numerator_, denominator_));
    }

  private:
    std::int64_t numerator_ = 0, denominator_ = 1;
    std::uint64_t written_ = 0;
};

// The show frame number of the frame being handed out, 0 outside the show.
struct ShowFrameTag {
    std::uint64_t number = 0;
    std::uint64_t show_frame = 0;
    std::uint64_t of(const pc::Frame& frame) const {
        return frame.number == number ? show_frame : 0;
    }
};

// Hands frames to the page: each that differs from the last one sent, with
// the sample frame it is due at; in a fast run, one now and then.
class PagePictures final : public pc::FrameSink {
  public:
    PagePictures(pc::Pc& pc, const SoundRing* ring, const ShowFrameTag& tag)
        : pc_(pc), ring_(ring), tag_(tag) {}
    bool wants_frame(std::uint64_t number) override {
        if (ring_ != nullptr || number == chosen_) return true;
        const double now = web::wall_ms();
        if (now - last_chosen_ms_ < fast_picture_interval_ms) return false;
        last_chosen_ms_ = now;
        chosen_ = number;
        return true;
    }
    // In a fast run too, the next frame goes out.
    void take_next() { last_chosen_ms_ = -fast_picture_interval_ms; }
    void frame(const pc::Frame& frame) override {
        if (frame.width == last_.width && frame.height == last_.height &&
            frame.palette == last_.palette && frame.pixels == last_.pixels)
            return;
        last_ = frame;
        std::uint64_t due = 0;
        if (ring_ != nullptr && pc_.gf1() != nullptr) {
            pc_.gf1()->render_until(frame.time);
            due = ring_->written();
        }
        web::post_frame(frame, tag_.of(frame), due);
    }

  private:
    pc::Pc& pc_;
    const SoundRing* ring_;
    const ShowFrameTag& tag_;
    std::uint64_t chosen_ = ~std::uint64_t{0};
    double last_chosen_ms_ = -fast_picture_interval_ms;
    pc::Frame last_;
};

std::string hex(std::uint64_t value) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

std::string json_object(const std::map<std::uint64_t, std::uint64_t>& hashes) {
    std::string json = "{";
    for (const auto& [show_frame, hash] : hashes) {
        if (json.size() > 1) json += ",";
        json += "\"" + std::to_string(show_frame) + "\":\"" + hex(hash) + "\"";
    }
    return json + "}";
}

}  // namespace

// Runs the intro to its end; `keys` are typed when the launcher waits for one.
extern "C" EMSCRIPTEN_KEEPALIVE int krv_web_run(const char* keys, int fast) {
    ::mkdir(drive_folder, 0755);
    pc::Pc pc(pc::PcOptions{
        drive_folder, 0x220, {{show_name, krv_program_entry, krv_program_image_bytes}}});
    host::KeyScript script(keys, 0);

    std::map<std::uint64_t, std::uint64_t> hashes;
    ShowFrameTag tag;
    host::ShowFrames numbering([&](std::uint64_t show_frame, const pc::Frame& frame) {
        hashes[show_frame] = host::frame_hash(frame);
        tag = {frame.number, show_frame};
    });
    pc.bios().set_mode_listener([&](std::uint8_t mode) { numbering.mode_set(mode); });

    host::SoundHash sound_hash;
    host::SoundFanout card_sound;
    card_sound.add(&sound_hash);
    std::optional<SoundRing> ring;
    std::optional<host::OutputStage> stage;
    if (!fast) card_sound.add(&stage.emplace(ring.emplace(), stereo_percent));
    pc.gf1()->set_sound_sink(&card_sound);

    PagePictures pictures(pc, ring ? &*ring : nullptr, tag);
    host::FrameFanout frames;
    frames.add(&numbering);
    frames.add(&pictures);
    pc.vga().set_frame_sink(&frames);

    bool waiting_for_key = false;
    pc.set_service(service_period_ps, [&](pc::Time now) {
        pc.gf1()->render_until(now);
        for (int b; (b = web::take_key_byte()) >= 0;)
            pc.send_key_bytes({static_cast<std::uint8_t>(b)}, now);
        if (ring)
            web::wait_for_sound_queue(
                ring->frames_in(waiting_for_key ? just_in_time_ps : run_ahead_ps));
        waiting_for_key = false;
    });
    pc.set_pause_hook([&] {
        waiting_for_key = true;
        script.offer(pc);
    });

    const int code = pc.dos().run(krv_launcher_entry);
    pc.gf1()->render_until(pc.now());
    const std::string sound = hex(sound_hash.hash());  // the run's sound, as the golden test has it
    // The launcher's last text screen reaches the page with the next retraces.
    pictures.take_next();
    pc.advance_to(pc.now() + closing_screen_ps);
    pc.gf1()->render_until(pc.now());
    web::post_done(json_object(hashes), sound, ring ? ring->written() : 0);
    return code;
}
