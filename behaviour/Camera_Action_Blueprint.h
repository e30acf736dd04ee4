#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <memory>

class Camera_Path_Blueprint;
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

// PLAY_CAMERA_PATH "name" finder (159): each found player's client flies
// the path as worked out for that player. A name no path has makes the
// action invalid.
class Play_Camera_Path_Blueprint : public Player_Message_Action_Blueprint {
 public:
  // The start value and play mode of a flight a script begins: from the
  // path's start, on the game clock.
  static constexpr uint8_t START_VALUE[4] = {0, 0, 0, 0};
  static constexpr uint8_t PLAY_MODE[4] = {2, 0, 0, 0};

  explicit Play_Camera_Path_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

  const Camera_Path_Blueprint *Get_Path() const { return path; }

 private:
  // Each player's keys differ, so Execute sends; nothing is written here.
  bool Write_Fields(Server_Side_Object &, Network_Packet &) const override { return false; }

  const Camera_Path_Blueprint *path = nullptr;
};
