#pragma once

#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "gameset/Action_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Internal_Trigger_Blueprint.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/core/Memory_File.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Counts the firings of a trigger it is appended to.
class Counting_Action : public Action_Blueprint {
 public:
  explicit Counting_Action(int32_t &count) : count(count) {}
  void Execute(Server_Side_Object *) override { ++count; }

 private:
  int32_t &count;
};

// The server clock driven by hand: it starts at 1 s and each tick moves it by
// an even number of milliseconds, so that the seconds it gives are the
// decimals the tests write.
class Hand_Driven_Server_Clock {
 public:
  Hand_Driven_Server_Clock() {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(ticks);
    // The first step after a reset counts 50 ms.
    clock.Set_Multiplier(20.0f);
    clock.Update();
  }
  ~Hand_Driven_Server_Clock() {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(Tick_Source::System());
  }
  Hand_Driven_Server_Clock(const Hand_Driven_Server_Clock &) = delete;
  Hand_Driven_Server_Clock &operator=(const Hand_Driven_Server_Clock &) = delete;

  // One server tick of that many milliseconds (even).
  void Tick(const uint32_t milliseconds) {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Set_Multiplier(static_cast<float>(milliseconds / 2));
    ticks.Advance(2);
    clock.Update();
  }

 private:
  Manual_Tick_Source ticks;
};

// The trigger of the TRIGGER line, read as a task reads it, with a counting
// action behind the actions of its body. The lines after the block stay for
// the parser.
inline std::unique_ptr<Internal_Trigger_Blueprint> Read_Trigger(Text_File_Parser &parser, int32_t &fired) {
  EXPECT_TRUE(parser.Next_Keyword());
  EXPECT_EQ(parser.Get_Keyword(), GSK_TRIGGER);
  parser.Begin_Block(GSK_END_TRIGGER);
  std::unique_ptr<Internal_Trigger_Blueprint> trigger = Trigger_create(parser);
  if (trigger != nullptr) {
    trigger->Get_Actions().Append(std::make_unique<Counting_Action>(fired));
  }
  return trigger;
}

inline std::unique_ptr<Text_File_Parser> Text_Parser(const std::string &text) {
  return std::make_unique<Text_File_Parser>(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())),
                                            &Game_Set_Keyword_Table());
}

// A trigger declared by the one line, with an empty body.
inline std::unique_ptr<Internal_Trigger_Blueprint> Declare_Trigger(const std::string &line, int32_t &fired) {
  const std::unique_ptr<Text_File_Parser> parser = Text_Parser(line + "\nEND_TRIGGER\n");
  return Read_Trigger(*parser, fired);
}
