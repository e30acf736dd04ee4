/*
 * Checks that a server manifestation answers interface queries with the address of the right part,
 * and that its blueprint changes and music requests reach a replica. The fixture holds both ends
 * in one process: a call on the server object leads to a message, Flush carries it to the client,
 * and the replica with the same id acts on it, which shows in a counter or in the sound log. The
 * server clock is shared by the whole process, so the fixture sets it up and restores its tick
 * source.
 */
#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Time_Manager.h"
#include "Manifestation_Test_Support.h"
#include "Manual_Tick_Source.h"
#include "Test_Worlds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_manifestation_test {

namespace {

class Test_Server_Manifestation : public Server_Manifestation {
 public:
  // Server_Persistent is a virtual base, so the most derived class has to construct it itself.
  Test_Server_Manifestation(const int32_t networkId, Manifestor_Blueprint *blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}
};

// A kind whose manifestation part is not its first base, so that each part
// lies at an address of its own.
class Other_Part {
 public:
  virtual ~Other_Part() = default;
  int32_t padding = 0;
};

class Two_Part_Kind : public Other_Part, public Server_Manifestation {
 public:
  Two_Part_Kind(const int32_t networkId, Manifestor_Blueprint *blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {}
};

TEST(Server_Manifestation, AnswersForEachOfItsPartsAndForItsBlueprint) {
  Fake_Manifestor_Services services;
  Two_Part_Kind kind(7, services.Blueprint(2));
  struct Case {
    int32_t interfaceId;
    const void *expected;
  };
  // Each cast moves the pointer to the start of that base, so a plain &kind would not do as an
  // answer for the manifestation part.
  const std::vector<Case> cases = {
      {Server_Manifestation::SERVER_MANIFESTATION_ID, static_cast<Server_Manifestation *>(&kind)},
      {Server_Persistent::SERVER_PERSISTENT_ID, static_cast<Server_Persistent *>(&kind)},
      {Server_Side_Object::SERVER_SIDE_OBJECT_ID, static_cast<Server_Side_Object *>(&kind)},
      {1003, nullptr},
  };
  for (const Case &c : cases) {
    // Starts non-null, so that the unknown id 1003 is also seen to clear the pointer.
    void *part = &kind;
    EXPECT_EQ(kind.Query_Interface(c.interfaceId, &part), c.expected != nullptr) << c.interfaceId;
    EXPECT_EQ(part, c.expected) << c.interfaceId;
  }
  EXPECT_EQ(kind.Blueprint_Index(), 2);
  EXPECT_EQ(kind.Blueprint_Name(), "Blueprint 2");
  EXPECT_FLOAT_EQ(kind.Attribute_Value(3), 203.0f);
}

// A server with the client of this process as its one player: what the
// server objects broadcast reaches their replicas when the server flushes.
class Server_To_Replica_Test : public ::testing::Test {
 protected:
  Server_To_Replica_Test() {
    Time_Manager &clock = Time_Manager::Server_Clock();
    clock.Reset();
    clock.Set_Tick_Source(ticks);
    server.Add_Player(&player, Server::LOCAL_PLAYER_ID);
  }
  // The clock outlives the fixture, so it gets the system source back while `ticks` still exists.
  ~Server_To_Replica_Test() override {
    Time_Manager::Server_Clock().Set_Tick_Source(Tick_Source::System());
  }

  Manual_Tick_Source ticks;
  Recording_Server_World serverWorld;
  Server server{serverWorld};
  Recording_Client_World clientWorld;
  Client client{clientWorld};
  Test_Server_Object player{1};
  Fake_Manifestor_Services services;
  Recording_Sound_Manager sound;
  Recording_Presentation presentation;
};

TEST_F(Server_To_Replica_Test, ANewBlueprintReachesTheReplicaUnlessTheObjectIsWithheld) {
  Test_Server_Manifestation object(5, services.Blueprint(1));
  Test_Manifestation replica(5, services.Blueprint(1));
  object.Set_Blueprint(services.Blueprint(6));
  server.Flush();
  EXPECT_EQ(object.Blueprint_Index(), 6);
  EXPECT_EQ(replica.Blueprint_Index(), 6);
  EXPECT_EQ(replica.blueprintChanges, 1);

  Test_Server_Manifestation hidden(8, services.Blueprint(1));
  Test_Manifestation hiddenReplica(8, services.Blueprint(1));
  serverWorld.hidden.insert(8);
  // The hidden set has to hold the id before this call. The replica has the same id 8, so a
  // message sent by mistake would be counted.
  ASSERT_TRUE(server.Withhold_If_Hidden(hidden));
  hidden.Set_Blueprint(services.Blueprint(7));
  server.Flush();
  EXPECT_EQ(hidden.Blueprint_Index(), 7);
  EXPECT_EQ(hiddenReplica.blueprintChanges, 0);
}

TEST_F(Server_To_Replica_Test, MusicRequestsReachTheReplicaForTheGameSetsMusicTags) {
  Test_Server_Manifestation object(5, services.Blueprint(1));
  Test_Manifestation replica(5, services.Blueprint(1));
  object.Send_Play_Music(2);
  object.Send_Force_Play_Music(5);
  // Outside the game set's six music tags: not sent, so nothing of the
  // frame is misread.
  object.Send_Play_Music(6);
  object.Send_Force_Play_Music(-1);
  // 0 and 5 are the ends of the valid range, while 6 and -1 lie just outside it. This last request
  // shows that the frame still reads correctly after the refused ones.
  object.Send_Play_Music(0);
  server.Flush();
  EXPECT_EQ(sound.log, (std::vector<std::string>{"play music track2 0", "set music track5 0", "play music track0 0"}));
}

}  // namespace

}  // namespace server_manifestation_test
