/*
 * Exercises an index that sorts objects by x into linked strips 32 units wide, so that neighbours
 * are searched for outward from an object's own entry. The fixture creates objects, places them
 * and enters them, and Near runs one search from an entry. The index is a single shared instance,
 * so each test must leave it empty for the next. Later position changes go through the objects
 * themselves, which keep their entries in step.
 */
#include "clientserver/CQuickObjectLookup.h"
#include "clientserver/Server_Spatial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace cquickobjectlookup_test {

namespace {

class Lookup_Test : public ::testing::Test {
 protected:
  void TearDown() override { lookup.Clear(); }

  // Made at x and entered in the lookup, in order.
  std::vector<Server_Spatial *> Indexed(const std::vector<float> &xs) {
    std::vector<Server_Spatial *> made;
    for (const float x : xs) {
      objects.push_back(std::make_unique<Server_Spatial>(static_cast<int32_t>(objects.size()) + 1));
      // The position is set first because Add files the object under its current x.
      objects.back()->Set_Position(x, 0.0f, 0.0f, false);
      lookup.Add(*objects.back());
      made.push_back(objects.back().get());
    }
    return made;
  }

  std::vector<Server_Spatial *> Near(Server_Spatial &object, const int32_t distance) {
    // The leading null shows that a search replaces what the vector held: if it only appended, the
    // exact comparisons below would fail.
    std::vector<Server_Spatial *> out{nullptr};
    lookup.Collect_Near(*object.Lookup_Entry(), distance, out);
    return out;
  }

