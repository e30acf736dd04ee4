// A level of 5000 objects loaded and saved by the server, and the
// world-state message for them built and read, each beside a reference doing
// the same work without the game's objects: the keyword reader's pass over
// the same text; the same keyword lines written through the same writer from
// ready values; the same bits written from a ready list of objects; and the
// same bits read into as many allocations of a replica's size.

#include "bench/Level_Word_Reader.h"
#include "bench/Bench_Game_Set_Folder.h"
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/File_in_memory.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Float_Format.h"
#include "core/Text_File_Writer.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Marker_Blueprint.h"
#include "objects/Client_Item_Bearer.h"
#include "players/Game_World.h"
#include "players/Server_Object_Kinds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game_file_bench {

namespace {

constexpr int32_t OBJECT_COUNT = 5000;

const char *const GAME_SET = R"(
LEVEL "Skirmish"
END_LEVEL
PLAYER "Human Player"
END_PLAYER
MARKER "Flag"
END_MARKER
)";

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
  Marker_Replica(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Item_Bearer(networkId, blueprint) {}
  bool Read_Creation_State(Network_Packet &packet) override {
    return Client_Side_Object::Read_Creation_State(packet) && Read_Items(packet);
  }
};

Client_Side_Object *Make_Marker_Replica(const uint32_t networkId, Manifestor_Blueprint &blueprint) {
  return new Marker_Replica(static_cast<int32_t>(networkId), &blueprint);
}

// The bench's game set and level file, the object kinds installed.
struct Level_Fixture {
  Level_Fixture() : folder("qv-bench-level", GAME_SET) {
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
    const std::filesystem::path saves = folder.Folder() / "saved" / "Save_Games";
    std::filesystem::create_directories(saves);
    text = Level_Text();
    std::ofstream(saves / "Bench.lvl", std::ios::binary) << text;
  }
  ~Level_Fixture() { Manifestor_Services::Install(nullptr); }
  Bench_Game_Set_Folder folder;
  Game_Set_Manifestor_Services manifestors;
  std::string text;
};

void Report_Bytes(benchmark::State &state, const size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// False, with the benchmark skipped and the load's failure named, when the
// level does not load.
bool Load_Bench_Level(benchmark::State &state, Server &server) {
  if (server.Load_Game("Save_Games\\Bench.lvl")) {
    return true;
  }
  state.SkipWithError(server.Load_Failure().text.c_str());
  return false;
}

void BM_Load_Level(benchmark::State &state) {
  Level_Fixture fixture;
  for (auto _ : state) {
    Game_World world;
    Server server(world);
    if (!Load_Bench_Level(state, server)) {
      break;
    }
    world.Delete_Level();
  }
  Report_Bytes(state, fixture.text.size());
}
BENCHMARK(BM_Load_Level)->Unit(benchmark::kMillisecond);

// The reference: every keyword line of the same file and its words read.
void BM_Parse_Level_Text(benchmark::State &state) {
  Level_Fixture fixture;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Read_Every_Level_Word("Save_Games\\Bench.lvl"));
  }
  Report_Bytes(state, fixture.text.size());
}
BENCHMARK(BM_Parse_Level_Text)->Unit(benchmark::kMillisecond);

void BM_Save_Level(benchmark::State &state) {
  Level_Fixture fixture;
  Game_World world;
  Server server(world);
  if (!Load_Bench_Level(state, server)) {
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    auto *const file = new File_in_memory(L"Bench.sav", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Header_Keyword_Table());
      writer.Add_Keyword_Table(&Server::Level_Keywords());
      benchmark::DoNotOptimize(server.Write_Save(writer));
    }
    bytes = file->Bytes().size();
    file->Release();
  }
  Report_Bytes(state, bytes);
  Time_Manager::Server_Clock().Reset();
}
BENCHMARK(BM_Save_Level)->Unit(benchmark::kMillisecond);

