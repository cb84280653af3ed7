// Sound samples and the sound archives. A sample is a cached copy of a WAV
// file with the channel group, volume and play count it is played with.
// The archives ("data/valdremoor.snd", required, and the optional CD
// archive "data/valdremoorcd.snd") are an entry count and an index of
// 48-byte entries {name (40 bytes), offset, size}, little-endian, with the
// WAV files behind them.
//
// Archives come from outside: the index must fit the file, and an entry
// whose data cannot be sought or read whole counts as missing.
#pragma once

#include "game/resources/resource.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

class sample : public resource {
 public:
  sample(const char* name, const uint8_t* bytes, size_t size, int group, int volume, int playCount);
  ~sample() override;

  const uint8_t* GetBytes() const { return bytes_.data(); }
  size_t GetSize() const { return bytes_.size(); }
  // Unique for the life of the program, so that a decoded copy kept for a
  // sample can never be taken for another sample made at the same address.
  uint64_t GetSerial() const { return serial_; }

  int channel = 0;    // the mixing channel it was last started on
  int group = 0;      // channel group 0, 1 or 2
  int volume = 0;     // 0-127; 0 is never played
  int playCount = 1;  // 0 or less plays until stopped

 private:
  std::vector<uint8_t> bytes_;
  uint64_t serial_;
};

struct SoundArchiveEntry {
  static constexpr size_t kSize = 48;
  static constexpr size_t kNameSize = 40;
  std::string name;  // without extension
  uint32_t offset = 0;
  uint32_t size = 0;

  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

// The whole archive file, for writers: the count, the index and the data.
std::vector<uint8_t> BuildSoundArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

class soundArchive {
 public:
  soundArchive() = default;
  ~soundArchive();
  soundArchive(const soundArchive&) = delete;
  soundArchive& operator=(const soundArchive&) = delete;

  // False (and nothing open) when the file cannot be opened, its index
  // does not fit in it or an entry runs past its end; GetProblem says what
  // is damaged (empty when the file could not be opened at all).
  bool Open(const std::string& path);
  const std::string& GetProblem() const { return problem_; }
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  size_t GetEntryCount() const { return index_.size(); }
  // The first entry of the name, compared without regard to case.
  const SoundArchiveEntry* Find(const std::string& name) const;
  enum class ReadResult { Done, SeekFailed, ReadFailed };
  // Reads the entry whole.
  ReadResult Read(const SoundArchiveEntry& entry, std::vector<uint8_t>& bytes) const;

 private:
  std::FILE* file_ = nullptr;
  std::vector<SoundArchiveEntry> index_;
  std::string problem_;
};

extern soundArchive gSoundArchive;
extern soundArchive gCdSoundArchive;

// At start-up: the main archive (found with the disc prompt) is required;
// the CD archive is read when present. False after printing general text
// 664 when the main archive cannot be opened, or what is wrong with it when
// it is damaged; a damaged CD archive is told and left unused.
bool OpenSoundArchives();
void CloseSoundArchives();

namespace ResourceManager {
// The sample of the name (the part before its first "." names the entry);
// a missing one is reported and "default.wav" stands in for it.
sample* GetSample(const char* name);
// Looks the entry up in the main, then the CD archive; false when it is
// in neither or cannot be read (a line on standard error says which).
bool ReadSoundEntry(const char* lookupName, std::vector<uint8_t>& bytes);
}  // namespace ResourceManager
