/*
 * Times the saving and loading of a level full of characters, and the packing of one character's
 * items into an update packet, with plainer references for loading and packing. Each benchmark
 * first makes a Bench_Game, which mounts a small game set and installs the process-wide services
 * before any level or character is built. The benchmarks that read a save write it themselves
 * before the clock starts, so no row depends on another having run.
 */
#include "clientserver/Association_Categories.h"
#include "clientserver/Bit_Stream.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Server_Character.h"
#include "players/Level_File.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "players/Server_Player.h"
#include "../clientserver/Idle_Server_World.h"
#include "bench/Bench_Game_Set_Folder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace server_object_save_bench {

namespace {

// Shared by the game set text, the item loop and the reference's raw writes, so the number of
// declared items and the number written cannot drift apart.
constexpr int32_t ITEM_COUNT = 20;

// Twenty items, one category and one kind of each holder.
std::string Bench_Game_Set() {
  std::string text = "VERSION 3.1\nNAME \"Bench\"\n";
  for (int32_t item = 0; item < ITEM_COUNT; ++item) {
    text += "DECLARE_ITEM \"Item " + std::to_string(item) + "\"\n";
  }
  // The names Peasant, Human and Skirmish must match those given to Find_By_Name below.
  return text + "ASSOCIATE_CATEGORY \"Workers\"\nCHARACTER \"Peasant\"\nEND_CHARACTER\n"
                "PLAYER \"Human\"\nEND_PLAYER\nLEVEL \"Skirmish\"\nEND_LEVEL\n";
}

// The bench game set mounted from a fresh folder, with a server to hold the
// objects.
class Bench_Game {
 public:
  // The members are already built when this body runs, so the addresses installed here point at
  // finished objects.
  Bench_Game() {
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
  }
  // Takes the services out in the reverse order of their installing. This body runs before the
  // members are destroyed, so the global pointers never point at dead objects. It would also clear
  // the services of a second Bench_Game, so keep one alive at a time.
  ~Bench_Game() {
    Manifestor_Services::Install(nullptr);
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
  }

  // objectCount characters of one player, each with three associates and
  // five items of its own.
  std::unique_ptr<Server_Level> Make_Level(const int32_t objectCount) {
    // The numbers 1, 2 and 10 onwards keep the level, the player and the characters distinct.
    auto level = std::make_unique<Server_Level>(1, Level_Blueprint::Registry.Find_By_Name("Skirmish"));
    auto *const player = new Server_Player(2, Player_Blueprint::Registry.Find_By_Name("Human"));
    level->Adopt(player);
    Character_Blueprint *const peasant = Character_Blueprint::Registry.Find_By_Name("Peasant");
    std::vector<Server_Character *> characters;
    for (int32_t i = 0; i < objectCount; ++i) {
      auto *const character = new Server_Character(10 + i, peasant);
      player->Adopt(character);
      for (int16_t item = 0; item < 5; ++item) {
        // Each value ends in one half: character 0 holds 1.5 to 5.5 and character 3 holds 4.5 to
        // 8.5.
        character->Set_Item(item, 1.5f + static_cast<float>(i + item));
      }
      characters.push_back(character);
    }
    // A second pass, because a character's associates may come later in the list. They form a
    // ring: of 10000 characters, number 9998 gets 9999, 0 and 1. With fewer than four characters
    // the ring would reach back to the character itself.
    for (int32_t i = 0; i < objectCount; ++i) {
      for (int32_t k = 1; k <= 3; ++k) {
        characters[i]->Add_Associate(0, characters[(i + k) % objectCount]);
      }
    }
    return level;
  }

  const std::filesystem::path &Folder() const { return gameSet.Folder(); }

  // Members are built in this order and destroyed in reverse: the game set is mounted before the
  // server exists, and the world outlives the server that was given it.
  Bench_Game_Set_Folder gameSet{"qv-objects-bench", Bench_Game_Set()};
  Idle_Server_World world;
  std::unique_ptr<Server> server = std::make_unique<Server>(world);

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
};

void Save_Level(benchmark::State &state) {
  Bench_Game game;
  std::unique_ptr<Server_Level> level = game.Make_Level(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    // Each round writes to the same path, so the size of the one file left after the loop stands
    // for every round.
    benchmark::DoNotOptimize(Level_File::Write("Save_Games\\Bench.sav", *level));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(game.Folder() / "saved/Save_Games/Bench.sav")));
}

