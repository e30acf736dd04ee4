// A level of 5000 objects loaded and saved by the server, beside the keyword
// reader's plain pass over the same text and a plain write of the same bytes;
// and the world-state message for them built and read, beside a plain copy
// of the same bits.

#include "bench/gameset/Bench_Game_Set_Folder.h"
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/File_in_memory.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Marker_Blueprint.h"
#include "objects/Client_Item_Bearer.h"
#include "players/Game_World.h"
#include "players/Server_Object_Kinds.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ids run from 100 to 5099, clear of the level's 1 and the player's 10 in the same text.
constexpr int32_t OBJECT_COUNT = 5000;

// The quoted names are what the level text refers to, so "Skirmish", "Human Player" and "Flag"
// must be spelled alike here and in Level_Text.
const char *const GAME_SET = R"(
LEVEL "Skirmish"
END_LEVEL
PLAYER "Human Player"
END_PLAYER
MARKER "Flag"
END_MARKER
)";

// Builds the level as nested blocks: the level holds one player, the player holds all the markers.
// Each block repeats its id on its END line, so marker 100 opens with MARKER 100 "Flag" and closes
// with END_MARKER 100.
std::string Level_Text() {
  std::string text =
      "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n\nGAME_SET \"Quellvane Game Set\\Bench.gsf\"\n\n"
      "LEVEL 1 \"Skirmish\"\n    PLAYER 10 \"Human Player\"\n";
  for (int32_t id = 100; id < 100 + OBJECT_COUNT; ++id) {
    text += "        MARKER " + std::to_string(id) + " \"Flag\"\n        END_MARKER " + std::to_string(id) + "\n";
  }
  return text + "    END_PLAYER 10\nEND_LEVEL 1\n";
}

