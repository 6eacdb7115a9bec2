/*
 * Turns a list of chapter starts into FFmpeg chapter records hung on an output format. Only starts
 * are given, so each end is borrowed from the following entry, and the caller's end time closes
 * the last one.
 */
#include "host/outputs/chapters.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace host {
namespace {

// The video's time base, so that a chapter starts exactly at its frame.
constexpr AVRational chapter_time_base{1, 90'000};

std::int64_t ticks(pc::Time time) {
    return time / (pc::picoseconds_per_second / chapter_time_base.den);
}

}  // namespace

bool add_chapters(AVFormatContext& format, const std::vector<Chapter>& chapters, pc::Time end) {
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        AVChapter* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (chapter == nullptr) return false;
        chapter->id = static_cast<std::int64_t>(i);
        chapter->time_base = chapter_time_base;
        chapter->start = ticks(chapters[i].start);
        // With starts at 0 s and 5 s and an end of 9 s, this gives 0-5 and 5-9, so no gap is left
        // between chapters.
        chapter->end = ticks(i + 1 < chapters.size() ? chapters[i + 1].start : end);
        // The nofree variant leaves the array intact on failure, so only this chapter is freed
        // here; those added before stay with the format.
        if (av_dict_set(&chapter->metadata, "title", chapters[i].title.c_str(), 0) < 0 ||
            av_dynarray_add_nofree(&format.chapters, reinterpret_cast<int*>(&format.nb_chapters),
                                   chapter) < 0) {
            av_dict_free(&chapter->metadata);
            av_free(chapter);
            return false;
        }
    }
    return true;
}

}  // namespace host
