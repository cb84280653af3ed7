// A resource manager over archives a test writes itself, in a private
// installation folder, with the 5-6-5 screen format.
#pragma once

#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "game/resources/resource_manager.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace resources_testing {

// A view without a copy: the string has to stay alive and unchanged while the span is in use.
inline std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A test fills the two writers first and then calls open(), which turns them into files and opens
// those.
class ArchiveTest : public ::testing::Test {
 protected:
  testing_support::TempDir home;
  testing_support::TempDir install;
  LodWriter bitmaps;
  LodWriter sprites;

  void SetUp() override {
    // Both variables are set before the paths are worked out. openKit repeats the reset and the
    // path set-up after changing one of them.
    setenv("HOME", home.path().c_str(), 1);
    setenv("VALDREMOOR_DATA", install.path().c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("resources_tests");
    // The masks fix the pixel values that the tests expect, such as 0xF800 for pure red.
    ResourceManager::SetPixelFormat(0xF800, 0x07E0, 0x001F);
    gColorBoost = false;
  }

  void addText(const std::string& name, const std::string& text) {
    ASSERT_TRUE(bitmaps.Add(name, LodEntry::kTypeText, bytesOf(text), true));
  }

  // Entries added after this call are not in the opened file. Both archives are written, even when
  // one is empty, because opening fails when a file is missing. A failed ASSERT leaves just this
  // function, not the calling test.
  void open() {
    std::filesystem::create_directories(install.file("data"));
    ASSERT_TRUE(bitmaps.WriteFile(install.file("data/qzbitmap.lod")));
    ASSERT_TRUE(sprites.WriteFile(install.file("data/qzsprite.lod")));
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, true));
    ASSERT_TRUE(ResourceManager::ArchivesOpen());
  }

  // The kit's own archives.
  void openKit() {
    setenv("VALDREMOOR_DATA", (testing_support::datakitDir() + "/valdremoor").c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("resources_tests");
    ResourceManager::SetResourcePath("data/");
    ASSERT_TRUE(ResourceManager::OpenArchives(true, true));
  }

  // The manager and both archives are global, so whatever stayed cached or open would reach the
  // next test.
  void TearDown() override {
    ResourceManager::Shutdown();
    gBitmapArchive.LodClose();
    gSpriteArchive.LodClose();
    gColorBoost = false;
  }
};

// The bytes with the 32-bit little-endian value written over offset at.
inline std::vector<uint8_t> patchedU32(const std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  // Needs at + 4 <= bytes.size(); otherwise the length of the tail wraps around to a huge number.
  ByteWriter out;
  out.bytes(bytes.data(), at);
  out.u32(value);
  out.bytes(bytes.data() + at + 4, bytes.size() - at - 4);
  return out.take();
}

}  // namespace resources_testing
