#pragma once

#include "core/Vec3.h"
#include "gameset/Music_Map.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Sound_Map.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Animation_resource;
class Client_Side_Object;
class Renderable;
class Package_Receipt_Match_Cache;
class Reaction_Profile_Blueprint;
class Server_Side_Object;
class Value_Determination_Blueprint;

// The base of every entity kind: the things that exist in the world or the
// level and are made as a pair of a server object and its client replica.
// It reads the keywords that all entity kinds share.
class Manifestor_Blueprint : public Named_Blueprint {
 public:
  explicit Manifestor_Blueprint(Text_File_Parser &parser);
  explicit Manifestor_Blueprint(const std::string &name);
  Manifestor_Blueprint();
  ~Manifestor_Blueprint() override;

  // The kind's new objects for the network id; null when they cannot be made.
  virtual Client_Side_Object *Create_Client_Object(uint32_t networkId) = 0;
  virtual Server_Side_Object *Create_Server_Object(uint32_t networkId) = 0;

  // Stamp-down in the editor and the placement of new objects; a kind
  // without a place in the world offers none of it.
  virtual bool Available_For_Stampdown() const { return false; }
  // A new model that shows an object of the kind before it is placed, at
  // the origin with heading 0; the caller owns it. Null for a kind with no
  // look.
  virtual std::unique_ptr<Renderable> Make_Stampdown_Preview() const;
  virtual bool Randomize_Stampdown_Orientation() const { return false; }
  // Whether an object of the kind may stand there, as the client and as
  // the server see it.
  virtual bool Client_Position_Allowed(const Vec3<float> &, float, int32_t) const { return false; }
  virtual bool Server_Position_Allowed(const Vec3<float> &, float, int32_t) const { return false; }

  // INTRINSIC_REACTION, MAP_TYPE_TAG, INTERPRET_VALUE_TAG_AS,
  // DEFAULT_TO_NEUTRAL_PLAYER, DISPLAY_TOOL_TIP, ADD_INDICATOR and
  // MAP_SPECIAL_EFFECT_TAG, then the sound map's and the music map's words,
  // then the named blueprint's keywords.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Null when the type tag maps to nothing.
  Manifestor_Blueprint *Find_Type_Tag_Blueprint(int32_t typeTag) const;
  // The blueprint's own interpretation of the value tag; null when it has none.
  const Value_Determination_Blueprint *Get_Value_Tag_Interpretation(int32_t valueTag) const;
  // The value tag interpreted on the object: the blueprint's own
  // interpretation, else the game set's default one, else 0.
  float Interpret_Value_Tag_Server(int32_t valueTag, Server_Side_Object &object) const;
  float Interpret_Value_Tag_Client(int32_t valueTag, Client_Side_Object &object) const;
  // The blueprint's effect for the tag, else the game set's global one.
  Animation_resource *Find_Special_Effect(int32_t specialEffectTag) const;

  bool Get_Default_To_Neutral_Player() const { return defaultToNeutralPlayer; }
  bool Get_Display_Tooltip() const { return displayTooltip; }
  const Sound_Map &Get_Sound_Map() const { return soundMap; }
  Sound_Map &Get_Sound_Map() { return soundMap; }
  const Music_Map &Get_Music_Map() const { return musicMap; }
  const Reaction_Profile_Blueprint *Get_Intrinsic_Profile() const { return intrinsicProfile.get(); }
  // The package reaches the reactions every object of the blueprint shares;
  // nothing when it has none.
  void Dispatch_Intrinsic_Reactions(Package_Receipt_Match_Cache &record) const;
  // In the order of the ADD_INDICATOR lines, repeats kept.
  const std::vector<int32_t> &Get_Indicators() const { return indicators; }
  // The client object shows each of them, in that order; an object that
  // shows no indicators is left alone.
  virtual void Apply_Indicators(Client_Side_Object &object) const;

 private:
  void Parse_Intrinsic_Reaction(Text_File_Parser &parser);
  void Parse_Map_Type_Tag(Text_File_Parser &parser);
  void Parse_Interpret_Value_Tag(Text_File_Parser &parser);
  bool Parse_Add_Indicator(Text_File_Parser &parser);
  void Parse_Map_Special_Effect_Tag(Text_File_Parser &parser);

  std::map<int32_t, Manifestor_Blueprint *> typeTagBlueprints;
  std::map<int32_t, std::unique_ptr<Value_Determination_Blueprint>> valueTagInterpretations;
  std::map<int32_t, Animation_resource *> specialEffects;
  std::vector<int32_t> indicators;
  std::unique_ptr<Reaction_Profile_Blueprint> intrinsicProfile;
  Sound_Map soundMap;
  Music_Map musicMap;
  bool defaultToNeutralPlayer = false;
  bool displayTooltip = true;
};
