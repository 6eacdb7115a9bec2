// Tells every sink of each retrace and hands the picture to those that want it.
#pragma once

#include <vector>

#include "pc/frame.h"

namespace host {

class FrameFanout final : public pc::FrameSink {
  public:
    void add(pc::FrameSink* sink) { sinks_.push_back(sink); }
    void remove(const pc::FrameSink* sink) { std::erase(sinks_, sink); }
    void retrace(std::uint64_t number, pc::Time time) override {
        for (pc::FrameSink* s : sinks_) s->retrace(number, time);
    }
    bool wants_frame(std::uint64_t number) const override {
        for (const pc::FrameSink* s : sinks_)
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
