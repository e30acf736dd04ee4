/*
 * Turns finder words of the game set text into trees of finder nodes and gives the nodes their
 * common handling of sub-finders. Create_From_Keyword picks the kind from a table and calls its
 * Parse; a composite such as Object_Finder_Alternative then calls Parse_Sub_Finders, which comes
 * back to Create_From_Keyword for each line it needs, so the tree is read by mutual recursion. A
 * sub-finder that fails makes its parent's read fail too. On the finished tree, ownership,
 * searches and reference collection all walk the same subFinders in the order read.
 */
#include "gameset/Object_Finder.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Alias.h"
#include "gameset/Object_Finder_Alternative.h"
#include "gameset/Object_Finder_Associates.h"
#include "gameset/Object_Finder_Associators.h"
#include "gameset/Object_Finder_Being_Transferred_To_Me.h"
#include "gameset/Object_Finder_Candidate.h"
#include "gameset/Object_Finder_Chain.h"
#include "gameset/Object_Finder_Chain_Original_Self.h"
#include "gameset/Object_Finder_Collision_Subject.h"
#include "gameset/Object_Finder_Controller.h"
#include "gameset/Object_Finder_Creator.h"
#include "gameset/Object_Finder_Disabled_Associates.h"
#include "gameset/Object_Finder_Filter.h"
#include "gameset/Object_Finder_Filter_First.h"
#include "gameset/Object_Finder_Grade_Select.h"
#include "gameset/Object_Finder_Intersection.h"
#include "gameset/Object_Finder_Level.h"
#include "gameset/Object_Finder_Metre_Radius.h"
#include "gameset/Object_Finder_Nearest_Candidate.h"
#include "gameset/Object_Finder_Nearest_To_Satisfy.h"
#include "gameset/Object_Finder_Order_Giver.h"
#include "gameset/Object_Finder_Package_Related_Party.h"
#include "gameset/Object_Finder_Package_Sender.h"
#include "gameset/Object_Finder_Player.h"
#include "gameset/Object_Finder_Players.h"
#include "gameset/Object_Finder_Random_Selection.h"
#include "gameset/Object_Finder_Results.h"
#include "gameset/Object_Finder_Selected_Object.h"
#include "gameset/Object_Finder_Self.h"
#include "gameset/Object_Finder_Subordinates.h"
#include "gameset/Object_Finder_Sequence_Executor.h"
#include "gameset/Object_Finder_By_Id.h"
#include "gameset/Object_Finder_Target.h"
#include "gameset/Object_Finder_Tile_Radius.h"
#include "gameset/Object_Finder_Task_Referencers.h"
#include "gameset/Object_Finder_Union.h"
#include "gameset/Object_Finder_User.h"
#include "gameset/Object_Finder_Within_Horiz_Distance.h"
#include "gameset/Finder_Side.h"

namespace {

using Maker = std::unique_ptr<Object_Finder> (*)();

// Gives the construction of every kind one function type, so that a constant table can hold it; a
// constructor has no address to store. The kind's parameters are read later, by its Parse.
template <typename Kind>
std::unique_ptr<Object_Finder> Make() {
  return std::make_unique<Kind>();
}

// One row of the lookup table. The first row with a matching keyword is taken, so a second row for
// the same keyword would have no effect.
struct Finder_Kind {
  int32_t keyword;
  Maker make;
};

// The kinds built so far; a keyword of a kind not among them reads as no
// finder, which fails the definition that writes it.
constexpr Finder_Kind KINDS[] = {
    {GSK_FINDER_COLLISION_SUBJECT, Make<Object_Finder_Collision_Subject>},
    {GSK_FINDER_ALTERNATIVE, Make<Object_Finder_Alternative>},
    {GSK_FINDER_CANDIDATE, Make<Object_Finder_Candidate>},
    {GSK_FINDER_CHAIN, Make<Object_Finder_Chain>},
    {GSK_FINDER_CHAIN_ORIGINAL_SELF, Make<Object_Finder_Chain_Original_Self>},
    {GSK_FINDER_CONTROLLER, Make<Object_Finder_Controller>},
    {GSK_FINDER_INTERSECTION, Make<Object_Finder_Intersection>},
    {GSK_FINDER_PACKAGE_RELATED_PARTY, Make<Object_Finder_Package_Related_Party>},
    {GSK_FINDER_PACKAGE_SENDER, Make<Object_Finder_Package_Sender>},
    {GSK_FINDER_PLAYER, Make<Object_Finder_Player>},
    {GSK_FINDER_PLAYERS, Make<Object_Finder_Players>},
    {GSK_FINDER_RANDOM_SELECTION, Make<Object_Finder_Random_Selection>},
    {GSK_FINDER_REFERENCERS, Make<Object_Finder_Task_Referencers>},
    {GSK_FINDER_RESULTS, Make<Object_Finder_Results>},
    {GSK_FINDER_SELF, Make<Object_Finder_Self>},
    {GSK_FINDER_SPECIFIC_ID, Make<Object_Finder_By_Id>},
    {GSK_FINDER_SUBORDINATES, Make<Object_Finder_Subordinates>},
    {GSK_FINDER_TARGET, Make<Object_Finder_Target>},
    {GSK_FINDER_UNION, Make<Object_Finder_Union>},
    {GSK_FINDER_CREATOR, Make<Object_Finder_Creator>},
    {GSK_FINDER_ORDER_GIVER, Make<Object_Finder_Order_Giver>},
    {GSK_FINDER_ASSOCIATES, Make<Object_Finder_Associates>},
    {GSK_FINDER_ASSOCIATORS, Make<Object_Finder_Associators>},
    {GSK_FINDER_SELECTED_OBJECT, Make<Object_Finder_Selected_Object>},
    {GSK_FINDER_ALIAS, Make<Object_Finder_Alias>},
    {GSK_FINDER_DISABLED_ASSOCIATES, Make<Object_Finder_Disabled_Associates>},
    {GSK_FINDER_LEVEL, Make<Object_Finder_Level>},
    {GSK_FINDER_BEING_TRANSFERRED_TO_ME, Make<Object_Finder_Being_Transferred_To_Me>},
    {GSK_FINDER_SEQUENCE_EXECUTOR, Make<Object_Finder_Sequence_Executor>},
    {GSK_FINDER_USER, Make<Object_Finder_User>},
    {GSK_FINDER_FILTER, Make<Object_Finder_Filter>},
    {GSK_FINDER_FILTER_FIRST, Make<Object_Finder_Filter_First>},
    {GSK_FINDER_GRADE_SELECT, Make<Object_Finder_Grade_Select>},
    {GSK_FINDER_METRE_RADIUS, Make<Object_Finder_Metre_Radius>},
    {GSK_FINDER_TILE_RADIUS, Make<Object_Finder_Tile_Radius>},
    {GSK_FINDER_WITHIN_HORIZ_DISTANCE, Make<Object_Finder_Within_Horiz_Distance>},
    {GSK_FINDER_NEAREST_CANDIDATE, Make<Object_Finder_Nearest_Candidate>},
    {GSK_FINDER_NEAREST_TO_SATISFY, Make<Object_Finder_Nearest_To_Satisfy>},
};

template <typename Object>
bool Find_All(const std::vector<std::unique_ptr<Object_Finder>> &finders, Object &context,
              std::list<Object *> &results) {
  bool found = false;
  for (const auto &finder : finders) {
    // The call must stand left of the ||: with found on the left, the first success would
    // short-circuit and the later finders would append nothing. For the answers false, true,
    // false, found goes false, true, true.
    found = Find_On_Side(*finder, context, results) || found;
  }
  return found;
}

}  // namespace

