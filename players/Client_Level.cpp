#include "players/Client_Level.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Alias_Registry.h"
#include "objects/Client_Collidable.h"

#include <algorithm>

namespace {

// Whether count entries of that many bits are still unread: a count from
// the wire never sizes anything before it is checked against the message.
bool Fits(Network_Packet &packet, const int64_t count, const uint32_t entryBits) {
  return !packet.Has_Error() && count >= 0 &&
         uint64_t(count) * entryBits <= packet.Stream().Unread_Bit_Count();
}

Client_Level *current = nullptr;

}  // namespace

Client_Level::Client_Level(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), Client_Item_Bearer(networkId, blueprint) {
  current = this;
}

Client_Level::~Client_Level() {
  if (current == this) {
    current = nullptr;
  }
  for (Client_Collidable *const collidable : collidables) {
    collidable->Forget_Level();
  }
}

Client_Level *Client_Level::Current() { return current; }

void Client_Level::Register_Collidable(Client_Collidable &collidable) {
  if (std::find(collidables.begin(), collidables.end(), &collidable) == collidables.end()) {
    collidables.push_back(&collidable);
  }
}

void Client_Level::Unregister_Collidable(Client_Collidable &collidable) {
  const auto found = std::find(collidables.begin(), collidables.end(), &collidable);
  if (found != collidables.end()) {
    collidables.erase(found);
  }
}

// By index: an update only moves replicas, it never makes or deletes one.
void Client_Level::Update_Collidables(const float clientTime) {
  for (size_t i = 0; i < collidables.size(); ++i) {
    collidables[i]->Update(clientTime);
  }
}

bool Client_Level::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_LEVEL_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Level::Read_Creation_State(Network_Packet &packet) {
  const float gameTime = packet.Read_Float();
  std::wstring levelFile;
  std::wstring restartFile;
  std::wstring campaign;
  packet.Read_Wide_String(levelFile);
  packet.Read_Wide_String(restartFile);
  uint8_t campaignFlag = 0;
  packet.Read_Bytes(&campaignFlag, 1);
  if (campaignFlag != 0) {
    packet.Read_Wide_String(campaign);
  }
  // The players, then the landscape.
  const int32_t idCount = packet.Read_Int32();
  if (idCount < 1 || !Fits(packet, idCount, 32)) {
    return false;
  }
  std::vector<int32_t> players(static_cast<size_t>(idCount - 1));
  for (int32_t &id : players) {
    id = packet.Read_Int32();
  }
  const int32_t landscape = packet.Read_Int32();
  const int64_t playerCount = static_cast<int64_t>(players.size());
  if (!Fits(packet, playerCount * (playerCount - 1), 64)) {
    return false;
  }
  std::vector<Diplomacy> pairs;
  for (const int32_t from : players) {
    for (const int32_t to : players) {
      if (from != to) {
        const int32_t status = packet.Read_Int32();
        pairs.push_back({from, to, status, packet.Read_Int32()});
      }
    }
  }
  const int32_t aliasCount = packet.Read_Int32();
  if (!Fits(packet, aliasCount, 32)) {
    return false;
  }
  std::map<int32_t, std::vector<int32_t>> replicated;
  for (int32_t i = 0; i < aliasCount; ++i) {
    const int32_t alias = packet.Read_Ranged(0, Alias_Registry::Names().Count());
    int32_t memberCount = 0;
    packet.Read_Bytes(&memberCount, 4);
    if (!Fits(packet, memberCount, 32)) {
      return false;
    }
    std::vector<int32_t> &members = replicated[alias];
    for (int32_t m = 0; m < memberCount; ++m) {
      members.push_back(packet.Read_Int32());
    }
  }
  if (packet.Has_Error() || !Client_Item_Bearer::Read_Creation_State(packet) || !Read_Items(packet)) {
    return false;
  }
  Time_Manager::Client_Clock().Set_Time(gameTime);
  levelFileName = std::move(levelFile);
  restartFileName = std::move(restartFile);
  partOfCampaign = campaignFlag != 0;
  campaignName = std::move(campaign);
  playerIds = std::move(players);
  landscapeId = landscape;
  diplomacy = std::move(pairs);
  aliases = std::move(replicated);
  return true;
}

bool Client_Level::Handle_Message(const uint8_t type, Network_Packet &packet) {
  if (type != MESSAGE_GAME_RENAMED) {
    return Client_Item_Bearer::Handle_Message(type, packet);
  }
  std::wstring name;
  packet.Read_Wide_String(name);
  if (packet.Has_Error()) {
    return false;
  }
  levelFileName = name;
  return true;
}
