// The intro watched in the page: the keys typed into it go to the PC, and the
// sound that the page has played sets the pace (host/run/pacing.h): the PC
// runs ahead of it by a deep buffer while no program waits for a key, so that
// a busy browser does not break the sound, and just in time while one does,
// so that a key is answered at once. Keys typed before a program first waits
// for one wait for it (the launcher would miss a key pressed and let go
// before it looks); the page learns how many have reached the PC, and
// whether a program waits for a key now.
#pragma once

#include <cstdint>
#include <deque>

#include "host/run/front_end_keys.h"
#include "host/run/run_loop.h"
#include "web/sound_ring.h"

namespace web {

class PageFrontend final : public host::Frontend {
  public:
    explicit PageFrontend(SoundRing& sound) : sound_(sound) {}

    void program_waits() override { program_waits_ = true; }

    void serve(pc::Machine& machine, pc::Time now) override;
    bool take_key_press() override;
    bool takes_keys() const override { return true; }

  private:
    SoundRing& sound_;
    bool program_waits_ = false;
    bool program_has_waited_ = false;
    bool key_pressed_ = false;
    host::TypedKeys typed_keys_;
    std::deque<host::KeyEvent> keys_;  // taken from the page, not yet given to the PC
    std::uint32_t keys_reached_ = 0;
};

}  // namespace web
