/*
 * Checks a registry that finds objects by id, holds them by plain pointer and walks them in
 * ascending id order. The tests compare Find, Count and a full iteration with the expected ids,
 * and show that the first object to take an id keeps it until it is removed. One test repeats the
 * comparison after each insertion and removal, with a std::set as the model.
 */
#include "clientserver/CNetworkObjectList.h"
#include "clientserver/Network_Aware_Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace cnetworkobjectlist_test {

namespace {

// A walk is First followed by Next on the same iterator until null, so an empty list gives an
// empty vector.
std::vector<int32_t> Ids_In_Order(const CNetworkObjectList &list) {
  std::vector<int32_t> ids;
  CNetworkObjectList::Iterator iterator;
  for (Network_Aware_Object *object = list.First(iterator); object != nullptr; object = list.Next(iterator)) {
    ids.push_back(object->Network_Id());
  }
  return ids;
}

}  // namespace

TEST(CNetworkObjectList, FindsObjectsByIdAndIteratesInIdOrder) {
  Network_Aware_Object a(100), b(-2), c(7), d(5);
  CNetworkObjectList list;
  CNetworkObjectList::Iterator iterator;
  EXPECT_EQ(list.First(iterator), nullptr);
  for (Network_Aware_Object *object : {&a, &b, &c, &d}) {
    EXPECT_TRUE(list.Add(object));
  }
  EXPECT_EQ(list.Find(7), &c);
  EXPECT_EQ(list.Find(-2), &b);
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.Find(8), nullptr);
  EXPECT_EQ(Ids_In_Order(list), (std::vector<int32_t>{-2, 5, 7, 100}));

  list.Remove(&c);
  list.Remove(&c);
  EXPECT_EQ(list.Find(7), nullptr);
  EXPECT_EQ(Ids_In_Order(list), (std::vector<int32_t>{-2, 5, 100}));
}

TEST(CNetworkObjectList, AnIdBelongsToTheFirstObjectRegistered) {
  // Two objects share id 9, and id 0 is one that the list refuses to register.
  Network_Aware_Object first(9), second(9), side(0);
  CNetworkObjectList list;
  EXPECT_TRUE(list.Add(&first));
  EXPECT_FALSE(list.Add(&second));
  EXPECT_FALSE(list.Add(&side));
  EXPECT_EQ(list.Find(9), &first);
  EXPECT_EQ(list.Find(0), nullptr);
  // The loser's removal leaves the owner registered.
  list.Remove(&second);
  EXPECT_EQ(list.Find(9), &first);
  list.Remove(&first);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(CNetworkObjectList, IterationSurvivesRemovingTheCurrentEntry) {
  Network_Aware_Object a(1), b(2), c(3);
  CNetworkObjectList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  std::vector<int32_t> seen;
  CNetworkObjectList::Iterator iterator;
  for (Network_Aware_Object *object = list.First(iterator); object != nullptr; object = list.Next(iterator)) {
    seen.push_back(object->Network_Id());
    // Removing the object just returned must not make Next skip its successor: after 1 goes, the
    // walk still has to reach 2.
    list.Remove(object);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(CNetworkObjectList, FindsEveryIdAtEverySizeAsItGrowsAndShrinks) {
  // Ids 2, 4, ... 2n registered in a scattered order, then removed again: at
  // every size each registered id is found and no id between them is.
  constexpr int32_t COUNT = 70;
  std::vector<std::unique_ptr<Network_Aware_Object>> objects;
  for (int32_t i = 0; i < COUNT; ++i) {
    // 29 and 70 share no factor, so i * 29 % 70 takes each value from 0 to 69 once and no id
    // repeats: i = 0, 1, 2, 3 give the ids 2, 60, 118, 36.
    objects.push_back(std::make_unique<Network_Aware_Object>(2 * ((i * 29) % COUNT + 1)));
  }
  CNetworkObjectList list;
  std::set<int32_t> registered;
  auto check = [&](const char *phase) {
    // Runs past both ends, from -1 to 142, so misses below the lowest id and above the highest are
    // tried too.
    for (int32_t id = -1; id <= 2 * COUNT + 2; ++id) {
      Network_Aware_Object *const found = list.Find(id);
      if (registered.count(id) != 0) {
        // A fatal assertion leaves only this lambda, so the test goes on with the next size.
        ASSERT_NE(found, nullptr) << phase << " " << id << " of " << registered.size();
        EXPECT_EQ(found->Network_Id(), id);
      } else {
        EXPECT_EQ(found, nullptr) << phase << " " << id << " of " << registered.size();
      }
    }
    EXPECT_EQ(Ids_In_Order(list), std::vector<int32_t>(registered.begin(), registered.end())) << phase;
  };
  check("empty");
  for (const std::unique_ptr<Network_Aware_Object> &object : objects) {
    EXPECT_TRUE(list.Add(object.get()));
    registered.insert(object->Network_Id());
    check("adding");
  }
  for (const std::unique_ptr<Network_Aware_Object> &object : objects) {
    list.Remove(object.get());
    registered.erase(object->Network_Id());
    check("removing");
  }
}

TEST(CNetworkObjectList, RemovedIdsAreFreeAgainAndNeitherCountedNorVisited) {
  // Removals lowest id first, as a level's objects leave, with a freed id
  // taken again midway and a removal of an object never registered.
  constexpr int32_t COUNT = 9;
  std::vector<std::unique_ptr<Network_Aware_Object>> objects;
  CNetworkObjectList list;
  for (int32_t id = 1; id <= COUNT; ++id) {
    objects.push_back(std::make_unique<Network_Aware_Object>(id));
    ASSERT_TRUE(list.Add(objects.back().get()));
  }
  // The stranger has the id of the last registered object, so a removal that went by id alone
  // would take out the wrong one.
  Network_Aware_Object stranger(COUNT), again(2);
  list.Remove(&stranger);
  EXPECT_EQ(list.Find(COUNT), objects.back().get());
  for (int32_t removed = 1; removed <= COUNT; ++removed) {
    list.Remove(objects[static_cast<size_t>(removed - 1)].get());
    if (removed == 3) {
      EXPECT_TRUE(list.Add(&again));
      // objects[3] has id 4 and is still registered, so adding it again is refused.
      EXPECT_FALSE(list.Add(objects[3].get()));
    }
    std::vector<int32_t> expected;
    // After three removals the walk gives 2, 4, 5 and on to 9: the new holder of 2 comes first,
    // then the originals that are left.
    if (removed >= 3) {
      expected.push_back(2);
    }
    for (int32_t id = removed + 1; id <= COUNT; ++id) {
      expected.push_back(id);
    }
    EXPECT_EQ(Ids_In_Order(list), expected) << removed;
    EXPECT_EQ(list.Count(), expected.size()) << removed;
    EXPECT_EQ(list.Find(removed), nullptr) << removed;
  }
  EXPECT_EQ(list.Find(2), &again);
}

}  // namespace cnetworkobjectlist_test
