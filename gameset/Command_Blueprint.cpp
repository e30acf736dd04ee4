/*
 * Reads a command's block and answers for its button, cursor and sequences. Parsing gathers
 * bitmaps, conditions and an order; on the client those conditions then decide whether the button
 * shows, which state, bitmaps and hint it gets, and whether a cursor is offered. Sprites come from
 * the game set's services, and the destructor gives them back. Two values are shared by all
 * commands: the current cursor, which selecting and asking for a cursor change, and the target
 * published while a sequence runs outside an order.
 */
#include "gameset/Command_Blueprint.h"

#include "core/CStringTable.h"
#include "core/Find_In_Name_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Condition_Blueprint.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Language_String_Blueprint.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Parse_Colour.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <string>

namespace {

// Spelled in the order of Formation_Type; read exactly, case included.
const char *const FORMATION_TYPE_NAMES[] = {"GROUP", "LINE", "COLUMN", "ORB", "WEDGE", nullptr};

// The words of the flag word, bit by bit, for listings.
const char *const FLAG_WORDS[] = {
    "HAS_BUTTON", "ALWAYS_OFFERED_BY_FORMATION", "DISPLAY_TOOL_TIP", "CURSOR_NOT_OFFERED_BY_DEFAULT",
    "HONOURS_RIGHT_CLICK", "CAN_BE_ASSIGNED_TO_SPAWNED_UNITS",
};

// Spelled in the order of Assignment_Mode.
const char *const ASSIGNMENT_MODE_NAMES[] = {"FORGET_EVERYTHING_ELSE", "DO_LAST", "DO_LAST_SET_UP_IMMEDIATELY",
                                             "DO_FIRST", nullptr};

// A table's word by index; "-" outside it.
template <size_t N>
const char *Word_Of(const char *const (&words)[N], const int32_t index) {
  // The last entry is the closing null, so it is excluded too: with five words N is 6, index 4
  // gives the fifth word, and 5 or -1 gives "-".
  return index >= 0 && static_cast<size_t>(index) + 1 < N ? words[index] : "-";
}

// Looked up for an available button whose command has neither a hint nor a tooltip key.
const char *const NO_TOOLTIP_KEY = "command_requires_BLUEPRINT_TOOLTIP";

Sprite *Load_Sprite(const std::string &fileName) {
  // Without services the result is null, and callers go on with the name alone or drop the entry.
  Game_Set_Services *const services = Game_Set::Get_Services();
  return services != nullptr ? services->Load_Sprite(fileName) : nullptr;
}

void Free_Sprite(Sprite *const sprite) {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (sprite != nullptr && services != nullptr) {
    services->Free_Sprite(sprite);
  }
}

template <typename T>
void Append_If_Found(Named_Blueprint_Mapper<T> &registry, Text_File_Parser &parser, std::vector<const T *> &list) {
  // A name that is not found adds nothing, so the lists hold no null and can be walked without a
  // test.
  if (const T *const found = registry.Find_From_Parser(parser)) {
    list.push_back(found);
  }
}

}  // namespace

Sprite *Command_Blueprint::Current_Cursor = nullptr;

Command_Blueprint::Command_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Command_Blueprint::~Command_Blueprint() {
  for (Sprite *const sprite : bitmapSprites) {
    Free_Sprite(sprite);
  }
  // The shared cursor must not outlive the sprite it points at.
  if (Current_Cursor != nullptr && Current_Cursor == cursorSprite) {
    Current_Cursor = nullptr;
  }
  Free_Sprite(cursorSprite);
  // The current cursor may equally be one of these sprites, so each is compared before it is given
  // back.
  for (const Conditional_Cursor &entry : conditionalCursors) {
    if (Current_Cursor == entry.sprite) {
      Current_Cursor = nullptr;
    }
    Free_Sprite(entry.sprite);
  }
}

