/*
 * Runs the machine with a sink that waits for one show frame. On a retrace notice the sink works
 * out the show frame, asks for a picture only when it matches, then stores picture, moment and
 * planes and throws to end the run. The retrace notice has to come before the other two calls,
 * which rely on the number it leaves.
 */
#include "host/study/show_frame_run.h"

#include "host/run/stop_signals.h"
#include "host/study/show_clock.h"

namespace host {
namespace {

// Wants the one picture, keeps it with the moment, and ends the run there.
class ShowFrameCatch final : public pc::FrameSink {
  public:
    ShowFrameCatch(pc::Machine& machine, std::uint64_t show_frame)
        : machine_(machine), show_frame_(show_frame) {}

    void retrace(std::uint64_t number, pc::Time) override {
        now_ = clock_.show_frame(machine_, number);
    }
    // Outside the show now_ is empty, which equals no number, so no picture is asked for.
    bool wants_frame(std::uint64_t) const override { return now_ == show_frame_; }
    void frame(const pc::Frame& frame) override {
        InspectedFrame& caught = caught_.emplace();
        caught.moment = capture_moment(machine_, *now_, frame.number, frame.time);
        caught.picture = frame;
        caught.planes.resize(4 * pc::Machine::plane_bytes);
        machine_.read_planes(std::span<std::uint8_t, 4 * pc::Machine::plane_bytes>(caught.planes));
        throw StopRun{0};
    }
    std::optional<InspectedFrame>& caught() { return caught_; }

  private:
    pc::Machine& machine_;
    ShowClock clock_;
    std::uint64_t show_frame_;
    std::optional<std::uint64_t> now_;  // the show frame of the retrace under way
    std::optional<InspectedFrame> caught_;
};

}  // namespace

ShowFrameRun run_to_show_frame(pc::Machine& machine, const RunPlan& plan,
                               std::uint64_t show_frame) {
    ShowFrameCatch sink(machine, show_frame);
    machine.set_frame_sink(&sink);
    machine.set_sound_sink(nullptr);
    ShowFrameRun run;
    run.outcome = run_loop(machine, plan);
    // The sink is local, so the machine must drop its pointer before this returns.
    machine.set_frame_sink(nullptr);
    run.reached = std::move(sink.caught());
    return run;
}

}  // namespace host
