/*
 * Hands out work through a counter guarded by one mutex: run() publishes a piece, wakes the
 * workers, does band 0 itself and sleeps until the last band reports. It takes one caller at a
 * time, since the piece's state is shared.
 */
#include "host/outputs/band_threads.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

namespace host {

int usable_cores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // hardware_concurrency() may return 0 when it cannot tell.
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0)
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, CPU_COUNT(&cores));
}

BandThreads::BandThreads(int bands) {
    try {
        for (int band = 1; band < bands; ++band)
            threads_.emplace_back([this, band] { serve(band); });
    } catch (...) {
        // The destructor does not run when a constructor throws, and destroying a joinable thread
        // ends the program.
        stop();  // the threads that did start
        throw;
    }
}

BandThreads::~BandThreads() {
    stop();
}

void BandThreads::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BandThreads::run(const std::function<void(int)>& work) {
    {
        const std::lock_guard lock(mutex_);
        work_ = &work;
        running_ = bands();
        failure_ = nullptr;
        ++piece_;
    }
    started_.notify_all();
    run_band(0);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return running_ == 0; });
    work_ = nullptr;
    if (failure_) std::rethrow_exception(failure_);
}

void BandThreads::serve(int band) {
    pthread_setname_np(pthread_self(), "band");
    std::uint64_t done = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing counters lets a worker that comes late to the wait still see its piece,
            // and ignores spurious wakeups.
            started_.wait(lock, [&] { return stopping_ || piece_ != done; });
            if (stopping_) return;
            done = piece_;
        }
        run_band(band);
    }
}

void BandThreads::run_band(int band) {
    std::exception_ptr failure;
    try {
        (*work_)(band);
    } catch (...) {
        // Held until all bands are done, because `work` must outlive them; the first failure
        // stored wins.
        failure = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    if (failure && !failure_) failure_ = failure;
    if (--running_ == 0) finished_.notify_one();
}

}  // namespace host
