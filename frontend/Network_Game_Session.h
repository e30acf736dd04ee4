#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CDirectPlay8Client;
class CDirectPlay8Server;
class Client;
class Congestion_Watchdog;
class DirectPlay_Client_Link;
class DirectPlay_Hosted_Lobby;
class DirectPlay_Load_Progress;
class DirectPlay_Server_Link;
class Game_World;
class Load_Progress_Network;
class Server;

// What joins this program's game to its network session while a network
// game runs: the links the Server or the Client send their frames through,
// the hosted lobby the level's players are seated from, the loaders'
// progress carried by the session, the congestion watch of a host, and the
// Server of a dedicated host, which has no game window to own it. The
// session objects are borrowed and must outlive this; everything installed
// is uninstalled when it goes.
class Network_Game_Session {
 public:
  // Installs the hosted lobby and makes the session the game's listener:
  // frames of players go to the Server once there is one.
  explicit Network_Game_Session(CDirectPlay8Server &host);
  // Makes the Client, once given, the session's game listener.
  explicit Network_Game_Session(CDirectPlay8Client &joined);
  ~Network_Game_Session();
  Network_Game_Session(const Network_Game_Session &) = delete;
  Network_Game_Session &operator=(const Network_Game_Session &) = delete;

  // Joins the Server (borrowed) to the hosting session: its frames go out
  // through the link, the players' frames come in, and the congestion watch
  // starts on the server clock. Null parts it from the session.
  void Join_Server(Server *server);
  // Joins the Client (borrowed) to the joined session likewise; null parts it.
  void Join_Client(Client *client);
  // The Server of a dedicated host, made here with its world; null when the
  // host plays (its game window owns the Server) or on a client.
  Server *Create_Dedicated_Server();
  Server *Dedicated_Server() const { return dedicatedServer.get(); }
  Game_World *Dedicated_World() const { return dedicatedWorld.get(); }

  // Once per application frame while hosting: locks the server clock while
  // the session is congested, unlocks it once it is not.
  void Step_Watchdog();
  bool Watchdog_Holds_Lock() const;

  // The loaders' progress, carried by the session from its making until
  // the game is loaded.
  Load_Progress_Network &Load_Network();
  // Loads from now on (none is expected while the game runs) show their
  // progress on this machine alone.
  void End_Loading();

  // A player's connection went while the game ran; the host is told through
  // the session's game listener.
  std::function<void(int32_t)> onPlayerLeft;
  // Likewise for one that went before the game ran, while the player's
  // record is still in the session.
  std::function<void(int32_t)> onPlayerLeftLoading;

 private:
  class Host_Listener;

  CDirectPlay8Server *host = nullptr;
  CDirectPlay8Client *joined = nullptr;
  std::unique_ptr<DirectPlay_Server_Link> serverLink;
  std::unique_ptr<DirectPlay_Client_Link> clientLink;
  std::unique_ptr<DirectPlay_Hosted_Lobby> lobby;
  std::unique_ptr<DirectPlay_Load_Progress> progress;
  std::unique_ptr<Host_Listener> listener;
  std::unique_ptr<Congestion_Watchdog> watchdog;
  std::unique_ptr<Game_World> dedicatedWorld;
  std::unique_ptr<Server> dedicatedServer;
  // Joined, borrowed.
  Server *server = nullptr;
  Client *client = nullptr;
};
