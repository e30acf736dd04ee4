#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <memory>
#include <string>

class Text_File_Parser;
class Value_Determination_Blueprint;

// WAIT_FOR and a value: that many seconds of game time.
class Flow_Wait_For_Blueprint : public Flow_Node_Blueprint {
 public:
  explicit Flow_Wait_For_Blueprint(Text_File_Parser &parser);
  ~Flow_Wait_For_Blueprint() override;

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "WAIT_FOR"; }
  std::string Describe() const override;
  const Value_Determination_Blueprint &Get_Duration() const { return *duration; }

 private:
  std::unique_ptr<Value_Determination_Blueprint> duration;
};

// Waits from its first step until more than the duration has passed on the
// server clock. A duration of 0 or less, or not a number, is done at once.
class Flow_Wait_For : public Flow_Node {
 public:
  static constexpr float NOT_TAKEN = -1.0f;

  explicit Flow_Wait_For(const Flow_Wait_For_Blueprint &blueprint) : blueprint(blueprint) {}

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  // The start time; the duration is evaluated again at the next step.
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  float Get_Start_Time() const { return startTime; }

 private:
  const Flow_Wait_For_Blueprint &blueprint;
  float startTime = NOT_TAKEN;
  float duration = NOT_TAKEN;
};
