// Runs the bands of one piece of work at a time on several threads: band 0
// on the caller's thread, each other band on a thread of its own that waits
// for the next piece. run() returns when every band is done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

// The cores this process may run on (fewer than the machine's under taskset).
int usable_cores();

class BandThreads {
  public:
    explicit BandThreads(int bands);
    BandThreads(const BandThreads&) = delete;
    BandThreads& operator=(const BandThreads&) = delete;
    ~BandThreads();

    int bands() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls work(band) for every band; rethrows what a band threw.
    void run(const std::function<void(int band)>& work);

  private:
    void stop();
    void serve(int band);
    void run_band(int band);

    std::mutex mutex_;
    std::condition_variable started_, finished_;
    const std::function<void(int)>* work_ = nullptr;
    std::uint64_t piece_ = 0;  // counts the pieces handed out
    int running_ = 0;          // bands of the piece that are not done yet
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace host
