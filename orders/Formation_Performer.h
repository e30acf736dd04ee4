#pragma once

class Server_Side_Object;

// What a task needs of a formation that performs it: the formations live
// above the orders, so they answer through this. A formation's tasks are
// judged by its first member's rules, and it reaches as far as its layout.
class Formation_Performer {
 public:
  virtual ~Formation_Performer() = default;

  // Null without members.
  virtual Server_Side_Object *Get_First_Member() const = 0;
  // Half the larger of the layout's width and depth.
  virtual float Performer_Radius() const = 0;
  // Every member stands in its slot.
  virtual bool All_Members_In() const = 0;
  // After a task that let the members go their own ways: they come back
  // into their slots. Nothing when none went.
  virtual void Re_Form_If_Flagged() = 0;
};
