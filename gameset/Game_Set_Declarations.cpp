/*
 * Reads the declarations of a game set line by line during the first two passes and answers the
 * lookups made on them afterwards. Names go into the static registries, where a name's position is
 * its number, while what belongs to a name is kept in lists and maps of the current object under
 * that number. Several declarations look up names as they are read, so a tag or status has to be
 * registered before the line that refers to it. Sounds, animations and attachment ids come from
 * the services, and the code that asks for them checks that services are set.
 */
#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cwctype>

namespace {

// The registry that a plain name declaration appends to; null for other words.
Name_Registry *Name_List_Of(const int32_t keyword) {
  switch (keyword) {
    case GSK_ANIMATION_TAG:
      return &Game_Set::Animation_Tags;
    case GSK_APPEARANCE_TAG:
      return &Game_Set::Appearance_Tags;
    case GSK_TYPE_TAG:
      return &Game_Set::Type_Tags;
    case GSK_VALUE_TAG:
      return &Game_Set::Value_Tags;
    case GSK_SOUND_TAG:
      return &Game_Set::Sound_Tags;
    case GSK_MUSIC_TAG:
      return &Game_Set::Music_Tags;
    case GSK_INDICATOR_TAG:
      return &Game_Set::Indicator_Tags;
    case GSK_SPECIAL_EFFECT_TAG:
      return &Game_Set::Special_Effect_Tags;
    case GSK_ORDER_CATEGORY:
      return &Game_Set::Order_Categories;
    default:
      return nullptr;
  }
}

// Works character by character, so the length stays the same. Chat keywords and the chat lines
// searched for them both pass through here, which is what makes the match ignore case.
std::wstring Lower_Wide(std::wstring text) {
  for (wchar_t &c : text) {
    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  }
  return text;
}

// Sound tags travel as one byte.
constexpr int32_t MAX_SOUND_TAGS = 256;

// Strips the line ends, so that a message which continues after the located line stays on one
// line.
std::string Trimmed_Line(const Text_File_Parser &parser) {
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  return located;
}

// Consumes the name it reads, so two calls in a row read two names from the line, as
// Parse_Chat_Keyword does for its text and its path.
std::string Read_Name(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return name;
}

}  // namespace

// The return value has to be looked at before done, since done is also true for a keyword that is
// not handled here. An unclosed DIPLOMATIC_LADDER is the one case that sets it to false.
bool Game_Set::Parse_First_Pass_Declaration(Text_File_Parser &parser, const int32_t keyword, bool &done) {
  done = true;
  if (Name_Registry *const names = Name_List_Of(keyword)) {
    // The name is read before the limit is checked, so a sound tag that is left out is still
    // consumed and can be named in the warning.
    const std::string name = Read_Name(parser);
    // A sound tag travels as one byte: a 257th would sound as the first.
    if (names == &Sound_Tags && Sound_Tags.Count() >= MAX_SOUND_TAGS) {
      Diagnostic_Trace("Warning: %s: sound tag \"%s\" is past the %d a game set may declare and is left out\n",
                       Trimmed_Line(parser).c_str(), name.c_str(), static_cast<int>(MAX_SOUND_TAGS));
      return true;
    }
    names->Add(name);
    return true;
  }
  switch (keyword) {
    case GSK_GAME_EVENT:
      Add_Game_Event(Read_Name(parser));
      return true;
    case GSK_TASK_CATEGORY:
      Add_Task_Category(Read_Name(parser));
      return true;
    case GSK_DEFINE_VALUE: {
      Defined_Value_Names.Add(Read_Name(parser));
      float value = 0.0f;
      parser.Read_Float(value, CONSUME);
      // Pushed whether or not a number could be read, so that a faulty line does not shift the
      // positions of the values defined after it.
      definedValues.push_back(value);
      return true;
    }
    case GSK_ANIMATION_CAN_BE_INTERRUPTED: {
      const int32_t found = Animation_Tags.Find(Read_Name(parser), true);
      const uint8_t tag = static_cast<uint8_t>(found);
      // A negative result has to be tested on found, not on tag: as a byte, -1 would be 255. Tags
      // 0 and 255 are not entered, so Can_Animation_Be_Interrupted answers false for both.
      if (found >= 0 && tag != 0 && tag != 255) {
        interruptibleAnimationTags.push_back(tag);
      }
      return true;
    }
    case GSK_DIPLOMATIC_LADDER:
      done = Parse_Diplomatic_Ladder(parser);
      return true;
    case GSK_DEFAULT_DIPLOMATIC_STATUS: {
      const int32_t status = Diplomatic_Statuses.Find(Read_Name(parser), true);
      // The index refers to the ladder as it stands at this line, so the ladder has to be read
      // first. A name that is not found leaves the earlier default in place.
      if (status >= 0) {
        Default_Diplomatic_Status = status;
      }
      return true;
    }
    case GSK_CHAT_KEYWORD:
      Parse_Chat_Keyword(parser);
      return true;
    case GSK_AMBIENT_SOUND_LOWER_BOUND:
      parser.Read_Int(ambientSoundLowerBound, CONSUME);
      return true;
    case GSK_AMBIENT_SOUND_UPPER_BOUND:
      parser.Read_Int(ambientSoundUpperBound, CONSUME);
      return true;
    case GSK_DECLARE_ATTACHMENT_POINT_TYPE:
      Declare_Attachment_Point_Type(Read_Name(parser));
      return true;
    default:
      return false;
  }
}

