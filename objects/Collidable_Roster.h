#pragma once

class Client_Collidable;

// The running client level's list of the replicas that play back moves,
// which it brings to their places every frame. Levels live above the
// objects: the level installs itself here as it starts and takes itself
// off as it goes, so a replica made while no level runs joins none.
class Collidable_Roster {
 public:
  virtual ~Collidable_Roster() = default;

  // A replica joins once however often it registers.
  virtual void Register_Collidable(Client_Collidable &collidable) = 0;
  virtual void Unregister_Collidable(Client_Collidable &collidable) = 0;

  // Null while no level runs.
  static Collidable_Roster *Current();
  static void Install(Collidable_Roster *roster);
};
