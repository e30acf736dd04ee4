#pragma once

#include "clientserver/Client_Manifestation.h"
#include "v/Structures/Renderable.h"

#include <cstdint>

class Animation_resource;
class Appearance_Blueprint;
class Client_Player;
class Physical_Object_Blueprint;

// The replica of an object with a body in the world: its model, and the
// look and shadow the server's scripts give it. The kinds (props,
// characters, buildings...) derive from it.
class Client_Physical_Object : public Renderable, public virtual Client_Manifestation {
 public:
  static constexpr uint8_t ANIMATION_STATE_NONE = 255;

  // The most derived class builds the shared bases again with the same
  // values. The object shows the blueprint's default look.
  Client_Physical_Object(int32_t networkId, Physical_Object_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;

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
  // The current look's animation for the state, else its default one.
  Animation_resource *Animation_For_State(uint8_t state) const;

 private:
  bool Read_Appearance(Network_Packet &packet);
  bool Read_Shadow(Network_Packet &packet);
  bool Sees_Disguise(const Client_Player *viewer) const;
  void Update_Disguised_Sets();

  Physical_Object_Blueprint *physicalBlueprint;
  const Appearance_Blueprint *appearance = nullptr;
  uint8_t animationState = ANIMATION_STATE_NONE;
  bool explicitAppearance = false;
};
