// Writes an MP4 file from encoded streams. Packets may come from several
// threads and in any order between the streams: they are put in order of
// time, so the file is the same however the threads ran. At the end the
// index goes in front of the media (fast start: a player or a browser can
// begin before the whole file has arrived), which rewrites the file once in
// place. The file is an OutputFile: it appears under its name only when
// complete.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/outputs/chapters.h"
#include "host/outputs/output_file.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;

namespace host {

// One line about a failed recording, with FFmpeg's words for `error`.
std::runtime_error recording_failure(const std::filesystem::path& path, const std::string& what,
                                     int error = 0);

// What a player shows about the recording.
struct RecordingTags {
    std::string title, artist, year, comment;
};

class Mp4Muxer {
  public:
    // Throws std::runtime_error naming the file when it cannot be written.
    explicit Mp4Muxer(const std::filesystem::path& path);
    Mp4Muxer(const Mp4Muxer&) = delete;
    Mp4Muxer& operator=(const Mp4Muxer&) = delete;
    // Without finish(), nothing is left on disk.
    ~Mp4Muxer();

    // Encoders opened with this flag put their set-up in the file's header.
    int codec_flags() const;
    // A stream for an opened encoder, before start(); returns its index.
    int add_stream(const AVCodecContext& codec);
    void start(const RecordingTags& tags);
    // From any thread: a packet of stream `stream`, in its encoder's time base.
    void write(int stream, const AVCodecContext& codec, AVPacket* packet);
    // Chapters known only at the end, before finish(): each lasts to the
    // next one's start, the last to virtual time `end`.
    void add_chapters(const std::vector<Chapter>& chapters, pc::Time end);
    // The H.264 level to declare in place of the encoder's, before finish().
    void set_h264_level(int level_idc) { h264_level_ = level_idc; }
    // Writes the index in front and puts the file in place.
    void finish();

  private:
    struct FormatDeleter {
        void operator()(AVFormatContext* format) const;
    };

    std::filesystem::path path_;
    std::unique_ptr<OutputFile> output_;  // before the format, which writes into it
    std::unique_ptr<AVFormatContext, FormatDeleter> format_;
    std::mutex mutex_;
    std::optional<int> h264_level_;
};

}  // namespace host