// One word of a saved line, ready to be written again through the writer.
struct Saved_Word {
  enum Kind { KEYWORD, INTEGER, REAL, QUOTED, TEXT };
  Kind kind = TEXT;
  int32_t id = 0;
  int32_t integer = 0;
  float real = 0.0f;
  std::string text;
};

struct Saved_Line {
  int32_t depth = 0;
  std::vector<Saved_Word> words;
  int32_t end = LINE_END;
  // Empty lines after the blank one BLANK_LINE_END gives.
  int32_t moreEmptyLines = 0;
};

bool Is_Integer(const std::string &word) {
  size_t start = word.starts_with('-') ? 1 : 0;
  return word.size() > start && word.find_first_not_of("0123456789", start) == std::string::npos;
}

Saved_Word Classify(const std::string &word, const bool first, const Text_File_Writer &writer) {
  Saved_Word saved;
  saved.text = word;
  if (word.starts_with('"')) {
    saved.kind = Saved_Word::QUOTED;
    saved.text = word.substr(1, word.size() - 2);
  } else if (first && writer.Get_Keyword_Id(word) != NO_KEYWORD) {
    saved.kind = Saved_Word::KEYWORD;
    saved.id = writer.Get_Keyword_Id(word);
  } else if (Is_Integer(word) && word.size() < 10) {
    saved.kind = Saved_Word::INTEGER;
    saved.integer = static_cast<int32_t>(std::strtol(word.c_str(), nullptr, 10));
  } else if (char *end = nullptr; !word.empty() && word.find_first_not_of("0123456789.-e+") == std::string::npos) {
    const float real = std::strtof(word.c_str(), &end);
    if (end == word.c_str() + word.size() && Format_Text_File_Float(real) == word) {
      saved.kind = Saved_Word::REAL;
      saved.real = real;
    }
  }
  return saved;
}

// The lines of a saved text cut into words: quoted strings whole, keywords
// as ids of the writer's tables, numbers as numbers.
std::vector<Saved_Line> Saved_Lines(const std::string &text, const Text_File_Writer &writer) {
  std::vector<Saved_Line> lines;
  size_t position = 0;
  while (position < text.size()) {
    const size_t stop = std::min(text.find('\n', position), text.size());
    const std::string line = text.substr(position, stop - position);
    position = stop + 1;
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!lines.empty() && lines.back().end == BLANK_LINE_END) {
        lines.back().moreEmptyLines++;
      } else if (!lines.empty()) {
        lines.back().end = BLANK_LINE_END;
      }
      continue;
    }
    Saved_Line saved;
    size_t at = line.find_first_not_of(' ');
    saved.depth = static_cast<int32_t>(at / 4);
    while (at < line.size()) {
      const size_t close = line[at] == '"' ? line.find('"', at + 1) + 1 : line.find(' ', at);
      const size_t end = std::min(close, line.size());
      saved.words.push_back(Classify(line.substr(at, end - at), saved.words.empty(), writer));
      at = line.find_first_not_of(' ', end);
      at = at == std::string::npos ? line.size() : at;
    }
    lines.push_back(std::move(saved));
  }
  return lines;
}

void Write_Saved_Line(Text_File_Writer &writer, const Saved_Line &line, int32_t &depth) {
  for (; depth < line.depth; ++depth) {
    writer.Indent();
  }
  for (; depth > line.depth; --depth) {
    writer.Unindent();
  }
  writer.Write_Indent();
  for (size_t i = 0; i < line.words.size(); ++i) {
    const Saved_Word &word = line.words[i];
    const int32_t kind = i + 1 == line.words.size() ? line.end : NO_LINE_END;
    switch (word.kind) {
      case Saved_Word::KEYWORD: writer.Write_Keyword(word.id, kind); break;
      case Saved_Word::INTEGER: writer.Write_Int(word.integer, kind); break;
      case Saved_Word::REAL: writer.Write_Float(word.real, kind); break;
      case Saved_Word::QUOTED: writer.Write_Quoted_String(word.text, kind); break;
      case Saved_Word::TEXT: writer.Write_String(word.text, kind); break;
    }
  }
  for (int32_t i = 0; i < line.moreEmptyLines; ++i) {
    writer.Write_Newline();
  }
}

