#include "host/outputs/video_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

#include "host/outputs/bounded_queue.h"
#include "host/outputs/sharp_scaler.h"

namespace host {
namespace {

constexpr AVRational video_time_base{1, 90'000};

std::runtime_error failure(const std::filesystem::path& path, const std::string& what,
                           int error = 0) {
    std::string message = "cannot record " + path.string() + ": " + what;
    if (error != 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(error, text, sizeof text);
        message += std::string(" (") + text + ")";
    }
    return std::runtime_error(message);
}

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct FrameReference {
    std::unique_ptr<AVFrame, FrameDeleter> frame;
    FrameReference() = default;
    explicit FrameReference(const AVFrame* source) : frame(av_frame_clone(source)) {}
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FormatDeleter {
    void operator()(AVFormatContext* f) const {
        if (f->pb != nullptr) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

}  // namespace

// The PC's thread hands frames and sound to a pipeline of two threads: one
// scales the pictures, one encodes and writes the file (libx264 adds threads
// of its own). Sound passes through the scaling thread, so the encoder gets
// everything in the order the PC made it and the file is the same on any
// machine.
struct VideoRecorder::Encoder {
    struct Picture {
        pc::Frame frame;
        std::int64_t pts;
    };
    struct Sound {
        std::vector<std::int16_t> left_right;
    };
    struct Scaled {
        FrameReference picture;
        std::int64_t pts;
    };
    using ScaleJob = std::variant<Picture, Sound>;
    using EncodeJob = std::variant<Scaled, Sound>;

    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVCodecContext, CodecContextDeleter> video;
    std::unique_ptr<AVCodecContext, CodecContextDeleter> audio;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    std::unique_ptr<AVFrame, FrameDeleter> picture;
    std::unique_ptr<AVFrame, FrameDeleter> sound;
    std::unique_ptr<AVPacket, PacketDeleter> packet;
    SharpYuvScaler scaler;
    Rect area;
    std::vector<float> pending_left, pending_right;
    std::int64_t audio_pts = 0;
    std::filesystem::path path;

    BoundedQueue<ScaleJob> to_scale{8};
    BoundedQueue<EncodeJob> to_encode{4};
    std::optional<pc::Frame> last_scaled;  // the picture in `picture`, for repeats
    std::mutex failure_mutex;
    std::exception_ptr failed;
    std::thread scaling, encoding;

    void start() {
        scaling = std::thread([this] { run_stage([this] { scale_jobs(); }); });
        encoding = std::thread([this] { run_stage([this] { encode_jobs(); }); });
    }
    // Waits for both threads: after everything queued when `finish` is true,
    // at once otherwise.
    void stop(bool finish) {
        if (finish) {
            to_scale.close();
        } else {
            to_scale.abandon();
            to_encode.abandon();
        }
        if (scaling.joinable()) scaling.join();
        if (encoding.joinable()) encoding.join();
    }
    void rethrow_failure() {
        const std::lock_guard lock(failure_mutex);
        if (failed) std::rethrow_exception(failed);
    }
    template <typename Work>
    void run_stage(Work work) {
        try {
            work();
        } catch (...) {
            {
                const std::lock_guard lock(failure_mutex);
                if (!failed) failed = std::current_exception();
            }
            to_scale.abandon();
            to_encode.abandon();
        }
    }
    void scale_jobs() {
        while (auto job = to_scale.pop()) {
            if (auto* samples = std::get_if<Sound>(&*job)) {
                to_encode.push(std::move(*samples));
                continue;
            }
            auto& [frame, pts] = std::get<Picture>(*job);
            if (!same_picture(frame)) {
                av_frame_make_writable(picture.get());  // keeps the contents, borders included
                scaler.scale(frame, area, picture->data, picture->linesize);
                last_scaled = std::move(frame);
            }
            Scaled scaled{FrameReference(picture.get()), pts};
            if (scaled.picture.frame == nullptr) throw failure(path, "out of memory");
            to_encode.push(std::move(scaled));
        }
        to_encode.close();
    }
    bool same_picture(const pc::Frame& frame) const {
        return last_scaled && last_scaled->width == frame.width &&
               last_scaled->height == frame.height && last_scaled->palette == frame.palette &&
               last_scaled->pixels == frame.pixels;
    }
    void encode_jobs() {
        while (auto job = to_encode.pop()) {
            if (auto* samples = std::get_if<Sound>(&*job)) {
                add_sound(samples->left_right);
                continue;
            }
            auto& scaled = std::get<Scaled>(*job);
            scaled.picture.frame->pts = scaled.pts;
            send(video.get(), video_stream, scaled.picture.frame.get());
        }
    }
    void add_sound(const std::vector<std::int16_t>& left_right) {
        for (std::size_t i = 0; i + 1 < left_right.size(); i += 2) {
            pending_left.push_back(static_cast<float>(left_right[i]) / 32768.0f);
            pending_right.push_back(static_cast<float>(left_right[i + 1]) / 32768.0f);
        }
        encode_sound_chunks(false);
    }

    void write_packets(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) throw failure(path, "the encoder failed", r);
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int w = av_interleaved_write_frame(format.get(), packet.get());
            if (w < 0) throw failure(path, "writing failed", w);
        }
    }
    void send(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
        const int r = avcodec_send_frame(codec, frame);
        if (r < 0) throw failure(path, "the encoder refused a frame", r);
        write_packets(codec, stream);
    }
    void encode_sound_chunks(bool flush) {
        const auto size = static_cast<std::size_t>(audio->frame_size);
        while (pending_left.size() >= size || (flush && !pending_left.empty())) {
            const std::size_t n = std::min(size, pending_left.size());
            av_frame_make_writable(sound.get());
            sound->nb_samples = static_cast<int>(n);
            std::copy_n(pending_left.begin(), n, reinterpret_cast<float*>(sound->data[0]));
            std::copy_n(pending_right.begin(), n, reinterpret_cast<float*>(sound->data[1]));
            sound->pts = audio_pts;
            audio_pts += static_cast<std::int64_t>(n);
            send(audio.get(), audio_stream, sound.get());
            pending_left.erase(pending_left.begin(),
                               pending_left.begin() + static_cast<std::ptrdiff_t>(n));
            pending_right.erase(pending_right.begin(),
                                pending_right.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
};

VideoRecorder::VideoRecorder(const RecordingSettings& settings)
    : encoder_(std::make_unique<Encoder>()), settings_(settings) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for the user
    Encoder& e = *encoder_;
    e.path = settings.path;
    if (!recordable(settings.path))
        throw OutputError("cannot record " + settings.path.string() + ": " + not_recordable_reason);
    output_ = std::make_unique<OutputFile>(settings.path);
    // FFmpeg opens the unnamed file anew through its descriptor.
    const std::string output_path = "/proc/self/fd/" + std::to_string(output_->fd());

    AVFormatContext* format = nullptr;
    int r = avformat_alloc_output_context2(&format, nullptr, "mp4", output_path.c_str());
    if (r < 0 || format == nullptr) throw failure(settings.path, "no MP4 muxer", r);
    e.format.reset(format);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (h264 == nullptr || aac == nullptr) throw failure(settings.path, "no H.264 or AAC encoder");

    e.video.reset(avcodec_alloc_context3(h264));
    AVCodecContext& v = *e.video;
    v.width = settings.width;
    v.height = settings.height;
    v.pix_fmt = AV_PIX_FMT_YUV420P;
    v.time_base =
        settings.frames_per_second ? AVRational{1, *settings.frames_per_second} : video_time_base;
    if (settings.frames_per_second) v.framerate = AVRational{*settings.frames_per_second, 1};
    v.gop_size = 120;
    v.thread_count = 0;
    if (format->oformat->flags & AVFMT_GLOBALHEADER) v.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(v.priv_data, "preset", "ultrafast", 0);
    av_opt_set(v.priv_data, "crf", "18", 0);
    r = avcodec_open2(&v, h264, nullptr);
    if (r < 0) throw failure(settings.path, "cannot open the H.264 encoder", r);

    e.audio.reset(avcodec_alloc_context3(aac));
    AVCodecContext& a = *e.audio;
    a.sample_rate = audio_rate_hz;
    a.sample_fmt = AV_SAMPLE_FMT_FLTP;
    a.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    a.bit_rate = 192'000;
    a.time_base = AVRational{1, audio_rate_hz};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) a.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // The fast coder: the default two-loop search costs many times more for
    // no difference a listener hears at this bit rate.
    av_opt_set(a.priv_data, "aac_coder", "fast", 0);
    r = avcodec_open2(&a, aac, nullptr);
    if (r < 0) throw failure(settings.path, "cannot open the AAC encoder", r);

    e.video_stream = avformat_new_stream(format, nullptr);
    e.audio_stream = avformat_new_stream(format, nullptr);
    if (e.video_stream == nullptr || e.audio_stream == nullptr)
        throw failure(settings.path, "no streams");
    avcodec_parameters_from_context(e.video_stream->codecpar, &v);
    avcodec_parameters_from_context(e.audio_stream->codecpar, &a);
    e.video_stream->time_base = v.time_base;
    e.audio_stream->time_base = a.time_base;

    r = avio_open(&format->pb, output_path.c_str(), AVIO_FLAG_WRITE);
    if (r < 0) throw failure(settings.path, "cannot create the file", r);
    r = avformat_write_header(format, nullptr);
    if (r < 0) throw failure(settings.path, "cannot write the header", r);

    e.picture.reset(av_frame_alloc());
    e.picture->format = v.pix_fmt;
    e.picture->width = v.width;
    e.picture->height = v.height;
    e.sound.reset(av_frame_alloc());
    e.sound->format = a.sample_fmt;
    e.sound->nb_samples = a.frame_size;
    av_channel_layout_copy(&e.sound->ch_layout, &a.ch_layout);
    e.packet.reset(av_packet_alloc());
    if (av_frame_get_buffer(e.picture.get(), 0) < 0 || av_frame_get_buffer(e.sound.get(), 0) < 0)
        throw failure(settings.path, "out of memory");
    // Black borders around a picture that does not fill the frame.
    for (int plane = 0; plane < 3; ++plane) {
        const int h = plane == 0 ? e.picture->height : (e.picture->height + 1) / 2;
        std::fill_n(e.picture->data[plane],
                    static_cast<std::size_t>(e.picture->linesize[plane]) * h,
                    plane == 0 ? 16 : 128);
    }
    e.area = picture_area(settings.width, settings.height);
    e.area.x &= ~1;
    e.area.y &= ~1;
    e.area.width &= ~1;
    e.area.height &= ~1;
    e.start();
}

VideoRecorder::~VideoRecorder() {
    // An unfinished recording's threads stop at once; its file goes unnamed.
    if (encoder_) encoder_->stop(false);
}

void VideoRecorder::encode_picture(const pc::Frame& frame, std::int64_t pts) {
    Encoder& e = *encoder_;
    e.rethrow_failure();
    e.to_scale.push(Encoder::Picture{frame, pts});
    ++frames_written_;
    last_pts_ = pts;
}

void VideoRecorder::fill_constant_rate_until(pc::Time time) {
    const int fps = *settings_.frames_per_second;
    while (newest_ && pc::periods_to_ps(next_slot_, fps) < time) {
        encode_picture(*newest_, next_slot_);
        ++next_slot_;
    }
}

void VideoRecorder::add_frame(const pc::Frame& frame) {
    if (settings_.frames_per_second) {
        fill_constant_rate_until(frame.time);
        newest_ = frame;
        return;
    }
    std::int64_t pts = frame.time / (pc::picoseconds_per_second / video_time_base.den);
    if (pts <= last_pts_) pts = last_pts_ + 1;
    encode_picture(frame, pts);
}

void VideoRecorder::add_audio(const std::int16_t* left_right, std::size_t frames) {
    Encoder& e = *encoder_;
    e.rethrow_failure();
    e.to_scale.push(Encoder::Sound{{left_right, left_right + 2 * frames}});
}

void VideoRecorder::finish(pc::Time end, const std::vector<Chapter>& chapters) {
    Encoder& e = *encoder_;
    if (settings_.frames_per_second) fill_constant_rate_until(end);
    e.stop(true);
    e.rethrow_failure();
    e.encode_sound_chunks(true);
    e.send(e.video.get(), e.video_stream, nullptr);
    e.send(e.audio.get(), e.audio_stream, nullptr);
    // The muxer writes chapters known only at the end with the trailer.
    if (!add_chapters(*e.format, chapters, end)) throw failure(settings_.path, "out of memory");
    int r = av_write_trailer(e.format.get());
    if (r < 0) throw failure(settings_.path, "cannot finish the file", r);
    r = avio_closep(&e.format->pb);
    if (r < 0) throw failure(settings_.path, "cannot finish the file", r);
    output_->commit();
}

}  // namespace host
