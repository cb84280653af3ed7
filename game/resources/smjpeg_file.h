// The SMJPEG container of the motion-JPEG videos, big-endian throughout: the
// magic "\0\nSMJPEG", a version (0) and the length in milliseconds; header
// chunks "_SND" and "_VID" (others are skipped by their length) ended by
// "HEND"; then timed data chunks "sndD" (audio) and "vidD" (one JPEG frame
// each) ended by "DONE". SmjpegFile reads a whole file held in memory;
// SmjpegWriter makes one (the data kit's videos and the tests' fixtures).
//
// Files come from outside: a file is taken only when its header is whole
// and every data chunk lies inside it up to the "DONE" mark, so a player
// never meets a chunk that runs past the end. A chunk timed past the stated
// length, or far behind the chunks before it, is damage: the film's data
// ends there, as if the file had been cut short, so a player never waits
// for a time that does not belong to the film.
#pragma once

#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SmjpegAudioFormat {
  static constexpr uint32_t kRawPcm = FourCC("NONE");
  static constexpr uint32_t kAdpcm = FourCC("APCM");

  uint16_t rate = 0;       // samples a second
  uint8_t bits = 0;        // 8 (unsigned) or 16 (signed, big-endian)
  uint8_t channels = 0;
  uint32_t encoding = kRawPcm;

  // Raw PCM of 8 or 16 bits, or APCM (which always decodes to 16 bits,
  // whatever the bits field says); 1 or 2 channels, at a rate above 0.
  bool IsPlayable() const;
};

struct SmjpegVideoFormat {
  static constexpr uint32_t kJfif = FourCC("JFIF");

  uint32_t frameCount = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint32_t encoding = kJfif;
};

struct SmjpegHeader {
  static constexpr uint8_t kMagic[8] = {0, '\n', 'S', 'M', 'J', 'P', 'E', 'G'};
  static constexpr uint32_t kVersion = 0;
  // Frames larger than this on either side are refused: the screen is
  // 800 x 600, and a frame is decoded whole before it is drawn.
  static constexpr int kMaxFrameSide = 2048;

  uint32_t version = kVersion;
  uint32_t lengthMs = 0;
  bool hasAudio = false;
  SmjpegAudioFormat audio;
  bool hasVideo = false;
  SmjpegVideoFormat video;

  // Through "HEND". Fails on a wrong magic or version, a header chunk that
  // runs past the end or is too short for its fields, and a missing "HEND".
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

struct SmjpegChunk {
  static constexpr uint32_t kAudio = FourCC("sndD");
  static constexpr uint32_t kVideo = FourCC("vidD");
  static constexpr uint32_t kDone = FourCC("DONE");

  uint32_t type = 0;
  uint32_t timestampMs = 0;
  std::span<const uint8_t> data;  // empty for "DONE"

  // One chunk at the reader's position; fails when it runs past the end.
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

class SmjpegFile {
 public:
  // Takes the bytes of a whole file. False (and nothing kept) unless the
  // header reads, it describes JFIF video of a sensible size, and the data
  // chunks lead cleanly to "DONE".
  bool Parse(std::vector<uint8_t> bytes);
  // Reads the file, refusing one larger than maxBytes.
  bool Load(const std::string& path, size_t maxBytes = kMaxFileBytes);

  const SmjpegHeader& Header() const { return header_; }
  // Where the first data chunk starts.
  size_t DataStart() const { return dataStart_; }
  // The chunk at a position and the position after it. Positions are
  // DataStart and the next positions of earlier chunks; any other position
  // reads only bytes inside the file. False at the end of the well-timed
  // data (DataEnd) and past it.
  bool ChunkAt(size_t position, SmjpegChunk& chunk, size_t& next) const;
  // Where the well-timed data ends: the "DONE" mark, or the first chunk
  // whose time is damaged.
  size_t DataEnd() const { return dataEnd_; }
  size_t Size() const { return bytes_.size(); }

  static constexpr size_t kMaxFileBytes = size_t(512) << 20;
  // Sound and frames interleave with small differences in time; a chunk
  // this much earlier than one before it is out of place.
  static constexpr uint32_t kMostOutOfOrderMs = 1000;

 private:
  std::vector<uint8_t> bytes_;
  SmjpegHeader header_;
  size_t dataStart_ = 0;
  size_t dataEnd_ = 0;
};

// Builds a file chunk by chunk; the chunks must come in time order.
class SmjpegWriter {
 public:
  explicit SmjpegWriter(const SmjpegHeader& header) : header_(header) {}
  void AddAudio(uint32_t timestampMs, std::span<const uint8_t> samples);
  void AddFrame(uint32_t timestampMs, std::span<const uint8_t> jpeg);
  std::vector<uint8_t> Build() const;

 private:
  struct Stored {
    uint32_t type;
    uint32_t timestampMs;
    std::vector<uint8_t> data;
  };
  SmjpegHeader header_;
  std::vector<Stored> chunks_;
};
