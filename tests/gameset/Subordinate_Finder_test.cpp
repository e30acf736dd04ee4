/*
 * Builds one small hierarchy of groups and units twice, as server objects and as client objects,
 * and checks that the finders of Finders.gsf give the same answers on both. SetUp adds the objects
 * to the world, joins them into groups and only then sets owners and disables or ends some of
 * them. A finder that reaches a group enters its filter override, which passes the question to
 * Ask_Group; that asks the members, whose own filters append to the shared result list. The last
 * test needs no hierarchy: it writes short game sets and checks which of them load.
 */
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Finders_Exclude_Disabled.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace subordinate_finder_test {

namespace {

using Ids = std::vector<int32_t>;
using W = Finder_Test_World;

// What a group of the tests holds: members of a class each, some of them
// groups themselves.
template <typename Object>
struct Member {
  // Not owned: Add hands the objects to the world, and Join stores only plain pointers here.
  Object *object;
  Object_Class_Code objectClass;
  // Join sets this for F alone. It lets a group be asked even when its own class is not the one
  // wanted, so that its members can be reached.
  bool group;
};

// The rule the tests' groups follow: asked for its own class the group is
// judged itself; otherwise it asks its members of the class asked (all of
// them for none) and, unless only the immediate level is asked, its groups.
template <typename Object, typename Finder, typename Ask, typename Judge_Self>
bool Ask_Group(const Object_Class_Code ownClass, const std::vector<Member<Object>> &members, const Finder &finder,
               const Ask &ask, const Judge_Self &judgeSelf) {
  // With FORMATION asked, G passes the question to F because F is of that class, and F then judges
  // itself here. The result is F and not its member P3.
  if (finder.Object_Class() == ownClass) {
    return judgeSelf();
  }
  bool found = false;
  for (const Member<Object> &member : members) {
    // With CHARACTER asked of G, the units P1, P2, A1 and PT are of the class and B1 is passed
    // over. F is not of the class but is a group, so it is asked too and offers P3, unless only
    // the immediate level is wanted. That is why "Peasants" finds P3 and "Immediate Peasants" does
    // not.
    const bool ofClass = finder.Object_Class() == OBJECT_CLASS_NONE || finder.Object_Class() == member.objectClass;
    if (ofClass || (member.group && !finder.Immediate_Level())) {
      // The call stands before the "or" on purpose: with found first, the evaluation would stop
      // after the first match and the remaining members would never be added to the results.
      found = ask(*member.object) || found;
    }
  }
  return found;
}

class Server_Group_Or_Unit : public Server_Manifestation {
 public:
  // Server_Persistent is a virtual base, so the most derived class has to initialise it itself;
  // the call inside Server_Manifestation does not count here.
  Server_Group_Or_Unit(const int32_t networkId, Manifestor_Blueprint *const blueprint, const Object_Class_Code ownClass)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), ownClass(ownClass) {}

  // An object without members is a plain unit and gets the ordinary filter, which makes one class
  // serve for both units and groups.
  bool Finder_Filter(const Server_Subordinate_Finder &finder, std::list<Server_Side_Object *> &results) override {
    if (members.empty()) {
      return Server_Side_Object::Finder_Filter(finder, results);
    }
    // A disabled or terminated group hides everything below it. Without members this check is not
    // reached, and the base filter decides.
    if (Is_Disabled() || Is_Terminated()) {
      return false;
    }
    return Ask_Group(
        ownClass, members, finder,
        [&](Server_Side_Object &member) { return member.Finder_Filter(finder, results); },
        [&] { return Server_Side_Object::Finder_Filter(finder, results); });
  }

  Object_Class_Code ownClass;
  std::vector<Member<Server_Side_Object>> members;
};

// The client twin of Server_Group_Or_Unit. Both go through Ask_Group, so one table of expected ids
// can serve both sides.
class Client_Group_Or_Unit : public Client_Manifestation {
 public:
  Client_Group_Or_Unit(const int32_t networkId, Manifestor_Blueprint *const blueprint, const Object_Class_Code ownClass)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), ownClass(ownClass) {}

  void Set_Blueprint(Manifestor_Blueprint *const newBlueprint) override { Store_Blueprint(newBlueprint); }
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) override {
    if (members.empty()) {
      return Client_Side_Object::Collect_If_Matches(finder, results);
    }
    // The same gate as on the server, expressed through the client's disable count and destroyed
    // state.
    if (Disable_Count() != 0 || Is_Destroyed()) {
      return false;
    }
    return Ask_Group(
        ownClass, members, finder,
        [&](Client_Side_Object &member) { return member.Collect_If_Matches(finder, results); },
        [&] { return Client_Side_Object::Collect_If_Matches(finder, results); });
  }
  using Client_Side_Object::Mark_Destroyed;

  Object_Class_Code ownClass;
  std::vector<Member<Client_Side_Object>> members;
};