// Gives the event a trigger of the same name that carries the event's id. A trigger that is not
// OK, or that the registry refuses, is deleted here; one that is accepted stays with the registry.
// The id is returned in either case.
int32_t Game_Set::Add_Game_Event(const std::string &name) {
  const int32_t eventId = Game_Events.Add(name);
  Package_Receipt_Trigger_Blueprint *const trigger = new Package_Receipt_Trigger_Blueprint(name);
  trigger->Add_Game_Event(eventId);
  // A trigger already holding the name keeps it; the event is declared all
  // the same.
  if (!trigger->OK || !Package_Receipt_Trigger_Blueprint::Registry.Add_With_Name(trigger)) {
    delete trigger;
  }
  return eventId;
}

// Keeps both directions: the list leads from category to reason id, the map from reason id back to
// category. A category "Build" gets the reason "Task - Build". The list is indexed by category
// number, so a name added to Task_Categories by other means would put the two out of step.
void Game_Set::Add_Task_Category(const std::string &name) {
  const int32_t category = Task_Categories.Add(name);
  const int32_t reasonId = Safe_Reference_Reason_Table::Register("Task - " + name);
  taskCategoryReasonIds.push_back(reasonId);
  taskCategoryByReason[reasonId] = category;
}

bool Game_Set::Parse_Diplomatic_Ladder(Text_File_Parser &parser) {
  // A later ladder replaces the earlier one instead of extending it.
  Diplomatic_Statuses.Clear();
  parser.Begin_Block(GSK_END_DIPLOMATIC_LADDER);
  bool closed = false;
  // The loop ends either at the closing keyword or when the file runs out, and closed tells the
  // two apart. Words other than STATUS are skipped.
  while (!closed && parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      closed = true;
    } else if (parser.Get_Keyword() == GSK_STATUS) {
      Diplomatic_Statuses.Add(Read_Name(parser));
    }
  }
  parser.End_Block();
  // An empty ladder still gets one status, so that index 0, the initial Default_Diplomatic_Status,
  // names something.
  if (Diplomatic_Statuses.Count() == 0) {
    Diplomatic_Statuses.Add("Default");
  }
  if (!closed) {
    Fail(parser, "the file ends inside DIPLOMATIC_LADDER");
  }
  return closed;
}

void Game_Set::Parse_Chat_Keyword(Text_File_Parser &parser) {
  const std::wstring text = Lower_Wide(Ansi_To_Wide(Read_Name(parser)));
  // The folder and the path are joined without a separator, so soundsFolder has to end with its
  // own.
  const std::string soundPath = soundsFolder + Read_Name(parser);
  Sound_Handle *const sound = services == nullptr ? nullptr : services->Get_Sound_Handle(soundPath);
  if (sound == nullptr) {
    return;
  }
  // A text not seen before gets a null entry here, so a non-null one means the keyword was
  // declared earlier; its sound is given back and the later declaration wins. Services cannot be
  // null at this point, as the new sound came from them.
  Sound_Handle *&entry = chatKeywords[text];
  if (entry != nullptr) {
    services->Release_Sound(entry);
  }
  entry = sound;
}