bool Command_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    // These three words fill the same bitmap, so the last such line in the block decides its name.
    case GSK_BUTTON:
    case GSK_BUTTON_ENABLED:
    case GSK_BUTTON_AVAILABLE:
      Read_Bitmap(parser, availableBitmap);
      return true;
    case GSK_BUTTON_DISABLED:
    case GSK_BUTTON_IMPOSSIBLE:
      Read_Bitmap(parser, impossibleBitmap);
      return true;
    case GSK_BUTTON_WAIT:
      Read_Bitmap(parser, waitBitmap);
      return true;
    case GSK_BUTTON_HIGHLIGHTED:
      Read_Bitmap(parser, highlightedBitmap);
      return true;
    case GSK_BUTTON_DEPRESSED:
      Read_Bitmap(parser, depressedBitmap);
      return true;
    case GSK_FLAG:
      Read_Flag(parser);
      return true;
    case GSK_DISPLAY_TOOL_TIP: {
      int32_t value = 0;
      parser.Read_Int(value, CONSUME);
      // The bit is set from the start, so a nonzero value usually changes nothing: flags of 20
      // stay 20 for 1 and become 16 for 0.
      flags = value != 0 ? flags | DISPLAY_TOOL_TIP : flags & ~DISPLAY_TOOL_TIP;
      return true;
    }
    case GSK_IGNORE_RIGHT_CLICK:
      flags &= ~HONOURS_RIGHT_CLICK;
      return true;
    case GSK_CLASS_TYPE:
      Read_Class_Type(parser);
      return true;
    case GSK_FORMATION_TYPE:
      Read_Formation_Type(parser);
      return true;
    case GSK_USE_ORDER:
      Read_Use_Order(parser);
      return true;
    case GSK_ORDER_ASSIGNMENT_MODE:
      Read_Assignment_Mode(parser);
      return true;
    case GSK_START_SEQUENCE:
      startSequence.Read(parser, GSK_END_START_SEQUENCE);
      return true;
    case GSK_POST_ORDER_SEQUENCE:
      postOrderSequence.Read(parser, GSK_END_POST_ORDER_SEQUENCE);
      return true;
    case GSK_ICON_CONDITION:
      Append_If_Found(Equation_Blueprint::Registry, parser, iconConditions);
      return true;
    case GSK_CURSOR_CONDITION:
      Append_If_Found(Equation_Blueprint::Registry, parser, cursorConditions);
      return true;
    case GSK_CONDITION_DISPLAY:
      // The command owns its display values, unlike the conditions, which it only points to in
      // their registries.
      if (auto value = Value_Determination_Blueprint::Create_From_Parser(parser)) {
        displayValues.push_back(std::move(value));
      }
      return true;
    case GSK_CONDITION_IMPOSSIBLE:
      Append_If_Found(Condition_Blueprint::Registry, parser, impossibleConditions);
      return true;
    case GSK_CONDITION_WAIT:
      Append_If_Found(Condition_Blueprint::Registry, parser, waitConditions);
      return true;
    case GSK_CONDITION_WARNING:
      Append_If_Found(Condition_Blueprint::Registry, parser, warningConditions);
      return true;
    case GSK_HINT:
    case GSK_DEFAULT_HINT:
      Read_Hint(parser);
      return true;
    case GSK_CURSOR:
      Read_Cursor(parser);
      return true;
    case GSK_CURSOR_AVAILABLE:
      Read_Conditional_Cursor(parser);
      return true;
    case GSK_STAMPDOWN_OBJECT:
      Read_Stampdown_Object(parser);
      return true;
    case GSK_PROGRESS_BAR_COLOUR:
      Read_Progress_Bar_Colour(parser);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// The name is kept whether or not a display loads the sprite, so that a
// game set reads the same with and without one.
void Command_Blueprint::Read_Bitmap(Text_File_Parser &parser, std::string &bitmap) {
  parser.Read_Quoted_String(bitmap, CONSUME);
  // Each kind of bitmap line marks the command as having a button, even when no sprite could be
  // loaded.
  flags |= HAS_BUTTON;
  // A repeated line replaces the name, but the earlier sprite stays in the list until the
  // destructor gives it back.
  if (Sprite *const sprite = Load_Sprite(bitmap)) {
    bitmapSprites.push_back(sprite);
  }
}

// Words of other versions are ignored.
void Command_Blueprint::Read_Flag(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  static const char *const WORDS[] = {"CAN_BE_ASSIGNED_TO_SPAWNED_UNITS", "CURSOR_NOT_OFFERED_BY_DEFAULT",
                                      "ALWAYS_OFFERED_BY_FORMATION", nullptr};
  static const uint32_t BITS[] = {CAN_BE_ASSIGNED_TO_SPAWNED_UNITS, CURSOR_NOT_OFFERED_BY_DEFAULT,
                                  ALWAYS_OFFERED_BY_FORMATION};
  // Both tables must keep the same order, since the index found in one picks the bit in the other:
  // CURSOR_NOT_OFFERED_BY_DEFAULT is at index 1, which gives 1 << 3, or 8. Case does not matter
  // here.
  const int32_t index = Find_In_Name_Table_No_Case(WORDS, word.c_str());
  if (index >= 0) {
    flags |= BITS[index];
  }
}

void Command_Blueprint::Read_Class_Type(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  classType = Order_Class_Type_Of(word.c_str());
  // An unknown class makes the command invalid, whereas unknown flag and assignment words leave it
  // as it was.
  if (classType == ORDER_CLASS_UNKNOWN) {
    OK = false;
  }
}