// Ids shared by server and client copies. Join recognises a group by the id F, so another nested
// group would need a change there as well.
constexpr int32_t G = 30, P1 = 31, P2 = 32, A1 = 33, B1 = 34, F = 35, P3 = 36, PT = 37;

class Subordinate_Finder_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    // The blueprints below are looked up by name in the registries, so the set has to be loaded
    // first.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Finders.gsf"))) << Game_Set::Get_Load_Error();
    Manifestor_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    Manifestor_Blueprint *const archer = Character_Blueprint::Registry.Find_By_Name("Archer");
    Manifestor_Blueprint *const barn = Building_Blueprint::Registry.Find_By_Name("Barn");
    // G and F are given no blueprint; they matter only for their class and members.
    Add(G, nullptr, OBJECT_CLASS_ARMY);
    Add(P1, peasant, OBJECT_CLASS_CHARACTER);
    Add(P2, peasant, OBJECT_CLASS_CHARACTER);
    Add(A1, archer, OBJECT_CLASS_CHARACTER);
    Add(B1, barn, OBJECT_CLASS_BUILDING);
    Add(F, nullptr, OBJECT_CLASS_FORMATION);
    Add(P3, peasant, OBJECT_CLASS_CHARACTER);
    Add(PT, peasant, OBJECT_CLASS_CHARACTER);
    // Join looks both ids up with at(), which throws for an unknown one, so every Add must come
    // before. The order here is the order in which Ask_Group asks the members; F comes last, and
    // P3 therefore after the direct members.
    for (const int32_t id : {P1, P2, A1, B1, PT, F}) {
      Join(G, id);
    }
    Join(F, P3);
    // Only these two have an owner, one directly under G and one inside F, which is what "Owned
    // Subordinates" picks out.
    for (const int32_t id : {A1, P3}) {
      world.Server_Object(id).Set_Owner(&world.Server_Object(W::P));
      world.Client_Object(id).Set_Owner(&world.Client_Object(W::P));
    }
    // P2 is the one id that separates expected from withDisabled.
    world.Server_Object(P2).Disable();
    world.Client_Object(P2).Disable();
    // PT stays out of both lists: lifting the exclusion of disabled objects does not bring back a
    // terminated one.
    world.Server_Object(PT).Terminate();
    clients.at(PT)->Mark_Destroyed();
  }

  void Add(const int32_t id, Manifestor_Blueprint *const blueprint, const Object_Class_Code ownClass) {
    auto server = std::make_unique<Server_Group_Or_Unit>(id, blueprint, ownClass);
    auto client = std::make_unique<Client_Group_Or_Unit>(id, blueprint, ownClass);
    // The plain pointers are taken before the moves below, after which the local owners can no
    // longer be relied on to hold the objects.
    servers[id] = server.get();
    clients[id] = client.get();
    world.Add(std::move(server), std::move(client));
  }
  void Join(const int32_t group, const int32_t member) {
    const bool isGroup = member == F;
    servers.at(group)->members.push_back({servers.at(member), servers.at(member)->ownClass, isGroup});
    clients.at(group)->members.push_back({clients.at(member), clients.at(member)->ownClass, isGroup});
  }

  W world;
  std::map<int32_t, Server_Group_Or_Unit *> servers;
  std::map<int32_t, Client_Group_Or_Unit *> clients;
};

}  // namespace

