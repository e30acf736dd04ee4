#pragma once

#include "gameset/Player_Message_Action_Blueprint.h"

#include <memory>

class Position_Determination_Blueprint;
class Value_Determination_Blueprint;

// The scripts' camera moves, each a message to the clients of the found
// players (a place is its position, then its pitch and heading; times are
// in seconds). The finder comes last on the line, after the kind's own
// arguments, save for stop and skip, where it comes first.

// STORE_CAMERA_POSITION finder (153): remember where the camera is.
class Store_Camera_Position_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_STORE = 153;
  explicit Store_Camera_Position_Blueprint(Text_File_Parser &parser);

 private:
  bool Write_Fields(Server_Side_Object &, Network_Packet &) const override { return true; }
};

// SNAP_CAMERA_TO_STORED_POSITION finder (164).
class Snap_Camera_To_Stored_Position_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SNAP_TO_STORED = 164;
  explicit Snap_Camera_To_Stored_Position_Blueprint(Text_File_Parser &parser);

 private:
  bool Write_Fields(Server_Side_Object &, Network_Packet &) const override { return true; }
};

// SNAP_CAMERA_TO_POSITION position finder (163): nothing is sent when the
// place cannot be worked out.
class Snap_Camera_To_Position_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SNAP_TO_POSITION = 163;
  explicit Snap_Camera_To_Position_Blueprint(Text_File_Parser &parser);
  ~Snap_Camera_To_Position_Blueprint() override;

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Position_Determination_Blueprint> position;
};

// INTERPOLATE_CAMERA_TO_POSITION position time finder (161).
class Interpolate_Camera_To_Position_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_INTERPOLATE_TO_POSITION = 161;
  explicit Interpolate_Camera_To_Position_Blueprint(Text_File_Parser &parser);
  ~Interpolate_Camera_To_Position_Blueprint() override;

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Position_Determination_Blueprint> position;
  std::unique_ptr<Value_Determination_Blueprint> time;
};

// INTERPOLATE_CAMERA_TO_STORED_POSITION time finder (162).
class Interpolate_Camera_To_Stored_Position_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_INTERPOLATE_TO_STORED = 162;
  explicit Interpolate_Camera_To_Stored_Position_Blueprint(Text_File_Parser &parser);
  ~Interpolate_Camera_To_Stored_Position_Blueprint() override;

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::unique_ptr<Value_Determination_Blueprint> time;
};

// STOP_CAMERA_PATH_PLAYBACK and SKIP_CAMERA_PATH_PLAYBACK finder
// [SKIP_ACTIONS] (166, 167): end the path where the camera is, or at its
// last key; the byte says whether the path's closing actions still run.
class Camera_Path_Ending_Blueprint : public Player_Message_Action_Blueprint {
 public:
  bool Get_Run_Actions() const { return runActions; }

 protected:
  Camera_Path_Ending_Blueprint(Text_File_Parser &parser, uint8_t messageType);

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  bool runActions = true;
};

class Stop_Camera_Path_Playback_Blueprint : public Camera_Path_Ending_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_STOP = 166;
  explicit Stop_Camera_Path_Playback_Blueprint(Text_File_Parser &parser)
      : Camera_Path_Ending_Blueprint(parser, MESSAGE_STOP) {}
};

class Skip_Camera_Path_Playback_Blueprint : public Camera_Path_Ending_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SKIP = 167;
  explicit Skip_Camera_Path_Playback_Blueprint(Text_File_Parser &parser)
      : Camera_Path_Ending_Blueprint(parser, MESSAGE_SKIP) {}
};
