/*
 * Runs a hosted session on one thread of its own, which serves an asio context. An accepted socket
 * waits in pending until its first record arrives; that record is judged and answered, and an
 * admitted connection moves to players under a new id. From then on its records and its end become
 * events for the main thread. The main thread reaches players only under playersMutex, and posts
 * closing work to the context. Shut_Down must finish before the object goes, since the handlers
 * hold a bare this.
 */
#include "platform/Net_Server_Transport.h"

#include "platform/Net_Handshake.h"

#include <poll.h>

#include <random>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A connection that has not sent its request by then is dropped, so silent
// connections cannot pile up.
constexpr int64_t HANDSHAKE_MILLISECONDS = 10000;
// Pause before accepting again after a failed accept (out of descriptors,
// say), so the failure does not spin the thread.
constexpr int64_t ACCEPT_RETRY_MILLISECONDS = 100;
// Tries at finding a free port number that is free for both TCP and UDP.
constexpr int PORT_ATTEMPTS = 8;

// Keeps the low 8 bits of one random draw per byte. The constructor calls it once, so each
// transport gets its own value.
Net_Guid Random_Guid() {
  std::random_device random;
  Net_Guid guid{};
  for (uint8_t &byte : guid) {
    byte = static_cast<uint8_t>(random());
  }
  return guid;
}

}  // namespace

Net_Server_Transport::Net_Server_Transport(const Net_Server_Settings &settings,
                                           Net_Event_Queue &events)
    : settings(settings),
      events(events),
      acceptor(io),
      acceptRetry(io),
      responder(io, settings.application, Random_Guid(), settings.sessionName),
      pending(settings.limits) {}

Net_Server_Transport::~Net_Server_Transport() {
  Shut_Down();
}

Net_Result Net_Server_Transport::Open() {
  asio::ip::address_v4 address = asio::ip::address_v4::any();
  if (!settings.bindAddress.empty()) {
    asio::error_code error;
    address = asio::ip::make_address_v4(settings.bindAddress, error);
    if (error) {
      return Net_Result::Invalid_Argument;
    }
  }
  const Net_Result result = Bind(address);
  if (result != Net_Result::Ok) {
    return result;
  }
  // The first accept and the responder are set up before the thread exists, so nothing runs beside
  // them yet. The work guard then keeps io.run() from returning when no operation is outstanding.
  Accept();
  responder.Start();
  work.emplace(io.get_executor());
  thread = std::thread([this] { io.run(); });
  return Net_Result::Ok;
}

