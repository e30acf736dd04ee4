// The client's selection groups with the world's replicas: who may join,
// which member stands for the group, formations, members that go away or
// are disabled, and the group lines of the client's saved state.

#include "clientserver/Client_Group.h"
#include "clientserver/Object_Message_Type.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Writer.h"
#include "objects/Client_Presentation.h"
#include "tests/interface/Game_Selection_Fixture.h"

namespace client_group_test {

namespace {

using Objects = std::vector<Client_Side_Object *>;

// A formation of the local player: its characters name it as their owner.
class Test_Formation : public Test_Client_Object {
 public:
  using Test_Client_Object::Test_Client_Object;
  // Answering to the formation id is what makes the group treat this object as a formation; other
  // ids go to the base class.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == Client_Group::FORMATION_ID) {
      *part = this;
      return true;
    }
    return Test_Client_Object::Query_Interface(interfaceId, part);
  }
  void On_Selected() override { ++shown; }
  void On_Deselected() override { --shown; }
  // Counts up on selection and down on deselection, so 1 means marked exactly once and a double
  // mark would show as 2.
  int32_t shown = 0;
};

class Client_Group_Test : public Game_Selection_Test {
 protected:
  // Only delivers the destroyed message, with an empty packet. The replica itself stays allocated,
  // which lets tests tell a dead object from one that is gone.
  static void Destroy(Client_Side_Object &object) {
    Network_Packet none(nullptr, 0);
    object.Handle_Message(Object_Message_Type::MESSAGE_OBJECT_DESTROYED, none);
  }
  // Returns the client's saved state as text. The extra reference keeps the file alive after the
  // writer, and the bytes are copied out before that reference is released.
  std::string Saved_State() const {
    auto *const file = new File_in_memory(L"state", {});
    file->Add_Reference();
    {
      // The inner scope ends the writer before the bytes are read, so nothing it may still hold is
      // missed.
      Text_File_Writer writer(file, &Client::State_Keywords());
      client->Save_State(writer);
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }
};

TEST_F(Client_Group_Test, Members_Are_The_Local_Players_Own_Each_Once_And_Marked_While_They_Belong) {
  Client_Character &own = Make("Peasant", 10.0f, 10.0f);
  // The last argument gives this peasant to player 12, which is why the group refuses it below.
  Client_Character &enemy = Make("Peasant", 20.0f, 10.0f, 12);
  Client_Group group;
  EXPECT_FALSE(group.Add_Member(nullptr));
  EXPECT_FALSE(group.Add_Member(&enemy));
  EXPECT_TRUE(group.Add_Member(&own));
  EXPECT_FALSE(group.Add_Member(&own));
  EXPECT_EQ(group.Members(), Objects{&own});
  EXPECT_TRUE(own.Is_Selected());
  EXPECT_TRUE(group.Holds_Reference(&own));

  // A copy takes only what the local player controls.
  own.Set_Controller(players[1].get());
  // The first peasant now belongs to another player but was not removed from the group, so the
  // copy made below has to leave it out by itself.
  Client_Character &second = Make("Peasant", 30.0f, 10.0f);
  group.Add_Member(&second);
  const Client_Group copy(group);
  EXPECT_EQ(copy.Members(), Objects{&second});

  EXPECT_TRUE(group.Remove_Member(&second));
  EXPECT_FALSE(second.Is_Selected());
  EXPECT_FALSE(group.Holds_Reference(&second));
  // The copy holds its own reference, so removal from the original group unmarks the peasant
  // without taking it out of the copy.
  EXPECT_TRUE(copy.Holds_Reference(&second));
  EXPECT_FALSE(group.Remove_Member(&second));
}

// The member shown for a selection: a peasant before other characters,
// characters before buildings, houses before towers before walls.
TEST_F(Client_Group_Test, The_Shown_Member_Is_The_First_Of_The_Most_Telling_Kind) {
  struct Case {
    std::vector<const char *> kinds;
    // Index into kinds of the member expected to be shown. In the last case both are soldiers of
    // equal rank, so the first one added wins.
    size_t shown;
  };
  const Case cases[] = {
      {{"Barracks", "Spearman"}, 1},
      {{"Spearman", "Peasant"}, 1},
      {{"Wall", "Tower"}, 1},
      {{"Tower", "Barracks", "Wall"}, 1},
      {{"Archer", "Spearman"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kinds.front());
    Client_Group group;
    std::vector<Client_Physical_Object *> made;
    for (const char *const kind : c.kinds) {
      // Each object stands five units past the one before, at 10, 15 and 20, because the size is
      // read before the new one is added.
      made.push_back(&Make<Client_Physical_Object>(kind, 10.0f, 10.0f + 5.0f * static_cast<float>(made.size())));
      group.Add_Member(made.back());
    }
    EXPECT_EQ(group.Get_Shown_Object(), made[c.shown]);
  }
  Client_Group none;
  EXPECT_EQ(none.Get_Shown_Object(), nullptr);
}

TEST_F(Client_Group_Test, A_Formation_Joins_As_One_Entry_And_Leaves_Its_Living_Characters_Behind) {
  Test_Formation formation(50);
  formation.Set_Controller(players[0].get());
  Client_Character &first = Make("Spearman", 10.0f, 10.0f);
  Client_Character &second = Make("Spearman", 12.0f, 10.0f);
  Client_Character &fallen = Make("Spearman", 14.0f, 10.0f);
  for (Client_Character *const member : {&first, &second, &fallen}) {
    // Owner is the link by which the group finds a formation's characters; they are never added to
    // the group themselves.
    member->Set_Owner(&formation);
  }
  // Dies before the formation joins, so it must be neither marked now nor left behind when the
  // formation is removed.
  Destroy(fallen);
  Client_Group group;
  ASSERT_TRUE(group.Add_Member_Selecting_All(&formation));
  EXPECT_FALSE(group.Add_Member_Selecting_All(&formation));
  EXPECT_EQ(group.Members(), Objects{&formation});
  EXPECT_EQ(formation.shown, 1);
  EXPECT_TRUE(first.Is_Selected());
  EXPECT_FALSE(fallen.Is_Selected());
  EXPECT_TRUE(group.Has_Formation_Member());

  // The formation's entry is replaced by its two living characters, which stay marked, while the
  // formation's own mark is taken back.
  EXPECT_TRUE(group.Remove_Collective(&formation, true));
  EXPECT_EQ(group.Members(), (Objects{&first, &second}));
  EXPECT_EQ(formation.shown, 0);
  EXPECT_TRUE(second.Is_Selected());
}

TEST_F(Client_Group_Test, Eight_Characters_Of_One_Military_Kind_Can_Form_A_Formation) {
  struct Case {
    int32_t spearmen;
    int32_t archers;
    bool can;
  };
  // Four and four make eight characters but no kind reaches eight, so the answer is no. With seven
  // and eight the archers alone are enough, and the extra spearmen do no harm.
  for (const Case &c : {Case{7, 0, false}, Case{8, 0, true}, Case{4, 4, false}, Case{7, 8, true}}) {
    SCOPED_TRACE(std::to_string(c.spearmen) + " + " + std::to_string(c.archers));
    Client_Group group;
    for (int32_t i = 0; i < c.spearmen + c.archers; ++i) {
      group.Add_Member(&Make(i < c.spearmen ? "Spearman" : "Archer", 10.0f + static_cast<float>(i), 10.0f));
    }
    EXPECT_EQ(group.Can_Form_Formation(), c.can);
  }
}

// A dead member leaves every group; an emptied selection is made again
// from its number, so an emptied numbered group gives way to the default.
TEST_F(Client_Group_Test, Members_That_Die_Leave_And_An_Emptied_Selection_Falls_Back) {
  Client_Presentation presentation;
  Client_Character &first = Make("Peasant", 10.0f, 10.0f);
  Client_Character &second = Make("Peasant", 12.0f, 10.0f);
  client->Select_Only(&first);
  client->Toggle_Selected(&second);
  // The selection itself becomes group 1, as the next check shows, so later losses empty the
  // numbered group and not a copy of it.
  client->Assign_Group(1);
  ASSERT_EQ(&client->Current_Selection(), client->Find_Group(1));
  Destroy(first);
  EXPECT_EQ(Selection(), Objects{&second});
  // Frees the second peasant outright, without a destroyed message; the group must drop it all the
  // same. Index 1 is the second object made in this test.
  objects.erase(objects.begin() + 1);
  EXPECT_EQ(client->Find_Group(1), nullptr);
  EXPECT_EQ(&client->Current_Selection(), &client->Default_Group());
  EXPECT_TRUE(Selection().empty());
}

// A disabled member waits apart, unmarked; enabled again it comes back
// last and marked; parked and gone, it is forgotten.
TEST_F(Client_Group_Test, Disabled_Members_Are_Parked_Until_Enabled) {
  Client_Presentation presentation;
  Client_Character &first = Make("Peasant", 10.0f, 10.0f);
  Client_Character &second = Make("Peasant", 12.0f, 10.0f);
  client->Select_Only(&first);
  client->Toggle_Selected(&second);
  // Parking keeps the member tied to the group, so enabling it brings it back without a new
  // selection.
  first.Disable();
  EXPECT_EQ(Selection(), Objects{&second});
  EXPECT_EQ(client->Current_Selection().Parked(), Objects{&first});
  EXPECT_FALSE(first.Is_Selected());
  first.Enable();
  EXPECT_EQ(Selection(), (Objects{&second, &first}));
  EXPECT_TRUE(first.Is_Selected());
  EXPECT_TRUE(client->Current_Selection().Parked().empty());

  second.Disable();
  // Freed while parked, so the group must also forget objects that are not among its members.
  objects.erase(objects.begin() + 1);
  EXPECT_TRUE(client->Current_Selection().Parked().empty());
}

TEST_F(Client_Group_Test, The_Saved_State_Keeps_Each_Numbered_Group_With_Its_Members_Then_Its_Parked_Objects) {
  Client_Presentation presentation;
  Client_Character &first = Make("Peasant", 10.0f, 10.0f);
  Client_Character &second = Make("Peasant", 12.0f, 10.0f);
  Client_Character &third = Make("Peasant", 14.0f, 10.0f);
  client->Select_Only(&first);
  client->Toggle_Selected(&second);
  client->Toggle_Selected(&third);
  client->Assign_Group(1);
  // Parks the second peasant in group 1, so that the saved line has both a member list and a
  // parked list.
  second.Disable();
  // Selecting the third peasant alone leaves group 1 as it was, so this peasant is saved in both
  // groups.
  client->Select_Only(&third);
  client->Assign_Group(4);
  const std::string saved = Saved_State();
  // The line holds the group's number, the member count and ids, then the parked count and ids.
  // Group 1 has two members and one parked object; group 4 below has one member and a parked count
  // of 0 with no ids after it.
  EXPECT_NE(saved.find("GROUP 1 2 " + std::to_string(first.Network_Id()) + " " + std::to_string(third.Network_Id()) +
                       " 1 " + std::to_string(second.Network_Id()) + " \n"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("GROUP 4 1 " + std::to_string(third.Network_Id()) + " 0 \n"), std::string::npos) << saved;
}

}  // namespace

}  // namespace client_group_test
