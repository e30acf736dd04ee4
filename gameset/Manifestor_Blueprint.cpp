/*
 * Reads the keywords shared by entity kinds into lookup tables and answers queries from them.
 * Parse_Keyword runs once for a keyword and either handles it, often through a Parse_ helper, or
 * offers it to the sound map, the music map and the named base. Value tags and special effects are
 * looked up in the blueprint's own table first and then in the current game set. Much of the
 * parsing depends on a current game set, and special effects also need the services, which load
 * the animations and take them back in the destructor.
 */
#include "gameset/Manifestor_Blueprint.h"

#include "clientserver/Client_Manifestation.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "v/Structures/Renderable.h"

namespace {

std::string Read_Name(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  return name;
}

}  // namespace

Manifestor_Blueprint::Manifestor_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Manifestor_Blueprint::Manifestor_Blueprint(const std::string &name) : Named_Blueprint(name) {}

// Manifestor_Of names no constructor for this virtual base, so its own default constructor needs
// this one to exist. The most derived class decides which constructor really runs.
Manifestor_Blueprint::Manifestor_Blueprint() = default;

std::unique_ptr<Renderable> Manifestor_Blueprint::Make_Stampdown_Preview() const { return nullptr; }

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them. Without services the effects are not released.
Manifestor_Blueprint::~Manifestor_Blueprint() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (services != nullptr) {
    for (const auto &entry : specialEffects) {
      services->Release_Animation(entry.second);
    }
  }
}

