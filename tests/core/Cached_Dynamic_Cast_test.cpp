/*
 * Checks a cast that remembers earlier answers by comparing it with the language's own casts. The
 * tests repeat their casts over several passes, so that both first and remembered answers are
 * compared. The class shapes make the right answer depend on where in the whole object the source
 * pointer points, and a list of nineteen classes puts many different types through the same casts.
 */
#include "core/Cached_Dynamic_Cast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace cached_dynamic_cast_test {

namespace {

// Blueprint-like shapes: a virtual root shared by two branches, and a
// class that holds a non-virtual base twice, so that the same source type
// names different parts of one object.
struct Root {
  // A virtual function is what lets dynamic_cast inspect the object, and a virtual destructor lets
  // the list of kinds delete through Root.
  virtual ~Root() = default;
  int root = 0;
};
// With Root as a virtual base, static_cast cannot go from Root down to Left, so the answer has to
// come from run-time type information.
struct Left : virtual Root {
  int left = 1;
};
struct Right : virtual Root {
  int right = 2;
};
// Holds a single Root shared by both branches, so a cast from Root is unambiguous.
struct Joined : Left, Right {
  int joined = 3;
};
struct Other : virtual Root {
  int other = 4;
};

struct Part {
  virtual ~Part() = default;
  int part = 5;
};
struct First : Part {
  int first = 6;
};
struct Second : Part {
  int second = 7;
};
// Holds two separate Part objects, so a pointer to Part has to be made by way of First or Second.
struct Twice : First, Second {
  int twice = 8;
};

// Each N gives a distinct class with its own run-time type.
template <int N>
struct Many : virtual Root {
  int many = N;
};

std::vector<std::unique_ptr<Root>> Many_Kinds() {
  std::vector<std::unique_ptr<Root>> kinds;
  kinds.push_back(std::make_unique<Many<0>>());
  kinds.push_back(std::make_unique<Many<1>>());
  kinds.push_back(std::make_unique<Many<2>>());
  kinds.push_back(std::make_unique<Many<3>>());
  kinds.push_back(std::make_unique<Many<4>>());
  kinds.push_back(std::make_unique<Many<5>>());
  kinds.push_back(std::make_unique<Many<6>>());
  kinds.push_back(std::make_unique<Many<7>>());
  kinds.push_back(std::make_unique<Many<8>>());
  kinds.push_back(std::make_unique<Many<9>>());
  kinds.push_back(std::make_unique<Many<10>>());
  kinds.push_back(std::make_unique<Many<11>>());
  kinds.push_back(std::make_unique<Many<12>>());
  kinds.push_back(std::make_unique<Many<13>>());
  kinds.push_back(std::make_unique<Many<14>>());
  kinds.push_back(std::make_unique<Many<15>>());
  kinds.push_back(std::make_unique<Many<16>>());
  kinds.push_back(std::make_unique<Joined>());
  kinds.push_back(std::make_unique<Other>());
  return kinds;
}

TEST(Cached_Dynamic_Cast, Answers_As_Dynamic_Cast_Does_Again_And_Again) {
  Joined joined;
  Other other;
  // The null entry must give null for each target type.
  Root *const roots[] = {&joined, &other, nullptr};
  // Each cast twice: once walking the classes, once from the table.
  for (int pass = 0; pass < 2; ++pass) {
    for (Root *const root : roots) {
      EXPECT_EQ(Cached_Dynamic_Cast<Left>(root), dynamic_cast<Left *>(root));
      EXPECT_EQ(Cached_Dynamic_Cast<Right>(root), dynamic_cast<Right *>(root));
      EXPECT_EQ(Cached_Dynamic_Cast<Joined>(root), dynamic_cast<Joined *>(root));
      EXPECT_EQ(Cached_Dynamic_Cast<Other>(root), dynamic_cast<Other *>(root));
      const Root *const constant = root;
      EXPECT_EQ(Cached_Dynamic_Cast<const Right>(constant), dynamic_cast<const Right *>(constant));
    }
    // Across the branches: from the left part to the right one.
    Left *const left = &joined;
    EXPECT_EQ(Cached_Dynamic_Cast<Right>(left), static_cast<Right *>(&joined));
    // Reading the member shows that the pointer was moved to the Right part and does not still
    // point at Left.
    EXPECT_EQ(Cached_Dynamic_Cast<Right>(left)->right, 2);
  }
}

TEST(Cached_Dynamic_Cast, Tells_Apart_The_Two_Parts_Of_One_Type) {
  Twice twice;
  Part *const viaFirst = static_cast<First *>(&twice);
  Part *const viaSecond = static_cast<Second *>(&twice);
  // Both pointers have the same static type and the same whole object type but different offsets.
  // An answer remembered by type alone would be wrong for one of them.
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(Cached_Dynamic_Cast<First>(viaFirst), static_cast<First *>(&twice));
    EXPECT_EQ(Cached_Dynamic_Cast<First>(viaSecond), dynamic_cast<First *>(viaSecond));
    EXPECT_EQ(Cached_Dynamic_Cast<Second>(viaSecond), static_cast<Second *>(&twice));
    EXPECT_EQ(Cached_Dynamic_Cast<Twice>(viaSecond), &twice);
    EXPECT_EQ(Cached_Dynamic_Cast<Twice>(viaFirst), &twice);
  }
}

TEST(Cached_Dynamic_Cast, More_Types_Than_Slots_Each_Answer_Right) {
  const std::vector<std::unique_ptr<Root>> kinds = Many_Kinds();
  for (int pass = 0; pass < 3; ++pass) {
    for (const std::unique_ptr<Root> &kind : kinds) {
      // One of the nineteen kinds is a Many<7> and one, Joined, has a Left. The other answers are
      // null, so failed casts must be remembered correctly too.
      EXPECT_EQ(Cached_Dynamic_Cast<Many<7>>(kind.get()), dynamic_cast<Many<7> *>(kind.get()));
      EXPECT_EQ(Cached_Dynamic_Cast<Left>(kind.get()), dynamic_cast<Left *>(kind.get()));
    }
  }
}

}  // namespace

}  // namespace cached_dynamic_cast_test