TEST_F(Subordinate_Finder_Test, GroupsOfferTheirMembersByClassBlueprintAndEquation) {
  struct Case {
    const char *finder;
    int32_t context;
    Ids expected;
    Ids withDisabled;
  };
  // A (11) is owned and controls nothing; X (20) is controlled by C.
  const Case cases[] = {
      {"Under Army", W::A, {P1, A1, B1, P3}, {P1, P2, A1, B1, P3}},
      {"Peasants", W::A, {P1, P3}, {P1, P2, P3}},
      {"Immediate Peasants", W::A, {P1}, {P1, P2}},
      {"Characters", W::A, {P1, A1, P3}, {P1, P2, A1, P3}},
      {"Buildings", W::A, {B1}, {B1}},
      {"Formations", W::A, {F}, {F}},
      // The equation reaches the subordinate as the Candidate...
      {"Owned Subordinates", W::A, {A1, P3}, {A1, P3}},
      // ...and runs on the finder's context, not on a group.
      {"Subordinates When Controlled", W::X, {P1, A1, P3}, {P1, P2, A1, P3}},
      {"Subordinates When Controlled", W::A, {}, {}},
      // An object that is no group answers for itself.
      {"Own Subordinates", P1, {P1}, {P1}},
      {"Own Subordinates", P2, {}, {P2}},
      {"Own Subordinates", PT, {}, {}},
  };
  for (const bool client : {false, true}) {
    for (const Case &test : cases) {
      const std::string what = std::string(test.finder) + " on " + std::to_string(test.context) +
                               (client ? " on the client" : " on the server");
      bool found = false;
      // The search starts with W::B already in its list, so a finder that cleared the list instead
      // of appending to it would fail.
      EXPECT_EQ(world.Find(client, test.finder, test.context, {W::B}, &found),
                [&] {
                  Ids ids{W::B};
                  ids.insert(ids.end(), test.expected.begin(), test.expected.end());
                  return ids;
                }())
          << what;
      // The return value must tell of new matches only. For "Own Subordinates" on P2 the list
      // still holds W::B, yet found has to be false.
      EXPECT_EQ(found, !test.expected.empty()) << what;
      {
        // The exclusion is lifted until the end of this block; the check after it makes sure the
        // destructor has put it back for the next case.
        const Finders_Exclude_Disabled::Lifted lifted;
        EXPECT_EQ(world.Find(client, test.finder, test.context), test.withDisabled) << what << " with disabled";
      }
      EXPECT_TRUE(Finders_Exclude_Disabled::Is_Set());
    }
  }
}

TEST_F(Game_Set_Test, SubordinateFindersThatDoNotParseFailTheLoad) {
  struct Case {
    const char *what;
    const char *line;
    bool loads;
  };
  // The class word is tolerated when it stands alone but must fit when a blueprint is named:
  // EQUATION loads without BY_BLUEPRINT and fails with it.
  const Case cases[] = {
      {"a blueprint of its class", "FINDER_SUBORDINATES BY_BLUEPRINT \"Barn\" OF_CLASS BUILDING", true},
      {"a blueprint without a class", "FINDER_SUBORDINATES BY_BLUEPRINT \"Barn\"", false},
      {"a blueprint of another class", "FINDER_SUBORDINATES BY_BLUEPRINT \"Barn\" OF_CLASS CHARACTER", false},
      {"a blueprint of a word that is no class", "FINDER_SUBORDINATES BY_BLUEPRINT \"Barn\" OF_CLASS EQUATION", false},
      {"a word that is no class", "FINDER_SUBORDINATES OF_CLASS EQUATION", true},
      {"an undefined equation", "FINDER_SUBORDINATES BY_EQUATION \"Nowhere\"", false},
  };
  for (const Case &test : cases) {
    // Barn is defined and FINDER_SELF supplies the nested finder in each case, so the tested line
    // alone decides whether the load succeeds.
    Write_Game_Set_File("Case.gsf", std::string("VERSION 3.1\nBUILDING \"Barn\"\nEND_BUILDING\n") +
                                        "OBJECT_FINDER_DEFINITION \"S\"\n\t" + test.line +
                                        "\n\t\tFINDER_SELF\nEND_OBJECT_FINDER_DEFINITION\n");
    EXPECT_EQ(Game_Set::Load_Or_Reuse(Path("Case.gsf")), test.loads) << test.what << ": " << Game_Set::Get_Load_Error();
    // The next case writes other text under the same file name, so this set is dropped first.
    Game_Set::Unload();
  }
  Write_Game_Set_File("Case.gsf", "VERSION 3.1\nOBJECT_FINDER_DEFINITION \"S\"\n\tFINDER_SUBORDINATES\n"
                                  "END_OBJECT_FINDER_DEFINITION\n");
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Case.gsf"))) << "without its sub-finder";
  Game_Set::Unload();
}

}  // namespace subordinate_finder_test
