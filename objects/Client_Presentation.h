#pragma once

#include "clientserver/Manifestation_Presentation.h"
#include "objects/Indicator.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

// How the client's world shows what its replicas ask for: markers over
// objects, effects in the client's scene until their animation has played,
// the fog test that silences hidden objects and the display settings a new
// blueprint brings, and the selection groups its objects leave, park in
// and come back to. Installs itself for its lifetime, standing in for the
// presentation installed before it.
class Client_Presentation : public Manifestation_Presentation, private Indicator::Keeper {
 public:
  Client_Presentation();
  // Deletes the effects still shown and the markers it made that no body
  // deleted first.
  ~Client_Presentation() override;
  Client_Presentation(const Client_Presentation &) = delete;
  Client_Presentation &operator=(const Client_Presentation &) = delete;

  void Remove_From_Groups(Client_Side_Object &object) override;
  void Notify_Groups_Disabled(Client_Side_Object &object) override;
  void Notify_Groups_Enabled(Client_Side_Object &object) override;
  Client_Manifestation *First_Group_Member(Client_Side_Object &group) override;

  Indicator *Create_Indicator(Client_Manifestation &object, int32_t indicatorId) override;
  void Delete_Indicator(Indicator *indicator) override;

  void Show_Effect_At(Animation_resource &model, const Vec3<float> &position, float yaw, float pitch) override;
  void Show_Effect_Scaled(Animation_resource &model, const Vec3<float> &position, const Vec3<float> &scale,
                          const Vec3<float> &direction) override;
  void Attach_Effect(Animation_resource &model, Client_Side_Object &physicalObject) override;
  void Expire_Effects(uint32_t now) override;
  void Remove_All_Effects() override;
  void Effect_Message(Client_Side_Object &object, uint8_t messageType, int32_t specialEffectTag,
                      const Animation_resource *model) override;

  // Hears of every effect the replicas' messages start or stop, as
  // Effect_Message tells it; an empty listener hears nothing.
  using Effect_Listener = std::function<void(Client_Side_Object &object, uint8_t messageType, int32_t specialEffectTag,
                                             const Animation_resource *model)>;
  void Listen_To_Effects(Effect_Listener listener) { effectListener = std::move(listener); }
  std::vector<Saved_Looping_Effect> Saved_Looping_Effects() const override;
  bool Restart_Looping_Effect(Client_Side_Object &object, const std::string &effectName,
                              const Vec3<float> &point) override;

  bool Is_Hidden_On_Landscape(Client_Side_Object &physicalObject) override;
  void Take_Over_Display_Settings(Client_Side_Object &physicalObject, const Manifestor_Blueprint &blueprint) override;

  size_t Effect_Count() const { return effects.size(); }
  size_t Indicator_Count() const { return indicators.size(); }

 private:
  class Effect;

  void Forget(Indicator &indicator) override;
  // A new effect playing the model once from now; null without a scene to
  // show it in.
  Effect *Make_Effect(Animation_resource &model);
  void Forget_Effect(Effect &effect);

  std::set<Indicator *> indicators;
  // By the client time at which each has played.
  std::multimap<uint32_t, Effect *> effects;
  Effect_Listener effectListener;
  // Borrowed: the presentation installed before this one, installed again
  // when this one goes while still installed.
  Manifestation_Presentation *const previous;
};
