/*
 * Checks how server objects hold each other in categories, how packages are delivered between
 * them, and how an object gets reactions of its own. An association is known at both ends: the
 * holder lists its members, and a member counts its referrers. Deliveries run at once and may
 * nest, so the current sender and the delivery depth have to be restored as each one returns.
 */
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "gameset/Character_Blueprint.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "objects/Server_Character.h"
#include "tests/objects/Object_Test_Fixture.h"

#include <functional>
#include <vector>

namespace server_object_association_test {

namespace {

// Hands every delivery to a function the test supplies, so that a test can look at the state, or
// send more packages, in the middle of a delivery. Without a function it does nothing.
class Reacting_Object : public Server_Persistent {
 public:
  explicit Reacting_Object(const int32_t networkId) : Server_Persistent(networkId) {}
  void Run_Reactions(Package_Receipt &receipt) override {
    if (reaction) {
      reaction(receipt);
    }
  }
  std::function<void(Package_Receipt &)> reaction;
};

// Find_Associates gives null for a category without members, which becomes an empty list here. The
// ids are the keys of the member container.
std::vector<int32_t> Member_Ids(const Server_Side_Object &holder, const int32_t category) {
  std::vector<int32_t> ids;
  if (const auto *const members = holder.Find_Associates(category)) {
    for (const auto &member : *members) {
      ids.push_back(member.first);
    }
  }
  return ids;
}

TEST_F(Object_Test, AddingAMemberTwiceChangesNothingAndRemovingTheLastEndsTheAssociation) {
  const int32_t workers = Category("Workers");
  Reacting_Object holder(1);
  Reacting_Object a(2);
  EXPECT_TRUE(holder.Add_Associate(workers, &a));
  EXPECT_FALSE(holder.Add_Associate(workers, &a));
  EXPECT_EQ(a.Count_Referrers(workers), 1);
  EXPECT_TRUE(holder.Remove_Associate(workers, &a));
  EXPECT_FALSE(holder.Remove_Associate(workers, &a));
  // Removing the last member drops the category altogether: the lookup gives null, not an empty
  // list.
  EXPECT_EQ(holder.Find_Associates(workers), nullptr);
  EXPECT_EQ(holder.Count_Associates(workers), 0);
  EXPECT_EQ(a.Count_Referrers(workers), 0);
}

TEST_F(Object_Test, MembersThatGoAwayLeaveTheAssociationUntilItDisappears) {
  const int32_t guards = Category("Guards");
  Reacting_Object holder(1);
  // Created with new so that the test decides when each member is destroyed while the holder lives
  // on.
  auto *const a = new Reacting_Object(2);
  auto *const b = new Reacting_Object(3);
  holder.Add_Associate(guards, a);
  holder.Add_Associate(guards, b);
  // The same object may stand in another category as well.
  holder.Add_Associate(Category("Workers"), b);
  delete a;
  EXPECT_EQ(Member_Ids(holder, guards), std::vector<int32_t>{3});
  delete b;
  EXPECT_EQ(holder.Find_Associates(guards), nullptr);
  // Deleting b took it out of Workers as well as out of Guards.
  EXPECT_TRUE(holder.Associations().empty());
}

TEST_F(Object_Test, ReferrersAreCountedOverEveryHolder) {
  const int32_t workers = Category("Workers");
  Reacting_Object h1(1);
  Reacting_Object h2(2);
  Reacting_Object a(3);
  h1.Add_Associate(workers, &a);
  h2.Add_Associate(workers, &a);
  EXPECT_EQ(a.Count_Referrers(workers), 2);
  EXPECT_EQ(a.Count_Referrers(Category("Guards")), 0);
  h1.Clear_Associates(workers);
  EXPECT_EQ(a.Count_Referrers(workers), 1);
  // Clearing a category that is already empty does no harm.
  h1.Clear_Associates(workers);
}

// The outer delivery comes from the sender object, the nested one from nobody. The list therefore
// reads sender, null, sender, which shows that the nested delivery ran before Raise_Event returned
// and that the outer sender was put back.
TEST_F(Object_Test, TheSenderOfTheInnermostDeliveryIsTheCurrentOne) {
  server.Set_Running(true);
  Reacting_Object sender(1);
  Reacting_Object receiver(2);
  std::vector<Server_Side_Object *> seen;
  receiver.reaction = [&](Package_Receipt &receipt) {
    // Event 41 ends here, so the receiver does not raise it again from within its own nested
    // delivery.
    if (receipt.Get_Package().Events() != std::vector<int32_t>{40}) {
      seen.push_back(Server_Side_Object::Get_Current_Package_Sender());
      return;
    }
    seen.push_back(Server_Side_Object::Get_Current_Package_Sender());
    receiver.Raise_Event(41, nullptr);
    seen.push_back(Server_Side_Object::Get_Current_Package_Sender());
  };
  Package package(&sender);
  package.Add_Event(40);
  receiver.Receive_Package(package);
  EXPECT_EQ(seen, (std::vector<Server_Side_Object *>{&sender, nullptr, &sender}));
  EXPECT_EQ(Server_Side_Object::Get_Current_Package_Sender(), nullptr);
  EXPECT_EQ(Server_Side_Object::Current_Delivery_Depth(), 0);
}

TEST_F(Object_Test, PackagesSentBackAndForthStopAtTheDepthLimit) {
  server.Set_Running(true);
  Reacting_Object a(1);
  Reacting_Object b(2);
  int32_t deliveries = 0;
  int32_t deepest = 0;
  // Makes a reaction that counts its delivery and sends the event on to the other object. The
  // target is kept as a pointer of its own, because the parameter is gone once this function has
  // returned.
  const auto bounce = [&](Reacting_Object &to) {
    return [&, target = &to](Package_Receipt &receipt) {
      ++deliveries;
      deepest = std::max(deepest, Server_Side_Object::Current_Delivery_Depth());
      target->Raise_Event(50, &receipt.Receiver());
    };
  };
  a.reaction = bounce(b);
  b.reaction = bounce(a);
  a.Raise_Event(50, nullptr);
  // The two objects would go on forever. The delivery that would exceed the limit is dropped
  // without running a reaction, so the number of deliveries equals the deepest level reached.
  EXPECT_EQ(deliveries, Server_Side_Object::MAX_DELIVERY_DEPTH);
  EXPECT_EQ(deepest, Server_Side_Object::MAX_DELIVERY_DEPTH);
  EXPECT_EQ(Server_Side_Object::Current_Delivery_Depth(), 0);
}

TEST_F(Object_Test, ASenderDestroyedDuringItsDeliveryReadsAsNone) {
  server.Set_Running(true);
  Reacting_Object receiver(2);
  auto *const sender = new Reacting_Object(1);
  // Starts as something other than null, so that null at the end proves that the reaction ran and
  // found no sender.
  Server_Side_Object *seen = sender;
  receiver.reaction = [&](Package_Receipt &) {
    delete sender;
    seen = Server_Side_Object::Get_Current_Package_Sender();
  };
  Package package(sender);
  receiver.Receive_Package(package);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(Object_Test, IndividualReactionsSkipTheBlueprintsAndModificationsMakeTheProfile) {
  auto *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
  ASSERT_NE(peasant, nullptr);
  Server_Character character(5, peasant);
  character.Add_Reaction(Reaction("Cheer"));
  ASSERT_NE(character.Individual_Profile(), nullptr);
  // Cheer is already among the blueprint's reactions, so adding it creates the individual profile
  // but leaves it empty. Flee, added twice after that, is held once.
  EXPECT_TRUE(reactions.Reactions_Of(*character.Individual_Profile()).empty());
  character.Add_Reaction(Reaction("Flee"));
  character.Add_Reaction(Reaction("Flee"));
  EXPECT_EQ(reactions.Reactions_Of(*character.Individual_Profile()), std::vector<Reaction_Blueprint *>{Reaction("Flee")});

  Reacting_Object plain(6);
  // The object has no profile and no blueprint. The package creates the profile, removing Flee
  // from it changes nothing, and Rally is what remains.
  Package package(nullptr);
  package.Add_Reaction_Modification({Reaction_Modification::REMOVE, Reaction("Flee")});
  package.Add_Reaction_Modification({Reaction_Modification::ADD, Reaction("Rally")});
  plain.Receive_Package(package);
  ASSERT_NE(plain.Individual_Profile(), nullptr);
  EXPECT_EQ(plain.Individual_Profile()->Get_Name(), "Individual");
  EXPECT_EQ(reactions.Reactions_Of(*plain.Individual_Profile()), std::vector<Reaction_Blueprint *>{Reaction("Rally")});
}

}  // namespace

}  // namespace server_object_association_test