void Game_Set::Declare_Attachment_Point_Type(const std::string &name) {
  Attachment_Point_Types.Add(name);
  // Without services a placeholder is pushed, so that the ids stay in step with the declared
  // names.
  attachmentPointTypeIds.push_back(services == nullptr ? UINT32_MAX : services->Attachment_Tag_Id(name));
}

// As in the first pass, done means something only when the return value is true; here an unclosed
// TRIBUTES block is what sets it to false.
bool Game_Set::Parse_Second_Pass_Declaration(Text_File_Parser &parser, const int32_t keyword, bool &done) {
  done = true;
  switch (keyword) {
    case GSK_TRIBUTES:
      done = Parse_Tributes(parser);
      return true;
    case GSK_DEFAULT_VALUE_TAG_INTERPRETATION:
      Parse_Default_Value_Tag_Interpretation(parser);
      return true;
    case GSK_GLOBAL_SPECIAL_EFFECT_MAPPING:
      Parse_Global_Special_Effect_Mapping(parser);
      return true;
    case GSK_GLOBAL_MAP_SOUND_TAG:
      globalSoundMap.Parse_Global_Map_Sound_Tag(parser);
      return true;
    default:
      return false;
  }
}

// Items are appended in file order, so several TRIBUTES blocks add up to one list. The parser's
// block is ended on both ways out, before the failure is recorded.
bool Game_Set::Parse_Tributes(Text_File_Parser &parser) {
  parser.Begin_Block(GSK_END_TRIBUTES);
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    if (parser.Get_Keyword() == GSK_TRIBUTE_ITEM) {
      const int16_t item = Item_Declaration_Registry::Parse_Item_Index(parser);
      // Negative indices are kept out of the list, so a -1 from Get_Tribute_Item can mean nothing
      // but a position outside it.
      if (item >= 0) {
        tributeItems.push_back(item);
      }
    }
  }
  parser.End_Block();
  Fail(parser, "the file ends inside TRIBUTES");
  return false;
}

void Game_Set::Parse_Default_Value_Tag_Interpretation(Text_File_Parser &parser) {
  const int32_t tag = Value_Tags.Find(Read_Name(parser), true);
  // The first interpretation of a tag stands; a later one is left before its value is parsed.
  if (valueTagInterpretations.count(tag) != 0) {
    return;
  }
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  // A value that could not be made leaves no entry, so a later line may still supply the tag's
  // interpretation.
  if (value != nullptr) {
    valueTagInterpretations[tag] = std::move(value);
  }
}

void Game_Set::Parse_Global_Special_Effect_Mapping(Text_File_Parser &parser) {
  const int32_t tag = Special_Effect_Tags.Find(Read_Name(parser), true);
  if (tag < 0 || services == nullptr) {
    return;
  }
  Animation_resource *const effect = services->Load_Animation(Get_Root_Folder() + Read_Name(parser), texturesFolder);
  if (effect == nullptr) {
    return;
  }
  Animation_resource *&entry = globalSpecialEffects[tag];
  // Further mappings of the same tag are combined with the effect already there instead of
  // replacing it, and the combined animation becomes the entry.
  entry = entry == nullptr ? effect : services->Combine_Animations(entry, effect);
}

int32_t Game_Set::Add_Indicator(const std::string &name) {
  const int32_t tag = Indicator_Tags.Add(name);
  // The path below is built from the first file's record, so at least one file must have been
  // opened. For the name "Arrow" it is that file's folder followed by "Indicators\Arrow.Anim3".
  if (services == nullptr || files.empty()) {
    return -1;
  }
  Animation_resource *const animation =
      services->Load_Animation(files.front()->folder + "Indicators\\" + name + ".Anim3", std::string());
  if (animation == nullptr) {
    return -1;
  }
  indicatorAnimations[tag] = animation;
  return tag;
}

// Returns -1 for a category outside the list: with 3 categories, 0 to 2 are answered.
int32_t Game_Set::Get_Task_Category_Reason_Id(const int32_t category) const {
  if (category < 0 || category >= static_cast<int32_t>(taskCategoryReasonIds.size())) {
    return -1;
  }
  return taskCategoryReasonIds[static_cast<size_t>(category)];
}