// What a marker's replica reads until the game has its own.
class Marker_Replica : public Client_Item_Bearer {
 public:
  // Client_Side_Object and Client_Manifestation are virtual bases, so this most derived class has
  // to construct them itself; the initialisers that Client_Item_Bearer gives them are ignored
  // here.
  Marker_Replica(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Item_Bearer(networkId, blueprint) {}
  // The order is that of the bits in the message: the object's own state, then its items. A failed
  // first read stops the second.
  bool Read_Creation_State(Network_Packet &packet) override {
    return Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
  }
};

// Has the signature of the Marker_Blueprint::Make_Client hook. The replica is allocated here and
// removed in these benches through Game_World::Delete_Client_Objects.
Client_Side_Object *Make_Marker_Replica(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  return new Marker_Replica(static_cast<int32_t>(networkId), &blueprint);
}

// The bench's game set and level file, the object kinds installed.
struct Level_Fixture {
  // The folder is declared first, so the game set is on disk before the manifestors are
  // constructed; they are then installed globally, ahead of the object kinds and of any load.
  Level_Fixture() : folder("qv-bench-level", GAME_SET) {
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    const std::filesystem::path saves = folder.Folder() / "saved" / "Save_Games";
    std::filesystem::create_directories(saves);
    text = Level_Text();
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // bench opens it. Binary mode keeps its size equal to text.size(), which the byte rates use.
    std::ofstream(saves / "Bench.lvl", std::ios::binary) << text;
  }
  // Runs before the members are destroyed, so the global pointer is cleared while the manifestors
  // still exist.
  ~Level_Fixture() { Manifestor_Services::Install(nullptr); }
  Bench_Game_Set_Folder folder;
  Game_Set_Manifestor_Services manifestors;
  std::string text;
};

// Takes the bytes of one pass and multiplies them by the iterations, so it belongs after the
// timing loop, when the count is final.
void Report_Bytes(benchmark::State &state, const size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// Each iteration starts from a new world and server, so their construction and the deletion of the
// level are timed along with the load.
void BM_Load_Level(benchmark::State &state) {
  Level_Fixture fixture;
  for (auto _ : state) {
    Game_World world;
    Server server(world);
    if (!server.Load_Game("Save_Games\\Bench.lvl")) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError(server.Load_Failure().text.c_str());
      break;
    }
    // The level goes while the server, which was built on this world, still stands.
    world.Delete_Level();
  }
  Report_Bytes(state, fixture.text.size());
}
BENCHMARK(BM_Load_Level)->Unit(benchmark::kMillisecond);

// The reference: every keyword line of the same file and its words read.
void BM_Parse_Level_Text(benchmark::State &state) {
  Level_Fixture fixture;
  for (auto _ : state) {
    Save_Game_Parser parser("Save_Games\\Bench.lvl", &Server::Level_Keywords());
    int32_t words = 0;
    std::string word;
    while (parser.Next_Keyword()) {
      // A null character marks the end of the keyword's line, so the inner loop takes its words
      // one by one until then.
      while (parser.Peek_Character() != '\0') {
        parser.Read_Word(word, CONSUME);
        ++words;
      }
    }
    benchmark::DoNotOptimize(words);
  }
  Report_Bytes(state, fixture.text.size());
}
BENCHMARK(BM_Parse_Level_Text)->Unit(benchmark::kMillisecond);

void BM_Save_Level(benchmark::State &state) {
  Level_Fixture fixture;
  Game_World world;
  Server server(world);
  // Loaded once, outside the timing; every iteration saves the same level.
  if (!server.Load_Game("Save_Games\\Bench.lvl")) {
    state.SkipWithError(server.Load_Failure().text.c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    auto *const file = new File_in_memory(L"Bench.sav", {});
    // The bench holds its own reference so that the file can still be read after the writer's
    // scope has ended.
    file->Add_Reference();
    {
      // The inner block destroys the writer before the file's size is taken.
      Text_File_Writer writer(file, &Header_Keyword_Table());
      writer.Add_Keyword_Table(&Server::Level_Keywords());
      benchmark::DoNotOptimize(server.Write_Save(writer));
    }
    // The rate is based on what a save produces, which need not be as long as the level text that
    // was loaded.
    bytes = file->Bytes().size();
    file->Release();
  }
  Report_Bytes(state, bytes);
  // The server clock is shared by the whole process, so it is reset for the benches that run after
  // this one.
  Time_Manager::Server_Clock().Reset();
}
BENCHMARK(BM_Save_Level)->Unit(benchmark::kMillisecond);

// The reference: the same number of bytes written through the same writer.
void BM_Write_Same_Bytes(benchmark::State &state) {
  Level_Fixture fixture;
  for (auto _ : state) {
    auto *const file = new File_in_memory(L"Bench.sav", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Header_Keyword_Table());
      // The whole text goes over in one call, with no keywords or objects to walk.
      writer.Write_Bytes(fixture.text.data(), fixture.text.size());
    }
    file->Release();
  }
  Report_Bytes(state, fixture.text.size());
}
BENCHMARK(BM_Write_Same_Bytes)->Unit(benchmark::kMillisecond);

// The loaded level, a client beside it and the world-state message built once.
struct World_State_Fixture {
  // Members are built in declaration order: the level's files and manifestors first, then the
  // world, then the server and client that share it.
  World_State_Fixture() : server(world), client(world), message(Network_Packet::MESSAGE_CAPACITY) {
    // The hook is static, so it holds for every marker blueprint until the destructor clears it.
    Marker_Blueprint::Make_Client = &Make_Marker_Replica;
    loaded = server.Load_Game("Save_Games\\Bench.lvl");
    if (loaded) {
      server.Write_World_State(message);
    }
  }
  // The replicas are deleted while the client and its world are still alive, since members are
  // destroyed only after this body.
  ~World_State_Fixture() {
    Game_World::Delete_Client_Objects(client);
    Marker_Blueprint::Make_Client = nullptr;
    Time_Manager::Server_Clock().Reset();
  }
  Level_Fixture level;
  Game_World world;
  Server server;
  Client client;
  Network_Packet message;
  bool loaded = false;
};

void BM_Build_World_State(benchmark::State &state) {
  World_State_Fixture fixture;
  // One packet serves all iterations; Reset empties it before each build, so the length reported
  // below is that of a single message.
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (auto _ : state) {
    packet.Reset();
    fixture.server.Write_World_State(packet);
  }
  Report_Bytes(state, packet.Stream().Byte_Length());
}
BENCHMARK(BM_Build_World_State)->Unit(benchmark::kMillisecond);

void BM_Read_World_State(benchmark::State &state) {
  World_State_Fixture fixture;
  // Copied out so that each iteration can open a new packet at the first bit.
  const std::vector<uint8_t> bytes(fixture.message.Stream().Aligned_Data(),
                                   fixture.message.Stream().Aligned_Data() + fixture.message.Stream().Byte_Length());
  for (auto _ : state) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!fixture.client.Handle_Server_Message(packet)) {
      state.SkipWithError("the world state did not read");
      break;
    }
    // Deleting the replicas is kept out of the measured time, and it leaves the client without
    // them before the same message creates them again.
    state.PauseTiming();
    Game_World::Delete_Client_Objects(fixture.client);
    state.ResumeTiming();
  }
  Report_Bytes(state, bytes.size());
}
BENCHMARK(BM_Read_World_State)->Unit(benchmark::kMillisecond);

// The reference: the same bits read back as plain 32-bit values.
void BM_Read_Same_Bits(benchmark::State &state) {
  World_State_Fixture fixture;
  const std::vector<uint8_t> bytes(fixture.message.Stream().Aligned_Data(),
                                   fixture.message.Stream().Aligned_Data() + fixture.message.Stream().Byte_Length());
  for (auto _ : state) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    uint32_t sum = 0;
    // Stops when fewer than 32 bits are left, so a tail of up to 31 bits stays unread: 80 bits
    // give two reads and leave 16. The unsigned sum may wrap without harm.
    while (packet.Stream().Unread_Bit_Count() >= 32) {
      sum += static_cast<uint32_t>(packet.Read_Int32());
    }
    benchmark::DoNotOptimize(sum);
  }
  Report_Bytes(state, bytes.size());
}
BENCHMARK(BM_Read_Same_Bits)->Unit(benchmark::kMillisecond);

}  // namespace
