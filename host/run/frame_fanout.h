// Hands each frame to every sink that wants it.
#pragma once

#include <vector>

#include "pc/frame.h"

namespace host {

class FrameFanout final : public pc::FrameSink {
  public:
    void add(pc::FrameSink* sink) { sinks_.push_back(sink); }
    bool wants_frame(std::uint64_t number) override {
        for (pc::FrameSink* s : sinks_)
            if (s->wants_frame(number)) return true;
        return false;
    }
    void frame(const pc::Frame& frame) override {
        for (pc::FrameSink* s : sinks_)
            if (s->wants_frame(frame.number)) s->frame(frame);
    }

  private:
    std::vector<pc::FrameSink*> sinks_;
};

}  // namespace host
