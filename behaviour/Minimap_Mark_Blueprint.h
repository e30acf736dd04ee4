#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>
#include <memory>

class Network_Packet;
class Position_Determination_Blueprint;
class Value_Determination_Blueprint;

// A mark on the minimaps of the players its finder finds: a place, a colour
// (fixed, or the colour of the owning player of what a second finder finds
// first) and the mark's own timing. The message goes to each found player's
// own client; other found objects are passed over.
class Minimap_Mark_Blueprint : public Finder_Action_Blueprint {
 public:
  ~Minimap_Mark_Blueprint() override;
  void Execute(Server_Side_Object *context) override;

 protected:
  // Reads the position and the colour; the timing and the finder are the
  // kind's to read.
  Minimap_Mark_Blueprint(Text_File_Parser &parser, uint8_t messageType);
  // The values after the colour.
  virtual void Write_Timing(Server_Side_Object &context, Network_Packet &packet) const = 0;

 private:
  uint32_t Colour_For(Server_Side_Object &context) const;

  uint8_t messageType;
  std::unique_ptr<Position_Determination_Blueprint> position;
  uint32_t fixedColour = 0;
  const Object_Finder_Blueprint *colourFinder = nullptr;
};

// COLLAPSING_CIRCLE_ON_MINIMAP position colour period repetitions finder
// (201): a circle shrinking to its centre once a period, repetitions times.
class Collapsing_Circle_On_Minimap_Blueprint : public Minimap_Mark_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_MINIMAP_CIRCLE = 201;

  explicit Collapsing_Circle_On_Minimap_Blueprint(Text_File_Parser &parser);
  ~Collapsing_Circle_On_Minimap_Blueprint() override;

 private:
  void Write_Timing(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Value_Determination_Blueprint> period;
  std::unique_ptr<Value_Determination_Blueprint> repetitions;
};

// SHOW_BLINKING_DOT_ON_MINIMAP position colour duration finder (123): a dot
// blinking for the duration in seconds.
class Show_Blinking_Dot_On_Minimap_Blueprint : public Minimap_Mark_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_MINIMAP_DOT = 123;

  explicit Show_Blinking_Dot_On_Minimap_Blueprint(Text_File_Parser &parser);
  ~Show_Blinking_Dot_On_Minimap_Blueprint() override;

 private:
  void Write_Timing(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Value_Determination_Blueprint> duration;
};
