#include "host/outputs/video_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "host/outputs/band_threads.h"
#include "host/outputs/bounded_queue.h"
#include "host/outputs/h264_level.h"
#include "host/outputs/sharp_scaler.h"

namespace host {
namespace {

constexpr AVRational video_time_base{1, 90'000};
// The fastest refresh the VGA shows, text mode's: 28.322 MHz over 900 dots
// by 449 lines, 70.087 Hz. The level must hold it where frames come at their
// own time.
constexpr AVRational fastest_refresh{283'220, 4'041};
// x264's frame threads: a fixed number, since its output depends on it, so
// that every machine makes the same file. Sixteen cost two cores no more
// than the three that x264 would pick for them.
constexpr int encoder_threads = 16;

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FrameReference = std::unique_ptr<AVFrame, FrameDeleter>;
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

// Players take an HD picture's colours as BT.709 and a smaller one's as BT.601.
ColourMatrix matrix_for(int height) {
    return height >= 720 ? ColourMatrix::bt709 : ColourMatrix::bt601;
}

Packet new_packet(const std::filesystem::path& path) {
    Packet packet(av_packet_alloc());
    if (packet == nullptr) throw recording_failure(path, "out of memory");
    return packet;
}

// Sends a frame (nullptr: the end) and hands the packets that come out to
// the muxer, noting each in `coded` where one is given.
void encode(AVCodecContext& codec, const AVFrame* frame, AVPacket& packet, Mp4Muxer& muxer,
            int stream, const std::filesystem::path& path,
            std::vector<CodedPicture>* coded = nullptr) {
    int r = avcodec_send_frame(&codec, frame);
    if (r < 0) throw recording_failure(path, "the encoder refused a frame", r);
    for (;;) {
        r = avcodec_receive_packet(&codec, &packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
        if (r < 0) throw recording_failure(path, "the encoder failed", r);
        if (coded != nullptr)
            coded->push_back({static_cast<double>(packet.dts) * av_q2d(codec.time_base),
                              std::int64_t{8} * packet.size});
        muxer.write(stream, codec, &packet);
    }
}

// The frame rate that the stream's level must hold.
AVRational level_rate(const RecordingSettings& settings) {
    return settings.frames_per_second ? AVRational{*settings.frames_per_second, 1}
                                      : fastest_refresh;
}

// H.264 at Constrained Baseline, which every decoder takes, at `level` (the
// lowest that holds the size at the frame rate); colours as SharpYuvScaler
// makes them. A constant quantizer: x264's rate control would cost a fifth
// more for a file of the same size, and its bit rate cap (VBV) on frame
// threads depends on how the threads took turns, so the file would differ
// from run to run. The level declared at the end holds the bits it made.
CodecContext open_h264(const RecordingSettings& settings, const Mp4Muxer& muxer,
                       const H264Level& level) {
    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (h264 == nullptr) throw recording_failure(settings.path, "no H.264 encoder (libx264)");
    CodecContext codec(avcodec_alloc_context3(h264));
    if (codec == nullptr) throw recording_failure(settings.path, "out of memory");
    AVCodecContext& v = *codec;
    v.width = settings.width;
    v.height = settings.height;
    v.pix_fmt = AV_PIX_FMT_YUV420P;
    v.color_range = AVCOL_RANGE_MPEG;
    v.color_primaries = AVCOL_PRI_BT709;
    v.color_trc = AVCOL_TRC_BT709;
    v.colorspace =
        matrix_for(settings.height) == ColourMatrix::bt709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    // A chroma sample stands for the middle of its two by two pixels.
    v.chroma_sample_location = AVCHROMA_LOC_CENTER;
    v.time_base =
        settings.frames_per_second ? AVRational{1, *settings.frames_per_second} : video_time_base;
    v.framerate = level_rate(settings);
    v.gop_size = 120;
    v.thread_count = encoder_threads;
    v.flags |= muxer.codec_flags();
    av_opt_set(v.priv_data, "preset", "ultrafast", 0);
    av_opt_set(v.priv_data, "profile", "baseline", 0);
    av_opt_set(v.priv_data, "level", std::to_string(level.idc).c_str(), 0);
    av_opt_set(v.priv_data, "qp", "20", 0);
    const int r = avcodec_open2(&v, h264, nullptr);
    if (r < 0) throw recording_failure(settings.path, "cannot open the H.264 encoder", r);
    return codec;
}

CodecContext open_aac(const RecordingSettings& settings, const Mp4Muxer& muxer) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (aac == nullptr) throw recording_failure(settings.path, "no AAC encoder");
    CodecContext codec(avcodec_alloc_context3(aac));
    if (codec == nullptr) throw recording_failure(settings.path, "out of memory");
    AVCodecContext& a = *codec;
    a.sample_rate = VideoRecorder::audio_rate_hz;
    a.sample_fmt = AV_SAMPLE_FMT_FLTP;
    a.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    a.bit_rate = 192'000;
    a.time_base = AVRational{1, VideoRecorder::audio_rate_hz};
    a.flags |= muxer.codec_flags();
    // The fast coder: the default two-loop search costs many times more for
    // no difference a listener hears at this bit rate.
    av_opt_set(a.priv_data, "aac_coder", "fast", 0);
    const int r = avcodec_open2(&a, aac, nullptr);
    if (r < 0) throw recording_failure(settings.path, "cannot open the AAC encoder", r);
    return codec;
}

// Scales pictures into frames for the H.264 encoder: in bands on several
// threads where the machine has cores to spare, each picture into a frame
// that the encoder no longer holds, with black borders where the picture
// does not fill it.
class PictureScaler {
  public:
    PictureScaler(const AVCodecContext& codec, const std::filesystem::path& path)
        : scaler_(matrix_for(codec.height)),
          // A band for every three cores, up to four: the encoder needs the rest.
          bands_(std::clamp(usable_cores() / 3, 1, 4)),
          scratch_(static_cast<std::size_t>(bands_.bands())),
          path_(path),
          width_(codec.width),
          height_(codec.height) {
        area_ = picture_area(width_, height_);
        area_.x &= ~1;
        area_.y &= ~1;
        area_.width &= ~1;
        area_.height &= ~1;
    }

    // A new reference to the scaled picture, shared with earlier ones when
    // `frame` is the frame scaled last.
    FrameReference scale(const std::shared_ptr<const pc::Frame>& frame) {
        if (frame != last_frame_) {
            last_picture_ = free_picture();
            scaler_.prepare(*frame, area_);
            const int band_rows = (area_.height / bands_.bands() + 1) & ~1;
            bands_.run([&](int band) {
                const int first = std::min(band * band_rows, area_.height);
                const int end = band + 1 == bands_.bands()
                                    ? area_.height
                                    : std::min(first + band_rows, area_.height);
                scaler_.scale_rows(*frame, first, end, last_picture_->data, last_picture_->linesize,
                                   scratch_[static_cast<std::size_t>(band)]);
            });
            last_frame_ = frame;
        }
        FrameReference reference(av_frame_clone(last_picture_));
        if (reference == nullptr) throw recording_failure(path_, "out of memory");
        return reference;
    }

  private:
    AVFrame* free_picture() {
        for (const FrameReference& picture : pictures_)
            if (av_frame_is_writable(picture.get())) return picture.get();
        FrameReference picture(av_frame_alloc());
        if (picture == nullptr) throw recording_failure(path_, "out of memory");
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = width_;
        picture->height = height_;
        if (av_frame_get_buffer(picture.get(), 0) < 0)
            throw recording_failure(path_, "out of memory");
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? height_ : (height_ + 1) / 2;
            std::fill_n(picture->data[plane],
                        static_cast<std::size_t>(picture->linesize[plane]) * rows,
                        plane == 0 ? 16 : 128);
        }
        pictures_.push_back(std::move(picture));
        return pictures_.back().get();
    }

    SharpYuvScaler scaler_;
    BandThreads bands_;
    std::vector<std::vector<std::uint8_t>> scratch_;  // one for each band
    std::filesystem::path path_;
    int width_, height_;
    Rect area_;
    std::vector<FrameReference> pictures_;
    std::shared_ptr<const pc::Frame> last_frame_;
    AVFrame* last_picture_ = nullptr;
};

// Stereo 16-bit samples into AAC frames of the encoder's size.
class SoundEncoder {
  public:
    SoundEncoder(const RecordingSettings& settings, Mp4Muxer& muxer)
        : codec_(open_aac(settings, muxer)),
          stream_(muxer.add_stream(*codec_)),
          frame_(av_frame_alloc()),
          packet_(new_packet(settings.path)),
          muxer_(muxer),
          path_(settings.path) {
        if (frame_ == nullptr) throw recording_failure(path_, "out of memory");
        frame_->format = codec_->sample_fmt;
        frame_->nb_samples = codec_->frame_size;
        av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout);
        if (av_frame_get_buffer(frame_.get(), 0) < 0)
            throw recording_failure(path_, "out of memory");
    }

