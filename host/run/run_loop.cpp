#include "host/run/run_loop.h"

#include "host/run/stop_signals.h"

namespace host {
namespace {

// The program waits for a key and none can come.
struct NoMoreKeys {};

void show_last_screen(pc::Machine& machine, const RunPlan& plan) {
    if (!plan.frontend) {
        if (plan.last_screen_ps > 0) machine.idle_until(machine.now() + plan.last_screen_ps);
        return;
    }
    plan.frontend->take_key_press();  // keys from before the end do not count
    for (bool key = false; !key;) {
        plan.frontend->program_waits();
        if (machine.keyboard_idle()) {
            key = plan.keys->offer(machine);
            if (!key && !plan.frontend->takes_keys()) return;  // no key can come
        }
        machine.idle_until(machine.now() + service_period_ps);
        // take_key_press stands first so that it is called even when the key input has already
        // given a key.
        key = plan.frontend->take_key_press() || key;
    }
}

}  // namespace

RunOutcome run_loop(pc::Machine& machine, const RunPlan& plan) {
    if (stop_signal()) return {RunOutcome::End::stopped, 0, 128 + stop_signal()};
    machine.set_service(plan.serve_every_ps, [&](pc::Time now) {
        if (stop_signal()) throw StopRun{128 + stop_signal()};
        if (plan.on_service) plan.on_service(now);
        if (plan.frontend) plan.frontend->serve(machine, now);
    });
    machine.set_wait_hook([&] {
        // A signal that came while keys were read (a pipe that never ends) is
        // what ends the run, not the keys that ran out with it.
        if (stop_signal()) throw StopRun{128 + stop_signal()};
        if (plan.on_wait) plan.on_wait();
        if (plan.frontend) plan.frontend->program_waits();
        if (!plan.keys->offer(machine) && !(plan.frontend && plan.frontend->takes_keys()))
            throw NoMoreKeys{};
    });
    RunOutcome outcome;
    try {
        outcome.return_code = machine.run(plan.program, plan.command_tail);
        show_last_screen(machine, plan);
    } catch (const StopRun& stop) {
        outcome = {RunOutcome::End::stopped, 0, stop.exit_code};
    } catch (const NoMoreKeys&) {
        outcome.end = RunOutcome::End::keys_ran_out;
    }
    machine.set_service(0, nullptr);
    machine.set_wait_hook(nullptr);
    return outcome;
}

}  // namespace host
