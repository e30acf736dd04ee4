#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <vector>

// What makes a package reach its reactions: the game events that trigger
// it. Every game event has a trigger of its own name.
class Package_Receipt_Trigger_Blueprint : public Named_Blueprint {
 public:
  explicit Package_Receipt_Trigger_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}
  explicit Package_Receipt_Trigger_Blueprint(const std::string &name) : Named_Blueprint(name) {}

  void Add_Game_Event(const int32_t gameEventId) { gameEvents.push_back(gameEventId); }
  const std::vector<int32_t> &Get_Game_Events() const { return gameEvents; }

  static inline Named_Blueprint_Mapper<Package_Receipt_Trigger_Blueprint> Registry;

 private:
  std::vector<int32_t> gameEvents;
};
