// Writes LOD archives (the data kit and the tests make theirs with it):
// the header, the directory sorted as the reader searches it, then each
// entry's data, stored or compressed with zlib.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class LodWriter {
 public:
  // False when the name is empty, longer than 15 characters or already
  // present (names compare without regard to case).
  bool Add(const std::string& name, uint32_t archiveType, std::span<const uint8_t> bytes, bool compress);
  bool Contains(const std::string& name) const;
  size_t Count() const { return entries_.size(); }

  // The whole archive.
  std::vector<uint8_t> Build() const;
  // Writes the archive so that a failure never leaves half a file.
  bool WriteFile(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Source {
    std::string name;
    uint32_t type;
    std::vector<uint8_t> bytes;
    bool compress;
  };
  std::vector<Source> entries_;
};
