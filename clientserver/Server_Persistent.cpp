/*
 * Saves server objects as nested keyword blocks and builds them again from such blocks. Writing
 * goes from Write_Child_Block into the child's virtual Write_Block; reading loops in Read_Block,
 * which hands each line to the virtual Read_Keyword, and a child line there leads through
 * Read_Child back into Read_Block one level down. The table of child kinds and the load error are
 * shared by all objects, so kinds must be registered before a load and an old error cleared.
 * Associations are read as bare ids and become members only in Resolve_References, once the
 * objects exist.
 */
#include "clientserver/Server_Persistent.h"

#include "clientserver/Association_Categories.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"

#include <limits>
#include <vector>

namespace {

// Each END keyword is its opening keyword plus 50: 19000 opens a MISSILE block and 19050 closes
// it. The table is static because its address is handed to the manipulators.
const Keyword_Table &Persistent_Keywords() {
  static const Keyword_Table table = {
      {19000, "MISSILE"},     {19050, "END_MISSILE"},
      {19001, "CHARACTER"},   {19051, "END_CHARACTER"},
      {19002, "BUILDING"},    {19052, "END_BUILDING"},
      {19003, "PROP"},        {19053, "END_PROP"},
      {19004, "CONTAINER"},   {19054, "END_CONTAINER"},
      {19005, "FORMATION"},   {19055, "END_FORMATION"},
      {19006, "MARKER"},      {19056, "END_MARKER"},
      {19007, "CITY"},        {19057, "END_CITY"},
      {19008, "BUILDING_MARKER"}, {19058, "END_BUILDING_MARKER"},
      {19009, "TOWN"},        {19059, "END_TOWN"},
      {19010, "ARMY"},        {19060, "END_ARMY"},
      {Server_Persistent::KEYWORD_NAME, "NAME"},
      {Server_Persistent::KEYWORD_SCENARIO_REACTION, "SCENARIO_REACTION"},
      {Server_Persistent::KEYWORD_INDIVIDUAL_REACTION, "INDIVIDUAL_REACTION"},
      {Server_Persistent::KEYWORD_ASSOCIATE, "ASSOCIATE"},
      {Server_Persistent::KEYWORD_DISABLE_COUNT, "DISABLE_COUNT"},
  };
  return table;
}

// Being local to the function, the list is built on first use, so a kind can be registered even
// during static initialization of another source file.
std::vector<Server_Persistent::Child_Kind> &Child_Kinds() {
  static std::vector<Server_Persistent::Child_Kind> kinds;
  return kinds;
}

// The result points into the list, and Read_Child keeps using it while a whole block is read.
// Registering a new kind during a load could move the list and leave that pointer dangling.
const Server_Persistent::Child_Kind *Kind_Of_Keyword(const int32_t keyword) {
  for (const Server_Persistent::Child_Kind &kind : Child_Kinds()) {
    if (kind.keyword == keyword) {
      return &kind;
    }
  }
  return nullptr;
}

// The name an association is saved under; a category the game set does not
// declare gets a placeholder that reading ignores.
std::string Category_Name(const int32_t category) {
  if (category == -1) {
    return "<Invalid>";
  }
  if (category < 0 || category >= Association_Categories::Installed_Count()) {
    return "<Out Of Range>";
  }
  return Association_Categories::Installed_Name(category);
}

// Strips trailing line ends, so that "x\r\n" becomes "x" and a reason can follow on the same line
// of the message.
std::string Without_Line_End(std::string located) {
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  return located;
}

}  // namespace

Server_Persistent::Server_Persistent(const int32_t networkId) : Server_Side_Object(networkId) {}

bool Server_Persistent::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PERSISTENT_ID) {
    *part = this;
    return true;
  }
  return Server_Side_Object::Query_Interface(interfaceId, part);
}

std::string Server_Persistent::Saved_Blueprint_Name() const { return std::string(); }

void Server_Persistent::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Persistent_Keywords());
}

// A kind with a known keyword replaces the earlier one in its place, which keeps its rank. Rank
// matters because Write_Child_Block takes the first kind that fits.
void Server_Persistent::Register_Child_Kind(const Child_Kind &kind) {
  for (Child_Kind &known : Child_Kinds()) {
    if (known.keyword == kind.keyword) {
      known = kind;
      return;
    }
  }
  Child_Kinds().push_back(kind);
}

// Needed before another file is read: Read_Block stops at once while an error is set.
void Server_Persistent::Clear_Load_Error() {
  loadError.clear();
  gameSetLoadError = false;
}

bool Server_Persistent::Is_File_Network_Id(const int32_t networkId) {
  return networkId != 0 && networkId != std::numeric_limits<int32_t>::max();
}

