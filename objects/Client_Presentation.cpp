/*
 * Shows what the client adds around its replicated objects: markers, played-once effects, and the
 * news to selection and groups that an object went or came back. Effects sit in a list ordered by
 * the client time at which they end, markers in a set; both are owned here until they are deleted
 * or report that they went with their body. An effect is timed first, listed next, and then placed
 * in the scene or hung on a body. Expiry and clearing work by deleting effects, whose destructors
 * take them off the list.
 */
#include "objects/Client_Presentation.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Physical_Object.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Formation_Replica.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Scene_manager.h"

#include <vector>

namespace {

// The lift of a marker above the body it rides on.
constexpr Vec3<float> BODY_OFFSET = {0.0f, 1.0f, 0.0f};

// The answer alone matters; the part pointer is there because the query demands one.
bool Is_Formation(Client_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Client_Group::FORMATION_ID, &part);
}

}  // namespace

// A played-once model that tells the presentation when it goes, whether
// the presentation deletes it or the body it rides on does.
class Client_Presentation::Effect : public Renderable {
 public:
  explicit Effect(Client_Presentation &owner) : owner(&owner) {}
  // Looks itself up by its expiry, so the expiry must not change once the effect is listed.
  ~Effect() override {
    if (owner != nullptr) {
      owner->Forget_Effect(*this);
    }
  }
  // The presentation itself is going: nothing is left to tell.
  void Orphan() { owner = nullptr; }

  // Plays the model once from now; the client time at which it has played
  // is its animation's length later, or a second for a model that does not
  // move.
  void Play(Animation_resource &model, const uint32_t now) {
    // The model goes in first, because the length read below is that of the animation just set.
    Set_Model_Flagged(&model, now);
    const Animation *const animation = Variant();
    // Started at 5000, an animation of length 400 gives 5400; a model without one gives 6000.
    expiry = now + (animation != nullptr ? animation->length : STILL_EFFECT_MS);
  }
  uint32_t Expiry() const { return expiry; }

 private:
  static constexpr uint32_t STILL_EFFECT_MS = 1000;

  // Null once orphaned; the destructor then reports to no one.
  Client_Presentation *owner;
  uint32_t expiry = 0;
};

// The presentation installed so far is remembered before this one takes its place, so that the
// destructor can put it back.
Client_Presentation::Client_Presentation() : previous(Installed()) { Install(this); }

Client_Presentation::~Client_Presentation() {
  // If another presentation has been installed since, it stays.
  if (Installed() == this) {
    Install(previous);
  }
  const std::multimap<uint32_t, Effect *> shown = std::move(effects);
  for (const auto &[expiry, effect] : shown) {
    // Must come before the delete: otherwise the destructor would call back into a presentation
    // that is being torn down.
    effect->Orphan();
    delete effect;
  }
  const std::set<Indicator *> made = std::move(indicators);
  for (Indicator *const indicator : made) {
    indicator->Set_Keeper(nullptr);
    delete indicator;
  }
}

// The client's selection and groups follow their objects; a formation
// leaves and comes back with its characters.
void Client_Presentation::Remove_From_Groups(Client_Side_Object &object) {
  if (Client *const client = Client::Instance()) {
    client->Remove_From_Groups(&object);
  }
}

// A formation is announced as a collective, anything else as a single object; without a client
// nothing is told.
void Client_Presentation::Notify_Groups_Disabled(Client_Side_Object &object) {
  if (Client *const client = Client::Instance()) {
    if (Is_Formation(object)) {
      client->Notify_Groups_Collective_Disabled(&object);
    } else {
      client->Notify_Groups_Disabled(&object);
    }
  }
}

void Client_Presentation::Notify_Groups_Enabled(Client_Side_Object &object) {
  if (Client *const client = Client::Instance()) {
    if (Is_Formation(object)) {
      client->Notify_Groups_Collective_Enabled(&object);
    } else {
      client->Notify_Groups_Enabled(&object);
    }
  }
}

