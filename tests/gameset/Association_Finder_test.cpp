/*
 * Checks the object finders that follow associations, aliases and task references, on the server
 * and on the client. The fixture loads the finder definitions, installs the association categories
 * and builds a world of a few objects, some of them disabled or terminated. Each test links these
 * objects, runs a finder by name from a context object and compares the ids found, in order. The
 * categories and alias sources are installed globally, so TearDown takes them out again.
 */
#include "core/Safe_Referencer.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Referencing_Task.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/gameset/Finder_Test_World.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>
#include <vector>

namespace association_finder_test {

namespace {

using Ids = std::vector<int32_t>;
using W = Finder_Test_World;

// Registers the same members, A, E and D, under every alias on each side.
class Alias_Sources : public Finder_Role_Sources {
 public:
  explicit Alias_Sources(W &world) : world(world) {}
  // Ignores which alias is asked for and hands over the disabled E as well, so that leaving it out
  // is the finder's work and not the source's.
  bool Collect_Alias_Members(int32_t, std::vector<Server_Side_Object *> &members) override {
    for (const int32_t id : {W::A, W::E, W::D}) {
      members.push_back(&world.Server_Object(id));
    }
    return true;
  }
  bool Collect_Alias_Members(int32_t, std::vector<Client_Side_Object *> &members) override {
    for (const int32_t id : {W::A, W::E, W::D}) {
      members.push_back(&world.Client_Object(id));
    }
    return true;
  }

 private:
  W &world;
};

// A holder of safe references that is no game object.
class Plain_Holder : public Safe_Referencer {
 public:
  bool Release_Safe_Reference(Safe_Reference_Target *, int32_t) override { return true; }
};

// A task held by its performer (null for none) with its target referenced
// under its category's reason.
class Referencing_Task : public Safe_Referencer, public Object_Referencing_Task {
 public:
  // Needs a loaded game set, because the reason id of the category comes from the current one. The
  // performer and target are not owned, and the target must outlive the task, whose destructor
  // releases the reference.
  Referencing_Task(Server_Side_Object *const performer, Server_Side_Object &target, const std::string &category)
      : performer(performer), target(target),
        reason(Game_Set::Get_Current()->Get_Task_Category_Reason_Id(Game_Set::Task_Categories.Find(category, true))) {
    target.Add_Back_Reference(this, reason, __LINE__, __FILE__);
  }
  ~Referencing_Task() { target.Release_Back_Reference(this, reason, __LINE__, __FILE__); }
  Server_Side_Object *Performer() const override { return performer; }
  bool Release_Safe_Reference(Safe_Reference_Target *, int32_t) override { return true; }

 private:
  Server_Side_Object *performer;
  Server_Side_Object &target;
  int32_t reason;
};

class Association_Finder_Test : public Game_Set_Test {
 protected:
  // The world comes last, after the finders and categories its searches depend on. If the load
  // fails, the assertion leaves before the world is made.
  void SetUp() override {
    Game_Set_Test::SetUp();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Finders.gsf"))) << Game_Set::Get_Load_Error();
    Association_Categories::Install(&categories);
    world = std::make_unique<W>();
  }
  // Destroys the world while the categories are still installed, then clears the alias sources,
  // which belong to the body of a single test.
  void TearDown() override {
    world.reset();
    Association_Categories::Install(nullptr);
    Finder_Role_Sources::Install(nullptr);
    Game_Set_Test::TearDown();
  }

