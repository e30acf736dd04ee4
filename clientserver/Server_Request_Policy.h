#pragma once

class Server_Side_Object;

// Which client requests beyond ordinary commands the server carries out.
// The developer windows' requests (association and reaction editing) come
// only from the host's own client and only while the developer setting is
// on; changing items at will is a cheat the host must allow. Both are off
// until the application sets them from its settings.
struct Server_Request_Policy {
  bool developerRequests = false;
  bool cheats = false;
  // A game with players on other machines: cheats would change their game.
  bool networkPeers = false;
  // The player of the client in the host's own process; not owned.
  const Server_Side_Object *hostPlayer = nullptr;

  bool Allows_Developer_Request(const Server_Side_Object *sender) const {
    return developerRequests && sender != nullptr && sender == hostPlayer;
  }

  // Changing items at will, the resource grant among them.
  bool Allows_Cheat(const Server_Side_Object *sender) const {
    return cheats && !networkPeers && sender != nullptr && sender == hostPlayer;
  }

  static Server_Request_Policy &Current() {
    static Server_Request_Policy policy;
    return policy;
  }
};
