// The show's entry routine.
#pragma once

[[noreturn]] void run_show();