// Searches the table from the top. A keyword without a row returns null with nothing more read
// from the parser.
std::unique_ptr<Object_Finder> Object_Finder::Create_From_Keyword(const int32_t keyword, Text_File_Parser &parser) {
  for (const Finder_Kind &kind : KINDS) {
    if (kind.keyword == keyword) {
      std::unique_ptr<Object_Finder> finder = kind.make();
      // The explicit move is needed because a conditional expression is returned, not the plain
      // local, so no implicit move applies. When Parse fails, the half-read finder is deleted with
      // the local.
      return finder->Parse(parser) ? std::move(finder) : nullptr;
    }
  }
  return nullptr;
}

bool Object_Finder::Parse_Sub_Finders(Text_File_Parser &parser) {
  // Each nested sub-finder is a nested call; no game set nests finders
  // anywhere near this deep, and past it the text is no finder tree.
  static constexpr int32_t MAX_NESTING = 64;
  // Static because each level of the tree is a different object, and the depth has to be counted
  // across them.
  static int32_t nesting = 0;
  // Only a finder that wants sub-finders is refused, so a leaf may still stand below the deepest
  // composite. A root composite arrives with nesting 0 and the 64th level with 63, and both pass;
  // a 65th arrives with 64 and fails.
  if (subFinderCount > 0 && nesting >= MAX_NESTING) {
    return false;
  }
  ++nesting;
  const bool parsed = Parse_Sub_Finder_Lines(parser);
  // Reached after a failed read as well; a depth left raised would lower the limit for later
  // definitions.
  --nesting;
  return parsed;
}

bool Object_Finder::Parse_Sub_Finder_Lines(Text_File_Parser &parser) {
  // The size is cast to signed so that a negative count compares as less than it and reads no
  // lines, where an unsigned comparison would make it huge.
  while (static_cast<int32_t>(subFinders.size()) < subFinderCount) {
    std::unique_ptr<Object_Finder> finder;
    if (parser.Next_Keyword()) {
      finder = Create_From_Keyword(parser.Get_Keyword(), parser);
    }
    // Null covers both a missing next keyword and a line that gave no finder. With a count of 2
    // and a bad second line, the good first one is dropped too, so no partly filled composite
    // remains.
    if (finder == nullptr) {
      subFinders.clear();
      return false;
    }
    subFinders.push_back(std::move(finder));
  }
  return true;
}

// Blueprints interned from inline references are named by this text, so two different inline kinds
// that kept the default would share one name, and thus one blueprint.
void Object_Finder::Describe() { description = "Unspecified"; }

// Reaches only the sub-finders present now; one added later through Add_Sub_Finder keeps its own
// owner until this is called again.
void Object_Finder::Set_Owner(Object_Finder_Blueprint *const blueprint) {
  owner = blueprint;
  for (const auto &finder : subFinders) {
    finder->Set_Owner(blueprint);
  }
}

bool Object_Finder::Find_All_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find_All(subFinders, context, results);
}

bool Object_Finder::Find_All_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find_All(subFinders, context, results);
}

// Adds nothing for the node itself. A kind that names a finder or equation has to override this,
// and still visit its sub-finders.
void Object_Finder::Collect_References(Definition_References &references) const {
  for (const auto &finder : subFinders) {
    finder->Collect_References(references);
  }
}
