/*
 * Answers questions about entity blueprints by going to the current game set, or straight to the
 * blueprint the caller hands in. The game set is asked for anew on each call and no pointer to it
 * is kept here, so the answers follow whichever set is current. The three tag counts come from
 * static lists of Game_Set and are read without checking for a current set.
 */
#include "gameset/Game_Set_Manifestor_Services.h"

#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"

int32_t Game_Set_Manifestor_Services::Blueprint_Count() const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Get_Blueprint_Count() : 0;
}

// Indices run over blueprints of every kind, so the cast gives null for one that is not a
// Manifestor_Blueprint. A caller looping from 0 to Blueprint_Count must skip the nulls.
Manifestor_Blueprint *Game_Set_Manifestor_Services::Manifestor_At(const int32_t index) const {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? dynamic_cast<Manifestor_Blueprint *>(gameSet->Get_Blueprint(index)) : nullptr;
}

// The id doubles as the index, so the number also suits Manifestor_At.
int32_t Game_Set_Manifestor_Services::Blueprint_Index(const Manifestor_Blueprint &blueprint) const {
  return blueprint.Get_Id();
}

const std::string &Game_Set_Manifestor_Services::Blueprint_Name(const Manifestor_Blueprint &blueprint) const {
  return blueprint.Get_Name();
}

float Game_Set_Manifestor_Services::Value_Server(const Manifestor_Blueprint &blueprint, const int32_t valueTag,
                                                 Server_Side_Object &object) const {
  return blueprint.Interpret_Value_Tag_Server(valueTag, object);
}

float Game_Set_Manifestor_Services::Value_Client(const Manifestor_Blueprint &blueprint, const int32_t valueTag,
                                                 Client_Side_Object &object) const {
  return blueprint.Interpret_Value_Tag_Client(valueTag, object);
}

Animation_resource *Game_Set_Manifestor_Services::Find_Special_Effect(const Manifestor_Blueprint &blueprint,
                                                                      const int32_t specialEffectTag) const {
  return blueprint.Find_Special_Effect(specialEffectTag);
}

// Never null, as it is the address of a map the blueprint holds; the caller must not delete it.
const Sound_Map *Game_Set_Manifestor_Services::Sound_Map_Of(const Manifestor_Blueprint &blueprint) const {
  return &blueprint.Get_Sound_Map();
}

std::string Game_Set_Manifestor_Services::Pick_Music_Track(const Manifestor_Blueprint &blueprint,
                                                           const int32_t musicTag) const {
  return blueprint.Get_Music_Map().Pick_Track(musicTag);
}

int32_t Game_Set_Manifestor_Services::Special_Effect_Tag_Count() const { return Game_Set::Special_Effect_Tags.Count(); }

int32_t Game_Set_Manifestor_Services::Sound_Tag_Count() const { return Game_Set::Sound_Tags.Count(); }

int32_t Game_Set_Manifestor_Services::Music_Tag_Count() const { return Game_Set::Music_Tags.Count(); }
