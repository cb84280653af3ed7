// The base of every object the resource manager caches by name (pictures,
// palettes, sprites, fonts, samples, text tables), and the plain data
// resource that holds an archive entry's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Type codes: what kind of object a resource is. The not-found reports
// print them as words (ResourceTypeWord).
enum ResourceType : int {
  kResourceNull = 0,
  kResourceData = 1,
  kResourceText = 2,
  kResourceBitmap8 = 16,
  kResourceBitmap24 = 17,
  kResourceBitmap16 = 18,
  kResourceSample = 32,
  kResourceSprite = 64,
  kResourceFont = 80,
  kResourcePalette = 96,
};

// The word the reports use for a type code; null for a code without one.
const char* ResourceTypeWord(int type);

class resource {
 public:
  // Names are cut to 12 characters. A null name makes an unnamed object
  // (type 0, count -1), which the resource manager never deletes.
  resource(const char* name, int type);
  virtual ~resource() = default;
  resource(const resource&) = delete;
  resource& operator=(const resource&) = delete;

  static constexpr size_t kNameLength = 12;

  const char* GetName() const { return name_; }
  int GetType() const { return type_; }
  int GetRefCount() const { return refCount_; }
  // Count + 1; the new count.
  int AddRef() { return ++refCount_; }
  // Count - 1 while it is above 0; the count.
  int DropRef() {
    if (refCount_ > 0) --refCount_;
    return refCount_;
  }

  // Rebuilds the object's screen colours after the colour boost was
  // switched (boosted: it was switched on). Most kinds have none.
  virtual void RefreshColors(bool /*boosted*/) {}

 private:
  char name_[kNameLength + 1] = {};
  int type_ = kResourceNull;
  int refCount_ = -1;
};

// A private copy of an archive entry's bytes (type 1).
class TGenericResource : public resource {
 public:
  TGenericResource(const char* name, size_t size, const uint8_t* bytes);
  const uint8_t* GetData() const { return bytes_.data(); }
  size_t GetSize() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};