Net_Result Net_Server_Transport::Bind(const asio::ip::address_v4 &address) {
  for (int attempt = 0; attempt < PORT_ATTEMPTS; ++attempt) {
    asio::error_code error;
    acceptor.open(asio::ip::tcp::v4(), error);
    if (!error) {
      acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
      acceptor.bind(asio::ip::tcp::endpoint(address, settings.port), error);
    }
    if (!error) {
      acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (!error) {
      // With port 0 the system picks the number at bind, so it is read back and the UDP socket
      // asks for the same one. If TCP gets 50123 and UDP 50123 is taken, both are given up and
      // another attempt begins.
      port = acceptor.local_endpoint(error).port();
    }
    if (!error) {
      error = responder.Open(asio::ip::udp::endpoint(address, port));
    }
    if (!error) {
      return Net_Result::Ok;
    }
    asio::error_code ignored;
    // The acceptor has to be closed before the next attempt can open it again.
    acceptor.close(ignored);
    // A chosen port either works or not; a free one was only unlucky when
    // its UDP twin was taken.
    if (settings.port != 0) {
      break;
    }
  }
  port = 0;
  return Net_Result::Bind_Failed;
}

void Net_Server_Transport::Shut_Down() {
  // Makes a second call do nothing, as when the destructor follows an explicit Shut_Down, and
  // covers a transport whose Open failed before the thread started.
  if (!thread.joinable()) {
    return;
  }
  // The closing runs on the transport thread, where the sockets are served. It is posted before
  // the work guard goes, so io.run() cannot run dry before the handler is queued; the thread then
  // ends once the remaining operations are done.
  asio::post(io, [this] { Close_Everything(); });
  work.reset();
  thread.join();
  const std::lock_guard<std::mutex> lock(playersMutex);
  players.clear();
  pending.Clear();
}

void Net_Server_Transport::Close_Everything() {
  asio::error_code ignored;
  acceptor.close(ignored);
  acceptRetry.cancel();
  responder.Close();
  // Closes from a copied list, outside the lock. On_Closed erases from both maps and takes
  // playersMutex, so walking the maps or holding the lock while closing could break the loop or
  // deadlock.
  std::vector<std::shared_ptr<Net_Connection>> all = pending.All();
  {
    const std::lock_guard<std::mutex> lock(playersMutex);
    for (const auto &entry : players) {
      all.push_back(entry.second);
    }
  }
  for (const auto &connection : all) {
    connection->Close_After_Flush(Net_Result::Closed_Locally);
  }
}

void Net_Server_Transport::Accept() {
  // One accept is outstanding at a time, and each completion starts the next. Once
  // Close_Everything has closed the acceptor, the handler returns without starting another, which
  // lets the thread end.
  acceptor.async_accept([this](const asio::error_code &error, asio::ip::tcp::socket socket) {
    if (!acceptor.is_open()) {
      return;
    }
    if (!error) {
      Begin_Handshake(std::move(socket));
      Accept();
      return;
    }
    acceptRetry.expires_after(std::chrono::milliseconds(ACCEPT_RETRY_MILLISECONDS));
    acceptRetry.async_wait([this](const asio::error_code &waitError) {
      // Cancelling does not reach a wait that has already expired and is queued without an error,
      // so the acceptor is checked as well.
      if (!waitError && acceptor.is_open()) {
        Accept();
      }
    });
  });
}

void Net_Server_Transport::Begin_Handshake(asio::ip::tcp::socket socket) {
  auto connection = std::make_shared<Net_Connection>(std::move(socket), *this);
  std::shared_ptr<Net_Connection> displaced;
  // Must come before Start_Reading: May_Buffer charges bytes through pending, which refuses a
  // connection it does not know.
  if (!pending.Add(connection, displaced)) {
    connection->Close_Now(Net_Result::Session_Full);
    return;
  }
  if (displaced) {
    // It had longer than a joiner needs to send its request.
    displaced->Close_Now(Net_Result::Timed_Out);
  }
  connection->Set_Largest_Record(Net_Handshake::MAXIMUM_REQUEST_SIZE);
  connection->Set_Deadline(HANDSHAKE_MILLISECONDS);
  connection->Start_Reading();
}

void Net_Server_Transport::On_Record(Net_Connection &connection, Net_Bytes &&record) {
  // Id 0 marks a connection not yet admitted; real ids start at 1. So the first record is taken as
  // the request, and those after admission go to the game.
  if (connection.Player_Id() == 0) {
    Answer_Request(connection, record);
    return;
  }
  Net_Event event;
  event.type = Net_Event_Type::Received;
  event.playerId = connection.Player_Id();
  event.data = std::move(record);
  events.Push(std::move(event));
}

void Net_Server_Transport::Answer_Request(Net_Connection &connection, const Net_Bytes &record) {
  Net_Connect_Request request;
  if (!Net_Handshake::Decode_Request(record.data(), record.size(), request)) {
    connection.Close_Now(Net_Result::Protocol_Error);
    return;
  }
  Net_Connect_Reply reply;
  reply.outcome = Judge(request, reply.reply);
  if (reply.outcome != Net_Result::Ok) {
    // A refused connection keeps id 0, so its end only frees its pending place and the game never
    // hears of it.
    Send_Reply(connection, reply);
    connection.Close_After_Flush(reply.outcome);
    return;
  }
  const std::shared_ptr<Net_Connection> admitted = connection.shared_from_this();
  reply.playerId = nextPlayerId++;
  // Without this, the 10 second handshake deadline would still hang over an admitted player.
  connection.Cancel_Deadline();
  connection.Set_Player_Id(reply.playerId);
  connection.Set_Largest_Record(Net_Maximum_Record_Size);
  connection.Set_Send_Limits(settings.limits.mostUnsentBytes, settings.limits.drainMilliseconds);
  // The reply is queued before the player can be found, so it goes out
  // ahead of anything the game sends the player.
  Send_Reply(connection, reply);
  connection.Deliver_To(events);
  connection.Start_Probing();
  // Frees the place and the bytes charged while joining. The admitted pointer keeps a reference
  // while the connection is in neither map.
  pending.Remove(connection);
  {
    const std::lock_guard<std::mutex> lock(playersMutex);
    players[reply.playerId] = admitted;
  }
  Net_Event event;
  event.type = Net_Event_Type::Player_Created;
  event.playerId = reply.playerId;
  event.name = std::move(request.playerName);
  event.data = std::move(request.connectData);
  // Pushed after the player is in the map, so a game that answers this event with a send finds the
  // player.
  events.Push(std::move(event));
}

// The admission handler comes last, so it is asked only about clients of the right application for
// whom there is room. With a maximum of 16, the seventeenth is refused without asking it.
// Player_Count takes playersMutex, so the caller must not hold it.
Net_Result Net_Server_Transport::Judge(const Net_Connect_Request &request, Net_Bytes &reply) const {
  if (request.application != settings.application) {
    return Net_Result::Wrong_Application;
  }
  if (settings.maximumClients != 0 && Player_Count() >= settings.maximumClients) {
    return Net_Result::Session_Full;
  }
  if (settings.admission != nullptr && !settings.admission->Admit(request, reply)) {
    return Net_Result::Host_Rejected;
  }
  return Net_Result::Ok;
}

void Net_Server_Transport::Send_Reply(Net_Connection &connection, Net_Connect_Reply &reply) {
  Net_Bytes encoded;
  if (!Net_Handshake::Encode_Reply(reply, encoded)) {
    // Only an oversized reply blob fails; the outcome matters more than it.
    reply.reply.clear();
    Net_Handshake::Encode_Reply(reply, encoded);
  }
  connection.Send(Net_Connection::Frame(encoded.data(), static_cast<uint32_t>(encoded.size())));
}

// The id is tested first because an admitted player has left pending, and Take_Bytes would refuse
// it. For the others, false means the budget shared by all joiners is spent.
bool Net_Server_Transport::May_Buffer(Net_Connection &connection, const size_t byteCount) {
  // A joined player's records are bounded by the largest record alone.
  return connection.Player_Id() != 0 || pending.Take_Bytes(connection, byteCount);
}

void Net_Server_Transport::On_Closed(Net_Connection &connection, const Net_Result why) {
  const uint32_t playerId = connection.Player_Id();
  if (playerId == 0) {
    pending.Remove(connection);
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(playersMutex);
    // Erased before the event is pushed, so by the time the game polls Player_Destroyed, calls
    // with this id already give Unknown_Player.
    players.erase(playerId);
  }
  Net_Event event;
  event.type = Net_Event_Type::Player_Destroyed;
  event.playerId = playerId;
  event.result = why;
  events.Push(std::move(event));
}

// Returns a shared pointer copied under the lock, so the caller can use the connection after the
// lock is released, even if On_Closed erases the player meanwhile.
std::shared_ptr<Net_Connection> Net_Server_Transport::Find(const uint32_t playerId) const {
  const std::lock_guard<std::mutex> lock(playersMutex);
  const auto found = players.find(playerId);
  return found == players.end() ? nullptr : found->second;
}

Net_Result Net_Server_Transport::Send_To_Player(const uint32_t playerId, const uint8_t *const bytes,
                                                const uint32_t size) {
  const std::shared_ptr<Net_Connection> connection = Find(playerId);
  if (!connection) {
    return Net_Result::Unknown_Player;
  }
  connection->Send(bytes, size);
  return Net_Result::Ok;
}

void Net_Server_Transport::Send_To_All(const std::shared_ptr<const Net_Bytes> &framed) {
  // The targets are copied so that no send happens under the lock. A player admitted after the
  // copy does not get this record.
  std::vector<std::shared_ptr<Net_Connection>> targets;
  {
    const std::lock_guard<std::mutex> lock(playersMutex);
    for (const auto &entry : players) {
      targets.push_back(entry.second);
    }
  }
  for (const auto &connection : targets) {
    connection->Send(framed);
  }
}

void Net_Server_Transport::Receive_Waiting() {
  // Held to the end because asked stores bare pointers, which stay valid only while no player can
  // be erased.
  const std::lock_guard<std::mutex> lock(playersMutex);
  // One question for the players whose bytes still wake the transport
  // thread, rather than a read of each; the others poll() cannot see.
  const uint64_t now = Net_Now_Microseconds();
  waitingChecks.clear();
  asked.clear();
  for (const auto &entry : players) {
    Net_Connection &connection = *entry.second;
    if (connection.Left_To_Poller()) {
      connection.Receive_Waiting();
    } else {
      connection.Note_Polled(now);
      // Both lists grow together, so the same index means the same player. If the second of three
      // players is left to the poller, index 0 is the first player and index 1 the third.
      waitingChecks.push_back({connection.Descriptor_Hint(), POLLIN, 0});
      asked.push_back(&connection);
    }
  }
  // The zero timeout makes poll() return at once, so the game's frame never waits here. When
  // nothing is ready or the call fails, there is nothing more to read this time.
  if (waitingChecks.empty() || ::poll(waitingChecks.data(), waitingChecks.size(), 0) <= 0) {
    return;
  }
  for (size_t i = 0; i < waitingChecks.size(); ++i) {
    // poll() reports errors and hang-ups without being asked for them. They are read too, since a
    // read is what shows that the connection has ended.
    if ((waitingChecks[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
      asked[i]->Receive_Waiting();
    }
  }
}

Net_Result Net_Server_Transport::Close_Player(const uint32_t playerId) {
  const std::shared_ptr<Net_Connection> connection = Find(playerId);
  if (!connection) {
    return Net_Result::Unknown_Player;
  }
  // Ok means the close is queued, not done: the player stays in the map, and can still be found,
  // until On_Closed removes it. The captured pointer keeps the connection alive until the handler
  // runs.
  asio::post(io, [connection] { connection->Close_After_Flush(Net_Result::Closed_Locally); });
  return Net_Result::Ok;
}

int64_t Net_Server_Transport::Send_Queue_Bytes(const uint32_t playerId) const {
  const std::shared_ptr<Net_Connection> connection = Find(playerId);
  return connection ? connection->Queued_Bytes() : -1;
}

int64_t Net_Server_Transport::Milliseconds_Since_Received(const uint32_t playerId) const {
  const std::shared_ptr<Net_Connection> connection = Find(playerId);
  return connection ? connection->Milliseconds_Since_Received() : -1;
}

Net_Result Net_Server_Transport::Link_Statistics(const uint32_t playerId,
                                                 Net_Link_Statistics &statistics) const {
  const std::shared_ptr<Net_Connection> connection = Find(playerId);
  if (!connection) {
    return Net_Result::Unknown_Player;
  }
  // Written only when the player is found, so the caller's values survive an Unknown_Player
  // result.
  statistics = connection->Statistics();
  return Net_Result::Ok;
}

// Counts admitted players only; connections still in their handshake are held in pending and take
// no place here.
uint32_t Net_Server_Transport::Player_Count() const {
  const std::lock_guard<std::mutex> lock(playersMutex);
  return static_cast<uint32_t>(players.size());
}

}  // namespace platform
