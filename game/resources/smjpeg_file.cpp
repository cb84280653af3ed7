// Reading and writing the SMJPEG container.
#include "game/resources/smjpeg_file.h"

#include "zanthe/file_io.h"

#include <algorithm>
#include <cstring>

namespace {
// Checks, walks and writes timed video container files. Parse goes through the header and the
// chunks once, notes where the chunk data starts and where its usable part ends, and keeps the
// bytes. ChunkAt then decodes one chunk at a given position, so the playback position lives with
// the caller and not in the file object. The write methods put the fields in the order the read
// methods expect, so both sides must change together.
constexpr uint32_t kSoundHeader = FourCC("_SND");
constexpr uint32_t kVideoHeader = FourCC("_VID");
constexpr uint32_t kHeaderEnd = FourCC("HEND");
// Bytes of the fields this reader uses in each header chunk.
constexpr uint32_t kSoundFieldsSize = 8;
// Four bytes of frame count, two each of width and height, and four of encoding. The 8 for sound
// are 2 + 1 + 1 + 4.
constexpr uint32_t kVideoFieldsSize = 12;

// The fields are read through a reader limited to the stated length, so a longer chunk is
// accepted: with a length of 12, the last 4 bytes are ignored. A length under 8 fails even when
// more file follows.
bool readAudio(ByteReader& in, SmjpegAudioFormat& audio) {
  uint32_t length = in.u32();
  ByteReader fields = in.sub(length);
  if (length < kSoundFieldsSize) fields.fail();
  audio.rate = fields.u16();
  audio.bits = fields.u8();
  audio.channels = fields.u8();
  audio.encoding = fields.u32();
  return in.ok() && fields.ok();
}

bool readVideo(ByteReader& in, SmjpegVideoFormat& video) {
  uint32_t length = in.u32();
  ByteReader fields = in.sub(length);
  if (length < kVideoFieldsSize) fields.fail();
  video.frameCount = fields.u32();
  video.width = fields.u16();
  video.height = fields.u16();
  video.encoding = fields.u32();
  return in.ok() && fields.ok();
}

bool sensibleSide(int side) { return side > 0 && side <= SmjpegHeader::kMaxFrameSide; }

// A chunk's time is sound when it lies within the film's stated length and
// not far behind the latest time before it.
bool timedWithin(uint32_t timestampMs, uint32_t latestMs, uint32_t lengthMs) {
  // Adding the allowance to the timestamp, in 64 bits, avoids a subtraction that would go below
  // zero early in the film. After a latest time of 5000, a chunk at 4000 passes and one at 3999
  // does not.
  return timestampMs <= lengthMs && uint64_t{timestampMs} + SmjpegFile::kMostOutOfOrderMs >= latestMs;
}
}  // namespace

bool SmjpegAudioFormat::IsPlayable() const {
  const bool raw = encoding == kRawPcm && (bits == 8 || bits == 16);
  return (raw || encoding == kAdpcm) && (channels == 1 || channels == 2) && rate > 0;
}

bool SmjpegHeader::read(ByteReader& in) {
  uint8_t magic[sizeof kMagic];
  in.bytes(magic, sizeof magic);
  version = in.u32();
  lengthMs = in.u32();
  if (!in.ok() || std::memcmp(magic, kMagic, sizeof magic) != 0 || version != kVersion) return false;
  // Cleared so that a header object used before does not keep its old flags.
  hasAudio = hasVideo = false;
  while (in.ok()) {
    uint32_t code = in.u32();
    if (!in.ok()) return false;
    if (code == kHeaderEnd) return true;
    if (code == kSoundHeader) {
      if (!readAudio(in, audio)) return false;
      hasAudio = true;
    } else if (code == kVideoHeader) {
      if (!readVideo(in, video)) return false;
      hasVideo = true;
    } else {
      in.skip(in.u32());
    }
  }
  // Reached when skipping an unknown chunk ran past the end of the data.
  return false;
}

