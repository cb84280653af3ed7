// Samples, the sound archives and the sample getter.
#include "game/resources/sample.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/utilities.h"
#include "zanthe/byte_io.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"


// Finds sound samples by name in two archive files and hands them out through the shared resource
// cache. OpenSoundArchives comes first, because a closed archive has an empty index in which no
// name is found. GetSample asks the cache, then ReadSoundEntry, which tries the main archive
// before the CD archive; on a miss it goes round once more with the default name. An open archive
// keeps its index in memory and its file open, so a read is one seek and one fread.
soundArchive gSoundArchive;
soundArchive gCdSoundArchive;

namespace {
// Not reset when the archives close, so a sample loaded again under the same name gets a new
// serial.
uint64_t gNextSerial = 1;
constexpr const char* kMainArchive = "data/valdremoor.snd";
constexpr const char* kCdArchive = "data/valdremoorcd.snd";
constexpr const char* kDefaultSample = "default.wav";
constexpr int kArchiveMissingText = 664;
}  // namespace

sample::sample(const char* name, const uint8_t* bytes, size_t size, int channelGroup, int sampleVolume, int count)
    : resource(name, kResourceSample),
      group(channelGroup),
      volume(sampleVolume),
      playCount(count),
      bytes_(bytes, bytes + size),
      serial_(gNextSerial++) {}

sample::~sample() {
  volume = 0;
  channel = 0;
}

soundArchive::~soundArchive() { Close(); }

// The new index is built in a local and kept after the last check, so a failed Open leaves the
// archive closed. The archive that was open before is closed first, even when the new path then
// fails.
bool soundArchive::Open(const std::string& path) {
  Close();
  problem_.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t countBytes[4];
  // Stays -1 when the seek fails, and the size test below then refuses the file.
  long fileSize = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
  bool ok = fileSize >= 4 && std::fseek(file, 0, SEEK_SET) == 0 && std::fread(countBytes, 4, 1, file) == 1;
  int32_t count = ok ? ByteReader(countBytes, 4).i32() : -1;
  // The index must fit in the file before anything is allocated for it.
  ok = ok && count >= 0 && static_cast<uint64_t>(count) * SoundArchiveEntry::kSize <= uint64_t(fileSize) - 4;
  // A refused file gets an empty buffer, so a count of -1 never becomes a size. Three entries take
  // 144 bytes, which needs a file of at least 148.
  std::vector<uint8_t> indexBytes(ok ? size_t(count) * SoundArchiveEntry::kSize : 0);
  // An archive with no entries skips the fread, which would return 0 and look like a failure.
  ok = ok && (indexBytes.empty() || std::fread(indexBytes.data(), indexBytes.size(), 1, file) == 1);
  if (!ok) {
    std::fclose(file);
    problem_ = path + ": the count or the index is cut short";
    return false;
  }
  ByteReader in(indexBytes);
  std::vector<SoundArchiveEntry> index(static_cast<size_t>(count));
  for (SoundArchiveEntry& entry : index) entry.read(in);
  // A size from a damaged index would be allocated whole when the sample is
  // first played: every entry must lie inside the file.
  for (const SoundArchiveEntry& entry : index) {
    // The sum is made in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 with size 0x20 gives
    // 0x100000010, not 0x10.
    if (uint64_t{entry.offset} + entry.size > uint64_t(fileSize)) {
      std::fclose(file);
      problem_ = path + ": the entry '" + entry.name + "' runs past the end of the file";
      return false;
    }
  }
  index_ = std::move(index);
  file_ = file;
  return true;
}

// Pointers returned by Find point into the index and end here. problem_ is left as it is, so the
// reason for a failure can still be read.
void soundArchive::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  index_.clear();
}

