#pragma once

#include "clientserver/Time_Manager.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "objects/Server_Character.h"
#include "orders/Collision_Manager.h"
#include "players/Player_Messages.h"
#include "players/Server_Formation.h"
#include "tests/core/Lines_Starting.h"
#include "tests/orders/Drawn_Landscape.h"
#include "tests/players/Player_Message_Fixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline namespace formation_fixture {

using Record = Formation_Member_Record;

class Recording_Instructor : public Server_Movable_Instructor {
 public:
  void Movement_Completed(Server_Movable *, float) override { ++completed; }
  void Path_Blocked() override {}
  int32_t completed = 0;
};

// Keeps what the server sends every client as well.
class Broadcast_Recording_Host : public Reply_Recording_Host {
 public:
  void Send_To_All(const uint8_t *frame, const uint32_t size) override { broadcast.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> broadcast;
};

// The first player's Peasants on a grass field of 30 by 30 tiles, the
// server running so that game events are raised.
class Server_Formation_Test : public Player_Message_Test {
 protected:
  void SetUp() override {
    Player_Message_Test::SetUp();
    terrains.grass = Terrain_Blueprint::Registry.Find_By_Name("Grass");
    landscape = std::make_unique<Drawn_Landscape>(std::vector<std::string>(30, std::string(30, '.')), terrains);
    Time_Manager::Server_Clock().Set_Time(0.0f);
    server.Set_Running(true);
    server.Set_Host(&everyone);
    Server_Side_Object::Observe_Events = [this](const Server_Side_Object &receiver, const int32_t event) {
      events.emplace_back(receiver.Network_Id(), event);
    };
  }
  void TearDown() override {
    Server_Side_Object::Observe_Events = nullptr;
    server.Set_Running(false);
    Player_Message_Test::TearDown();
    landscape.reset();
    Server_Landscape::Set_Current(nullptr);
    Time_Manager::Server_Clock().Reset();
  }

