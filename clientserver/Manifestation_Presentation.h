#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>
#include <vector>

class Animation_resource;
class Client_Manifestation;
class Client_Side_Object;
class Indicator;
class Manifestor_Blueprint;

// What client replicas made from blueprints ask of the world that shows
// them: the client's selection groups, the markers over objects, the
// special effects in the scene and the physical objects' display. Those
// subsystems build on this one, so they provide the implementation and
// install it; without one nothing is shown and no group exists.
class Manifestation_Presentation {
 public:
  virtual ~Manifestation_Presentation() = default;

  // The object leaves every selection group of the client.
  virtual void Remove_From_Groups(Client_Side_Object &object) = 0;
  virtual void Notify_Groups_Disabled(Client_Side_Object &object) = 0;
  virtual void Notify_Groups_Enabled(Client_Side_Object &object) = 0;
  // The first member of a group (an object that answers the group
  // interface) that has a sound source; null when it has none.
  virtual Client_Manifestation *First_Group_Member(Client_Side_Object &group) = 0;

  // A new marker over the object; null when it cannot be made.
  virtual Indicator *Create_Indicator(Client_Manifestation &object, int32_t indicatorId) = 0;
  // Takes the marker off the view and deletes it.
  virtual void Delete_Indicator(Indicator *indicator) = 0;

  // Effects the client keeps in its scene until their animation has played.
  virtual void Show_Effect_At(Animation_resource &model, const Vec3<float> &position, float yaw, float pitch) = 0;
  // Placed at the position, scaled, and turned to face along the direction.
  virtual void Show_Effect_Scaled(Animation_resource &model, const Vec3<float> &position, const Vec3<float> &scale,
                                  const Vec3<float> &direction) = 0;
  // Attached to the model of a physical object.
  virtual void Attach_Effect(Animation_resource &model, Client_Side_Object &physicalObject) = 0;
  // Once a client frame: effects whose animation has played by now (client
  // milliseconds) go.
  virtual void Expire_Effects(uint32_t now) = 0;
  // The scene the effects stand in is going: every effect still shown goes
  // first, while what it draws with is still there.
  virtual void Remove_All_Effects() = 0;
  // Told of each special effect a replica's message starts (the model its
  // blueprint or the game set maps the tag to) and of each looping effect a
  // message stops (model null), whatever the scene then shows of it.
  virtual void Effect_Message(Client_Side_Object & /*object*/, uint8_t /*messageType*/, int32_t /*specialEffectTag*/,
                              const Animation_resource * /*model*/) {}

  // A looping effect as the client's saved state keeps it: the body, the
  // effect's name ("<Out Of Range>" for a tag the game set does not name)
  // and the point of each effect of it the body runs, oldest first.
  struct Saved_Looping_Effect {
    int32_t objectId = 0;
    std::string effectName;
    std::vector<Vec3<float>> points;
  };
  // By body, then by effect tag; none while nothing runs.
  virtual std::vector<Saved_Looping_Effect> Saved_Looping_Effects() const { return {}; }
  // Starts the named looping effect again at the point; false when the
  // object is no body or the name no effect of the game set.
  virtual bool Restart_Looping_Effect(Client_Side_Object & /*object*/, const std::string & /*effectName*/,
                                      const Vec3<float> & /*point*/) {
    return false;
  }

  // A physical object (one that answers the physical interface) hidden on
  // the landscape plays no sounds.
  virtual bool Is_Hidden_On_Landscape(Client_Side_Object &physicalObject) = 0;
  virtual void Take_Over_Display_Settings(Client_Side_Object &physicalObject,
                                          const Manifestor_Blueprint &blueprint) = 0;

  // Not owned; null removes it.
  static void Install(Manifestation_Presentation *presentation);
  static Manifestation_Presentation *Installed();
};
