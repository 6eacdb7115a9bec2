/*
 * Decides which keys act in the front end and translates the others for the PC, by the character
 * typed if that is a letter or a digit, otherwise by place. The choice made at a press is kept
 * until the release.
 */
#include "host/run/front_end_keys.h"

#include <optional>

namespace host {
namespace {

// The PC's key that types a letter or a digit, either case.
std::optional<Key> key_typing(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Punctuation and a key that typed nothing stop here, so that they go by their place.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
    for (const PcKey& key : pc_keys())
        if (key.types == c) return key.key;
    return std::nullopt;
}

}  // namespace

// Only Enter and F9 depend on the modifiers; F11, F12 and Pause act whatever is held.
HostAction host_action(Key key, HeldModifiers held) {
    if (key == key_of_code("F11") || (key == key_of_code("Enter") && held.alt))
        return HostAction::toggle_fullscreen;
    if (key == key_of_code("F12")) return HostAction::save_screenshot;
    if (key == key_of_code("F9") && held.ctrl) return HostAction::stop_run;
    if (key == key_of_code("Pause")) return HostAction::pause;
    return HostAction::none;
}

bool is_key_press(const KeyEvent& event) {
    return event.pressed && !is_modifier(event.key);
}

KeyEvent TypedKeys::for_pc(const TypedKeyEvent& typed) {
    const KeyEvent& event = typed.event;
    const auto held = held_.find(event.key);
    if (!event.pressed) {
        // A release with no press on record goes by its own place.
        if (held == held_.end()) return event;
        const KeyEvent up{held->second, false};
        held_.erase(held);
        return up;
    }
    // A repeat ignores what the key types by now; otherwise the PC could see a second key go down
    // and the first never let go.
    if (held != held_.end()) return {held->second, true};
    const Key as = key_typing(typed.typed).value_or(event.key);
    held_[event.key] = as;
    return {as, true};
}

}  // namespace host