const SoundArchiveEntry* soundArchive::Find(const std::string& name) const {
  for (const SoundArchiveEntry& entry : index_) {
    if (EqualsNoCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

soundArchive::ReadResult soundArchive::Read(const SoundArchiveEntry& entry, std::vector<uint8_t>& bytes) const {
  if (!file_ || std::fseek(file_, long(entry.offset), SEEK_SET) != 0) return ReadResult::SeekFailed;
  // On ReadFailed the buffer keeps its full size with incomplete contents, so the caller must not
  // use it.
  bytes.assign(entry.size, 0);
  bool whole = entry.size == 0 || std::fread(bytes.data(), entry.size, 1, file_) == 1;
  return whole ? ReadResult::Done : ReadResult::ReadFailed;
}

bool OpenSoundArchives() {
  std::string path = zanthe_getdatafile_prompt(kMainArchive);
  if (!gSoundArchive.Open(path)) {
    const char* text = GetGeneralText(kArchiveMissingText);
    // An empty problem means the file could not be opened at all, and then the general text is
    // shown.
    if (!gSoundArchive.GetProblem().empty()) text = gSoundArchive.GetProblem().c_str();
    PrintMessage(text ? text : "Unable to open the sound archive.", nullptr);
    return false;
  }
  std::string cd = zanthe_getdatafile(kCdArchive);
  // A CD archive that is absent or cannot be opened passes silently, and the result is true even
  // when it is damaged.
  if (!cd.empty() && !gCdSoundArchive.Open(cd) && !gCdSoundArchive.GetProblem().empty()) PrintMessage(gCdSoundArchive.GetProblem().c_str(), nullptr);
  return true;
}

void CloseSoundArchives() {
  gSoundArchive.Close();
  gCdSoundArchive.Close();
}

namespace ResourceManager {

bool ReadSoundEntry(const char* lookupName, std::vector<uint8_t>& bytes) {
  struct Source {
    const soundArchive* archive;
    const char* lead;
  } sources[] = {{&gSoundArchive, "Sound file sample "}, {&gCdSoundArchive, "Sound file (CD) sample "}};
  // The first archive that has the name decides: if its read fails, the other archive is not
  // tried.
  for (const Source& source : sources) {
    const SoundArchiveEntry* entry = source.archive->Find(lookupName);
    if (!entry) continue;
    soundArchive::ReadResult result = source.archive->Read(*entry, bytes);
    if (result == soundArchive::ReadResult::Done) return true;
    // Whatever was read is not the sample: the entry counts as missing.
    bytes.clear();
    bool seek = result == soundArchive::ReadResult::SeekFailed;
    std::fprintf(stderr, "%s%s %s\n", source.lead, lookupName, seek ? "failed to seek" : "failed to read data");
    return false;
  }
  return false;
}

sample* GetSample(const char* name) {
  for (std::string wanted = name ? name : "";;) {
    if (wanted.empty()) return nullptr;
    resource* found = nullptr;
    switch (FindForGetter(wanted.c_str(), "GetSample", kResourceSample, IsKind<sample>, found)) {
      case CacheLookup::Hit: return static_cast<sample*>(found);
      case CacheLookup::WrongKind: return nullptr;
      case CacheLookup::Miss: break;
    }
    std::vector<uint8_t> bytes;
    // The lookup uses the part before the first dot, so "a.b.wav" looks up "a", while the cache
    // keeps the full name. A name without a dot is looked up whole.
    if (ReadSoundEntry(wanted.substr(0, wanted.find('.')).c_str(), bytes)) {
      auto* made = new sample(wanted.c_str(), bytes.data(), bytes.size(), 0, 127, 1);
      // Add raises the count, so the caller gets the new sample with one reference to give back.
      Add(made);
      return made;
    }
    // Ends the loop when the default itself is missing.
    if (EqualsNoCase(wanted, kDefaultSample)) return nullptr;
    std::string text = "ResourceManager::GetSample could not find the 'sfx' resource '" + wanted;
    PrintMessage(text.c_str(), nullptr);
    wanted = kDefaultSample;
  }
}

}  // namespace ResourceManager