    void add(const std::vector<std::int16_t>& left_right) {
        for (std::size_t i = 0; i + 1 < left_right.size(); i += 2) {
            left_.push_back(static_cast<float>(left_right[i]) / 32768.0f);
            right_.push_back(static_cast<float>(left_right[i + 1]) / 32768.0f);
        }
        encode_chunks(false);
    }
    void finish() {
        encode_chunks(true);
        encode(*codec_, nullptr, *packet_, muxer_, stream_, path_);
    }

  private:
    void encode_chunks(bool to_the_end) {
        const auto size = static_cast<std::size_t>(codec_->frame_size);
        while (left_.size() >= size || (to_the_end && !left_.empty())) {
            const std::size_t n = std::min(size, left_.size());
            av_frame_make_writable(frame_.get());
            frame_->nb_samples = static_cast<int>(n);
            std::copy_n(left_.begin(), n, reinterpret_cast<float*>(frame_->data[0]));
            std::copy_n(right_.begin(), n, reinterpret_cast<float*>(frame_->data[1]));
            frame_->pts = pts_;
            pts_ += static_cast<std::int64_t>(n);
            encode(*codec_, frame_.get(), *packet_, muxer_, stream_, path_);
            left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(n));
            right_.erase(right_.begin(), right_.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }

    CodecContext codec_;
    int stream_;
    FrameReference frame_;
    Packet packet_;
    Mp4Muxer& muxer_;
    std::filesystem::path path_;
    std::vector<float> left_, right_;
    std::int64_t pts_ = 0;
};

}  // namespace

// The PC's thread hands frames and sound to a pipeline of three threads: one
// scales the pictures (with helpers for bands of rows), one encodes them
// (libx264 adds threads of its own), one encodes the sound. The muxer puts
// the packets of the two encoders in order of time, so the file is the same
// on any machine.
struct VideoRecorder::Pipeline {
    struct Picture {
        SharedFrame frame;
        std::int64_t pts;
    };
    struct Scaled {
        FrameReference picture;
        std::int64_t pts;
    };
    using Sound = std::vector<std::int16_t>;

