#pragma once

#include "clientserver/Client_Side_Object.h"
#include "core/Vec3.h"
#include "sound/Sound_Source_Link.h"

#include <cstdint>
#include <map>
#include <string>

class Animation_resource;
class Indicator;
class Manifestor_Blueprint;
class Sound_Handle;
class Sound_Chooser;

// The part of every client replica made from a game-set blueprint: the
// blueprint, the markers shown over the object, the object's own sound
// source, and the messages by which the server plays sounds, music and
// special effects on it or changes its blueprint. The most derived class
// builds the virtual base Client_Side_Object.
class Client_Manifestation : public virtual Client_Side_Object {
 public:
  static constexpr int32_t CLIENT_MANIFESTATION_ID = 1003;
  // Interfaces of other object parts that the messages ask for.
  static constexpr int32_t GROUP_ID = 1001;
  static constexpr int32_t PHYSICAL_OBJECT_ID = 1002;
  // A sound aimed at no other object plays from this one.
  static constexpr int32_t OWN_SOURCE = -1;

  Client_Manifestation(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Client_Manifestation() override;

  // Each kind keeps the new blueprint in its own terms.
  virtual void Set_Blueprint(Manifestor_Blueprint *newBlueprint) = 0;
  virtual const Sound_Chooser *Sound_Map_For(int32_t soundTag) const;
  virtual void Play_Sound(int32_t soundTag, int32_t flag, int32_t targetId);
  // Where the object's sounds are heard from, kept by the object while it
  // lives; null for one that is not on the map, heard flat.
  virtual const Vec3<float> *Sound_Position() const { return nullptr; }
  virtual void Stop_Sound();
  virtual void Play_Music(int32_t musicTag);
  virtual void Set_Music(int32_t musicTag);
  virtual void Stop_Music();
  virtual void Fade_Out_Music();
  virtual void Play_Streamed_Sound(Sound_Handle *sound);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // An object that changes hands leaves the groups it was selected in.
  void Set_Controller(Client_Side_Object *player) override;
  void On_Disabled() override;
  void On_Enabled() override;

  Manifestor_Blueprint *Blueprint() const { return blueprint; }
  // -1 and empty while no game set answers for blueprints.
  int32_t Blueprint_Index() const;
  std::string Blueprint_Name() const;
  float Attribute_Value(int32_t valueTag);

  // Replaces a marker kept under the id; null when none can be made.
  Indicator *Add_Indicator(int32_t indicatorId);
  bool Remove_Indicator(int32_t indicatorId);
  void Remove_All_Indicators();
  size_t Indicator_Count() const { return indicators.size(); }
  // Null when none is kept under the id.
  Indicator *Find_Indicator(int32_t indicatorId) const;

  Sound_Source_Link &Own_Sound_Link() { return soundLink; }

 protected:
  // For the kinds' Set_Blueprint.
  void Store_Blueprint(Manifestor_Blueprint *newBlueprint) { blueprint = newBlueprint; }

 private:
  bool Read_Destroyed();
  bool Read_Blueprint_Change(Network_Packet &packet);
  bool Read_Sound(Network_Packet &packet, int32_t flag);
  bool Read_Music(Network_Packet &packet, uint8_t type);
  bool Read_Effect_At(Network_Packet &packet);
  bool Read_Effect_On(Network_Packet &packet);
  bool Read_Effect_Between(Network_Packet &packet);
  Animation_resource *Special_Effect(int32_t specialEffectTag) const;
  void Start_Music(int32_t musicTag, bool now);
  Client_Manifestation *Source_For_Target(int32_t soundTag, int32_t targetId);

  std::map<int32_t, Indicator *> indicators;
  Sound_Source_Link soundLink;
  Manifestor_Blueprint *blueprint;
};
