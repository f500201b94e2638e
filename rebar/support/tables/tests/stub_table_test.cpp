#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "StubTable.h"

namespace {

struct Stub;  // never dereferenced: the tables keep and compare addresses only

struct StubSlot {
  const Stub* stub = nullptr;
  unsigned value = 0;
};
using StubMap = StubTable<StubSlot, StubKeys<StubSlot>>;

// Keys whose numbers the case chooses, placed in their order (a handle-like key).
std::uint64_t (*g_order)(std::uint64_t) = nullptr;
struct NumberSlot {
  std::uint64_t key = 0;
  unsigned value = 0;
  bool taken = false;
};
struct NumberKeys {
  using Key = std::uint64_t;
  static Key keyOf(const NumberSlot& slot) { return slot.key; }
  static bool isFree(const NumberSlot& slot) { return !slot.taken; }
  static bool apart(Key) { return false; }
  static std::uint64_t order(Key key) { return g_order(key); }
  static constexpr bool kInOrder = true;
};
using NumberMap = StubTable<NumberSlot, NumberKeys>;

const Stub* stubAt(std::uint64_t address) { return reinterpret_cast<const Stub*>(static_cast<std::uintptr_t>(address)); }
StubSlot slotOf(const Stub* key, unsigned value) { return {key, value}; }
NumberSlot slotOf(std::uint64_t key, unsigned value) { return {key, value, true}; }

// Inserts, look-ups, reserves and resets at random over the keys, each answer checked against a map that
// keeps a key's first value: the table grows many times over, is emptied to nothing, to less than it held
// and to its own size, and filled again.
template <class Table, class Key>
void matchesAMap(Table& table, const std::vector<Key>& keys, const std::string& name) {
  std::map<Key, unsigned> model;
  std::mt19937 random(17);
  for (unsigned step = 0; step < 30000; ++step) {
    const Key& key = keys[random() % keys.size()];
    const unsigned what = random() % 100;
    if (step % 7500 == 7499) {
      const std::size_t room = (step / 7500) % 3 == 0 ? 0 : (step / 7500) % 3 == 1 ? 10 : model.size();
      table.reset(room);
      model.clear();
    } else if (what < 60) {
      const auto [slot, made] = table.insert(slotOf(key, step));
      const auto [known, fresh] = model.emplace(key, step);
      ASSERT_EQ(made, fresh) << name << " at " << step;
      ASSERT_EQ(slot->value, known->second) << name << " at " << step;
    } else if (what < 98) {
      const auto* slot = table.find(key);
      const auto known = model.find(key);
      ASSERT_EQ(slot != nullptr, known != model.end()) << name << " at " << step;
      if (slot) {
        ASSERT_EQ(slot->value, known->second) << name << " at " << step;
      }
    } else {
      table.reserve(model.size() + random() % 3000);
    }
    ASSERT_EQ(table.size(), model.size()) << name << " at " << step;
  }
  for (const Key& key : keys) {
    const auto* slot = table.find(key);
    const auto known = model.find(key);
    ASSERT_EQ(slot != nullptr, known != model.end()) << name;
    if (slot) {
      EXPECT_EQ(slot->value, known->second) << name;
    }
  }
}

TEST(StubTable, StubsAnswerAsAMapDoes) {
  struct Layout {
    const char* name;
    std::uint64_t (*address)(unsigned i);
  };
  const Layout layouts[] = {
      {"cells side by side", [](unsigned i) -> std::uint64_t { return 0x7f0000100000ull + 32ull * i; }},
      {"one per page", [](unsigned i) -> std::uint64_t { return 0x7f0000100000ull + 4096ull * i; }},
      {"spread", [](unsigned i) -> std::uint64_t { return 0x550000000000ull + ((i * 2654435761ull) & 0xFFFFFFF) * 16; }},
  };
  for (const Layout& layout : layouts) {
    std::vector<const Stub*> keys{nullptr};  // the null stub is a key too
    for (unsigned i = 0; i < 5000; ++i) keys.push_back(stubAt(layout.address(i)));
    StubMap table;
    matchesAMap(table, keys, layout.name);
  }
}

// Numbers placed in order: dense, falling, each 2^16 from the last (every search starts at one slot until
// the table scatters them), and all alike (one chain, however placed).
TEST(StubTable, KeysInOrderAnswerAsAMapDoesHoweverTheyCrowd) {
  struct Layout {
    const char* name;
    std::uint64_t (*order)(std::uint64_t);
    bool scatters;
  };
  const Layout layouts[] = {
      {"dense", [](std::uint64_t k) { return k; }, false},
      {"falling", [](std::uint64_t k) { return 0x100000 - k; }, false},
      {"each 2^16 apart", [](std::uint64_t k) { return k << 16; }, true},
      {"all alike", [](std::uint64_t) { return std::uint64_t(42); }, true},
  };
  for (const Layout& layout : layouts) {
    g_order = layout.order;
    std::vector<std::uint64_t> keys;
    for (std::uint64_t k = 0; k < 3000; ++k) keys.push_back(k);
    NumberMap table;
    for (std::uint64_t k = 0; k < 200; ++k) table.insert(slotOf(k, 0));
    EXPECT_EQ(table.scattered(), layout.scatters) << layout.name;
    table.reset();
    EXPECT_FALSE(table.scattered()) << layout.name << ": an emptied table places in order again";
    matchesAMap(table, keys, layout.name);
  }
}

// Room: none before the first entry, at most half taken as it grows, none lost to a reserve made ahead,
// and a long table emptied for a few entries shrinks.
TEST(StubTable, RoomFollowsTheEntries) {
  StubMap table;
  EXPECT_EQ(table.capacity(), 0u);
  EXPECT_EQ(table.find(stubAt(64)), nullptr);
  table.insert(slotOf(nullptr, 1));
  EXPECT_EQ(table.capacity(), 0u) << "the null stub is kept apart";
  for (unsigned i = 1; i <= 1000; ++i) {
    table.insert(slotOf(stubAt(64ull * i), i));
    ASSERT_LE(2 * (table.size() - 1), table.capacity()) << i;
  }
  table.reserve(table.size() + 3000);
  const std::size_t reserved = table.capacity();
  for (unsigned i = 1001; i <= 4000; ++i) table.insert(slotOf(stubAt(64ull * i), i));
  EXPECT_EQ(table.capacity(), reserved);
  EXPECT_EQ(table.size(), 4001u);
  table.reset(5);
  EXPECT_EQ(table.capacity(), 16u);
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(table.find(nullptr), nullptr);
  EXPECT_EQ(table.find(stubAt(64)), nullptr);
}

// Notes holding a table are copied and moved with their lists: a copy answers as its source did and goes its
// own way after, a moved-from table is empty and fills again, and a table taking another's place drops its
// own entries.
TEST(StubTable, CopiesAndMovesKeepTheirEntries) {
  auto filled = [](unsigned n, unsigned first) {
    StubMap table;
    table.insert(slotOf(nullptr, first));
    for (unsigned i = 1; i <= n; ++i) table.insert(slotOf(stubAt(64ull * (first + i)), first + i));
    return table;
  };
  auto holds = [](const StubMap& table, unsigned n, unsigned first) {
    if (table.size() != n + 1) return false;
    const StubSlot* apart = table.find(nullptr);
    if (!apart || apart->value != first) return false;
    for (unsigned i = 1; i <= n; ++i) {
      const StubSlot* slot = table.find(stubAt(64ull * (first + i)));
      if (!slot || slot->value != first + i) return false;
    }
    return true;
  };
  for (const unsigned n : {0u, 7u, 3000u}) {
    StubMap source = filled(n, 100000);
    StubMap copy(source);
    EXPECT_TRUE(holds(copy, n, 100000)) << n;
    source.insert(slotOf(stubAt(8), 1));
    source.reset(4);
    EXPECT_TRUE(holds(copy, n, 100000)) << n << ": the copy keeps its own slots";
    EXPECT_EQ(copy.find(stubAt(8)), nullptr) << n;
    EXPECT_TRUE(copy.insert(slotOf(stubAt(8), 2)).second) << n;
    EXPECT_EQ(source.size(), 0u) << n;

    StubMap other = filled(500, 200000);
    other = copy;
    EXPECT_EQ(other.find(stubAt(64ull * 200001)), nullptr) << n << ": the entries it held went";
    EXPECT_EQ(other.find(stubAt(8))->value, 2u) << n;
    other = *&other;
    EXPECT_EQ(other.size(), n + 2) << n;

    StubMap moved(std::move(copy));
    EXPECT_EQ(moved.find(stubAt(8))->value, 2u) << n;
    EXPECT_EQ(copy.size(), 0u) << n;
    EXPECT_EQ(copy.capacity(), 0u) << n;
    EXPECT_EQ(copy.find(nullptr), nullptr) << n;
    copy = filled(n, 300000);
    EXPECT_TRUE(holds(copy, n, 300000)) << n << ": a moved-from table fills again";
    other = std::move(moved);
    EXPECT_EQ(other.size(), n + 2) << n;
    EXPECT_EQ(other.find(stubAt(8))->value, 2u) << n;
    for (unsigned i = 1; i <= 4000; ++i) other.insert(slotOf(stubAt(64ull * (400000 + i)), i));
    EXPECT_EQ(other.find(stubAt(64ull * 404000))->value, 4000u) << n << ": it grows as any table";
  }
}

}  // namespace