// A formation speaks with its leading member's voice.
Client_Manifestation *Client_Presentation::First_Group_Member(Client_Side_Object &group) {
  // Null for a group that is not a formation and for a formation without a leading member.
  const auto *const formation = dynamic_cast<const Formation_Replica *>(&group);
  Client_Side_Object *const leader = formation != nullptr ? formation->Leading_Member() : nullptr;
  return leader != nullptr ? Part_Of<Client_Manifestation>(*leader, Client_Manifestation::CLIENT_MANIFESTATION_ID)
                           : nullptr;
}

// A body carries the marker on its own node; anything else with a place
// has it standing in the scene above that place.
Indicator *Client_Presentation::Create_Indicator(Client_Manifestation &object, const int32_t indicatorId) {
  auto *const indicator = new Indicator(indicatorId);
  indicator->Set_Keeper(this);
  indicators.insert(indicator);
  // The body is tried first, so an object that passes both tests has the marker riding on its
  // node. One that passes neither still gets a marker, listed but attached to nothing.
  if (auto *const body = dynamic_cast<Client_Physical_Object *>(&object)) {
    indicator->Attach_To(object, *body, BODY_OFFSET);
  } else if (auto *const spatial = dynamic_cast<Client_Spatial *>(&object)) {
    indicator->Attach_Above(object, spatial->Position());
  }
  return indicator;
}

// A marker that went with its body has told us already.
void Client_Presentation::Delete_Indicator(Indicator *const indicator) {
  // Compares the pointer without following it, so a marker that is already gone can be passed in.
  if (indicators.erase(indicator) == 0) {
    return;
  }
  indicator->Set_Keeper(nullptr);
  indicator->Remove_From_View();
  delete indicator;
}

// Drops the entry without deleting the marker.
void Client_Presentation::Forget(Indicator &indicator) { indicators.erase(&indicator); }

void Client_Presentation::Forget_Effect(Effect &effect) {
  // Effects may end at the same millisecond: with two listed at 5400, the pointer comparison picks
  // the one that is going and leaves the other.
  const auto [first, last] = effects.equal_range(effect.Expiry());
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == &effect) {
      effects.erase(entry);
      return;
    }
  }
}

Client_Presentation::Effect *Client_Presentation::Make_Effect(Animation_resource &model) {
  auto *const effect = new Effect(*this);
  const uint32_t now = Time_Manager::Client_Clock().Current_Milliseconds();
  // Has to run before the effect is listed, since it sets the expiry used as the key.
  effect->Play(model, now);
  effects.emplace(effect->Expiry(), effect);
  effect->Set_Flag(Renderable::FOG_HIDDEN, true);
  effect->Set_Flag(Renderable::PICK_TARGET, false);
  return effect;
}

void Client_Presentation::Show_Effect_At(Animation_resource &model, const Vec3<float> &position, const float yaw,
                                         const float pitch) {
  Scene_manager *const scene = Client_Landscape::Scene();
  // Checked before the effect is made, so that none is listed without a scene to show it.
  if (scene == nullptr) {
    return;
  }
  Effect *const effect = Make_Effect(model);
  effect->set_position(position, 1);
  // Pitch comes first in the array, the reverse of the parameter order.
  const float angles[2] = {pitch, yaw};
  effect->set_direction(angles);
  scene->Add_Renderable(*effect);
}

void Client_Presentation::Show_Effect_Scaled(Animation_resource &model, const Vec3<float> &position,
                                             const Vec3<float> &scale, const Vec3<float> &direction) {
  Scene_manager *const scene = Client_Landscape::Scene();
  if (scene == nullptr) {
    return;
  }
  Effect *const effect = Make_Effect(model);
  effect->set_position(position, 1);
  effect->Set_Scale(scale);
  float angles[2] = {0.0f, 0.0f};
  // Fills both angles from the direction, in the order set_direction takes them.
  direction.Get_X_And_Z_Angles(angles[0], angles[1]);
  effect->set_direction(angles);
  scene->Add_Renderable(*effect);
}

void Client_Presentation::Attach_Effect(Animation_resource &model, Client_Side_Object &physicalObject) {
  auto *const body = dynamic_cast<Client_Physical_Object *>(&physicalObject);
  if (body == nullptr) {
    return;
  }
  Effect *const effect = Make_Effect(model);
  // Undoes the fog flag Make_Effect set; the effect rides on the body's node and gets no position
  // of its own here.
  effect->Set_Flag(Renderable::FOG_HIDDEN, false);
  body->add_child(effect);
}

