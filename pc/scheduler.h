// What a device with events tells the PC's scheduler: that its next event has
// moved outside the event itself (a new divisor, new CRTC totals, a mode set,
// a key byte on its way), so that no event is run late or looked for in vain.
#pragma once

namespace pc {

class Scheduler {
  public:
    virtual void next_event_moved() = 0;

  protected:
    ~Scheduler() = default;
};

}  // namespace pc
