// The text that the BIOS prints (the launcher's questions, its closing
// words), for the page to mirror where a screen reader reads it: collected
// as it is printed and handed to the page (browser.h) at the next service
// point, with the sample frame of the sound it is printed at, so that it is
// read when it appears on the screen.
#pragma once

#include <cstdint>
#include <string>

namespace web {

class PageText {
  public:
    void printed(char c) { waiting_ += c; }
    // Hands what was printed since the last call to the page, due at `due`.
    void hand_over(std::uint64_t due);

  private:
    std::string waiting_;
};

}  // namespace web
