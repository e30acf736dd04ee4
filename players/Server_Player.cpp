#include "players/Server_Player.h"

#include "clientserver/Server_Persistent.h"
#include "gameset/Game_Set.h"

namespace {

// The interface ids of the eleven kinds a player's block holds.
constexpr int32_t CHILD_KIND_IDS[] = {2018, 2015, 2013, 2019, 2016, 2001, 2017, 2021, 2014, 2007, 2020};

bool Is_Child_Kind(Server_Side_Object &object) {
  for (const int32_t id : CHILD_KIND_IDS) {
    void *part = nullptr;
    if (object.Query_Interface(id, &part)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Server_Player::Server_Player(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

Server_Player::~Server_Player() {
  const std::map<int32_t, Server_Side_Object *> doomed = std::move(members);
  members.clear();
  for (const auto &member : doomed) {
    delete member.second;
  }
}

bool Server_Player::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PLAYER_ID || interfaceId == SERVER_CITY_MANAGER_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Server_Player::Adopt(Server_Side_Object *const object) {
  if (object == nullptr || object == this || !Is_Child_Kind(*object)) {
    return false;
  }
  object->Set_Owner(this);
  object->Set_Controller(this);
  members[object->Network_Id()] = object;
  return true;
}

void Server_Player::Release_Member(Server_Side_Object *const member) {
  const auto found = members.find(member->Network_Id());
  if (found != members.end() && found->second == member) {
    members.erase(found);
  }
}

bool Server_Player::Write_Block(Text_File_Writer &writer) {
  for (const auto &member : members) {
    void *part = nullptr;
    if (!member.second->Query_Interface(SERVER_PERSISTENT_ID, &part) ||
        !Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
      return false;
    }
  }
  return Server_Item_Bearer::Write_Block(writer);
}

int32_t Server_Player::Get_Diplomatic_Status(const Server_Player *const other) const {
  const auto found = statuses.find(other);
  return found != statuses.end() ? found->second : Game_Set::Default_Diplomatic_Status;
}

void Server_Player::Set_Diplomatic_Status(Server_Player *const other, const int32_t status) {
  if (other == nullptr || Get_Diplomatic_Status(other) == status) {
    return;
  }
  if (status == Game_Set::Default_Diplomatic_Status) {
    statuses.erase(other);
    other->statuses.erase(this);
  } else {
    statuses[other] = status;
    other->statuses[this] = status;
  }
  // An offer at or above the status reached is spent.
  if (Get_Diplomatic_Offer(other) >= status) {
    offers.erase(other);
  }
  if (other->Get_Diplomatic_Offer(this) >= status) {
    other->offers.erase(this);
  }
}

int32_t Server_Player::Get_Diplomatic_Offer(const Server_Player *const other) const {
  const auto found = offers.find(other);
  return found != offers.end() ? found->second : -1;
}

void Server_Player::Set_Diplomatic_Offer(Server_Player *const other, const int32_t offer) {
  if (other != nullptr) {
    offers[other] = offer;
  }
}
