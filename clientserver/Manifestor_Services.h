#pragma once

#include <cstdint>
#include <string>

class Animation_resource;
class Client_Side_Object;
class Manifestor_Blueprint;
class Server_Side_Object;
class Sound_Chooser;

// What the object bases need of the game set's entity blueprints: the
// blueprint table whose indexes travel in messages, the tag lists whose
// sizes bound the tags on the wire, and what a blueprint answers for its
// objects. The game set provides the implementation and installs it;
// without one there are no blueprints and no tags.
class Manifestor_Services {
 public:
  virtual ~Manifestor_Services() = default;

  virtual int32_t Blueprint_Count() const = 0;
  // Null when the index names no entity blueprint.
  virtual Manifestor_Blueprint *Manifestor_At(int32_t index) const = 0;
  virtual int32_t Blueprint_Index(const Manifestor_Blueprint &blueprint) const = 0;
  virtual const std::string &Blueprint_Name(const Manifestor_Blueprint &blueprint) const = 0;
  virtual float Value_Server(const Manifestor_Blueprint &blueprint, int32_t valueTag,
                             Server_Side_Object &object) const = 0;
  virtual float Value_Client(const Manifestor_Blueprint &blueprint, int32_t valueTag,
                             Client_Side_Object &object) const = 0;
  // The blueprint's effect for the tag, else the game set's; null when none.
  virtual Animation_resource *Find_Special_Effect(const Manifestor_Blueprint &blueprint,
                                                  int32_t specialEffectTag) const = 0;
  // The blueprint's sound map; null when none.
  virtual const Sound_Chooser *Sound_Map_Of(const Manifestor_Blueprint &blueprint) const = 0;
  // A track for the tag from the blueprint's music map; empty when none.
  virtual std::string Pick_Music_Track(const Manifestor_Blueprint &blueprint, int32_t musicTag) const = 0;

  virtual int32_t Special_Effect_Tag_Count() const = 0;
  virtual int32_t Sound_Tag_Count() const = 0;
  virtual int32_t Music_Tag_Count() const = 0;

  // Through the installed services: -1 and an empty name without them or
  // without a blueprint.
  static int32_t Index_Of(const Manifestor_Blueprint *blueprint);
  static std::string Name_Of(const Manifestor_Blueprint *blueprint);

  // Not owned; null removes them.
  static void Install(const Manifestor_Services *services);
  static const Manifestor_Services *Installed();
};
