#pragma once

struct DirectPlay_Player_Record;
class Network_Player_Object;

// The lobby of the network game this program hosts, as the level's player
// objects meet it while the level is read: the human dealt a player's slot
// brings the colour and the name chosen in the lobby. One is installed for
// as long as this program hosts; none means no network game is hosted here.
class Hosted_Lobby {
 public:
  virtual ~Hosted_Lobby() = default;

  // The lobby's record of the human dealt the object's slot, which from then
  // on holds the object and names it; null when nobody was dealt the slot.
  virtual const DirectPlay_Player_Record *Seat(Network_Player_Object &object) = 0;
  // The object goes away: no record holds it any more.
  virtual void Forget(const Network_Player_Object &object) = 0;

  static Hosted_Lobby *Current();
  // Borrowed; null when hosting ends. Returns the one installed before.
  static Hosted_Lobby *Install(Hosted_Lobby *lobby);
};
