#pragma once

#include <cstdint>

class Keyword_Table;
class Server_Side_Object;
class Text_File_Manipulator;
class Text_File_Parser;
class Text_File_Writer;

enum class Internal_Trigger_Kind : int32_t {
  ANIMATION_LOOP = 1,
  ATTACHMENT_POINT = 2,
  COLLISION = 3,
  CONSTANT_ASSESSMENT = 4,
  STRUCK_FLOOR = 5,
  TIMER = 6,
};

// A task's watch on what happens to the object performing it, made from a
// trigger blueprint when the task enters the phase it applies to and tested
// on every task update. Owned by the task's trigger list; server only.
class Internal_Trigger {
 public:
  // Save keywords of a trigger's state block.
  enum Keyword : int32_t {
    PERIOD = 14100,
    REFERENCE_TIME = 14101,
  };

  Internal_Trigger() = default;
  Internal_Trigger(const Internal_Trigger &) = delete;
  Internal_Trigger &operator=(const Internal_Trigger &) = delete;
  virtual ~Internal_Trigger() = default;

  virtual Internal_Trigger_Kind Get_Kind() const = 0;
  // Whether a newly given order may interrupt the object's current order
  // now. The flag is the order processor's, which some kinds set as well.
  virtual bool Allows_Interruption(Server_Side_Object &object, bool &flag) const;
  // Runs the blueprint's actions on the object as often as the trigger's
  // event happened since the previous test; true when they ran.
  virtual bool Test_And_Fire(Server_Side_Object &object) = 0;
  // A server time up to which a test certainly fires nothing, so that a
  // task whose triggers are all quiet skips testing them. Minus infinity,
  // the default, has the trigger tested on every update.
  virtual float Quiet_Until() const;
  // The trigger's own lines of its state block, at the writer's indent.
  virtual bool Write_State(Text_File_Writer &writer) const;
  // One line of the state block; words a kind does not know are ignored.
  virtual bool Read_State(Text_File_Parser &parser);

  // Reads the lines of a saved state block, whose closing word the caller
  // has begun, up to and closing that block. False when the file ends first.
  bool Read_State_Block(Text_File_Parser &parser);

  static const Keyword_Table &State_Keywords();
  // Lets a save's reader or writer know the state block's words.
  static void Write_Keyword_Table(Text_File_Manipulator &manipulator);
};
