#include "players/Server_City_Manager.h"

#include "clientserver/Network_Packet.h"
#include "core/Text_File_Writer.h"

#include <algorithm>

Server_City_Manager::Server_City_Manager(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint) {}

Server_City_Manager::~Server_City_Manager() { Release_Cities(); }

bool Server_City_Manager::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_CITY_MANAGER_ID) {
    *part = this;
    return true;
  }
  return Server_Order_Processor::Query_Interface(interfaceId, part);
}

bool Server_City_Manager::Adopt(Server_Side_Object *const object) {
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(SERVER_CITY_ID, &part)) {
    return false;
  }
  if (std::find(cities.begin(), cities.end(), object) == cities.end()) {
    object->Set_Owner(this);
    object->Set_Controller(this);
    cities.push_back(object);
  }
  return true;
}

void Server_City_Manager::Release_Member(Server_Side_Object *const member) { std::erase(cities, member); }

void Server_City_Manager::Update() {
  // A copy: a city's tick may hand it over.
  const std::vector<Server_Side_Object *> ticked = cities;
  for (Server_Side_Object *const city : ticked) {
    if (!city->Is_Disabled()) {
      city->Update();
    }
  }
  Server_Order_Processor::Update();
}

void Server_City_Manager::Disable() {
  Server_Order_Processor::Disable();
  for (Server_Side_Object *const city : cities) {
    city->Disable();
  }
}

void Server_City_Manager::Write_Creation_State(Network_Packet &packet) {
  Write_Item_Piece(packet);
  packet.Write_Int32(static_cast<int32_t>(cities.size()));
  for (const Server_Side_Object *const city : cities) {
    packet.Write_Int32(city->Network_Id());
  }
}

bool Server_City_Manager::Write_Block(Text_File_Writer &writer) {
  for (Server_Side_Object *const city : cities) {
    void *part = nullptr;
    if (!city->Query_Interface(SERVER_PERSISTENT_ID, &part) ||
        !Server_Persistent::Write_Child_Block(writer, *static_cast<Server_Persistent *>(part))) {
      return false;
    }
  }
  Write_Order_Configuration(writer);
  Write_Item_Lines(writer);
  return true;
}

void Server_City_Manager::Release_Cities() {
  const std::vector<Server_Side_Object *> doomed = std::move(cities);
  cities.clear();
  for (Server_Side_Object *const city : doomed) {
    if (city->Controller() == this) {
      city->Release_From_Controller();
    }
    delete city;
  }
}