void Server_Persistent::Refuse_Line(const Text_File_Parser &parser, const std::string &why) {
  Fail_Load(Without_Line_End(parser.Get_Located_Line()) + " : " + why, false);
}

bool Server_Persistent::Line_Holds(const Text_File_Parser &parser, const std::string_view keyword,
                                   const int32_t count, const size_t wordsEach, const std::string_view entries) {
  std::string why;
  if (parser.Holds_Entries(keyword, count, wordsEach, entries, why)) {
    return true;
  }
  Refuse_Line(parser, why);
  return false;
}

// Only the first error is kept, together with its game-set flag. Later failures, often mere
// consequences of the first, cannot hide the cause or change how it is classed.
void Server_Persistent::Fail_Load(const std::string &text, const bool gameSet) {
  if (loadError.empty()) {
    loadError = text;
    gameSetLoadError = gameSet;
  }
}

bool Server_Persistent::Write_Block(Text_File_Writer &writer) {
  if (!Name().empty()) {
    writer.Write_Keyword_Quoted(KEYWORD_NAME, Name(), LINE_END);
  }
  // Like an empty name, a count of zero gets no line; the reader then leaves the object's own
  // starting value alone.
  if (Disable_Count() > 0) {
    writer.Write_Indented_Keyword(KEYWORD_DISABLE_COUNT, NO_LINE_END);
    writer.Write_Int(Disable_Count(), LINE_END);
  }
  Write_Associations(writer);
  Write_Reactions(writer);
  return true;
}

void Server_Persistent::Write_Associations(Text_File_Writer &writer) const {
  for (const auto &[category, association] : Associations()) {
    std::vector<int32_t> ids;
    for (const auto &member : association.members) {
      ids.push_back(member.first);
    }
    const std::string name = Category_Name(category);
    writer.Write_Int_List(KEYWORD_ASSOCIATE, ids, name.c_str());
  }
}

// A null profile means the object has no individual reactions, so no line is written. This method
// only looks at the profile; Read_Reaction is what asks for one to be ensured.
void Server_Persistent::Write_Reactions(Text_File_Writer &writer) const {
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services == nullptr || Individual_Profile() == nullptr) {
    return;
  }
  for (const Reaction_Blueprint *const reaction : services->Reactions_Of(*Individual_Profile())) {
    writer.Write_Keyword_Quoted(KEYWORD_INDIVIDUAL_REACTION, services->Reaction_Name(*reaction), LINE_END);
  }
}

bool Server_Persistent::Read_Keyword(Text_File_Parser &parser) {
  const int32_t keyword = parser.Get_Keyword();
  // Child kinds are tried before the base keywords, so a kind registered under one of the base
  // numbers would take over that line.
  if (const Child_Kind *const kind = Kind_Of_Keyword(keyword)) {
    Read_Child(parser, *kind);
    return true;
  }
  switch (keyword) {
    case KEYWORD_NAME: {
      std::string text;
      parser.Read_Quoted_String(text, CONSUME);
      Set_Name(text);
      return true;
    }
    // Both keywords feed the individual profile, and Write_Reactions knows only the second. A
    // SCENARIO_REACTION line is therefore saved as INDIVIDUAL_REACTION next time.
    case KEYWORD_SCENARIO_REACTION:
    case KEYWORD_INDIVIDUAL_REACTION:
      Read_Reaction(parser);
      return true;
    case KEYWORD_ASSOCIATE:
      Read_Associate(parser);
      return true;
    case KEYWORD_DISABLE_COUNT: {
      int32_t count = 0;
      parser.Read_Int(count, CONSUME);
      Set_Disable_Count(count);
      return true;
    }
    default:
      return false;
  }
}

void Server_Persistent::Read_Reaction(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const Reaction_Services *const services = Reaction_Services::Installed();
  if (services == nullptr) {
    return;
  }
  Reaction_Profile_Blueprint &profile = Ensure_Individual_Profile();
  services->Add_Reaction(profile, services->Find_Reaction_By_Name(name));
}

// Takes the category name, a count and then the ids. A category unknown to the game set drops the
// whole line without failing the load.
void Server_Persistent::Read_Associate(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t category = Association_Categories::Installed_Find_By_Name(name);
  if (category < 0) {
    return;
  }
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  // The ids stand on the line itself, so the line bounds the count.
  for (int32_t i = 0; i < count && parser.Peek_Character() != '\0'; ++i) {
    int32_t id = 0;
    parser.Read_Int(id, CONSUME);
    // The id is only noted here, since the object it names may stand further down in the file.
    Add_Saved_Associate(category, id);
  }
}

