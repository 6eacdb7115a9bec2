#include "host/run/pacing.h"

namespace host {
namespace {

// The service point comes every 5 ms; the rest is for a busy machine's threads.
constexpr pc::Time reply_margin_ps = 30'000'000'000;  // 30 ms

}  // namespace

pc::Time Pacing::lead_ps(bool program_waits) const {
    if (!program_waits) return buffer_ps;
    return device ? device->pull_ps + reply_margin_ps : 0;
}

}  // namespace host
