// The growable array of owned heap objects: growth by its step, the
// unsigned index rule, insertion before an element, and deletion of what
// it still holds.
#include "game/net/auto_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts its own destructions through a pointer to the test's counter, which lets the tests see
// who deletes an element and when. Each test declares its counter before the array, so the counter
// is still alive when the array deletes what it holds. The values helper turns the array's
// contents into a plain vector for checking the order.
struct Counted {
  explicit Counted(int v, int* deaths) : value(v), deaths_(deaths) {}
  ~Counted() { ++*deaths_; }
  int value;

 private:
  int* deaths_;
};

std::vector<int> values(const CAutoArray<Counted>& array) {
  std::vector<int> result;
  for (int i = 0; i < array.GetCount(); ++i) result.push_back(array.Get(static_cast<unsigned>(i))->value);
  return result;
}

TEST(AutoArray, GrowsByItsStepAndKeepsOrder) {
  int deaths = 0;
  CAutoArray<Counted> array;
  // The default step is 25, so 25 elements fill the first block exactly and the 26th raises the
  // capacity to 50.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(array.Add(new Counted(i, &deaths)));
  EXPECT_EQ(array.GetCapacity(), 25);
  ASSERT_TRUE(array.Add(new Counted(25, &deaths)));
  EXPECT_EQ(array.GetCapacity(), 50);
  EXPECT_EQ(array.GetCount(), 26);
  std::vector<int> expected;
  for (int i = 0; i < 26; ++i) expected.push_back(i);
  EXPECT_EQ(values(array), expected);
}

TEST(AutoArray, IndicesPastTheCountAreRefused) {
  int deaths = 0;
  CAutoArray<Counted> array;
  // The spare lives on the stack, so the refused calls must not keep it: the array would delete it
  // at the end.
  Counted spare(9, &deaths);
  EXPECT_EQ(array.Get(0), nullptr);
  array.Add(new Counted(1, &deaths));
  EXPECT_EQ(array.Get(1), nullptr);
  // As unsigned, -1 is the largest index, so one upper bound check refuses negative indices too.
  EXPECT_EQ(array.Get(static_cast<unsigned>(-1)), nullptr);
  EXPECT_FALSE(array.Set(1, &spare));
  EXPECT_FALSE(array.RemoveAt(1));
  EXPECT_FALSE(array.InsertAt(1, &spare));  // no insertion at the end
  EXPECT_EQ(values(array), std::vector<int>{1});
}

TEST(AutoArray, InsertAndRemove) {
  int deaths = 0;
  CAutoArray<Counted> array;
  array.Add(new Counted(1, &deaths));
  ASSERT_TRUE(array.InsertAt(0, new Counted(0, &deaths)));
  EXPECT_EQ(values(array), (std::vector<int>{0, 1}));
  array.Add(new Counted(3, &deaths));
  // Index 2 is the last element, 3, so the new 2 goes in before it.
  ASSERT_TRUE(array.InsertAt(2, new Counted(2, &deaths)));
  EXPECT_EQ(values(array), (std::vector<int>{0, 1, 2, 3}));
  // The pointer is fetched first because RemoveAt returns only success, and the test must delete
  // the element itself.
  Counted* removed = array.Get(1);
  ASSERT_TRUE(array.RemoveAt(1));
  EXPECT_EQ(values(array), (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(deaths, 0);  // removing hands the element back
  delete removed;
}

TEST(AutoArray, DestructionDeletesTheElementsStillHeld) {
  int deaths = 0;
  {
    // With a step of 3, seven elements need capacities of 3, 6 and then 9.
    CAutoArray<Counted> array(3);
    for (int i = 0; i < 7; ++i) array.Add(new Counted(i, &deaths));
    EXPECT_EQ(array.GetCapacity(), 9);
  }
  EXPECT_EQ(deaths, 7);
}

}  // namespace
