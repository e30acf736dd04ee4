#pragma once

#include "clientserver/Client_Manifestation.h"
#include "core/Vec3.h"
#include "orders/Order_Processor.h"

#include <cstdint>
#include <memory>
#include <string>

class Renderable;

// A replica that mirrors its server twin's order queue, as the client's
// orders and tasks see it: the object they show progress and routes for.
// The world's client order processors are the replicas.
class Order_Replica : public virtual Client_Manifestation, public Order_Processor {
 public:
  // The most derived class builds the shared bases again with the same
  // values.
  Order_Replica(int32_t networkId, Manifestor_Blueprint *blueprint);

  // Whether waypoint flags stand for this object: it is selected by the
  // player who controls it.
  bool Shows_Task_Markers() const;
  // The replica's amount of the item.
  virtual float Held_Item(int16_t item) const = 0;
  // A marker showing the model at the place in the client's scene while it
  // lives.
  virtual std::unique_ptr<Renderable> Make_Marker(const std::string &modelName, const Vec3<float> &place) const = 0;
};
