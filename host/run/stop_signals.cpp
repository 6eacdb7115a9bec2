/*
 * Keeps the number of the latest signal in one variable, which the handler sets and stop_signal
 * polls; a later signal overwrites an earlier one.
 */
#include "host/run/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace host {
namespace {

// The handler can interrupt the run anywhere, hence a type written in one step and read afresh
// each time.
volatile std::sig_atomic_t received = 0;

extern "C" void note_signal(int number) {
    received = number;
}

}  // namespace

int stop_signal() {
    return received;
}

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(number, &action, nullptr);
}

}  // namespace host