// The reverse of Get_Task_Category_Reason_Id; -1 for a reason id that belongs to no task category.
int32_t Game_Set::Find_Task_Category(const int32_t reasonId) const {
  const auto found = taskCategoryByReason.find(reasonId);
  return found == taskCategoryByReason.end() ? -1 : found->second;
}

float Game_Set::Get_Defined_Value(const int32_t number) const {
  if (number < 0 || number >= static_cast<int32_t>(definedValues.size())) {
    return 0.0f;
  }
  return definedValues[static_cast<size_t>(number)];
}

bool Game_Set::Can_Animation_Be_Interrupted(const uint8_t animationTag) const {
  for (const uint8_t tag : interruptibleAnimationTags) {
    if (tag == animationTag) {
      return true;
    }
  }
  return false;
}

int16_t Game_Set::Get_Tribute_Item(const int32_t position) const {
  if (position < 0 || position >= Get_Tribute_Count()) {
    return -1;
  }
  return tributeItems[static_cast<size_t>(position)];
}

// A position outside the list reaches Get_Item_Name as -1, so that function has to accept it.
const char *Game_Set::Get_Tribute_Item_Name(const int32_t position) const {
  return Item_Declaration_Registry::Get_Item_Name(Get_Tribute_Item(position));
}

// Finds a keyword anywhere in the line, even inside a longer word. Keywords are tried in the map's
// sorted order and the first match wins: with "attack" and "attack now" declared, the line "ATTACK
// NOW!" gives the sound of "attack".
Sound_Handle *Game_Set::Find_Chat_Keyword_Sound(const std::wstring_view line) const {
  const std::wstring lowered = Lower_Wide(std::wstring(line));
  for (const auto &entry : chatKeywords) {
    if (lowered.find(entry.first) != std::wstring::npos) {
      return entry.second;
    }
  }
  return nullptr;
}

Animation_resource *Game_Set::Get_Indicator_Animation(const int32_t indicatorTag) const {
  const auto found = indicatorAnimations.find(indicatorTag);
  return found == indicatorAnimations.end() ? nullptr : found->second;
}

// Passing null leaves an entry that holds null, which Get_Indicator_Animation reports just like an
// absent one.
void Game_Set::Set_Indicator_Animation(const int32_t indicatorTag, Animation_resource *const animation) {
  Animation_resource *&entry = indicatorAnimations[indicatorTag];
  if (entry != nullptr && services != nullptr) {
    services->Release_Animation(entry);
  }
  entry = animation;
}

Animation_resource *Game_Set::Find_Global_Special_Effect(const int32_t specialEffectTag) const {
  const auto found = globalSpecialEffects.find(specialEffectTag);
  return found == globalSpecialEffects.end() ? nullptr : found->second;
}

const Value_Determination_Blueprint *Game_Set::Get_Default_Value_Tag_Interpretation(const int32_t valueTag) const {
  const auto found = valueTagInterpretations.find(valueTag);
  return found == valueTagInterpretations.end() ? nullptr : found->second.get();
}

float Game_Set::Default_Value_Tag_Value_Server(const int32_t valueTag, Server_Side_Object &object) const {
  const Value_Determination_Blueprint *const value = Get_Default_Value_Tag_Interpretation(valueTag);
  return value == nullptr ? 0.0f : value->Evaluate_Server(object);
}

float Game_Set::Default_Value_Tag_Value_Client(const int32_t valueTag, Client_Side_Object &object) const {
  const Value_Determination_Blueprint *const value = Get_Default_Value_Tag_Interpretation(valueTag);
  return value == nullptr ? 0.0f : value->Evaluate_Client(object);
}

bool Game_Set::Parse_Attachment_Point_Type(Text_File_Parser &parser, uint32_t &typeId) const {
  return Find_Attachment_Point_Type(Read_Name(parser), typeId);
}

bool Game_Set::Find_Attachment_Point_Type(const std::string &name, uint32_t &typeId) const {
  const int32_t type = Attachment_Point_Types.Find(name, true);
  // The second test covers a name that entered the registry without an id being pushed for it.
  // When false is returned, typeId is left as the caller set it.
  if (type < 0 || static_cast<size_t>(type) >= attachmentPointTypeIds.size()) {
    return false;
  }
  typeId = attachmentPointTypeIds[static_cast<size_t>(type)];
  return true;
}