  // Declared first so that the objects leave it before it goes.
  CQuickObjectLookup &lookup = CQuickObjectLookup::Instance();
  std::vector<std::unique_ptr<Server_Spatial>> objects;
};

TEST_F(Lookup_Test, StripsAre32UnitsWideAndSearchesCrossTheirBorders) {
  const std::vector<Server_Spatial *> a = Indexed({31.9f, 32.0f});
  EXPECT_EQ(a[0]->Lookup_Entry()->strip, lookup.Get_Strip(0));
  EXPECT_EQ(a[1]->Lookup_Entry()->strip, lookup.Get_Strip(1));
  EXPECT_EQ(Near(*a[0], 1), std::vector<Server_Spatial *>{a[1]});
  EXPECT_EQ(Near(*a[1], 1), std::vector<Server_Spatial *>{a[0]});
  EXPECT_EQ(Near(*a[0], 0), std::vector<Server_Spatial *>{});
}

TEST_F(Lookup_Test, SearchesListTheObjectsBelowThenAboveNearestFirstAcrossEmptyStrips) {
  const std::vector<Server_Spatial *> a = Indexed({200.0f, 5.0f, 130.0f, 100.0f, 260.0f, 99.0f, 10.0f});
  // From x 100 the list runs down through 99, 10 and 5, then up through 130 and 200; 260 is 160
  // away. 200 lies exactly 100 away, so the limit is inclusive.
  EXPECT_EQ(Near(*a[3], 100), (std::vector<Server_Spatial *>{a[5], a[6], a[1], a[2], a[0]}));
  EXPECT_EQ(Near(*a[3], 95), (std::vector<Server_Spatial *>{a[5], a[6], a[1], a[2]})) << "x 5 is 95 away, 200 is 100";
}

TEST_F(Lookup_Test, EqualXKeepTheirOrderAndDistanceZeroFindsOnlyEqualX) {
  const std::vector<Server_Spatial *> same = Indexed({10.0f, 10.0f, 10.0f});
  const Server_Spatial *first = lookup.Get_Strip(0)->first->object;
  EXPECT_EQ(first, same[0]);
  EXPECT_EQ(lookup.Get_Strip(0)->last->object, same[2]);
  EXPECT_EQ(Near(*same[1], 0), (std::vector<Server_Spatial *>{same[0], same[2]}));
  // These lie half a unit from the first, so a difference cut to a whole number would be 0 and
  // wrongly match.
  const std::vector<Server_Spatial *> apart = Indexed({60.0f, 59.5f, 60.5f});
  EXPECT_EQ(Near(*apart[0], 0), std::vector<Server_Spatial *>{});
}

TEST_F(Lookup_Test, AddingTwiceGivesTheSameEntryAndRemovingAnUnindexedObjectDoesNothing) {
  const std::vector<Server_Spatial *> a = Indexed({40.0f});
  EXPECT_EQ(&lookup.Add(*a[0]), a[0]->Lookup_Entry());
  Server_Spatial outside(99);
  lookup.Remove(outside);
  EXPECT_EQ(outside.Lookup_Entry(), nullptr);
  lookup.Remove(*a[0]);
  EXPECT_EQ(a[0]->Lookup_Entry(), nullptr);
  // x 40 lies in strip 1, as 40 / 32 is 1.25; the strip stays in place after losing its only
  // entry.
  EXPECT_EQ(lookup.Get_Strip(1)->first, nullptr);
  EXPECT_EQ(lookup.Get_Strip(1)->last, nullptr);
}

TEST_F(Lookup_Test, ClearForgetsEveryEntryAndKeepsTheStrips) {
  const std::vector<Server_Spatial *> a = Indexed({3.0f, 70.0f, 70.0f});
  const size_t strips = lookup.Strip_Count();
  lookup.Clear();
  EXPECT_EQ(lookup.Strip_Count(), strips);
  for (Server_Spatial *object : a) {
    EXPECT_EQ(object->Lookup_Entry(), nullptr);
  }
  for (size_t i = 0; i < strips; ++i) {
    EXPECT_EQ(lookup.Get_Strip(i)->first, nullptr);
    // The chain between strips must survive too, since searches cross from one strip to the next.
    EXPECT_EQ(lookup.Get_Strip(i)->previous, i == 0 ? nullptr : lookup.Get_Strip(i - 1));
  }
  CQuickObjectLookup::Entry &again = lookup.Add(*a[1]);
  EXPECT_EQ(a[1]->Lookup_Entry(), &again) << "objects enter again";
}

TEST_F(Lookup_Test, MovesKeepTheStripSortedAndFollowTheObject) {
  const std::vector<Server_Spatial *> a = Indexed({1.0f, 2.0f, 3.0f});
  // Set_Position alone re-sorts the entry, with no second Add: 2.5 falls between 2 and 3.
  a[0]->Set_Position(2.5f, 0.0f, 0.0f, false);
  EXPECT_EQ(lookup.Get_Strip(0)->first->object, a[1]);
  EXPECT_EQ(lookup.Get_Strip(0)->first->next->object, a[0]);
  EXPECT_EQ(lookup.Get_Strip(0)->last->object, a[2]);
  a[1]->Set_Position(64.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(a[1]->Lookup_Entry()->strip, lookup.Get_Strip(2));
  // From x 3, 2.5 lies below and 64 exactly 61 above, two strips on.
  EXPECT_EQ(Near(*a[2], 61), (std::vector<Server_Spatial *>{a[0], a[1]}));
}

TEST_F(Lookup_Test, XBelowZeroIsHeldInStripZeroWhereItSortsFirst) {
  const std::vector<Server_Spatial *> a = Indexed({3.0f, -40.0f, 0.0f});
  for (Server_Spatial *object : a) {
    EXPECT_EQ(object->Lookup_Entry()->strip, lookup.Get_Strip(0)) << object->position.x;
  }
  EXPECT_EQ(lookup.Get_Strip(0)->first->object, a[1]);
  EXPECT_EQ(Near(*a[2], 40), (std::vector<Server_Spatial *>{a[1], a[0]}));
  EXPECT_EQ(CQuickObjectLookup::Strip_Index(31.999f), 0);
  EXPECT_EQ(CQuickObjectLookup::Strip_Index(-0.5f), 0);
  // -33 / 32 is about -1.03, so an index below zero has to be raised to 0.
  EXPECT_EQ(CQuickObjectLookup::Strip_Index(-33.0f), 0);
}

TEST_F(Lookup_Test, AnXThatIsNoNumberOrBeyondEveryStripIsHeldInStripZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<Server_Spatial *> a = Indexed({5.0f, nan, -infinity, infinity, 3.0e9f});
  for (Server_Spatial *object : a) {
    EXPECT_EQ(object->Lookup_Entry()->strip, lookup.Get_Strip(0)) << object->position.x;
    // NaN is neither less nor greater than any number, so no order is expected here; the search
    // only has to end and list at most the four other objects.
    EXPECT_LE(Near(*object, 10).size(), a.size() - 1) << "every search ends";
  }
  a[1]->Set_Position(70.0f, 0.0f, 0.0f, false);
  EXPECT_EQ(a[1]->Lookup_Entry()->strip, lookup.Get_Strip(2)) << "a number again, it moves on";
}

}  // namespace

}  // namespace cquickobjectlookup_test
