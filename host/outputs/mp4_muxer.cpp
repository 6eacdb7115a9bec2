/*
 * Drives FFmpeg's MP4 muxer over an output file that has no name until it is committed. Streams
 * are added first, start() writes the header, write() takes packets under a mutex, and finish()
 * writes the trailer, closes, optionally patches the H.264 level and commits. Each failure becomes
 * an exception naming the path, and leaving before the commit means the file is not put in place.
 */
#include "host/outputs/mp4_muxer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "host/outputs/mp4_h264_level.h"

namespace host {

// An `error` of 0 means that FFmpeg gave no code, and the bracketed text is left out.
std::runtime_error recording_failure(const std::filesystem::path& path, const std::string& what,
                                     int error) {
    std::string message = "cannot record " + path.string() + ": " + what;
    if (error != 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(error, text, sizeof text);
        message += std::string(" (") + text + ")";
    }
    return std::runtime_error(message);
}

void Mp4Muxer::FormatDeleter::operator()(AVFormatContext* format) const {
    // Freeing the context does not close its I/O handle, so a muxer abandoned after start() closes
    // it here. After finish() has closed it, avio_closep has left it null and nothing is closed
    // twice.
    if (format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
}

Mp4Muxer::Mp4Muxer(const std::filesystem::path& path)
    : path_(path), output_(std::make_unique<OutputFile>(path)) {
    // FFmpeg opens the unnamed file anew through its descriptor: for writing,
    // and once more for reading when it moves the index to the front.
    const std::string url = "/proc/self/fd/" + std::to_string(output_->fd());
    AVFormatContext* format = nullptr;
    const int r = avformat_alloc_output_context2(&format, nullptr, "mp4", url.c_str());
    if (r < 0 || format == nullptr) throw recording_failure(path_, "no MP4 muxer", r);
    // Owned from here on, so a later exception frees it.
    format_.reset(format);
    // Wait for a packet of every stream before writing any: then the order in
    // the file depends on the packets' times alone.
    format->max_interleave_delta = 0;
}

// Members go in reverse order: the format closes its handle before the output file is destroyed.
Mp4Muxer::~Mp4Muxer() = default;

int Mp4Muxer::codec_flags() const {
    return (format_->oformat->flags & AVFMT_GLOBALHEADER) ? AV_CODEC_FLAG_GLOBAL_HEADER : 0;
}

int Mp4Muxer::add_stream(const AVCodecContext& codec) {
    AVStream* stream = avformat_new_stream(format_.get(), nullptr);
    if (stream == nullptr) throw recording_failure(path_, "out of memory");
    const int r = avcodec_parameters_from_context(stream->codecpar, &codec);
    if (r < 0) throw recording_failure(path_, "no stream", r);
    // This is only a request: writing the header may choose another time base, which is why
    // write() converts every packet.
    stream->time_base = codec.time_base;
    return stream->index;
}

void Mp4Muxer::start(const RecordingTags& tags) {
    AVFormatContext& format = *format_;
    const std::pair<const char*, const std::string&> entries[] = {{"title", tags.title},
                                                                  {"artist", tags.artist},
                                                                  {"date", tags.year},
                                                                  {"comment", tags.comment}};
    // Empty tags are left out rather than written as blank entries.
    for (const auto& [key, value] : entries)
        if (!value.empty()) av_dict_set(&format.metadata, key, value.c_str(), 0);

    int r = avio_open(&format.pb, format.url, AVIO_FLAG_WRITE);
    if (r < 0) throw recording_failure(path_, "cannot create the file", r);
    AVDictionary* options = nullptr;
    // The colour tags in a box of their own too, where QuickTime looks for them.
    av_dict_set(&options, "movflags", "+faststart+write_colr", 0);
    r = avformat_write_header(&format, &options);
    // The header call leaves unused options in the dictionary, so it is freed before the result is
    // checked, on success and failure alike.
    av_dict_free(&options);
    if (r < 0) throw recording_failure(path_, "cannot write the header", r);
}

void Mp4Muxer::write(int stream, const AVCodecContext& codec, AVPacket* packet) {
    // If the encoder counts in 1/60 s and the stream in 1/90000 s, a timestamp of 2 becomes 3000.
    // This changes only the caller's packet and reads a time base settled by start(), so it can
    // stay outside the lock.
    av_packet_rescale_ts(packet, codec.time_base, format_->streams[stream]->time_base);
    packet->stream_index = stream;
    // The muxer's interleaving queue is shared by all streams and is not thread-safe. The call
    // takes over the packet's reference and leaves the packet blank, so the caller must not expect
    // its data afterwards.
    const std::lock_guard lock(mutex_);
    const int r = av_interleaved_write_frame(format_.get(), packet);
    if (r < 0) throw recording_failure(path_, "writing failed", r);
}

void Mp4Muxer::add_chapters(const std::vector<Chapter>& chapters, pc::Time end) {
    const std::lock_guard lock(mutex_);
    // The muxer writes chapters that come after the header with the trailer.
    if (!host::add_chapters(*format_, chapters, end))
        throw recording_failure(path_, "out of memory");
}

void Mp4Muxer::finish() {
    const std::lock_guard lock(mutex_);
    // The order matters: the trailer flushes queued packets and moves the index, and closing
    // flushes buffered bytes, so the level is patched in a complete file. The commit comes last,
    // so a failure in any earlier step keeps the file from its final name.
    int r = av_write_trailer(format_.get());
    if (r < 0) throw recording_failure(path_, "cannot finish the file", r);
    r = avio_closep(&format_->pb);
    if (r < 0) throw recording_failure(path_, "cannot finish the file", r);
    // Without a level set, the one the encoder declared stays.
    if (h264_level_ && !declare_h264_level(format_->url, *h264_level_))
        throw recording_failure(path_, "cannot set the video's level in the file");
    output_->commit();
}

}  // namespace host