bool Manifestor_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_INTRINSIC_REACTION:
      Parse_Intrinsic_Reaction(parser);
      return true;
    case GSK_MAP_TYPE_TAG:
      Parse_Map_Type_Tag(parser);
      return true;
    case GSK_INTERPRET_VALUE_TAG_AS:
      Parse_Interpret_Value_Tag(parser);
      return true;
    case GSK_DEFAULT_TO_NEUTRAL_PLAYER:
      defaultToNeutralPlayer = true;
      return true;
    case GSK_DISPLAY_TOOL_TIP:
      parser.Read_Bool(displayTooltip, CONSUME);
      return true;
    case GSK_ADD_INDICATOR:
      // An indicator that gets no tag leaves the keyword unclaimed, so it goes on to the sound
      // map, the music map and the named base.
      if (Parse_Add_Indicator(parser)) {
        return true;
      }
      break;
    case GSK_MAP_SPECIAL_EFFECT_TAG:
      Parse_Map_Special_Effect_Tag(parser);
      return true;
    default:
      break;
  }
  if (soundMap.Parse_Keyword(parser, *this) || musicMap.Parse_Keyword(parser, *this)) {
    return true;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

void Manifestor_Blueprint::Dispatch_Intrinsic_Reactions(Package_Receipt_Match_Cache &record) const {
  if (intrinsicProfile != nullptr) {
    intrinsicProfile->Dispatch_Package(record);
  }
}

void Manifestor_Blueprint::Parse_Intrinsic_Reaction(Text_File_Parser &parser) {
  // The profile is made by the first line, before its reaction is looked up, so a profile that is
  // not null may still hold no reactions.
  if (intrinsicProfile == nullptr) {
    intrinsicProfile = std::make_unique<Reaction_Profile_Blueprint>("Intrinsic");
  }
  Reaction_Blueprint *const reaction = Reaction_Blueprint::Registry.Find_From_Parser(parser);
  if (reaction != nullptr) {
    intrinsicProfile->Add_Reaction(reaction);
  }
}

void Manifestor_Blueprint::Parse_Map_Type_Tag(Text_File_Parser &parser) {
  const int32_t tag = Game_Set::Type_Tags.Find(Read_Name(parser), true);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // The first mapping of a tag stays. A repeated line returns here before its blueprint reference
  // is read.
  if (typeTagBlueprints.count(tag) != 0 || gameSet == nullptr) {
    return;
  }
  // The cast drops references to blueprints that are not entity kinds. The tag then stays
  // unmapped, and a later line can still map it.
  Manifestor_Blueprint *const mapped = dynamic_cast<Manifestor_Blueprint *>(gameSet->Parse_Blueprint_Reference(parser));
  if (mapped != nullptr) {
    typeTagBlueprints[tag] = mapped;
  }
}

void Manifestor_Blueprint::Parse_Interpret_Value_Tag(Text_File_Parser &parser) {
  const int32_t tag = Game_Set::Value_Tags.Find(Read_Name(parser), true);
  // As with type tags, the first interpretation that parses stays, and a repeat leaves its
  // expression unread.
  if (valueTagInterpretations.count(tag) != 0) {
    return;
  }
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (value != nullptr) {
    valueTagInterpretations[tag] = std::move(value);
  }
}

bool Manifestor_Blueprint::Parse_Add_Indicator(Text_File_Parser &parser) {
  Game_Set *const gameSet = Game_Set::Get_Current();
  // Without a current game set the name is not read, and -1 marks the failure.
  const int32_t tag = gameSet == nullptr ? -1 : gameSet->Add_Indicator(Read_Name(parser));
  if (tag < 0) {
    return false;
  }
  indicators.push_back(tag);
  return true;
}

void Manifestor_Blueprint::Parse_Map_Special_Effect_Tag(Text_File_Parser &parser) {
  const int32_t tag = Game_Set::Special_Effect_Tags.Find(Read_Name(parser), true);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (tag < 0 || gameSet == nullptr || services == nullptr) {
    return;
  }
  // The line holds two quoted strings in this order: the tag name, read above, and the file path
  // relative to the root folder, read here.
  Animation_resource *const effect =
      services->Load_Animation(Game_Set::Get_Root_Folder() + Read_Name(parser), gameSet->Get_Textures_Folder());
  // Leaving before the map is touched matters: operator[] would add a null entry, and
  // Find_Special_Effect would return that null instead of trying the global effect.
  if (effect == nullptr) {
    return;
  }
  Animation_resource *&entry = specialEffects[tag];
  // Unlike the other tags, a repeated one adds to what is there. Two lines for one tag leave a
  // single entry, the combined animation, and that is what the destructor releases.
  entry = entry == nullptr ? effect : services->Combine_Animations(entry, effect);
}

void Manifestor_Blueprint::Apply_Indicators(Client_Side_Object &object) const {
  auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  if (manifestation == nullptr) {
    return;
  }
  for (const int32_t indicatorId : indicators) {
    manifestation->Add_Indicator(indicatorId);
  }
}

Manifestor_Blueprint *Manifestor_Blueprint::Find_Type_Tag_Blueprint(const int32_t typeTag) const {
  const auto found = typeTagBlueprints.find(typeTag);
  return found == typeTagBlueprints.end() ? nullptr : found->second;
}

// The map keeps ownership, so the pointer is good only as long as this blueprint lives.
const Value_Determination_Blueprint *Manifestor_Blueprint::Get_Value_Tag_Interpretation(const int32_t valueTag) const {
  const auto found = valueTagInterpretations.find(valueTag);
  return found == valueTagInterpretations.end() ? nullptr : found->second.get();
}

float Manifestor_Blueprint::Interpret_Value_Tag_Server(const int32_t valueTag, Server_Side_Object &object) const {
  // The blueprint's own interpretation is final even when it evaluates to 0; the game set is asked
  // only when there is none.
  if (const Value_Determination_Blueprint *const value = Get_Value_Tag_Interpretation(valueTag)) {
    return value->Evaluate_Server(object);
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? 0.0f : gameSet->Default_Value_Tag_Value_Server(valueTag, object);
}

float Manifestor_Blueprint::Interpret_Value_Tag_Client(const int32_t valueTag, Client_Side_Object &object) const {
  if (const Value_Determination_Blueprint *const value = Get_Value_Tag_Interpretation(valueTag)) {
    return value->Evaluate_Client(object);
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? 0.0f : gameSet->Default_Value_Tag_Value_Client(valueTag, object);
}

Animation_resource *Manifestor_Blueprint::Find_Special_Effect(const int32_t specialEffectTag) const {
  const auto found = specialEffects.find(specialEffectTag);
  // An entry here hides the game set's global effect for the same tag; the two are not combined.
  if (found != specialEffects.end()) {
    return found->second;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? nullptr : gameSet->Find_Global_Special_Effect(specialEffectTag);
}