    explicit Pipeline(const RecordingSettings& settings)
        : path(settings.path),
          muxer(settings.path),
          level(lowest_h264_level(settings.width, settings.height, level_rate(settings).num,
                                  level_rate(settings).den)),
          video(open_h264(settings, muxer, level)),
          video_stream(muxer.add_stream(*video)),
          video_packet(new_packet(path)),
          sound(settings, muxer),
          scaler(*video, path) {
        muxer.start(settings.tags);
        try {
            scaling =
                std::thread([this] { run_stage("record scale", [this] { scale_pictures(); }); });
            encoding =
                std::thread([this] { run_stage("record video", [this] { encode_pictures(); }); });
            sounding =
                std::thread([this] { run_stage("record sound", [this] { encode_sound(); }); });
        } catch (...) {
            stop(false);  // the threads that did start
            throw;
        }
    }
    ~Pipeline() { stop(false); }

    // Waits for the threads: after everything queued when `finish` is true,
    // at once otherwise.
    void stop(bool finish) {
        if (finish) {
            to_scale.close();
            to_sound.close();
        } else {
            abandon_queues();
        }
        for (std::thread* thread : {&scaling, &encoding, &sounding})
            if (thread->joinable()) thread->join();
    }
    void rethrow_failure() {
        const std::lock_guard lock(failure_mutex);
        if (failed) std::rethrow_exception(failed);
    }
    // The encoders' last packets, once the threads have stopped.
    void flush() {
        sound.finish();
        encode(*video, nullptr, *video_packet, muxer, video_stream, path, &coded);
        const H264Level& held = level_holding(level, coded);
        if (held.idc != level.idc) muxer.set_h264_level(held.idc);
    }