void SmjpegHeader::write(ByteWriter& out) const {
  out.bytes(kMagic, sizeof kMagic);
  out.u32(version);
  out.u32(lengthMs);
  if (hasAudio) {
    out.u32(kSoundHeader);
    out.u32(kSoundFieldsSize);
    out.u16(audio.rate);
    out.u8(audio.bits);
    out.u8(audio.channels);
    out.u32(audio.encoding);
  }
  if (hasVideo) {
    out.u32(kVideoHeader);
    out.u32(kVideoFieldsSize);
    out.u32(video.frameCount);
    out.u16(video.width);
    out.u16(video.height);
    out.u32(video.encoding);
  }
  out.u32(kHeaderEnd);
}

// "DONE" is a bare code with no time or length, so reading stops right after it. Time and data are
// reset first, so a reused chunk carries nothing over.
bool SmjpegChunk::read(ByteReader& in) {
  type = in.u32();
  timestampMs = 0;
  data = {};
  if (!in.ok()) return false;
  if (type == kDone) return true;
  timestampMs = in.u32();
  uint32_t length = in.u32();
  data = in.take(length);
  return in.ok();
}

void SmjpegChunk::write(ByteWriter& out) const {
  out.u32(type);
  if (type == kDone) return;
  out.u32(timestampMs);
  out.u32(static_cast<uint32_t>(data.size()));
  out.bytes(data);
}

bool SmjpegFile::Parse(std::vector<uint8_t> bytes) {
  bytes_.clear();
  ByteReader in(bytes, ByteOrder::Big);
  SmjpegHeader header;
  if (!header.read(in) || !header.hasVideo || header.video.encoding != SmjpegVideoFormat::kJfif ||
      !sensibleSide(header.video.width) || !sensibleSide(header.video.height)) {
    return false;
  }
  size_t dataStart = in.position();
  // 0 means that no end has been found yet; the header comes first, so no chunk can start at 0.
  size_t dataEnd = 0;
  uint32_t latestMs = 0;
  SmjpegChunk chunk;
  while (true) {
    size_t position = in.position();
    if (!chunk.read(in)) return false;
    if (chunk.type == SmjpegChunk::kDone) {
      if (dataEnd == 0) dataEnd = position;
      break;
    }
    // The first badly timed chunk fixes the end, but the walk goes on, because the chunks must
    // still lead to "DONE". With a length of 10000 and times 0, 500, 20000 and 600, the data ends
    // where the third chunk starts.
    if (dataEnd == 0 && !timedWithin(chunk.timestampMs, latestMs, header.lengthMs)) dataEnd = position;
    latestMs = std::max(latestMs, chunk.timestampMs);
  }
  // The start and end are offsets, not pointers, so they still hold after the move.
  bytes_ = std::move(bytes);
  header_ = header;
  dataStart_ = dataStart;
  dataEnd_ = dataEnd;
  return true;
}

bool SmjpegFile::Load(const std::string& path, size_t maxBytes) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes, maxBytes) && Parse(std::move(bytes));
}

bool SmjpegFile::ChunkAt(size_t position, SmjpegChunk& chunk, size_t& next) const {
  if (position >= dataEnd_) return false;
  ByteReader in(bytes_, ByteOrder::Big);
  // The "DONE" test matters for a position that is not a chunk start. On failure next is left
  // unchanged, but chunk may already be overwritten.
  if (!in.seek(position) || !chunk.read(in) || chunk.type == SmjpegChunk::kDone) return false;
  next = in.position();
  return true;
}

// The samples are copied, so the caller may reuse its buffer at once.
void SmjpegWriter::AddAudio(uint32_t timestampMs, std::span<const uint8_t> samples) {
  chunks_.push_back({SmjpegChunk::kAudio, timestampMs, {samples.begin(), samples.end()}});
}

void SmjpegWriter::AddFrame(uint32_t timestampMs, std::span<const uint8_t> jpeg) {
  chunks_.push_back({SmjpegChunk::kVideo, timestampMs, {jpeg.begin(), jpeg.end()}});
}

// The header goes out as it was given; its length and frame count are not worked out from the
// chunks. With lengthMs left at 0, Parse would end the film at the first chunk timed after 0.
std::vector<uint8_t> SmjpegWriter::Build() const {
  ByteWriter out(ByteOrder::Big);
  header_.write(out);
  for (const Stored& stored : chunks_) SmjpegChunk{stored.type, stored.timestampMs, stored.data}.write(out);
  SmjpegChunk{SmjpegChunk::kDone, 0, {}}.write(out);
  return out.take();
}
