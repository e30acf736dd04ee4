/*
 * Checks three questions put to client objects: whether a finder accepts them, which lines their
 * associations draw, and whether they answer to a kind. Objects with a place are stood in for by
 * Placed_Object, which answers the spatial interface; a bare Client_Side_Object serves as one
 * without. The finder counts how often it is consulted, which tells an object it turned down from
 * one it was never offered.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Finders_Exclude_Disabled.h"
#include "clientserver/Association_Line.h"
#include "clientserver/Client_Spatial.h"
#include "tests/clientserver/Object_Test_Support.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace client_side_object_queries_test {

namespace {

class Placed_Object : public Client_Spatial {
 public:
  // Client_Side_Object is a virtual base, so this class has to construct it, although
  // Client_Spatial also receives the id.
  Placed_Object(const int32_t networkId, const Vec3<float> &position)
      : Client_Side_Object(networkId), Client_Spatial(networkId), position(position) {}

  // The cast to Client_Spatial comes before the pointer turns into void, because the base may sit
  // at another address than the whole object. Other ids are left to the base class.
  bool Query_Interface(const int32_t interfaceId, void **part) override {
    if (interfaceId == CLIENT_SPATIAL_ID) {
      *part = static_cast<Client_Spatial *>(this);
      return true;
    }
    return Client_Side_Object::Query_Interface(interfaceId, part);
  }
  Vec3<float> Position() const override { return position; }
  // Marks the object destroyed but keeps its memory, so a test can still offer it to a finder.
  void Destroy() { Mark_Destroyed(); }

  Vec3<float> position;
};

// Accepts the objects whose network id is even, and counts its tests.
class Even_Id_Finder : public Client_Object_Finder {
 public:
  float Test_Candidate(Client_Side_Object &candidate) const override {
    ++tests;
    return candidate.Network_Id() % 2 == 0 ? 1.0f : 0.0f;
  }
  int32_t Object_Class() const override { return 0; }
  bool Immediate_Level() const override { return false; }
  // Mutable because Test_Candidate is const and still has to count.
  mutable int32_t tests = 0;
};

class Named_Categories : public Test_Categories {
 public:
  // The number in the name lets a test read from a line's label which category it was drawn for.
  std::string Name(const int32_t category) const override { return "Category " + std::to_string(category); }
};

class Client_Side_Object_Queries_Test : public ::testing::Test {
 protected:
  // The client is built on the world, so the world must be declared first.
  Recording_Client_World world;
  Client client{world};
  Named_Categories categories;
};

TEST_F(Client_Side_Object_Queries_Test, FindersAreOfferedOnlyLiveObjectsAndDisabledOnesWhenAllowed) {
  Even_Id_Finder finder;
  Placed_Object accepted(2, Vec3<float>::Zero);
  Placed_Object refused(3, Vec3<float>::Zero);
  Placed_Object disabled(4, Vec3<float>::Zero);
  Placed_Object destroyed(6, Vec3<float>::Zero);
  disabled.Disable();
  destroyed.Destroy();

  std::list<Client_Side_Object *> found;
  EXPECT_TRUE(accepted.Collect_If_Matches(finder, found));
  EXPECT_FALSE(refused.Collect_If_Matches(finder, found));
  EXPECT_FALSE(disabled.Collect_If_Matches(finder, found));
  EXPECT_FALSE(destroyed.Collect_If_Matches(finder, found));
  // Only the accepted and the refused object reached the finder. The disabled and the destroyed
  // one were turned away before it was asked, although their even ids would have passed.
  EXPECT_EQ(finder.tests, 2);
  {
    // Lifts the exclusion for this scope alone; its destructor puts it back, as the check after
    // the block shows. Destroyed objects stay excluded even while it is lifted.
    const Finders_Exclude_Disabled::Lifted lifted;
    EXPECT_TRUE(disabled.Collect_If_Matches(finder, found));
    EXPECT_FALSE(destroyed.Collect_If_Matches(finder, found));
  }
  EXPECT_TRUE(Finders_Exclude_Disabled::Is_Set());
  EXPECT_EQ(found, (std::list<Client_Side_Object *>{&accepted, &disabled}));
}

TEST_F(Client_Side_Object_Queries_Test, AssociationsAreDrawnToEachPlacedMember) {
  Placed_Object holder(10, Vec3<float>{1.0f, 2.0f, 3.0f});
  Placed_Object member(11, Vec3<float>{7.0f, 8.0f, 9.0f});
  Client_Side_Object unplaced(12);
  // An object may be associated with itself. Start and end would then coincide, so the line ends
  // 10 further along x and y: from (1, 2, 3) to (11, 12, 3).
  holder.Add_Association(0, &holder);
  holder.Add_Association(0, &unplaced);
  holder.Add_Association(2, &member);

  std::vector<Association_Line> lines;
  holder.Draw_Associations(lines);
  // Three associations give two lines, in category order: the unplaced member has no position to
  // draw to and is skipped.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, (Vec3<float>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(lines[0].to, (Vec3<float>{11.0f, 12.0f, 3.0f}));
  EXPECT_EQ(lines[0].fromColour, 0u);
  EXPECT_EQ(lines[0].toColour, 0u);
  EXPECT_EQ(lines[0].label, "Category 0");
  EXPECT_EQ(lines[1].to, (Vec3<float>{7.0f, 8.0f, 9.0f}));
  EXPECT_EQ(lines[1].fromColour, 0x40000000u);
  EXPECT_EQ(lines[1].toColour, 0xC0000000u);
  EXPECT_EQ(lines[1].label, "Category 2");

  // An object without a place draws nothing.
  unplaced.Add_Association(1, &member);
  lines.clear();
  unplaced.Draw_Associations(lines);
  EXPECT_TRUE(lines.empty());
}

// The kind answer is remembered per type: objects of two types asked in
// turn each get their own type's answer, for an id one answers and one
// does not, and for the id every object answers.
TEST_F(Client_Side_Object_Queries_Test, KindAnswersFollowEachObjectsType) {
  Placed_Object placed(10, {0.0f, 0.0f, 0.0f});
  Client_Side_Object plain(11);
  // The second round asks again once each type has an answer stored, so a memory shared between
  // types would show up there.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(Kind_Answers<Client_Spatial::CLIENT_SPATIAL_ID>(placed));
    EXPECT_FALSE(Kind_Answers<Client_Spatial::CLIENT_SPATIAL_ID>(plain));
    EXPECT_TRUE(Kind_Answers<Client_Side_Object::CLIENT_SIDE_OBJECT_ID>(plain));
    EXPECT_TRUE(Kind_Answers<Client_Side_Object::CLIENT_SIDE_OBJECT_ID>(placed));
    // The remembered answer has to agree with asking the object directly.
    EXPECT_EQ(Kind_Answers<Client_Spatial::CLIENT_SPATIAL_ID>(plain), Has_Part(plain, Client_Spatial::CLIENT_SPATIAL_ID));
  }
}

}  // namespace

}  // namespace client_side_object_queries_test
