// An MPEG file decoded on a thread of its own with FFmpeg. Each picture is
// converted to the screen's 16-bit format and handed to the main thread
// through a FrameHandoff; the sound is converted to the mixer's format and
// queued for the mixer's music hook.
//
// Video files come from outside, so only local files are read, only as
// MPEG system or video streams, and only MPEG-1/2 pictures and MPEG audio
// are decoded: a file cannot make the library open other files or reach
// the network, nor pick an arbitrary decoder.
#pragma once

#include "game/resources/video_handoff.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

struct AVFormatContext;
struct AVCodecContext;
class VideoAudioQueue;

// The channel masks of the 16-bit pixels the pictures are converted to.
struct VideoPixelMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
};

class MpegDecoder {
 public:
  // Pictures larger than this on either side are refused.
  static constexpr int kMaxPictureSide = 2048;
  // A picture stamped further than this from the one before comes one frame
  // after it instead: such a stamp is damaged or starts a new run of stamps,
  // and a film must not stand still on it (or rush through) for that long.
  static constexpr int64_t kMaxPictureStepMs = 1000;

  MpegDecoder();
  ~MpegDecoder();
  MpegDecoder(const MpegDecoder&) = delete;
  MpegDecoder& operator=(const MpegDecoder&) = delete;

  // Opens the file and its decoders; false when it is no MPEG file with
  // MPEG pictures of a sensible size.
  bool Open(const std::string& path);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool HasAudio() const { return audio_ != nullptr; }

  // Starts the thread where decoding stopped (the start, after Open or
  // Rewind), with pictures in the format of the masks and the sound into
  // the queue (null: none; a queue whose format cannot be fed is ignored).
  // False when the masks name no format the converter knows.
  bool Start(const VideoPixelMasks& masks, VideoAudioQueue* sound);
  // At the end of the file, start again (may change while running).
  void SetLoop(bool loop) { loop_.store(loop); }
  bool IsRunning() const { return thread_.joinable(); }
  // The thread has shown every picture and ended by itself.
  bool IsFinished() const { return finished_.load(std::memory_order_acquire); }
  // The hand-off of the running thread; null before the first start.
  FrameHandoff* Handoff() { return handoff_.get(); }
  // Stops the thread; one waiting for its frame to be shown goes on and
  // ends. The file position stays where it was.
  void Stop();
  // Stops and goes back to the start of the file.
  void Rewind();

 private:
  struct Stream;
  void Run();
  bool DecodePacket(Stream& stream, const struct AVPacket* packet, int64_t& loopBaseMs);
  bool DeliverPicture(const struct AVFrame* frame, int64_t loopBaseMs);
  void DeliverSound(const struct AVFrame* frame);
  bool SeekToStart();
  void Close();

  AVFormatContext* format_ = nullptr;
  std::unique_ptr<Stream> video_;
  std::unique_ptr<Stream> audio_;
  int width_ = 0;
  int height_ = 0;
  int64_t frameMs_ = 40;

  // Owned by the thread while it runs.
  struct Converters;
  std::unique_ptr<Converters> converters_;
  VideoAudioQueue* sound_ = nullptr;
  // Whether the pass has had a picture with a timestamp yet; the stamp of
  // the last such picture, and when it was due before being held back
  // behind the picture before it.
  bool timedThisPass_ = false;
  int64_t lastPtsMs_ = 0;
  int64_t lastTimedDueMs_ = 0;
  int64_t lastDueMs_ = -1;
  int picturesThisPass_ = 0;

  std::unique_ptr<FrameHandoff> handoff_;
  std::thread thread_;
  std::atomic<bool> loop_{false};
  std::atomic<bool> finished_{false};
};
