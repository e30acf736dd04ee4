#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <cstdint>
#include <memory>

class Position_Determination_Blueprint;

// The actions on one line of the found players' mission objectives, named
// by the string-table key of its text (sent as the key's entry index): hide
// it, show it, show it greyed, point at a place or follow objects on the
// map, or stop pointing. A key the string table lacks drops the line.
class Mission_Objectives_Entry_Blueprint : public Player_Message_Action_Blueprint {
 public:
  int32_t Get_Key() const { return key; }

 protected:
  // Reads the key; the rest is the kind's to read.
  Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser, uint8_t messageType);
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

 private:
  int32_t key = -1;
};

// The kinds whose line is the key and the players finder.
class Plain_Objectives_Entry_Blueprint : public Mission_Objectives_Entry_Blueprint {
 protected:
  Plain_Objectives_Entry_Blueprint(Text_File_Parser &parser, uint8_t messageType);
};

// HIDE_MISSION_OBJECTIVES_ENTRY key finder (136).
class Hide_Mission_Objectives_Entry_Blueprint : public Plain_Objectives_Entry_Blueprint {
 public:
  explicit Hide_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser)
      : Plain_Objectives_Entry_Blueprint(parser, 136) {}
};

// SHOW_MISSION_OBJECTIVES_ENTRY key finder (137).
class Show_Mission_Objectives_Entry_Blueprint : public Plain_Objectives_Entry_Blueprint {
 public:
  explicit Show_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser)
      : Plain_Objectives_Entry_Blueprint(parser, 137) {}
};

// SHOW_MISSION_OBJECTIVES_ENTRY_INACTIVE key finder (138).
class Show_Mission_Objectives_Entry_Inactive_Blueprint : public Plain_Objectives_Entry_Blueprint {
 public:
  explicit Show_Mission_Objectives_Entry_Inactive_Blueprint(Text_File_Parser &parser)
      : Plain_Objectives_Entry_Blueprint(parser, 138) {}
};

// STOP_INDICATING_POSITION_OF_MISSION_OBJECTIVES_ENTRY key finder (140).
class Stop_Indicating_Position_Of_Mission_Objectives_Entry_Blueprint : public Plain_Objectives_Entry_Blueprint {
 public:
  explicit Stop_Indicating_Position_Of_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser)
      : Plain_Objectives_Entry_Blueprint(parser, 140) {}
};

// INDICATE_POSITION_OF_MISSION_OBJECTIVES_ENTRY key position finder (139):
// the place's x and z; nothing is sent when it cannot be worked out.
class Indicate_Position_Of_Mission_Objectives_Entry_Blueprint : public Mission_Objectives_Entry_Blueprint {
 public:
  explicit Indicate_Position_Of_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser);
  ~Indicate_Position_Of_Mission_Objectives_Entry_Blueprint() override;

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Position_Determination_Blueprint> position;
};

// TRACK_OBJECT_POSITION_FROM_MISSION_OBJECTIVES_ENTRY key objects players
// (141): the ids of the objects found, in the finder's order; nothing is
// sent when none is found.
class Track_Object_Position_From_Mission_Objectives_Entry_Blueprint : public Mission_Objectives_Entry_Blueprint {
 public:
  explicit Track_Object_Position_From_Mission_Objectives_Entry_Blueprint(Text_File_Parser &parser);

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  const Object_Finder_Blueprint *objects = nullptr;
};
