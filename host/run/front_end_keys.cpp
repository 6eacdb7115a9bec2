#include "host/run/front_end_keys.h"

namespace host {

HostAction host_action(Key key, HeldModifiers held) {
    if (key == key_of_code("F11") || (key == key_of_code("Enter") && held.alt))
        return HostAction::toggle_fullscreen;
    if (key == key_of_code("F12")) return HostAction::save_screenshot;
    if (key == key_of_code("F9") && held.ctrl) return HostAction::stop_run;
    return HostAction::none;
}

bool is_key_press(const KeyEvent& event) {
    return event.pressed && !is_modifier(event.key);
}

}  // namespace host