    void abandon_queues() {
        to_scale.abandon();
        to_encode.abandon();
        to_sound.abandon();
    }
    // A stage's thread, named for profilers.
    template <typename Work>
    void run_stage(const char* name, Work work) {
        pthread_setname_np(pthread_self(), name);
        try {
            work();
        } catch (...) {
            {
                const std::lock_guard lock(failure_mutex);
                if (!failed) failed = std::current_exception();
            }
            abandon_queues();
        }
    }
    void scale_pictures() {
        while (auto job = to_scale.pop())
            to_encode.push(Scaled{scaler.scale(job->frame), job->pts});
        to_encode.close();
    }
    void encode_pictures() {
        while (auto job = to_encode.pop()) {
            job->picture->pts = job->pts;
            encode(*video, job->picture.get(), *video_packet, muxer, video_stream, path, &coded);
        }
    }
    void encode_sound() {
        while (auto samples = to_sound.pop()) sound.add(*samples);
    }

    std::filesystem::path path;
    Mp4Muxer muxer;
    const H264Level& level;
    CodecContext video;
    int video_stream;
    Packet video_packet;
    SoundEncoder sound;
    PictureScaler scaler;
    std::vector<CodedPicture> coded;  // the video's pictures, by the video thread

    BoundedQueue<Picture> to_scale{8};
    BoundedQueue<Scaled> to_encode{4};
    BoundedQueue<Sound> to_sound{32};
    std::mutex failure_mutex;
    std::exception_ptr failed;
    std::thread scaling, encoding, sounding;
};

VideoRecorder::VideoRecorder(const RecordingSettings& settings) : settings_(settings) {
    av_log_set_level(AV_LOG_ERROR);  // the encoders' statistics are not for the user
    if (!recordable(settings.path))
        throw OutputError("cannot record " + settings.path.string() + ": " + not_recordable_reason);
    pipeline_ = std::make_unique<Pipeline>(settings);
}

// An unfinished recording's threads stop at once; its file goes unnamed.
VideoRecorder::~VideoRecorder() = default;

void VideoRecorder::encode_picture(const SharedFrame& frame, std::int64_t pts) {
    pipeline_->rethrow_failure();
    pipeline_->to_scale.push(Pipeline::Picture{frame, pts});
    ++frames_written_;
    last_pts_ = pts;
}

std::int64_t VideoRecorder::pts_at(pc::Time time) const {
    return std::max(last_pts_ + 1, time / (pc::picoseconds_per_second / video_time_base.den));
}

void VideoRecorder::fill_constant_rate_until(pc::Time time) {
    const int fps = *settings_.frames_per_second;
    while (newest_ && pc::periods_to_ps(next_slot_, fps) < time) {
        encode_picture(newest_, next_slot_);
        ++next_slot_;
    }
}

void VideoRecorder::add_frame(const pc::Frame& frame) {
    if (settings_.frames_per_second) fill_constant_rate_until(frame.time);
    // The frame before stays on the screen until the next one's time; at a
    // constant rate a frame like the newest is scaled once for all its slots.
    if (newest_ && pc::same_picture(*newest_, frame)) return;
    newest_ = std::make_shared<const pc::Frame>(frame);
    if (!settings_.frames_per_second) encode_picture(newest_, pts_at(frame.time));
}

void VideoRecorder::add_audio(const std::int16_t* left_right, std::size_t frames) {
    pipeline_->rethrow_failure();
    pipeline_->to_sound.push(Pipeline::Sound(left_right, left_right + 2 * frames));
}

void VideoRecorder::finish(pc::Time end, const std::vector<Chapter>& chapters) {
    if (settings_.frames_per_second)
        fill_constant_rate_until(end);
    else if (newest_)
        encode_picture(newest_, pts_at(end));
    Pipeline& p = *pipeline_;
    p.stop(true);
    p.rethrow_failure();
    p.flush();
    p.muxer.add_chapters(chapters, end);
    p.muxer.finish();
}

}  // namespace host