void Command_Blueprint::Read_Formation_Type(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  formationType = Find_In_Name_Table(FORMATION_TYPE_NAMES, word);
  // A word in the wrong case, such as "line", is not found either and makes the command invalid.
  if (formationType < 0) {
    formationType = FORMATION_UNKNOWN;
    OK = false;
  }
}

// The first line naming an existing order wins.
void Command_Blueprint::Read_Use_Order(Text_File_Parser &parser) {
  Order_Blueprint *const named = Order_Blueprint::Registry.Find_From_Parser(parser);
  if (order == nullptr) {
    order = named;
  }
}

void Command_Blueprint::Read_Assignment_Mode(Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, CONSUME);
  const int32_t index = Find_In_Name_Table_No_Case(ASSIGNMENT_MODE_NAMES, word.c_str());
  // An unknown word keeps the mode set so far, which is FORGET_EVERYTHING_ELSE when no earlier
  // line chose one.
  if (index >= 0) {
    assignmentMode = index;
  }
}

void Command_Blueprint::Read_Hint(Text_File_Parser &parser) {
  if (hint != nullptr) {
    return;
  }
  auto candidate = std::make_unique<Language_String_Blueprint>(parser);
  // Only a valid hint is kept, so a failed line leaves the place free for a later one; after that,
  // further hint lines are ignored.
  if (candidate->OK) {
    hint = std::move(candidate);
  }
}

void Command_Blueprint::Read_Cursor(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  // The name is consumed before this test, so an ignored line leaves nothing behind for the
  // parser. Testing the name and not the sprite lets the first named cursor win even where no
  // sprite can be loaded.
  if (!cursorFileName.empty()) {
    return;
  }
  cursorFileName = name;
  cursorSprite = Load_Sprite(name);
}

void Command_Blueprint::Read_Conditional_Cursor(Text_File_Parser &parser) {
  const Condition_Blueprint *const condition = Condition_Blueprint::Registry.Find_From_Parser(parser);
  std::string fileName;
  parser.Read_Quoted_String(fileName, CONSUME);
  // Both words are read before the line is dropped, and no sprite is loaded for a condition that
  // does not exist, so none has to be given back.
  if (condition == nullptr) {
    return;
  }
  // An entry needs its sprite. If none loads, the list stays empty and Select_Cursor goes by the
  // cursor conditions instead.
  if (Sprite *const sprite = Load_Sprite(fileName)) {
    conditionalCursors.push_back({condition, sprite});
  }
}

// Every line decides anew, also one that names nothing.
void Command_Blueprint::Read_Stampdown_Object(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Blueprint *const found = gameSet != nullptr ? gameSet->Parse_Blueprint_Reference(parser) : nullptr;
  // The cast gives null both when nothing was found and when the blueprint found is of a kind that
  // has no manifestations.
  stampdownObject = dynamic_cast<Manifestor_Blueprint *>(found);
}

// Progress bars are drawn opaque whatever the colour words say.
void Command_Blueprint::Read_Progress_Bar_Colour(Text_File_Parser &parser) {
  // Only a colour that parsed fills the field, so the first readable line wins and later ones are
  // skipped.
  if (progressBarColour.has_value()) {
    return;
  }
  Colour colour;
  if (Parse_Colour(parser, colour)) {
    progressBarColour = colour.Set_ARGB(0xFF, colour.Get_Red(), colour.Get_Green(), colour.Get_Blue());
  }
}

bool Command_Blueprint::Should_Display(Client_Side_Object &object) const {
  for (const Equation_Blueprint *const equation : iconConditions) {
    // Written as a negated comparison so that a result that is not a number hides the command too,
    // as 0 and negative results do.
    if (!(equation->Evaluate_Client(object) > 0.0f)) {
      return false;
    }
  }
  for (const auto &value : displayValues) {
    // Here only 0 hides the command; a display value of -2 still lets it show, while an icon
    // condition of -2 would not.
    if (value->Evaluate_Client(object) == 0.0f) {
      return false;
    }
  }
  return true;
}

