#include "web/page_text.h"

#include "web/browser.h"

namespace web {

void PageText::hand_over(std::uint64_t due) {
    if (waiting_.empty()) return;
    post_text(waiting_, due);
    waiting_.clear();
}

}  // namespace web
