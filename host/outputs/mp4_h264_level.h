// Sets the H.264 level that a written MP4 file declares, once the stream's
// bits are known: in its avcC box and in the sequence parameter sets the box
// carries. Each holds level_idc in a byte of its own, so the file keeps its
// size and its layout.
#pragma once

#include <string>

namespace host {

// `file` is opened for reading and writing. Returns false when it holds no
// H.264 sample description or cannot be read or written.
bool declare_h264_level(const std::string& file, int level_idc);

}  // namespace host