// The reference: the lines the save writes, cut into ready words once, then
// written again word by word through the same writer into the same kind of
// file, as the objects write them but without walking the objects.
void BM_Write_Same_Lines(benchmark::State &state) {
  Level_Fixture fixture;
  Game_World world;
  Server server(world);
  if (!Load_Bench_Level(state, server)) {
    return;
  }
  auto *const saved = new File_in_memory(L"Bench.sav", {});
  saved->Add_Reference();
  std::vector<Saved_Line> lines;
  {
    Text_File_Writer writer(saved, &Header_Keyword_Table());
    writer.Add_Keyword_Table(&Server::Level_Keywords());
    server.Write_Save(writer);
  }
  {
    // Words are told keywords by a writer with the same tables as the one
    // below; any other word is written again as it stands.
    Text_File_Writer words(new File_in_memory(L"Words.sav", {}), &Header_Keyword_Table());
    words.Add_Keyword_Table(&Server::Level_Keywords());
    const std::vector<uint8_t> &bytes = saved->Bytes();
    lines = Saved_Lines(std::string(bytes.begin(), bytes.end()), words);
  }
  const size_t savedBytes = saved->Bytes().size();
  saved->Release();
  size_t bytes = 0;
  for (auto _ : state) {
    auto *const file = new File_in_memory(L"Bench.sav", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Header_Keyword_Table());
      writer.Add_Keyword_Table(&Server::Level_Keywords());
      int32_t depth = 0;
      for (const Saved_Line &line : lines) {
        Write_Saved_Line(writer, line, depth);
      }
    }
    bytes = file->Bytes().size();
    file->Release();
  }
  if (bytes != savedBytes) {
    state.SkipWithError("the lines written again differ in length from the save");
  }
  Report_Bytes(state, bytes);
  Time_Manager::Server_Clock().Reset();
}
BENCHMARK(BM_Write_Same_Lines)->Unit(benchmark::kMillisecond);

// The loaded level, a client beside it and the world-state message built once.
struct World_State_Fixture {
  World_State_Fixture() : server(world), client(world), message(Network_Packet::MESSAGE_CAPACITY) {
    Marker_Blueprint::Make_Client = &Make_Marker_Replica;
    loaded = server.Load_Game("Save_Games\\Bench.lvl");
    if (loaded) {
      server.Write_World_State(message);
    }
  }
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
  const std::vector<uint8_t> bytes(fixture.message.Stream().Aligned_Data(),
                                   fixture.message.Stream().Aligned_Data() + fixture.message.Stream().Byte_Length());
  for (auto _ : state) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!fixture.client.Handle_Server_Message(packet)) {
      state.SkipWithError("the world state did not read");
      break;
    }
    state.PauseTiming();
    Game_World::Delete_Client_Objects(fixture.client);
    state.ResumeTiming();
  }
  Report_Bytes(state, bytes.size());
}
BENCHMARK(BM_Read_World_State)->Unit(benchmark::kMillisecond);

// The world-state message taken apart once: its code and last id, the
// listed objects' ids and blueprints, and the bits of everything after the
// list (the creation states and missile flights) as 32-bit words.
struct World_State_Parts {
  uint32_t code = 0;
  int32_t last = 0;
  int32_t blueprints = 0;
  std::vector<std::pair<int32_t, int32_t>> listed;
  std::vector<uint32_t> words;
  uint32_t lastBits = 0;
};

