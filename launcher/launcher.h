// The launcher's sequence, from the keyboard hook to the final terminate.
#pragma once

[[noreturn]] void run_launcher();
