// The intro watched in a window: each frame is shown when its time has come
// on the wall clock, the window's keys go to the PC, F12 saves the frame on
// the screen, and the sound device's queue sets the pace.
#pragma once

#include <memory>
#include <optional>

#include "host/outputs/frame_scaling.h"
#include "host/run/pacer.h"
#include "host/run/run_loop.h"
#include "host/window/audio_output.h"
#include "host/window/window.h"
#include "pc/frame.h"

namespace host {

class WindowFrontend final : public Frontend, public pc::FrameSink {
  public:
    // Throws NoDisplay. With `sound`, opens the sound device too, or says on
    // stderr that the intro runs silently.
    WindowFrontend(bool fullscreen, Scaling scaling, bool sound);

    // The sound device, if one is open.
    AudioOutput* audio() { return audio_.get(); }

    void frame(const pc::Frame& frame) override;
    void serve(pc::Machine& machine, pc::Time now) override;
    bool take_key_press() override;
    bool takes_keys() const override { return window_.takes_keys(); }

  private:
    Window window_;
    std::unique_ptr<AudioOutput> audio_;
    Pacer pacer_;
    std::optional<pc::Frame> shown_;
    bool key_pressed_ = false;
};

}  // namespace host
