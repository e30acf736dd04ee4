#pragma once

#include "clientserver/Manifestor_Services.h"
#include "gameset/Sound_Map.h"

// The entity blueprints and tag lists of the current game set, for the
// object bases. With no game set loaded there are no blueprints.
class Game_Set_Manifestor_Services : public Manifestor_Services {
 public:
  int32_t Blueprint_Count() const override;
  Manifestor_Blueprint *Manifestor_At(int32_t index) const override;
  int32_t Blueprint_Index(const Manifestor_Blueprint &blueprint) const override;
  const std::string &Blueprint_Name(const Manifestor_Blueprint &blueprint) const override;
  float Value_Server(const Manifestor_Blueprint &blueprint, int32_t valueTag,
                     Server_Side_Object &object) const override;
  float Value_Client(const Manifestor_Blueprint &blueprint, int32_t valueTag,
                     Client_Side_Object &object) const override;
  Animation_resource *Find_Special_Effect(const Manifestor_Blueprint &blueprint,
                                          int32_t specialEffectTag) const override;
  // The blueprint's own maps; a map without a sound for a tag asks the
  // game set's global map.
  const Sound_Map *Sound_Map_Of(const Manifestor_Blueprint &blueprint) const override;
  std::string Pick_Music_Track(const Manifestor_Blueprint &blueprint, int32_t musicTag) const override;
  int32_t Special_Effect_Tag_Count() const override;
  int32_t Sound_Tag_Count() const override;
  int32_t Music_Tag_Count() const override;
};
