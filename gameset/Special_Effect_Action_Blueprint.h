#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

class Network_Packet;
class Position_Determination_Blueprint;
class Spatial;

// The actions that show a special effect on the clients. Each names one
// declared special-effect tag; the replica that receives the message finds
// the effect for the tag through its own blueprint, so one script shows a
// different effect on each kind of object.
class Special_Effect_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_PLAY_SPECIAL_EFFECT = 25;
  static constexpr uint8_t MESSAGE_ATTACH_SPECIAL_EFFECT = 174;
  static constexpr uint8_t MESSAGE_PLAY_SPECIAL_EFFECT_BETWEEN = 175;
  static constexpr uint8_t MESSAGE_ATTACH_LOOPING_SPECIAL_EFFECT = 220;
  static constexpr uint8_t MESSAGE_DETACH_LOOPING_SPECIAL_EFFECT = 221;

  // The tag's place in the game set's list of special-effect tags.
  int32_t Get_Tag_Index() const { return tagIndex; }

 protected:
  // Reads the quoted tag, matched exactly, case included; an undeclared tag
  // makes the action invalid. False when it did not read.
  bool Read_Tag(Text_File_Parser &parser);
  // The type byte and the tag, ranged over the declared tags.
  void Write_Head(Network_Packet &packet, uint8_t type) const;
  static void Write_Position(Network_Packet &packet, const Spatial &place);
  // The place the expression gives for the context, starting from the origin
  // facing nowhere; false when it gives none.
  static bool Compute_Position(const Position_Determination_Blueprint &position, Server_Side_Object &context,
                               Spatial &place);
  // Only a replica made from a blueprint reads the one-shot effects, and
  // only a body's replica the looping ones: a message its replica cannot
  // read would leave the rest of the client's frame misread.
  static bool Reads_Effects(Server_Side_Object &object);
  static bool Runs_Looping_Effects(Server_Side_Object &object);

 private:
  int32_t tagIndex = -1;
};
