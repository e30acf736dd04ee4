/*
 * Checks that an object starts with one reference, dies with its last Release, and has a single
 * count however many inheritance paths lead to it. Counted raises an integer owned by the test
 * from its destructor, so destruction can be observed after the object is gone.
 */
#include "core/Basic_Object.h"

#include <gtest/gtest.h>

namespace referenced_object_test {

namespace {

struct Counted : Basic_Object {
  explicit Counted(int &destroyed) : destroyed(destroyed) {}
  ~Counted() override { ++destroyed; }
  int &destroyed;
};

// Names Referenced_Object a second time: there must still be one count.
struct Twice : Counted, virtual Referenced_Object {
  using Counted::Counted;
};

}  // namespace

TEST(Referenced_Object, LastReleaseDestroys) {
  int destroyed = 0;
  Counted *once = new Counted(destroyed);
  once->Release();
  EXPECT_EQ(destroyed, 1);

  Counted *shared = new Counted(destroyed);
  shared->Add_Reference();
  shared->Add_Reference();
  shared->Release();
  shared->Release();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(shared->Reference_Count(), 1);
  shared->Release();
  EXPECT_EQ(destroyed, 2);
}

TEST(Referenced_Object, OneCountAlongTwoPaths) {
  int destroyed = 0;
  Twice *object = new Twice(destroyed);
  // Equal addresses show one shared virtual base. With two bases, a reference added along one path
  // and released along the other would not balance.
  Referenced_Object &viaBasic = static_cast<Basic_Object &>(*object);
  Referenced_Object &direct = *object;
  EXPECT_EQ(&viaBasic, &direct);
  object->Add_Reference();
  viaBasic.Release();
  EXPECT_EQ(destroyed, 0);
  direct.Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(OK_Object, ClearedFlagLeavesObjectAlive) {
  int destroyed = 0;
  Counted *object = new Counted(destroyed);
  EXPECT_TRUE(object->OK);
  object->OK = false;
  // Clearing OK neither releases nor destroys; the owner must still call Release.
  EXPECT_EQ(object->Reference_Count(), 1);
  object->Release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace referenced_object_test
