// Finding, reading and writing scenario files: the header for the scenario
// list, a whole scenario for a new game, and the writer the data kit uses.
#include "game/state/scenario_map.h"

#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Turns gzip scenario files into game state, and scenario records back into files. Both loaders go
// through readScenarioFile, which yields the decompressed bytes or says whether the file was
// missing or damaged; a ByteReader then walks the bytes strictly in file order: header, rumours,
// map body. LoadScenarioMap goes through all three for the game itself, while ReadScenarioHeader
// stops after the header. Writing follows the same order through a ByteWriter, and its failed
// state is tested before a file is made.
constexpr size_t kSmallestRumour = 8;  // two empty texts
constexpr int kGzipLevel = 6;

// Missing and Damaged are kept apart because ReadScenarioHeader passes over a missing file
// silently but reports a damaged one.
enum class Opened { Yes, Missing, Damaged };

// The scenario's decompressed bytes: "maps/<name>" among the installation's
// data files, else in the preferences folder. On failure, error names the
// file and the cause. modified: as gzipReadFile's.
Opened readScenarioFile(const char* fileName, std::vector<uint8_t>& bytes, std::string& path, std::string& error,
                        int64_t* modified = nullptr) {
  const std::string relative = std::string("maps/") + (fileName ? fileName : "");
  // The name is tested before a path is looked up, and a refused one gets the same error as an
  // absent file. A null name has already become an empty one in relative, so the message can still
  // be built.
  if (!IsPlainScenarioName(fileName)) {
    error = relative + ": " + std::strerror(ENOENT);
    return Opened::Missing;
  }
  path = zanthe_getdatafile(relative);
  if (access(path.c_str(), R_OK) != 0) {
    path = zanthe_getpreffile(relative);
    if (access(path.c_str(), R_OK) != 0) {
      error = path + ": " + std::strerror(errno);
      return Opened::Missing;
    }
  }
  std::string cause;
  if (!gzipReadFile(path, bytes, kMaxScenarioBytes, &cause, nullptr, modified)) {
    error = cause.empty() ? path + ": cannot be read" : cause;
    return Opened::Damaged;
  }
  return Opened::Yes;
}

void report(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

bool readRumours(ByteReader& reader, std::vector<mapRumour>& rumours) {
  const uint32_t count = reader.u32();
  // The count is bounded by the bytes left before the loop trusts it: with 80 bytes remaining, 11
  // rumours cannot fit and are refused.
  if (!reader.ok() || count > reader.remaining() / kSmallestRumour) {
    reader.fail();
    return false;
  }
  rumours.clear();
  for (uint32_t i = 0; i < count; ++i) {
    // The name is read just to move the reader on to the text.
    std::string name;
    mapRumour rumour;
    ReadString32(reader, name);
    ReadString32(reader, rumour.text);
    if (!reader.ok()) return false;
    rumours.push_back(std::move(rumour));
  }
  return true;
}

}  // namespace

bool IsPlainScenarioName(const char* fileName) { return fileName && IsPlainFileName(fileName); }

// Fills the game as it reads, and a failure undoes nothing: after -1 the header, rumours or map
// may already be partly replaced.
int game::ReadScenarioMap(std::span<const uint8_t> bytes, scenarioReadContext& context) {
  ByteReader reader(bytes);
  if (ReadScenarioHeaderFromStream(reader, header, &context.problem) != 0) return -1;
  if (header.formatId != kScenarioFormatId) {
    context.problem = "not a playable scenario (format " + std::to_string(header.formatId) + ")";
    return -1;
  }
  if (!readRumours(reader, mapRumours)) {
    context.problem = "damaged rumours";
    return -1;
  }
  SetMapDimensions(header.mapSize, header.mapSize);
  // Emptied so that no points or objects of a map loaded earlier stay in these lists.
  for (std::vector<mapPoint>& list : twoWayTeleports) list.clear();
  for (std::vector<mapPoint>& list : oneWayTeleportExits) list.clear();
  kind111Objects.clear();
  pairedExits.clear();
  pairedExitPartners.clear();
  if (!map.ReadScenario(reader, header.mapSize, header.twoLevels != 0, context)) {
    if (context.problem.empty()) context.problem = "damaged map";
    return -1;
  }
  // Bytes after a complete map are not the map's: the file is refused, as
  // a saved game with bytes after its end is.
  if (reader.remaining() != 0) {
    context.problem = std::to_string(reader.remaining()) + " stray bytes after the end of the map";
    return -1;
  }
  return 0;
}