void Load_Level(benchmark::State &state) {
  Bench_Game game;
  game.Make_Level(static_cast<int32_t>(state.range(0)));
  {
    // The block destroys this level before the timed loop, so that loading does not run beside the
    // level it was saved from.
    std::unique_ptr<Server_Level> level = game.Make_Level(static_cast<int32_t>(state.range(0)));
    Level_File::Write("Save_Games\\Bench.sav", *level);
  }
  for (auto _ : state) {
    Level_File::Failure failure;
    // The level read dies at the end of its round, so its destruction is timed along with the
    // reading. A null result carries its reason in failure.
    std::unique_ptr<Server_Level> level = Level_File::Read("Save_Games\\Bench.sav", failure);
    if (level == nullptr) {
      state.SkipWithError(failure.text.c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(game.Folder() / "saved/Save_Games/Bench.sav")));
}

// The reference: the same file read keyword line by keyword line, every
// word of every line taken, nothing built.
void Plain_Parse_Of_The_Saved_Level(benchmark::State &state) {
  Bench_Game game;
  {
    std::unique_ptr<Server_Level> level = game.Make_Level(static_cast<int32_t>(state.range(0)));
    Level_File::Write("Save_Games\\Bench.sav", *level);
  }
  for (auto _ : state) {
    Text_File_Parser parser("Save_Games\\Bench.sav", &Header_Keyword_Table(), false);
    // The save's own keywords are added to the header's, so that Next_Keyword can step through the
    // body of the file as well as its head.
    Server_Level::Add_Save_Keyword_Tables(parser);
    int64_t words = 0;
    while (parser.Next_Keyword()) {
      // An empty token marks the end of the line. Counting the words gives the loop a result that
      // the compiler must keep.
      while (parser.Read_Token()[0] != '\0') {
        ++words;
      }
    }
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(game.Folder() / "saved/Save_Games/Bench.sav")));
}

// Each round changes the twenty items (alternating between two values of the
// same form, so that every round writes the same number of bits) and writes
// code 214. No server runs, so no update request is queued.
void Items_Update_For_Twenty_Items(benchmark::State &state) {
  Bench_Game game;
  // Dropped before the character is made. The rest of the game must stay, since the character's
  // blueprint comes from its game set.
  game.server.reset();
  Server_Character character(10, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  int32_t round = 0;
  for (auto _ : state) {
    // Item 4 goes between 4 and 104, and item 5 between 5.5 and 105.5. The largest even item
    // reaches 118, which still fits a byte.
    const float shift = static_cast<float>(round++ % 2) * 100.0f;
    for (int16_t item = 0; item < ITEM_COUNT; ++item) {
      // Half whole amounts that travel as a byte, half as floats.
      character.Set_Item(item, (item % 2 == 0 ? static_cast<float>(item) : item + 0.5f) + shift);
    }
    // A new packet each round, here and in the reference, so both rows pay for making it.
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    character.Write_Update(packet, Server_Item_Bearer::UPDATE_ITEMS);
    benchmark::DoNotOptimize(packet.Stream().Write_Position());
  }
}

// The reference: the same bits written straight into a stream of the same
// capacity, with the same values to choose between.
void Bit_Stream_Write_Of_The_Same_Bits(benchmark::State &state) {
  Bench_Game game;
  float values[ITEM_COUNT];
  int32_t round = 0;
  for (auto _ : state) {
    const float shift = static_cast<float>(round++ % 2) * 100.0f;
    for (int16_t item = 0; item < ITEM_COUNT; ++item) {
      values[item] = (item % 2 == 0 ? static_cast<float>(item) : item + 0.5f) + shift;
    }
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    const uint16_t count = ITEM_COUNT;
    // Apart from the item numbers, a round writes 16 bits of count, 20 flag bits, ten single bytes
    // and ten 4-byte floats: 436 bits in all.
    packet.Write_Bytes(&count, 2);
    for (int16_t item = 0; item < ITEM_COUNT; ++item) {
      packet.Write_Ranged(item, 0, ITEM_COUNT);
      // The flag goes ahead of the value because it tells a reader whether one byte or four
      // follow.
      const bool small = item % 2 == 0;
      packet.Write_Bit(small);
      if (small) {
        const uint8_t byte = static_cast<uint8_t>(values[item]);
        packet.Write_Bytes(&byte, 1);
      } else {
        packet.Write_Bytes(&values[item], 4);
      }
    }
    benchmark::DoNotOptimize(packet.Stream().Write_Position());
    benchmark::ClobberMemory();
  }
}

// The argument reaches the benchmarks as state.range(0), the number of characters. The level rows
// must share it for their times to be comparable.
BENCHMARK(Save_Level)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Level)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_Parse_Of_The_Saved_Level)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Items_Update_For_Twenty_Items);
BENCHMARK(Bit_Stream_Write_Of_The_Same_Bits);

}  // namespace

}  // namespace server_object_save_bench
