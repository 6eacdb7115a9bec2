// The show that was built with this launcher: its DOS name and the digest of
// its file, recorded by the build. DOS EXEC runs that file and no other.
#pragma once

#include "pc/dos/program_lookup.h"
#include "pc/dos/sha256.h"

namespace host {

inline constexpr char show_program_name[] = "KRV_LA.000";
extern const pc::Sha256 built_show_digest;

// What a run of the intro lets EXEC start.
inline pc::ProgramDigests intro_programs() {
    return {{show_program_name, built_show_digest}};
}

}  // namespace host