// Oldest first; each effect takes itself off the list as it goes.
void Client_Presentation::Expire_Effects(const uint32_t now) {
  // An effect ending at 5400 survives a call at 5400 and goes at 5401. The loop advances because
  // each delete erases the first entry through Forget_Effect, so listed effects must still have
  // their owner.
  while (!effects.empty() && effects.begin()->first < now) {
    delete effects.begin()->second;
  }
}

// Unlike the destructor, leaves the effects their owner, since the loop ends only when they have
// erased themselves.
void Client_Presentation::Remove_All_Effects() {
  while (!effects.empty()) {
    delete effects.begin()->second;
  }
}

// Hidden: not drawn at all, or standing on land the local player has not
// explored.
bool Client_Presentation::Is_Hidden_On_Landscape(Client_Side_Object &physicalObject) {
  const auto *const body = dynamic_cast<const Client_Physical_Object *>(&physicalObject);
  // An object without a body is never reported hidden.
  if (body == nullptr) {
    return false;
  }
  if ((body->Flags() & Renderable::VISIBLE) == 0) {
    return true;
  }
  return body->Hidden_By_Fog_Now(Landscape::Current());
}

void Client_Presentation::Take_Over_Display_Settings(Client_Side_Object &physicalObject,
                                                     const Manifestor_Blueprint &blueprint) {
  auto *const body = dynamic_cast<Client_Physical_Object *>(&physicalObject);
  const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(&blueprint);
  // Both the object and its blueprint must be physical, or no setting is touched.
  if (body == nullptr || physical == nullptr) {
    return;
  }
  body->Set_Flag(Renderable::VISIBLE, physical->Get_Renderable());
  // Either quality is enough to make the body pickable.
  body->Set_Flag(Renderable::PICK_TARGET, physical->Get_Selectable() || physical->Get_Targetable());
  body->Set_Flag(Renderable::FOG_HIDDEN, physical->Get_Hidden_By_Fog_Of_War());
  // A dynamic shadow replaces the static one.
  body->Set_Dynamic_Shadow(physical->Get_Dynamic_Shadow());
  // With both shadows in the blueprint this is false; with the static one alone it is true.
  body->Set_Casts_Shadow(!physical->Get_Dynamic_Shadow() && physical->Get_Static_Shadow());
  body->Set_Terrain_Tilt_Footprint(physical->Get_Perpendicular_To_Landscape());
}

void Client_Presentation::Effect_Message(Client_Side_Object &object, const uint8_t messageType,
                                         const int32_t specialEffectTag, const Animation_resource *const model) {
  // The listener is optional; without one the message is dropped.
  if (effectListener) {
    effectListener(object, messageType, specialEffectTag, model);
  }
}

// Gives one record per object and tag, holding all its points: three effects of one tag on a body
// make one record with three points, oldest first. Tags are saved by name, which is what
// Restart_Looping_Effect looks up.
std::vector<Manifestation_Presentation::Saved_Looping_Effect> Client_Presentation::Saved_Looping_Effects() const {
  std::vector<Saved_Looping_Effect> saved;
  for (const auto &[objectId, byTag] : Client_Physical_Object::Looping_Effect_Points()) {
    for (const auto &[tag, points] : byTag) {
      const std::string &name = Game_Set::Special_Effect_Tags.Get(tag);
      saved.push_back({objectId, name.empty() ? "<Out Of Range>" : name, points});
    }
  }
  return saved;
}

// Starts one effect at one point, so a saved record needs a call for each of its points, in their
// order, to keep the oldest first for Detach_Schematic. False, with nothing started, when the
// object has no body or the name has no tag.
bool Client_Presentation::Restart_Looping_Effect(Client_Side_Object &object, const std::string &effectName,
                                                 const Vec3<float> &point) {
  auto *const body = dynamic_cast<Client_Physical_Object *>(&object);
  const int32_t tag = Game_Set::Special_Effect_Tags.Find(effectName, true);
  if (body == nullptr || tag < 0) {
    return false;
  }
  body->Attach_Schematic(tag, point);
  return true;
}