Command_Button_State Command_Blueprint::Get_Button_State(Client_Side_Object &object, std::string &normal,
                                                         std::string &highlighted, std::string &depressed,
                                                         std::wstring &hintText) const {
  // The kinds are tested from strongest to weakest and the first failure returns. With one wait
  // and one warning condition failing, the state is COMMAND_BUTTON_WAIT and the warning is never
  // tested, so the hint describes the wait condition.
  for (const Condition_Blueprint *const condition : impossibleConditions) {
    if (!condition->Test_Client(object)) {
      // All three looks get the same bitmap, so the button does not change when it is highlighted
      // or pressed.
      normal = highlighted = depressed = impossibleBitmap;
      condition->Describe_Failure_Client(object, hintText);
      return COMMAND_BUTTON_IMPOSSIBLE;
    }
  }
  for (const Condition_Blueprint *const condition : waitConditions) {
    if (!condition->Test_Client(object)) {
      normal = highlighted = depressed = waitBitmap;
      condition->Describe_Failure_Client(object, hintText);
      return COMMAND_BUTTON_WAIT;
    }
  }
  normal = availableBitmap;
  highlighted = highlightedBitmap;
  depressed = depressedBitmap;
  // A failed warning keeps the available bitmaps set above; only the returned state and the hint
  // text tell it apart.
  for (const Condition_Blueprint *const condition : warningConditions) {
    if (!condition->Test_Client(object)) {
      condition->Describe_Failure_Client(object, hintText);
      return COMMAND_BUTTON_WARNING;
    }
  }
  Write_Available_Hint(object, hintText);
  return COMMAND_BUTTON_AVAILABLE;
}

void Command_Blueprint::Write_Available_Hint(Client_Side_Object &object, std::wstring &hintText) const {
  // The command's own hint comes first, then its tooltip key, then the general key.
  if (hint != nullptr) {
    hint->Format_For_Client(object, hintText);
    return;
  }
  // The conditional makes a temporary string, which the const reference keeps alive until the end
  // of the method.
  const std::string &key = Get_Tooltip_Key().empty() ? std::string(NO_TOOLTIP_KEY) : Get_Tooltip_Key();
  hintText = Global_String_Table().LookupString(key);
}

bool Command_Blueprint::Select_Cursor(Client_Side_Object &object) const {
  // This branch leaves the shared cursor alone; Get_Current_Cursor puts the plain sprite there
  // when it is asked.
  if (conditionalCursors.empty()) {
    for (const Equation_Blueprint *const equation : cursorConditions) {
      if (!(equation->Evaluate_Client(object) > 0.0f)) {
        return false;
      }
    }
    return true;
  }
  // Entries are tried in the order of their lines, so a broad condition placed early hides the
  // ones after it.
  for (const Conditional_Cursor &entry : conditionalCursors) {
    if (entry.condition->Test_Client(object)) {
      Current_Cursor = entry.sprite;
      return true;
    }
  }
  // Cleared so that a cursor chosen earlier, perhaps by another command, does not remain when no
  // condition holds.
  Current_Cursor = nullptr;
  return false;
}

Sprite *Command_Blueprint::Get_Current_Cursor() const {
  // With conditional cursors this returns whatever was stored last, so Select_Cursor must be
  // called on this same command first.
  if (conditionalCursors.empty()) {
    Current_Cursor = cursorSprite;
  }
  return Current_Cursor;
}

void Command_Blueprint::Run_Sequence(Server_Side_Object *const context, Action_Sequence &sequence, const char *) {
  if (!sequence.Empty()) {
    sequence.Execute(context);
  }
}

void Command_Blueprint::Run_Sequence_For_Target(Server_Side_Object *const context, Action_Sequence &sequence,
                                                Server_Side_Object *const target) {
  // Sequences nest (a sequence can give a command of its own), so the outer
  // target comes back afterwards.
  Server_Side_Object *const outer = currentCommandTarget;
  currentCommandTarget = target;
  Run_Sequence(context, sequence, "command");
  // If a sequence for target A gives a command with target B, the published target goes from null
  // to A, to B, back to A and finally to null.
  currentCommandTarget = outer;
}

std::string Command_Blueprint::Describe_Flags() const {
  std::string words;
  for (size_t bit = 0; bit < std::size(FLAG_WORDS); ++bit) {
    // The position in FLAG_WORDS is the bit number, so the table must follow the flag constants.
    // The initial flags, 4 + 16 = 20, give "DISPLAY_TOOL_TIP HONOURS_RIGHT_CLICK".
    if ((flags & (1u << bit)) != 0) {
      words += words.empty() ? "" : " ";
      words += FLAG_WORDS[bit];
    }
  }
  return words;
}

// FORMATION_UNKNOWN is -1 and therefore gives "-".
const char *Command_Blueprint::Formation_Type_Word(const int32_t formationType) {
  return Word_Of(FORMATION_TYPE_NAMES, formationType);
}

const char *Command_Blueprint::Assignment_Mode_Word(const int32_t mode) { return Word_Of(ASSIGNMENT_MODE_NAMES, mode); }