void Server_Persistent::Read_Child(Text_File_Parser &parser, const Child_Kind &kind) {
  // Copied now because reading the block moves the parser on, and a refusal must still name the
  // line that opened the child.
  const std::string childLine = parser.Get_Located_Line();
  Server_Persistent *const child = Read_Child_Block(parser, kind);
  // Null means that the load failed or the file ended inside the block, so there is nothing left
  // to offer. Once Adopt returns true the child is the holder's; otherwise it is still owned here
  // and is deleted below.
  if (child == nullptr || Adopt(child)) {
    return;
  }
  const int32_t childId = child->Network_Id();
  delete child;
  if (Refused_Child_Fails_Load()) {
    Fail_Load(Without_Line_End(childLine) + " : network id " + std::to_string(Network_Id()) +
                  " does not take this child",
              false);
    return;
  }
  Diagnostic_Trace("Network id %d refused child %d; it is deleted\n", Network_Id(), childId);
}

bool Server_Persistent::Refused_Child_Fails_Load() const { return false; }

Server_Persistent *Server_Persistent::Read_Child_Block(Text_File_Parser &parser, const Child_Kind &kind) {
  int32_t networkId = 0;
  std::string blueprintName;
  parser.Read_Int(networkId, CONSUME);
  parser.Read_Quoted_String(blueprintName, CONSUME);
  const Server *const server = Server::Instance();
  // The id is checked before anything is made. Without a running server there is nothing to look
  // it up in, so only zero is caught at this point.
  if (networkId == 0 || (server != nullptr && server->Find_Object(networkId) != nullptr)) {
    Fail_Load("Network id " + std::to_string(networkId) + " is " + (networkId == 0 ? "reserved" : "used twice") +
                  " in the file",
              false);
    return nullptr;
  }
  if (!Is_File_Network_Id(networkId)) {
    Refuse_Line(parser, LAST_NETWORK_ID_REFUSED);
    return nullptr;
  }
  // Starts as true so that a maker returning null without touching it is reported as a failed
  // creation. Only a maker that sets it to false causes the game-set error about a missing
  // blueprint.
  bool found = true;
  Server_Persistent *const child = kind.make(networkId, blueprintName, found);
  if (!found || child == nullptr) {
    if (!found) {
      Fail_Load("Failed to find blueprint! Name : " + blueprintName + ".\n", true);
    } else {
      Fail_Load("No object could be made for network id " + std::to_string(networkId), false);
    }
    return nullptr;
  }
  // Read_Block waits for END_OF_BLOCK and knows no END keyword of its own, so the parser has to be
  // told here which one closes this child.
  parser.Begin_Block(kind.endKeyword);
  if (!child->Read_Block(parser)) {
    delete child;
    return nullptr;
  }
  return child;
}

bool Server_Persistent::Read_Block(Text_File_Parser &parser) {
  // Testing the error before each line lets a failure deep inside nested children end the loops of
  // all the blocks around it.
  while (loadError.empty() && parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      // Offered as a line no part claims, so that each part can finish what
      // the block's lines began.
      Read_Keyword(parser);
      parser.End_Block();
      return true;
    }
    // The result is dropped on purpose of the loop: a keyword that no part claims is skipped and
    // does not fail the load.
    Read_Keyword(parser);
  }
  return false;
}

void Server_Persistent::Resolve_References() {
  Server_Side_Object::Resolve_References();
  Resolve_Saved_Associates();
}

// The kind is found by asking the child for each registered interface, and the first match wins.
// With the kind for 19000, a child with id 7 is written as MISSILE 7 and its blueprint name, then
// its indented block, then END_MISSILE 7.
bool Server_Persistent::Write_Child_Block(Text_File_Writer &writer, Server_Persistent &child) {
  const Child_Kind *kind = nullptr;
  for (const Child_Kind &known : Child_Kinds()) {
    void *part = nullptr;
    if (child.Query_Interface(known.interfaceId, &part)) {
      kind = &known;
      break;
    }
  }
  if (kind == nullptr) {
    return false;
  }
  writer.Write_Indented_Keyword(kind->keyword, NO_LINE_END);
  writer.Write_Int(child.Network_Id(), NO_LINE_END);
  writer.Write_Quoted_String(child.Saved_Blueprint_Name(), LINE_END);
  writer.Indent();
  const bool written = child.Write_Block(writer);
  writer.Unindent();
  // Closed even when it failed, so that the file stays readable; the caller
  // reports the failure.
  writer.Write_Indented_Keyword(kind->endKeyword, NO_LINE_END);
  writer.Write_Int(child.Network_Id(), BLANK_LINE_END);
  return written;
}
