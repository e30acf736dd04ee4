#pragma once

#include "clientserver/Client_Manifestation.h"
#include "objects/Client_Collidable.h"
#include "v/Structures/Renderable.h"

#include <cstdint>

class Animation_resource;
class Appearance_Blueprint;
class Client_Player;
class Physical_Object_Blueprint;

// The replica of an object with a body in the world: its model, and the
// look and shadow the server's scripts give it, and its place, which it
// keeps by playing back the moves the server announces. The kinds (props,
// characters, buildings...) derive from it.
class Client_Physical_Object : public Renderable, public Client_Collidable, public virtual Client_Manifestation {
 public:
  static constexpr uint8_t ANIMATION_STATE_NONE = 255;

  // The most derived class builds the shared bases again with the same
  // values. The object shows the blueprint's default look.
  Client_Physical_Object(int32_t networkId, Physical_Object_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // The messages the body reads itself, for kinds that also carry items
  // or orders to route the others there.
  static bool Is_Body_Message(uint8_t type);
  // Position, heading, animation and the moves of message 215 and 216.
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;
  // The body's piece of the creation state: place and heading, scale,
  // subtype, look and animation. False when the packet ends inside it or
  // a value is out of its range.
  bool Read_Body_State(Network_Packet &packet);

  // Another blueprint's look, chosen by the server; null returns to the
  // blueprint's default. Only players not allied to the object's
  // controller see a chosen look: to them it is disguised.
  void Set_Appearance(const Appearance_Blueprint *chosen);
  // The shadow cast on the landscape; off, the object casts none at all.
  void Set_Shadow(bool on);

  const Appearance_Blueprint *Appearance() const { return appearance; }
  bool Has_Explicit_Appearance() const { return explicitAppearance; }
  Physical_Object_Blueprint *Physical_Blueprint() const { return physicalBlueprint; }
  uint8_t Animation_State() const { return animationState; }
  // The subtype the server chose; -1 for a blueprint without subtypes.
  int32_t Subtype_Index() const { return subtypeIndex; }
  // The current look's animation for the state, else its default one.
  Animation_resource *Animation_For_State(uint8_t state) const;

 protected:
  void Apply_Animation_State(const Pending_Animation &animation) override;

 private:
  bool Read_Animation(Network_Packet &packet);
  bool Read_Appearance(Network_Packet &packet);
  bool Read_Shadow(Network_Packet &packet);
  bool Sees_Disguise(const Client_Player *viewer) const;
  void Update_Disguised_Sets();

  Physical_Object_Blueprint *physicalBlueprint;
  const Appearance_Blueprint *appearance = nullptr;
  uint8_t animationState = ANIMATION_STATE_NONE;
  int32_t subtypeIndex = -1;
  bool explicitAppearance = false;
};
