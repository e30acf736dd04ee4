/*
 * Wires the network session to the game for as long as the session object lives. A constructor
 * installs the lobby and load progress that the rest of the program reaches through static
 * accessors, and on a host it makes the listener that passes incoming frames to the current
 * Server. Join_Server and Join_Client then attach the game side, which is borrowed, and swap it
 * out again when called with null. The destructor undoes this in order: game objects are parted
 * first, then a dedicated Server is torn down, then the listener, lobby and progress are
 * uninstalled.
 */
#include "frontend/Network_Game_Session.h"

#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/Client.h"
#include "clientserver/Congestion_Watchdog.h"
#include "clientserver/DirectPlay_Client_Link.h"
#include "clientserver/DirectPlay_Hosted_Lobby.h"
#include "clientserver/DirectPlay_Server_Link.h"
#include "clientserver/Server.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "frontend/DirectPlay_Load_Progress.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set.h"
#include "players/Game_World.h"

// The players' frames and departures reach the Server of the moment: the
// session outlives a Server that a failed start or the game's end deletes.
class Network_Game_Session::Host_Listener : public CDPServerGameCallback {
 public:
  explicit Host_Listener(Network_Game_Session &owner) : owner(owner) {}

  void Receive_From_Client(const int32_t playerId, const Received_Frame &frame) override {
    if (owner.server != nullptr) {
      owner.server->Receive_From_Client(playerId, frame);
    }
  }
  void Player_Left(const int32_t playerId) override {
    // Read before the Server handles the departure, so the choice of callback rests on the state
    // at the moment the player went. With no Server at all the departure counts as one during
    // loading.
    const bool running = owner.server != nullptr && owner.server->Is_Running();
    if (owner.server != nullptr) {
      owner.server->Player_Left(playerId);
    }
    const std::function<void(int32_t)> &told = running ? owner.onPlayerLeft : owner.onPlayerLeftLoading;
    if (told) {
      told(playerId);
    }
  }

 private:
  Network_Game_Session &owner;
};

namespace {

// The loaders' progress of a game set goes through the program's services.
void Set_Game_Set_Load_Network(Load_Progress_Network *network) {
  // Services of another type, or none, make the cast null and the call does nothing.
  if (auto *const services = dynamic_cast<Engine_Game_Set_Services *>(Game_Set::Get_Services())) {
    services->Set_Load_Network(network);
  }
}

}  // namespace

Network_Game_Session::Network_Game_Session(CDirectPlay8Server &host_)
    : host(&host_),
      serverLink(std::make_unique<DirectPlay_Server_Link>(host_)),
      lobby(std::make_unique<DirectPlay_Hosted_Lobby>(host_)),
      progress(std::make_unique<DirectPlay_Load_Progress>(host_)),
      listener(std::make_unique<Host_Listener>(*this)) {
  Hosted_Lobby::Install(lobby.get());
  Load_Progress_Network::Install(progress.get());
  Set_Game_Set_Load_Network(progress.get());
  // Frames that arrive before Join_Server find a null server in the listener and are dropped.
  host_.Set_Game_Listener(listener.get());
}

Network_Game_Session::Network_Game_Session(CDirectPlay8Client &joined_)
    : joined(&joined_),
      clientLink(std::make_unique<DirectPlay_Client_Link>(joined_)),
      progress(std::make_unique<DirectPlay_Load_Progress>(joined_)) {
  Load_Progress_Network::Install(progress.get());
  Set_Game_Set_Load_Network(progress.get());
}

Network_Game_Session::~Network_Game_Session() {
  // Both calls are made on a host and on a client alike; the one that doesn't apply finds its
  // pointers null and changes nothing. They come before the dedicated Server is deleted, while its
  // links can still be taken off it.
  Join_Client(nullptr);
  Join_Server(nullptr);
  if (dedicatedServer != nullptr) {
    // As the game window takes its game down: the level before the Server.
    dedicatedWorld->Delete_Level();
    dedicatedServer.reset();
  }
  if (host != nullptr) {
    host->Set_Game_Listener(nullptr);
  }
  // A lobby that someone else has installed since is left in place.
  if (lobby != nullptr && Hosted_Lobby::Current() == lobby.get()) {
    Hosted_Lobby::Install(nullptr);
  }
  End_Loading();
}

void Network_Game_Session::End_Loading() {
  if (Load_Progress_Network::Installed() == progress.get()) {
    Load_Progress_Network::Install(nullptr);
  }
  Set_Game_Set_Load_Network(nullptr);
}

void Network_Game_Session::Join_Server(Server *const joining) {
  // The old watch goes first, whatever is joined next, so a parted Server leaves no watchdog
  // running.
  watchdog.reset();
  // The old Server may already be deleted, so its pointer is compared with the live instance
  // before it is used. Joining the same Server again skips the parting and just sets the link anew
  // below.
  if (server != nullptr && server != joining && Server::Instance() == server) {
    server->Set_Host(nullptr);
  }
  server = joining;
  if (server == nullptr || serverLink == nullptr) {
    return;
  }
  server->Set_Host(serverLink.get());
  watchdog = std::make_unique<Congestion_Watchdog>(*serverLink, Time_Manager::Server_Clock(), Tick_Source::System());
}

void Network_Game_Session::Join_Client(Client *const joining) {
  if (joined == nullptr) {
    return;
  }
  // As in Join_Server, a Client that is no longer the live instance is not touched.
  if (client != nullptr && Client::Instance() == client) {
    client->Set_Host(nullptr);
  }
  client = joining;
  joined->Set_Game_Listener(client);
  if (client != nullptr) {
    client->Set_Host(clientLink.get());
  }
}

Server *Network_Game_Session::Create_Dedicated_Server() {
  // A dedicated Server that was made and later parted still counts, so a second call gives null
  // rather than replacing it.
  if (host == nullptr || server != nullptr || dedicatedServer != nullptr) {
    return nullptr;
  }
  // The world comes first because the Server is built on a reference to it. The members are
  // declared in the same order, so the world is also destroyed after the Server.
  dedicatedWorld = std::make_unique<Game_World>();
  dedicatedServer = std::make_unique<Server>(*dedicatedWorld);
  Join_Server(dedicatedServer.get());
  return server;
}

void Network_Game_Session::Step_Watchdog() {
  if (watchdog != nullptr) {
    watchdog->Step();
  }
}

bool Network_Game_Session::Watchdog_Holds_Lock() const { return watchdog != nullptr && watchdog->Holds_Lock(); }

Load_Progress_Network &Network_Game_Session::Load_Network() { return *progress; }
