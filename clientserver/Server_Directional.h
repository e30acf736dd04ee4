#pragma once

#include "clientserver/Server_Persistent.h"
#include "v/Structures/Directional.h"

#include <cstdint>

class Network_Packet;
class Text_File_Manipulator;

// A server object that faces a way: pitch, then facing about the vertical
// axis (0 looks toward -z). Saved as ORIENTATION and sent to the replica as
// the 16-bit angle code.
class Server_Directional : public virtual Server_Persistent, public virtual Directional {
 public:
  static constexpr int32_t SERVER_DIRECTIONAL_ID = 2012;
  static constexpr uint8_t UPDATE_HEADING = 213;
  static constexpr int32_t KEYWORD_ORIENTATION = 17004;

  explicit Server_Directional(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // notify queues update code 213.
  void Set_Facing(const float angles[2], bool notify);
  void Set_Heading(float newPitch, float facing, bool notify);
  bool Facing_In_World(float &pitchNow, float &headingNow) const override {
    pitchNow = pitch;
    headingNow = heading;
    return true;
  }

  void Write_Creation_State(Network_Packet &packet) override;
  void Write_Update(Network_Packet &packet, uint8_t updateCode) override;
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);

 protected:
  void Write_Heading(Network_Packet &packet) const;
  void Write_Orientation_Line(Text_File_Writer &writer) const;
  bool Read_Orientation_Keyword(Text_File_Parser &parser);
};
