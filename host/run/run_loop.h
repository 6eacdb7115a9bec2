// The run loop: runs a program on the PC, serves it every few milliseconds,
// hands it keys when it waits for one, and keeps its last screen for a while
// once it has ended. It knows no window and no file: what watches the run as
// it happens (a window, a page) comes in as a Frontend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/run/key_input.h"
#include "pc/machine.h"
#include "pc/time.h"
#include "platform/bus.h"

namespace host {

// Where the user watches a run as it happens.
class Frontend {
  public:
    virtual ~Frontend() = default;
    // At every service point: hand the PC the user's keys and hold virtual
    // time to real time. Throws StopRun when the user quits.
    virtual void serve(pc::Machine& machine, pc::Time now) = 0;
    // A program waits for a key (or the last screen does): until the next
    // service point finds none waiting, the front end runs just in time.
    virtual void program_waits() = 0;
    // Whether the user has pressed a key for the PC since the last call.
    virtual bool take_key_press() = 0;
    // False where no key can be typed (a window that shows nothing): a
    // program that waits for a key the key input cannot give ends the run.
    virtual bool takes_keys() const = 0;
};

// Thrown by a front end to start the run again from power-on on a new PC
// (a step back: the run replays to the frame wanted). run_loop lets it
// through: the PC it ran on is done with.
struct RestartRun {};

inline constexpr pc::Time service_period_ps = 5'000'000'000;  // 5 ms

struct RunPlan {
    krv_program_entry_fn program = nullptr;
    std::string command_tail;  // as DOS hands it over: " SONG.MOD 220"
    KeyInput* keys = nullptr;
    // None: the run goes as fast as the host computes, and when the program
    // waits for a key that the key input cannot give, the run ends (as with
    // a front end that takes no keys).
    Frontend* frontend = nullptr;
    // Without a front end, how long the last screen stays after the program
    // ends; with one, it stays until a key (while one can come).
    pc::Time last_screen_ps = 0;
    // How often the run is served. Whatever keeps pace with the run (a front
    // end, a sound device) wants it often; a run into files needs it only to
    // notice a signal in good time.
    pc::Time serve_every_ps = service_period_ps;
    std::function<void(pc::Time)> on_service;  // every service point
    std::function<void()> on_wait;             // the program waits for a key
};

struct RunOutcome {
    enum class End {
        finished,      // the program ended, its last screen has been shown
        stopped,       // a signal or the user's quit
        keys_ran_out,  // the program waits for a key and none can come
    };
    End end = End::finished;
    std::uint8_t return_code = 0;  // the program's, when it finished
    int exit_code = 0;             // when stopped: what the process exits with
};

RunOutcome run_loop(pc::Machine& machine, const RunPlan& plan);

}  // namespace host