// Reads the code, the last id and the list of (id, blueprint) pairs up to
// its 0 as the client reads them.
void Read_Object_List(Network_Packet &packet, World_State_Parts &parts) {
  parts.code = packet.Stream().Read_Value(8);
  parts.last = packet.Read_Int32();
  parts.listed.clear();
  for (;;) {
    const int32_t id = packet.Read_Ranged(0, parts.last);
    if (id == 0 || packet.Has_Error()) {
      break;
    }
    parts.listed.emplace_back(id, packet.Read_Ranged(0, parts.blueprints));
  }
}

World_State_Parts Take_Apart(World_State_Fixture &fixture) {
  World_State_Parts parts;
  parts.blueprints = fixture.world.Blueprint_Count();
  Network_Packet packet(fixture.message.Stream().Aligned_Data(), fixture.message.Stream().Byte_Length());
  Read_Object_List(packet, parts);
  while (packet.Stream().Unread_Bit_Count() > 0) {
    const uint32_t take = std::min<uint32_t>(packet.Stream().Unread_Bit_Count(), 32);
    parts.words.push_back(packet.Stream().Read_Value(take));
    parts.lastBits = take;
  }
  return parts;
}

// The reference: the same bits written into the same reused packet, the list
// from a ready vector and the rest copied as words.
void BM_Write_Same_Bits(benchmark::State &state) {
  World_State_Fixture fixture;
  if (!fixture.loaded) {
    state.SkipWithError("the level did not load");
    return;
  }
  const World_State_Parts parts = Take_Apart(fixture);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  for (auto _ : state) {
    packet.Reset();
    packet.Stream().Write_Value(parts.code, 8);
    packet.Write_Int32(parts.last);
    for (const auto &[id, blueprint] : parts.listed) {
      packet.Write_Ranged(id, 0, parts.last);
      packet.Write_Ranged(blueprint, 0, parts.blueprints);
    }
    packet.Write_Ranged(0, 0, parts.last);
    for (size_t i = 0; i + 1 < parts.words.size(); ++i) {
      packet.Stream().Write_Value(parts.words[i], 32);
    }
    packet.Stream().Write_Value(parts.words.back(), parts.lastBits);
    benchmark::DoNotOptimize(packet.Stream().Write_Position());
  }
  if (packet.Stream().Byte_Length() != fixture.message.Stream().Byte_Length()) {
    state.SkipWithError("the reference wrote another length");
  }
  Report_Bytes(state, packet.Stream().Byte_Length());
}
BENCHMARK(BM_Write_Same_Bits)->Unit(benchmark::kMillisecond);

// The reference: the object list read as the client reads it, one block of a
// replica's size allocated per listed object, and the rest of the bits read
// back as plain 32-bit values; the blocks are freed outside the timing, as
// the objects are.
void BM_Read_Same_Bits(benchmark::State &state) {
  World_State_Fixture fixture;
  if (!fixture.loaded) {
    state.SkipWithError("the level did not load");
    return;
  }
  const std::vector<uint8_t> bytes(fixture.message.Stream().Aligned_Data(),
                                   fixture.message.Stream().Aligned_Data() + fixture.message.Stream().Byte_Length());
  World_State_Parts parts;
  parts.blueprints = fixture.world.Blueprint_Count();
  using Replica_Block = std::array<std::byte, sizeof(Marker_Replica)>;
  std::vector<std::unique_ptr<Replica_Block>> blocks;
  for (auto _ : state) {
    Network_Packet packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Read_Object_List(packet, parts);
    for (size_t i = 0; i < parts.listed.size(); ++i) {
      blocks.push_back(std::make_unique<Replica_Block>());
    }
    uint32_t sum = 0;
    while (packet.Stream().Unread_Bit_Count() >= 32) {
      sum += static_cast<uint32_t>(packet.Read_Int32());
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(blocks.data());
    state.PauseTiming();
    blocks.clear();
    state.ResumeTiming();
  }
  Report_Bytes(state, bytes.size());
  state.counters["objects"] = static_cast<double>(parts.listed.size());
}
BENCHMARK(BM_Read_Same_Bits)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace game_file_bench