  // The same associations on both sides: X guards A, T and E and keeps D
  // and E as secrets; A and B guard D, and so does a holder that is no
  // game object.
  void Associate() {
    const int32_t guards = Associate_Category_Registry::Names().Find("Guards", true);
    const int32_t secrets = Associate_Category_Registry::Names().Find("Secrets", true);
    // The order matters: B is linked to D before A, and a search for the guards of D must give B
    // first. T and E are among the members so that the finders have a terminated and a disabled
    // object to sort out.
    const struct {
      int32_t holder;
      int32_t category;
      int32_t member;
    } links[] = {{W::X, guards, W::A}, {W::X, guards, W::T}, {W::X, guards, W::E}, {W::X, secrets, W::D},
                 {W::X, secrets, W::E}, {W::B, guards, W::D}, {W::A, guards, W::D}};
    for (const auto &link : links) {
      world->Server_Object(link.holder).Add_Associate(link.category, &world->Server_Object(link.member));
      world->Client_Object(link.holder).Add_Association(link.category, &world->Client_Object(link.member));
    }
    // Associators are found through the back references on the member. The plain holder takes one
    // on D under the same reason as a real guard, so the finder has to tell them apart by kind.
    const int32_t reason = Associate_Category_Registry::Get_Reason_Id(guards);
    world->Server_Object(W::D).Add_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
    world->Client_Object(W::D).Add_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
  }
  // Must use the same holder and reason as Associate, and must run before the world goes, so a
  // test that calls Associate ends with this.
  void Release_Plain_Holder() {
    const int32_t reason =
        Associate_Category_Registry::Get_Reason_Id(Associate_Category_Registry::Names().Find("Guards", true));
    world->Server_Object(W::D).Release_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
    world->Client_Object(W::D).Release_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
  }

