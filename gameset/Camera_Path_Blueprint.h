#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <memory>
#include <vector>

class Position_Determination_Blueprint;
class Server_Side_Object;
class Value_Determination_Blueprint;

// A recorded path of the camera: its keys are worked out on the server for
// the player who is to fly it, and the path's closing actions run there
// once that player's client reports the flight over.
class Camera_Path_Blueprint : public Named_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_PLAY_PATH = 159;

  explicit Camera_Path_Blueprint(Text_File_Parser &parser);
  ~Camera_Path_Blueprint() override;

  const char *Get_Type_Name() const override { return "Camera Path"; }
  // INTERPOLATE_TO place time (an entry that does not read is skipped),
  // START_AT_CURRENT_CAMERA_POSITION, LOOP_CAMERA_PATH and
  // POST_PLAY_SEQUENCE. A path without keys cannot be flown: the block
  // leaves it invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Sends the player's client, addressed to the player, the path worked out
  // for that player: the id, startValue, the keys (place, pitch and heading,
  // time in seconds), playMode. Nothing is sent when a key's place cannot
  // be worked out (false).
  bool Send_Path(Server_Side_Object &player, const uint8_t (&startValue)[4], const uint8_t (&playMode)[4]) const;

  size_t Key_Count() const { return keys.size(); }
  // The flight begins where the camera stands.
  bool Starts_At_Current() const { return startAtCurrent; }
  bool Loops() const { return loop; }
  Action_Sequence &Get_Post_Play_Sequence() const { return postPlaySequence; }

  static inline Named_Blueprint_Mapper<Camera_Path_Blueprint> Registry;

 private:
  struct Key {
    std::unique_ptr<Position_Determination_Blueprint> place;
    std::unique_ptr<Value_Determination_Blueprint> time;
  };

  void Read_Key(Text_File_Parser &parser);

  std::vector<Key> keys;
  bool startAtCurrent = false;
  bool loop = false;
  mutable Action_Sequence postPlaySequence;
};
