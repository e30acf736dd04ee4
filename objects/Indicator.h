#pragma once

#include "core/Safe_Reference_Target.h"
#include "core/Vec3.h"
#include "v/Structures/Renderable.h"

#include <cstdint>

class Client_Manifestation;
struct Animation_resource;

// A small model floating over a client object to show a state the game set
// names; several on one object stack upwards two units apart. It also
// stands for markers, which have no model of their own.
class Indicator : public Renderable {
 public:
  // Units between stacked indicators.
  static constexpr float STACK_STEP = 2.0f;

  explicit Indicator(int32_t indicatorId);
  // A marker's representation: the model (borrowed; the game set's default
  // indicator model when null), unselected, in the client's scene at the
  // place and orientation (pitch, heading), standing for the object.
  Indicator(Client_Manifestation *object, Animation_resource *model, const Vec3<float> &position,
            const float orientation[2]);
  // Leaves the client's view; holders of safe references are told.
  ~Indicator() override;

  // Stands in the scene at the point, above the indicators the object
  // carries already.
  void Attach_Above(Client_Manifestation &object, const Vec3<float> &point);
  // Rides on the body's own node at the offset from it.
  void Attach_To(Client_Manifestation &object, Renderable &body, const Vec3<float> &offset);
  // Out of the scene, not deleted.
  void Remove_From_View();
  // A selected marker's representation is drawn at full light, unshaded.
  void Set_Selected(bool flag);

  int32_t Indicator_Id() const { return indicatorId; }
  int32_t Stack_Slot() const { return stackSlot; }
  Client_Manifestation *Object() const { return object; }

  // Told when the indicator goes, whoever deletes it: the node of the body
  // it rides on deletes it with the body. Borrowed; null for none.
  class Keeper {
   public:
    virtual ~Keeper() = default;
    virtual void Forget(Indicator &indicator) = 0;
  };
  void Set_Keeper(Keeper *newKeeper) { keeper = newKeeper; }

 private:
  void Take_Slot(Client_Manifestation &on);
  void Show_Model();

  int32_t indicatorId;
  Client_Manifestation *object = nullptr;
  int32_t stackSlot = -1;
  Keeper *keeper = nullptr;
};