  Game_Set_Association_Categories categories;
  Plain_Holder plainHolder;
  std::unique_ptr<W> world;
};

}  // namespace

TEST_F(Association_Finder_Test, AssociationFindersFollowCategoriesOnBothSides) {
  Associate();
  struct Case {
    const char *finder;
    int32_t context;
    Ids server;
    Ids client;
  };
  // X guards A, T and E: the plain finder gives only A, the disabled one gives E, and the
  // terminated T appears in neither. On the client "Secrets" and "Secret Keepers" find nothing
  // although the links exist there too, while "Disabled Secrets" works on both sides. "Gate" is
  // empty because no alias sources are installed in this test.
  const Case cases[] = {
      {"Guards", W::X, {W::A}, {W::A}},
      {"Disabled Guards", W::X, {W::E}, {W::E}},
      {"Guards", W::Y, {}, {}},
      // Records in the order taken; the holder that is no object is passed over.
      {"Guarded By", W::D, {W::B, W::A}, {W::B, W::A}},
      {"Guarded By", W::A, {W::X}, {W::X}},
      {"Secrets", W::X, {W::D}, {}},
      {"Disabled Secrets", W::X, {W::E}, {W::E}},
      {"Secret Keepers", W::D, {W::X}, {}},
      {"Gate", W::Y, {}, {}},
  };
  for (const Case &test : cases) {
    EXPECT_EQ(world->Find(false, test.finder, test.context), test.server) << test.finder;
    EXPECT_EQ(world->Find(true, test.finder, test.context), test.client) << test.finder << " on the client";
  }
  Release_Plain_Holder();
}

TEST_F(Association_Finder_Test, AliasesFindTheLiveMembersAndServerOnlyOnesStayOnTheServer) {
  Alias_Sources sources(*world);
  // From here both sides have the members A, E and D under every alias. E is dropped as disabled,
  // and "Home" gives nothing on the client although the source would supply members there.
  Finder_Role_Sources::Install(&sources);
  EXPECT_EQ(world->Find(false, "Gate", W::Y), (Ids{W::A, W::D}));
  EXPECT_EQ(world->Find(true, "Gate", W::Y), (Ids{W::A, W::D}));
  EXPECT_EQ(world->Find(false, "Home", W::Y), (Ids{W::A, W::D}));
  EXPECT_EQ(world->Find(true, "Home", W::Y), Ids{});
}

TEST_F(Association_Finder_Test, InlineAssociationFindersAreInternedByName) {
  Write_Game_Set_File("References.txt", "AI__UPGRADE_LOCATION_FINDER FINDER_ALIAS \"Gate\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_ALIAS \"Gate\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_ASSOCIATORS \"Guards\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_DISABLED_ASSOCIATES \"Guards\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_ASSOCIATES \"guards\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_ALIAS \"Nowhere\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_REFERENCERS \"Harvest\"\n"
                                        "AI__UPGRADE_LOCATION_FINDER FINDER_REFERENCERS \"harvest\"\n");
  Text_File_Parser parser(Path("References.txt"), &Game_Set_Keyword_Table(), false);
  std::vector<Object_Finder_Blueprint *> found;
  // A reference that cannot be resolved is stored as null, so the index in the list stays the
  // index of the line in the file.
  while (parser.Next_Keyword()) {
    found.push_back(Object_Finder_Blueprint::Parse_Reference(parser));
  }
  ASSERT_EQ(found.size(), 8u);
  ASSERT_NE(found[0], nullptr);
  EXPECT_EQ(found[0]->Get_Name(), "Finder Alias 'Gate'");
  // The same kind and name must give the same object and not an equal copy.
  EXPECT_EQ(found[1], found[0]);
  ASSERT_NE(found[2], nullptr);
  EXPECT_EQ(found[2]->Get_Name(), "Finder Associators 'Guards'");
  ASSERT_NE(found[3], nullptr);
  EXPECT_EQ(found[3]->Get_Name(), "Finder Disabled Associates 'Guards'");
  EXPECT_EQ(found[4], nullptr);  // names compare with their case
  EXPECT_EQ(found[5], nullptr);
  ASSERT_NE(found[6], nullptr);
  // The name given to this kind says "Task Referencers", while its keyword is just
  // FINDER_REFERENCERS.
  EXPECT_EQ(found[6]->Get_Name(), "Finder Task Referencers 'Harvest'");
  EXPECT_EQ(found[7], nullptr);
}

TEST_F(Association_Finder_Test, ReferencersAreThePerformersOfTheCategorysTasksOnTheContext) {
  // On D: tasks of A, of the disabled E and of the terminated T, a task of
  // another category by B, one that nobody performs and a holder that is
  // no task, all under the same reason but the one of B.
  const Referencing_Task byA(&world->Server_Object(W::A), world->Server_Object(W::D), "Harvest");
  const Referencing_Task byB(&world->Server_Object(W::B), world->Server_Object(W::D), "Repair");
  const Referencing_Task byNobody(nullptr, world->Server_Object(W::D), "Harvest");
  const Referencing_Task byE(&world->Server_Object(W::E), world->Server_Object(W::D), "Harvest");
  const Referencing_Task byT(&world->Server_Object(W::T), world->Server_Object(W::D), "Harvest");
  const int32_t reason =
      Game_Set::Get_Current()->Get_Task_Category_Reason_Id(Game_Set::Task_Categories.Find("Harvest", true));
  world->Server_Object(W::D).Add_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
  bool found = false;
  // The list starts with B to show that results are added behind what is already there. A, E and T
  // follow in the order their tasks were made; unlike the association finders, this one keeps
  // disabled and terminated objects. The task without a performer and the plain holder add
  // nothing.
  EXPECT_EQ(world->Find(false, "Harvesters", W::D, {W::B}, &found), (Ids{W::B, W::A, W::E, W::T}));
  EXPECT_TRUE(found);
  // The flag is still true from the search before, so this also shows that an empty search sets it
  // back to false.
  EXPECT_EQ(world->Find(false, "Harvesters", W::A, {}, &found), Ids{});
  EXPECT_FALSE(found);
  EXPECT_EQ(world->Find(true, "Harvesters", W::D), Ids{});
  // The plain holder does not release itself, unlike the tasks, whose destructors run at the end
  // of the body while the world still exists.
  world->Server_Object(W::D).Release_Back_Reference(&plainHolder, reason, __LINE__, __FILE__);
}

}  // namespace association_finder_test
