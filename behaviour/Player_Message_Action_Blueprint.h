#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

class Network_Packet;
class Server_Player;

// An action that tells the clients of the players its finder finds to
// change what they show: one message, built once and sent to each found
// player's own client, addressed to that player. Found objects that are not
// players are passed over; a player without a client frame hears nothing.
class Player_Message_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  void Execute(Server_Side_Object *context) override;
  uint8_t Get_Message_Type() const { return messageType; }

 protected:
  explicit Player_Message_Action_Blueprint(uint8_t messageType) : messageType(messageType) {}
  // The fields after the type byte; false sends nothing (a place that
  // cannot be worked out, say).
  virtual bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const = 0;
  // Called for each player the message went to, so that the server knows
  // what that player's client may answer about.
  virtual void Sent_To(Server_Player &) const {}

 private:
  uint8_t messageType;
};