  // Peasants of the first player in rows of four, three units apart.
  std::vector<int32_t> Units(const size_t count, const Vec2<float> &at = {40.0f, 40.0f}) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < count; ++i) {
      auto *const unit = new Server_Character(nextId++, Character_Blueprint::Registry.Find_By_Name("Peasant"));
      EXPECT_TRUE(players[0]->Adopt(unit));
      unit->Set_Position({at.x + 3.0f * static_cast<float>(i % 4), 0.0f, at.y + 3.0f * static_cast<float>(i / 4)},
                         false);
      ids.push_back(unit->Network_Id());
    }
    return ids;
  }
  Server_Character &Unit(const int32_t id) { return dynamic_cast<Server_Character &>(*server.Find_Object(id)); }
  const std::vector<Server_Side_Object *> &Formations() const {
    return players[0]->Objects(Server_Player::FORMATIONS);
  }
  // Message 18 from the first player's client for the units.
  Server_Formation &Form(const std::vector<int32_t> &ids) {
    Send(0, Message(Player_Messages::FORM_FORMATIONS).Ids(ids));
    EXPECT_FALSE(Formations().empty());
    return dynamic_cast<Server_Formation &>(*Formations().back());
  }
  // Ticks of a tenth of a second: the moves that end, then the group
  // (a formation or an army).
  template <typename Group> void Run_For(Group &formation, const float seconds) {
    Collision_Manager &moves = *Collision_Manager::Current();
    for (float elapsed = 0.0f; elapsed < seconds; elapsed += 0.1f) {
      now += 0.1f;
      Time_Manager::Server_Clock().Set_Time(now);
      moves.Update(now);
      moves.Update_Positions(now);
      formation.Update();
    }
  }
  // The messages sent to every client since the last call.
  std::vector<Reply> Broadcasts() {
    server.Flush();
    Reply_Decoder decoder(0);
    for (const std::vector<uint8_t> &frame : everyone.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    everyone.broadcast.clear();
    return decoder.replies;
  }
  // The messages sent to one player's client or another since the last
  // call, each with its connection.
  std::vector<Reply> To_Players() {
    server.Flush();
    std::vector<Reply> replies;
    for (const auto &[connection, frame] : everyone.toPlayers) {
      Reply_Decoder decoder(connection);
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
      replies.insert(replies.end(), decoder.replies.begin(), decoder.replies.end());
    }
    everyone.toPlayers.clear();
    return replies;
  }
  int32_t Raised(const int32_t receiver, const int32_t event) const {
    return static_cast<int32_t>(std::count(events.begin(), events.end(), std::make_pair(receiver, event)));
  }
  // Where a record's slot lies at the end of the route: behind the end
  // point by its y, to the right of the way by its x.
  static Vec2<float> Slot_At_End(const Server_Formation &formation, const Record &record) {
    const Move_Command &last = formation.Segments().back().command;
    Vec2<float> end = last.to;
    Vec2<float> way = {1.0f, 0.0f};
    last.Get_Position(1.0f, end);
    last.Get_Direction(1.0f, way);
    const Vec2<float> right = way.Perpendicular();
    return {end.x + way.x * record.localY + right.x * record.localX, end.y + way.y * record.localY + right.y * record.localX};
  }
  // The formation's child block as its owner writes it.
  static std::string Saved(Server_Formation &formation) {
    auto *const file = new File_in_memory(L"formation", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, nullptr);
      Server_Player::Add_Keyword_Tables(writer);
      EXPECT_TRUE(Server_Persistent::Write_Child_Block(writer, formation));
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }
  // The first player reads a FORMATION block: the formation it took, or
  // null when the read failed.
  Server_Formation *Read(const std::string &text) {
    Server_Persistent::Clear_Load_Error();
    Text_File_Parser parser(new File_in_memory(L"formation", {text.begin(), text.end()}), nullptr);
    Server_Player::Add_Keyword_Tables(parser);
    const size_t before = Formations().size();
    if (!parser.Next_Keyword()) {
      return nullptr;
    }
    players[0]->Read_Keyword(parser);
    return Formations().size() > before ? dynamic_cast<Server_Formation *>(Formations().back()) : nullptr;
  }
  // A formation block written by hand: a Line of the units, the segments
  // given, then each unit's member lines.
  static std::string Formation_Text(const int32_t id, const std::vector<int32_t> &units, const std::string &segments,
                                    const std::function<std::string(size_t)> &memberLines) {
    std::string text = "FORMATION " + std::to_string(id) + " \"Line\"\n  TYPE 1\n" + segments;
    for (const int32_t unit : units) {
      text += "  CHARACTER " + std::to_string(unit) + " \"Peasant\"\n  END_CHARACTER\n";
    }
    for (size_t i = 0; i < units.size(); ++i) {
      const std::string unit = std::to_string(units[i]);
      text += "  FORMATION_MEMBER " + unit + "\n" + memberLines(i) + "  END_FORMATION_MEMBER " + unit + "\n";
    }
    return text + "END_FORMATION\n";
  }
  // A straight segment along z = 40 with its schedule.
  static std::string Segment_Text(const int32_t fromX, const int32_t toX, const bool closed = true) {
    return "  MOVE_SEGMENT\n    STANDARD_SPEED 2\n    COMPLETION_TIME 7.5\n    COMPLETION_TIME_Y -2.8\n"
           "    NUMBER_IN 3\n    MOVE_COMMAND\n      MOVE_COMMAND_TYPE 1\n      MOVE_COMMAND_FROM " +
           std::to_string(fromX) + " 40\n      MOVE_COMMAND_TO " + std::to_string(toX) +
           " 40\n    END_MOVE_COMMAND\n" + (closed ? "  END_MOVE_SEGMENT\n" : "");
  }
  static std::vector<int32_t> Ids(const int32_t first, const size_t count) {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < count; ++i) {
      ids.push_back(first + static_cast<int32_t>(i));
    }
    return ids;
  }
  static float Distance(const Server_Character &unit, const Vec2<float> &point) {
    return std::hypot(unit.position.x - point.x, unit.position.z - point.y);
  }

  Broadcast_Recording_Host everyone;
  Drawn_Terrains terrains;
  std::unique_ptr<Drawn_Landscape> landscape;
  std::vector<std::pair<int32_t, int32_t>> events;
  int32_t nextId = 500;
  float now = 0.0f;
};

}  // namespace formation_fixture
