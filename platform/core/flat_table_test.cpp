#include "platform/core/flat_table.hpp"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace vigil {
namespace {

// Random additions and removals, with keys crowded into few home slots, always
// agree with a standard map: a removal never hides an entry behind it. Values
// are numbers, or pointers (whose slots carry no flag of their own).
template <typename Value, typename MakeValue>
void AgreesWithAMap(MakeValue makeValue) {
  std::vector<char> arena(1 << 16);
  std::mt19937 random(3);
  FlatTable<char *, Value> table;
  std::unordered_map<char *, Value> expected;
  for (int step = 0; step < 200000; ++step) {
    char *key = &arena[16 * (random() % 3000)];
    if (random() % 3 != 0) {
      if (!expected.contains(key)) {
        const Value value = makeValue(step);
        if (random() % 2 == 0) {
          table.Insert(key, value);
        } else {
          ASSERT_EQ(table.Add(key, value), value);
        }
        expected[key] = value;
      } else {
        ASSERT_EQ(table.Add(key, makeValue(step)), expected[key]);
      }
    } else {
      table.Remove(key);
      expected.erase(key);
    }
    char *probe = &arena[16 * (random() % 3000)];
    Value *found = table.Find(probe);
    ASSERT_EQ(found != nullptr, expected.contains(probe)) << "step " << step;
    if (found != nullptr) {
      ASSERT_EQ(*found, expected[probe]);
    }
  }
  size_t visited = 0;
  table.ForEach([&](char *key, Value value) {
    ++visited;
    EXPECT_EQ(expected.at(key), value);
  });
  EXPECT_EQ(visited, expected.size());
  EXPECT_EQ(table.Find(nullptr), nullptr);
}

TEST(FlatTableTest, AgreesWithAMapThroughAdditionsAndRemovals) {
  AgreesWithAMap<int>([](int step) { return step; });
  static std::vector<int> targets(200000);
  AgreesWithAMap<int *>([](int step) { return &targets[static_cast<size_t>(step)]; });
}

}  // namespace
}  // namespace vigil
