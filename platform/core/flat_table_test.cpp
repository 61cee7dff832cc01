#include "platform/core/flat_table.hpp"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

namespace vigil {
namespace {

// Random additions and removals, with keys crowded into few home slots, always
// agree with a standard map: a removal never hides an entry behind it.
TEST(FlatTableTest, AgreesWithAMapThroughAdditionsAndRemovals) {
  std::vector<char> arena(1 << 16);
  std::mt19937 random(3);
  FlatTable<char *, int> table;
  std::unordered_map<char *, int> expected;
  for (int step = 0; step < 200000; ++step) {
    char *key = &arena[16 * (random() % 3000)];
    if (random() % 3 != 0) {
      if (!expected.contains(key)) {
        table.Add(key, step);
        expected[key] = step;
      }
    } else {
      table.Remove(key);
      expected.erase(key);
    }
    char *probe = &arena[16 * (random() % 3000)];
    int *found = table.Find(probe);
    ASSERT_EQ(found != nullptr, expected.contains(probe)) << "step " << step;
    if (found != nullptr) ASSERT_EQ(*found, expected[probe]);
  }
  size_t visited = 0;
  table.ForEach([&](char *key, int value) {
    ++visited;
    EXPECT_EQ(expected.at(key), value);
  });
  EXPECT_EQ(visited, expected.size());
  EXPECT_EQ(table.Find(nullptr), nullptr);
}

}  // namespace
}  // namespace vigil
