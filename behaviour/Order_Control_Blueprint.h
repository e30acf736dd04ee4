#pragma once

#include "gameset/Action_Blueprint.h"
#include "gameset/Each_Found_Action_Blueprint.h"

// The actions that steer the order queues of what a finder finds. Objects
// without an order queue ignore them.

// ABORT_TASK finder: ends the current task of the active order, as
// TERMINATE_TASK does.
class Abort_Task_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Abort_Task_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// CANCEL_ORDER finder: cancels the first order of the queue only.
class Cancel_Order_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Cancel_Order_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// RESUME_ORDER finder: resumes every suspended order of the queue.
class Resume_Order_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Resume_Order_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// SUSPEND_ORDER finder: suspends the active order.
class Suspend_Order_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Suspend_Order_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// TERMINATE_ORDER finder: terminates the active order.
class Terminate_Order_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Terminate_Order_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// TERMINATE_TASK finder: ends the current task of the active order.
class Terminate_Task_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Terminate_Task_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// REEVALUATE_TASK_PROXIMITY finder: an object-reference task in progress
// looks again whether it is near enough to its target; other tasks are left
// alone.
class Reevaluate_Task_Proximity_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Reevaluate_Task_Proximity_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// REEVALUATE_TASK_TARGET finder: the task in progress looks for its target
// again.
class Reevaluate_Task_Target_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Reevaluate_Task_Target_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

// TERMINATE_THIS_ORDER: ends the innermost order whose sequence is running,
// or else the order of the innermost running task, whatever the context.
class Terminate_This_Order_Blueprint : public Action_Blueprint {
 public:
  explicit Terminate_This_Order_Blueprint(Text_File_Parser &) {}

  void Execute(Server_Side_Object *context) override;
};

// TERMINATE_THIS_TASK: ends the innermost task whose sequence is running;
// nothing outside a task's sequence.
class Terminate_This_Task_Blueprint : public Action_Blueprint {
 public:
  explicit Terminate_This_Task_Blueprint(Text_File_Parser &) {}

  void Execute(Server_Side_Object *context) override;
};
