#pragma once

#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "gameset/Finder_Context.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A replica whose destruction a test can mark.
class Finder_Client_Object : public Test_Client_Object {
 public:
  using Test_Client_Object::Test_Client_Object;
  using Client_Side_Object::Mark_Destroyed;
};

// The world of the finder tests, built alike on the server and as client
// replicas: player P (1) owns A (11), B (12), the controller C (13) and X
// (20), which C controls; D (14) and Y (21) have no owner; T (15) is
// terminated and E (16) disabled.
class Finder_Test_World {
 public:
  static constexpr int32_t P = 1, A = 11, B = 12, C = 13, D = 14, T = 15, E = 16, X = 20, Y = 21;

  Finder_Test_World() {
    for (const int32_t id : {P, A, B, C, D, T, E, X, Y}) {
      serverObjects[id] = std::make_unique<Test_Server_Object>(id);
      clientObjects[id] = std::make_unique<Finder_Client_Object>(id);
    }
    Finder_Client_Object &terminated = static_cast<Finder_Client_Object &>(*clientObjects[T]);
    for (const int32_t id : {A, B, C, X}) {
      serverObjects[id]->Set_Owner(serverObjects[P].get());
      clientObjects[id]->Set_Owner(clientObjects[P].get());
    }
    serverObjects[X]->Set_Controller(serverObjects[C].get());
    clientObjects[X]->Set_Controller(clientObjects[C].get());
    serverObjects[T]->Terminate();
    terminated.Mark_Destroyed();
    serverObjects[E]->Disable();
    clientObjects[E]->Disable();
  }

  Server_Side_Object &Server_Object(const int32_t id) { return *serverObjects.at(id); }
  Client_Side_Object &Client_Object(const int32_t id) { return *clientObjects.at(id); }
  // Another object and its replica, of the same network id.
  void Add(std::unique_ptr<Server_Side_Object> server, std::unique_ptr<Client_Side_Object> client) {
    const int32_t id = server->Network_Id();
    serverObjects[id] = std::move(server);
    clientObjects[id] = std::move(client);
  }

  // The ids that the named finder finds on the context of one side, after
  // those of the list the caller had, in list order; found is what the
  // finder answered. Every context and Candidate stack is empty afterwards.
  std::vector<int32_t> Find(const bool client, const std::string &finder, const int32_t context,
                            const std::vector<int32_t> &before = {}, bool *found = nullptr) {
    const Object_Finder_Blueprint *const blueprint = Object_Finder_Blueprint::Registry.Find_By_Name(finder);
    EXPECT_NE(blueprint, nullptr) << finder;
    if (blueprint == nullptr) {
      return {};
    }
    std::vector<int32_t> ids;
    bool answer = false;
    if (client) {
      Client_Finder_Result_List results;
      for (const int32_t id : before) {
        results.push_back(&Client_Object(id));
      }
      answer = blueprint->Find_Client(Client_Object(context), results);
      for (const Client_Side_Object *const object : results) {
        ids.push_back(object->Network_Id());
      }
    } else {
      Server_Finder_Result_List results;
      for (const int32_t id : before) {
        results.push_back(&Server_Object(id));
      }
      answer = blueprint->Find_Server(Server_Object(context), results);
      for (const Server_Side_Object *const object : results) {
        ids.push_back(object->Network_Id());
      }
    }
    if (found != nullptr) {
      *found = answer;
    }
    EXPECT_TRUE(Finder_Context::Server_Finder_Context_Stack.empty());
    EXPECT_TRUE(Finder_Context::Client_Finder_Context_Stack.empty());
    EXPECT_TRUE(Finder_Context::Server_Candidate_Stack.empty());
    EXPECT_TRUE(Finder_Context::Client_Candidate_Stack.empty());
    return ids;
  }

 private:
  Recording_Server_World serverWorld;
  Server server{serverWorld};
  Recording_Client_World clientWorld;
  Client client{clientWorld};
  std::map<int32_t, std::unique_ptr<Server_Side_Object>> serverObjects;
  std::map<int32_t, std::unique_ptr<Client_Side_Object>> clientObjects;
};
