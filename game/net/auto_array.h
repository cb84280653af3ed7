// The game's growable array of heap objects that it owns: storage grows by
// a fixed step, elements are reached by unsigned index (a negative index is
// out of range), and the destructor deletes every element still held.
#pragma once

#include <algorithm>
#include <memory>

template <typename T>
class CAutoArray {
 public:
  explicit CAutoArray(int growStep = 25) : growStep_(growStep > 0 ? growStep : 25) {}
  ~CAutoArray() {
    for (int i = 0; i < count_; ++i) delete storage_[i];
  }
  CAutoArray(const CAutoArray&) = delete;
  CAutoArray& operator=(const CAutoArray&) = delete;

  // Takes ownership of the element.
  bool Add(T* element) {
    if (count_ >= capacity_) {
      auto grown = std::make_unique<T*[]>(static_cast<size_t>(capacity_) + growStep_);
      std::copy(storage_.get(), storage_.get() + count_, grown.get());
      storage_ = std::move(grown);
      capacity_ += growStep_;
    }
    ++count_;
    return Set(static_cast<unsigned>(count_ - 1), element);
  }
  // Null past the count.
  T* Get(unsigned index) const { return index < static_cast<unsigned>(count_) ? storage_[index] : nullptr; }
  // Replaces the element without deleting the old one.
  bool Set(unsigned index, T* element) {
    if (index >= static_cast<unsigned>(count_)) return false;
    storage_[index] = element;
    return true;
  }
  // Later elements move down; the removed one is handed back to the caller,
  // not deleted.
  bool RemoveAt(unsigned index) {
    if (index >= static_cast<unsigned>(count_)) return false;
    std::copy(storage_.get() + index + 1, storage_.get() + count_, storage_.get() + index);
    --count_;
    return true;
  }
  // Inserts before an existing element; there is no insertion at the end.
  bool InsertAt(unsigned index, T* element) {
    if (index >= static_cast<unsigned>(count_)) return false;
    T* last = storage_[count_ - 1];
    std::copy_backward(storage_.get() + index, storage_.get() + count_ - 1, storage_.get() + count_);
    storage_[index] = element;
    return Add(last);
  }
  int GetCount() const { return count_; }
  int GetCapacity() const { return capacity_; }

 private:
  int growStep_;
  std::unique_ptr<T*[]> storage_;
  int capacity_ = 0;
  int count_ = 0;
};
