#pragma once

#include "clientserver/Server_Persistent.h"
#include "core/Vec3.h"
#include "v/Structures/Positional.h"

#include <cstdint>

class Network_Packet;
class Text_File_Manipulator;

// A server object with a place: saved as POSITION and sent to the replica as
// twelve bytes (x, y, z as little-endian floats).
class Server_Positional : public virtual Server_Persistent, public virtual Positional {
 public:
  static constexpr int32_t SERVER_POSITIONAL_ID = 2010;
  static constexpr uint8_t UPDATE_POSITION = 212;
  static constexpr int32_t KEYWORD_POSITION = 16003;
  // The server's queue of state updates that position and heading changes
  // go on; they are written when it is drained, with the state of then.
  static constexpr int32_t STATE_UPDATE_QUEUE = 1;

  explicit Server_Positional(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // notify queues update code 212, for moves the replica learns of no other
  // way.
  virtual void Set_Position(float x, float y, float z, bool notify);
  virtual void Set_Position(const Vec3<float> &newPosition, bool notify);
  void set_position(const Vec3<float> &newPosition, int32_t notify) override;
  bool Place_In_World(Vec3<float> &at) const override {
    at = position;
    return true;
  }

  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);

 protected:
  void Write_Position(Network_Packet &packet) const;
  void Write_Position_Line(Text_File_Writer &writer) const;
  bool Read_Position_Keyword(Text_File_Parser &parser);
  // Queues an update code for this object on the state-update queue; nothing
  // while no server runs.
  void Queue_Update(uint8_t updateCode) const;
};