int game::LoadScenarioMap(const char* fileName, int32_t* chosenHeroes, std::string* problem) {
  std::vector<uint8_t> bytes;
  std::string path;
  std::string error;
  const Opened opened = readScenarioFile(fileName, bytes, path, error);
  if (opened != Opened::Yes) error = opened == Opened::Missing ? "gzopen: " + error : error;
  if (opened == Opened::Yes) {
    // The context carries the caller's own array: a choice used up by a random hero is set to -1
    // there, even if the load fails later.
    scenarioReadContext context;
    context.chosenHeroes = chosenHeroes;
    if (ReadScenarioMap(bytes, context) == 0) return 0;
    error = path + ": " + context.problem;
  }
  report(error);
  if (problem) *problem = error;
  return -1;
}

int game::ReadScenarioHeader(mapHeader& target, const char* fileName, std::string* openedPath, std::string* problem,
                             int64_t* modified) {
  std::vector<uint8_t> bytes;
  std::string path;
  std::string error;
  const Opened opened = readScenarioFile(fileName, bytes, path, error, modified);
  // Neither problem nor openedPath is touched here, so a caller has just the -1 to go by.
  if (opened == Opened::Missing) return -1;
  if (openedPath) *openedPath = path;
  if (opened == Opened::Damaged) {
    report(error);
    if (problem) *problem = error;
    return -1;
  }
  ByteReader reader(bytes);
  std::string why;
  // Besides target, this changes the game: the victory and loss conditions go to its own header,
  // and heroes the scenario does not offer are marked in heroOwner.
  if (ReadScenarioHeaderFromStream(reader, target, &why) != 0) {
    report(path + ": " + why);
    if (problem) *problem = why;
    return -1;
  }
  return 0;
}

void scenarioMap::write(ByteWriter& writer) const {
  if (header.mapSize < 1 || header.mapSize > kMaxMapSize) {
    writer.fail();
    return;
  }
  WriteScenarioHeader(writer, header);
  writer.u32(static_cast<uint32_t>(rumours.size()));
  for (const scenarioRumour& rumour : rumours) {
    WriteString32(writer, rumour.name);
    WriteString32(writer, rumour.text);
  }
  const size_t side = static_cast<size_t>(header.mapSize);
  // One cell per square and level: a side of 36 with two levels needs 36 * 36 * 2 = 2592 cells.
  if (cells.size() != side * side * (header.twoLevels ? 2 : 1)) {
    writer.fail();
    return;
  }
  for (const scenarioCell& cell : cells) cell.write(writer);
  writer.u32(static_cast<uint32_t>(templates.size()));
  for (const objectTemplate& shape : templates) shape.WriteScenario(writer);
  writer.u32(static_cast<uint32_t>(objects.size()));
  for (const scenarioObject& object : objects) {
    // The template's kind decides which bytes the object gets, so the index must be valid before
    // the object can be written.
    if (object.templateIndex >= templates.size()) {
      writer.fail();
      return;
    }
    object.WriteScenario(writer, templates[object.templateIndex]);
  }
  writer.u32(static_cast<uint32_t>(timedEvents.size()));
  for (const scenarioTimedEvent& entry : timedEvents) entry.event.WriteScenario(writer, entry.name);
}

bool WriteScenarioFile(const std::string& path, const scenarioMap& scenario, std::string* error) {
  ByteWriter writer;
  scenario.write(writer);
  if (!writer.ok()) {
    if (error) *error = path + ": the scenario does not fit its file";
    return false;
  }
  return gzipWriteFile(path, writer.data(), kGzipLevel, error);
}
