/*
 * Ties one wall-clock instant to one virtual instant, then sleeps until the wall time at which the
 * virtual time elapsed since then is due.
 */
#include "host/run/pacer.h"

#include <thread>

namespace host {

void Pacer::wait_for(pc::Time now) {
    const auto wall = Clock::now();
    if (!started_) {
        started_ = true;
        wall_origin_ = wall;
        virtual_origin_ = now;
        return;
    }
    // Picoseconds become nanoseconds: 5'000'000'000 ps past the origin is due 5 ms after it.
    const auto due = wall_origin_ + std::chrono::nanoseconds((now - virtual_origin_) / 1000);
    if (wall - due > std::chrono::nanoseconds(late_limit_ps / 1000)) {
        wall_origin_ = wall;
        virtual_origin_ = now;
        return;
    }
    if (due > wall) std::this_thread::sleep_until(due);
}

}  // namespace host
