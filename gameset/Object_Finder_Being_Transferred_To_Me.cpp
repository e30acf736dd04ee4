/*
 * Asks the server which objects are registered for transfer to the context and lists the live
 * ones. Without a running server it finds nothing.
 */
#include "gameset/Object_Finder_Being_Transferred_To_Me.h"

#include "clientserver/Server.h"
#include "gameset/Finder_Admission.h"

#include <vector>

bool Object_Finder_Being_Transferred_To_Me::Find_Server(Server_Side_Object &context,
                                                         Server_Finder_Result_List &results) const {
  const Server *const server = Server::Instance();
  if (server == nullptr) {
    return false;
  }
  std::vector<Server_Side_Object *> transfers;
  server->Collect_Transfers_To(&context, transfers);
  for (Server_Side_Object *const object : transfers) {
    if (Finder_Admission::Is_Live(*object)) {
      results.push_back(object);
    }
  }
  // True does not promise a longer list: with two registered transfers, neither live, nothing is
  // appended and the answer is still true.
  return !transfers.empty();
}

bool Object_Finder_Being_Transferred_To_Me::Find_Client(Client_Side_Object &, Client_Finder_Result_List &) const {
  return false;
}
