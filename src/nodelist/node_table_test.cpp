#include "nodelist/node_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "nodelist/test_nodes.h"
#include "platform/testing/expect_failure.h"

namespace net_tree {
namespace {

// Reads the numbers through at() in index order, so that one comparison covers both the order and
// the count.
std::vector<std::int16_t> NodeNumbers(const NodeTable& table) {
  std::vector<std::int16_t> numbers;
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    numbers.push_back(table.at(index).node_number);
  }
  return numbers;
}

// Each slot holds 0 until an entry takes it; the numbers asked for include both ends of the
// accepted range, -999 and 9999.
TEST(NodeTable, StartsEmpty) {
  const NodeTable table;
  EXPECT_EQ(table.count(), 0);
  EXPECT_EQ(table.IndexOf(0), 0);
  EXPECT_EQ(table.IndexOf(1), 0);
  EXPECT_EQ(table.IndexOf(-1), 0);
  EXPECT_EQ(table.IndexOf(-999), 0);
  EXPECT_EQ(table.IndexOf(9999), 0);
}

// The numbers come unsorted, so index order cannot be mistaken for number order. A slot is the
// number's distance from the lowest one: -999 uses slot 0, 0 uses slot 999 and 9999 uses slot
// 10998.
TEST(NodeTable, AppendKeepsLineOrderAndIndexesEveryNumber) {
  NodeTable table;
  table.Append(MakeEntry({1, 0}));
  table.Append(MakeEntry({27, 1}));
  table.Append(MakeEntry({0, 27}));
  table.Append(MakeEntry({-12, 1}));
  table.Append(MakeEntry({9999, 1}));
  table.Append(MakeEntry({-999, 1}));

  EXPECT_EQ(table.count(), 6);
  EXPECT_EQ(NodeNumbers(table), (std::vector<std::int16_t>{1, 27, 0, -12, 9999, -999}));
  EXPECT_EQ(table.IndexOf(1), 1);
  EXPECT_EQ(table.IndexOf(27), 2);
  EXPECT_EQ(table.IndexOf(0), 3);
  EXPECT_EQ(table.IndexOf(-12), 4);
  EXPECT_EQ(table.IndexOf(9999), 5);
  EXPECT_EQ(table.IndexOf(-999), 6);
  EXPECT_EQ(table.IndexOf(2), 0);
  EXPECT_EQ(table.IndexOf(12), 0);  // -12 does not answer for 12
  EXPECT_EQ(table.at(2).server, 1);
  EXPECT_EQ(table.at(3).server, 27);
}

// The index holds only the numbers an entry can have; the table is also asked about server
// numbers as read, which may lie anywhere in 16 bits, and finds none of them.
TEST(NodeTable, NumbersOutsideTheAcceptedRangeAreNeverFound) {
  // The two lowest and two highest slots are filled, so a lookup that clamped its number would be
  // caught: -1000 taken as -999 would give 1 instead of 0.
  NodeTable table;
  table.Append(MakeEntry({-999, 1}));
  table.Append(MakeEntry({9999, 1}));
  table.Append(MakeEntry({-998, 1}));
  table.Append(MakeEntry({9998, 1}));
  const std::int16_t outside_numbers[] = {-1000, 10000, -32768, 32767, -1001, 10001};
  for (const std::int16_t outside : outside_numbers) {
    EXPECT_EQ(table.IndexOf(outside), 0) << outside;
  }
  EXPECT_EQ(table.IndexOf(-999), 1);
  EXPECT_EQ(table.IndexOf(9999), 2);
  EXPECT_EQ(table.IndexOf(-998), 3);
  EXPECT_EQ(table.IndexOf(9998), 4);
}

TEST(NodeTable, RemovingBrokenEntriesMovesWholeOnesInOrder) {
  NodeTable table;
  table.Append(MakeEntry({1, 0}));
  table.Append(MakeEntry({5, 99}));
  table.Append(MakeEntry({0, 1}));
  table.Append(MakeEntry({-7, 5}));
  table.Append(MakeEntry({8, 1}));
  table.Append(MakeEntry({9, 8}));
  // Removal goes by this flag alone and traces no routes itself, so the test sets it by hand on 5
  // and on -7, which connects through 5.
  table.at(2).broken_route = true;  // 5
  table.at(4).broken_route = true;  // -7
  // Values other than the defaults, so that a field left behind in the move would show.
  table.at(3).level = 2;
  table.at(3).modem_code = "{H}";
  table.at(6).level = 3;

  // The entries at indexes 1, 3, 5 and 6 are kept and move to 1, 2, 3 and 4.
  table.RemoveBrokenEntries();

  EXPECT_EQ(NodeNumbers(table), (std::vector<std::int16_t>{1, 0, 8, 9}));
  EXPECT_EQ(table.IndexOf(1), 1);
  EXPECT_EQ(table.IndexOf(0), 2);
  EXPECT_EQ(table.IndexOf(8), 3);
  EXPECT_EQ(table.IndexOf(9), 4);
  EXPECT_EQ(table.IndexOf(5), 0);
  EXPECT_EQ(table.IndexOf(-7), 0);
  // Every field moves with its entry.
  EXPECT_EQ(table.at(2).server, 1);
  EXPECT_EQ(table.at(2).level, 2);
  EXPECT_EQ(table.at(2).modem_code, "{H}");
  EXPECT_EQ(table.at(4).server, 8);
  EXPECT_EQ(table.at(4).level, 3);
  EXPECT_FALSE(table.at(4).broken_route);
}

// Append asserts that the number is not held yet, so removal must have cleared the slot of 3. The
// number returns at the end with index 3, while 4 has moved up to index 1.
TEST(NodeTable, RemovedNumberCanBeAppendedAgain) {
  NodeTable table = MakeTable({{3, 1}, {4, 1}, {5, 1}});
  table.at(1).broken_route = true;
  table.RemoveBrokenEntries();
  table.Append(MakeEntry({3, 1}));
  EXPECT_EQ(NodeNumbers(table), (std::vector<std::int16_t>{4, 5, 3}));
  EXPECT_EQ(table.IndexOf(3), 3);
  EXPECT_EQ(table.IndexOf(4), 1);
}

TEST(NodeTable, RemovingBrokenEntriesCanEmptyOrChangeNothing) {
  NodeTable untouched = MakeTable({{2, 1}, {3, 1}});
  untouched.RemoveBrokenEntries();
  EXPECT_EQ(NodeNumbers(untouched), (std::vector<std::int16_t>{2, 3}));
  EXPECT_EQ(untouched.IndexOf(3), 2);

  // With both entries flagged nothing is kept, and the list shrinks to zero while both slots are
  // cleared.
  NodeTable emptied = MakeTable({{2, 1}, {3, 1}});
  emptied.at(1).broken_route = true;
  emptied.at(2).broken_route = true;
  emptied.RemoveBrokenEntries();
  EXPECT_EQ(emptied.count(), 0);
  EXPECT_EQ(emptied.IndexOf(2), 0);
  EXPECT_EQ(emptied.IndexOf(3), 0);
}

TEST(NodeTable, CheckRoomFailsOnlyWhenAThousandEntriesAreHeld) {
  NodeTable table;
  for (std::int16_t number = 1; number <= 999; ++number) table.Append(MakeEntry({number, 1}));
  // With 999 entries there is room for one more, so the check still passes; it throws from 1000
  // on, before a further append is tried.
  EXPECT_NO_THROW(table.CheckRoom(Site::kAddEntry));
  table.Append(MakeEntry({1000, 1}));
  EXPECT_EQ(table.count(), 1000);
  // Node number and index are equal here only because the numbers were appended from 1 upwards
  // without a gap.
  EXPECT_EQ(table.IndexOf(1000), 1000);
  ExpectFailure([&] { table.CheckRoom(Site::kAddEntry); }, ErrorNumber::kIndexOutOfRange,
                Site::kAddEntry, "bbslist.net: more than 1000 node entries");
}

// A table asked for another capacity holds exactly that many entries, and its failure names the
// capacity in force; the largest takes every node number there is.
TEST(NodeTable, CheckRoomFailsAtTheCapacityInForce) {
  for (const std::int16_t capacity : {std::int16_t{1}, std::int16_t{1500}, kMaxNodeCapacity}) {
    SCOPED_TRACE(capacity);
    NodeTable table(capacity);
    EXPECT_EQ(table.capacity(), capacity);
    for (std::int16_t number = kLowestNodeNumber; table.count() < capacity; ++number) {
      table.CheckRoom(Site::kAddEntry);
      table.Append(MakeEntry({number, 1}));
    }
    const auto last = static_cast<std::int16_t>(kLowestNodeNumber + capacity - 1);
    EXPECT_EQ(table.IndexOf(last), capacity);
    EXPECT_EQ(table.at(capacity).node_number, last);
    ExpectFailure([&] { table.CheckRoom(Site::kAddEntry); }, ErrorNumber::kIndexOutOfRange,
                  Site::kAddEntry,
                  "bbslist.net: more than " + std::to_string(capacity) + " node entries");
  }
  EXPECT_EQ(NodeTable().capacity(), kDefaultNodeCapacity);
}

// What finding a node by its number means: the entries from index 1 to the count scanned
// without stopping at a match, so that the last match counts, 0 for none. One pass scans for
// every 16-bit number at once: element number + 32768 is the index found for it.
std::vector<std::int16_t> ScannedIndexes(const NodeTable& table) {
  std::vector<std::int16_t> found(65536, 0);
  for (std::int16_t index = 1; index <= table.count(); ++index) {
    found[static_cast<std::size_t>(table.at(index).node_number + 32768)] = index;
  }
  return found;
}

// The table's index against the scan, on every 16-bit number, through a table filled to its
// largest capacity in random order with removals between the rounds of appends.
TEST(NodeTable, IndexFindsWhatTheScanFinds) {
  std::mt19937 random(27);
  NodeTable table(kMaxNodeCapacity);
  std::vector<std::int16_t> unheld;
  for (int number = kLowestNodeNumber; number <= kHighestNodeNumber; ++number) {
    unheld.push_back(static_cast<std::int16_t>(number));
  }
  std::shuffle(unheld.begin(), unheld.end(), random);
  int rounds = 0;
  while (table.count() < kMaxNodeCapacity) {
    ++rounds;
    for (int added = 0; added < 1500 && !unheld.empty(); ++added) {
      table.Append(MakeEntry({unheld.back(), 1}));
      unheld.pop_back();
    }
    if (!unheld.empty()) {
      for (std::int16_t index = 1; index <= table.count(); ++index) {
        if (random() % 20 == 0) {
          table.at(index).broken_route = true;
          unheld.push_back(table.at(index).node_number);
        }
      }
      table.RemoveBrokenEntries();
      std::shuffle(unheld.begin(), unheld.end(), random);
    }
    const std::vector<std::int16_t> scanned = ScannedIndexes(table);
    int differences = 0;
    for (int number = -32768; number <= 32767; ++number) {
      const std::int16_t indexed = table.IndexOf(static_cast<std::int16_t>(number));
      if (indexed != scanned[static_cast<std::size_t>(number + 32768)]) ++differences;
    }
    EXPECT_EQ(differences, 0) << "round " << rounds << ", " << table.count() << " entries";
  }
  EXPECT_GT(rounds, 8);
}

}  // namespace
}  // namespace net_tree
