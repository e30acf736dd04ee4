#pragma once

#include "gameset/Internal_Trigger.h"
#include "v/Structures/Spatial.h"

class Attachment_Point_Trigger_Blueprint;

class Attachment_Point_Trigger : public Internal_Trigger {
 public:
  explicit Attachment_Point_Trigger(const Attachment_Point_Trigger_Blueprint &blueprint) : blueprint(blueprint) {}

  Internal_Trigger_Kind Get_Kind() const override { return Internal_Trigger_Kind::ATTACHMENT_POINT; }
  // While the body plays an animation that the game set does not let orders
  // cut short, the order waits; idle bodies and objects without one never
  // hold it up.
  bool Allows_Interruption(Server_Side_Object &object, bool &flag) const override;
  // Fires once per switch in the asked direction since the previous tick, in
  // the order the animation made them, with the point's place as the
  // current attachment point meanwhile.
  bool Test_And_Fire(Server_Side_Object &object) override;

  // The place of the point whose switch is firing, innermost firing first;
  // null while none fires. Position expressions read it.
  static const Spatial *Get_Current_Attachment_Point();

 private:
  const Attachment_Point_Trigger_Blueprint &blueprint;
};
