/*
 * Checks that dot and circle messages from the server reach the client's minimap with their values
 * intact. Deliver builds the bytes of a message and passes them to
 * Client_Player::Handle_Server_Message; the marks that come out land in the Recording_Minimap
 * which SetUp gave to the Client. The recorder turns each mark into one line of text, so the tests
 * compare strings.
 */
#include "clientserver/Client.h"
#include "clientserver/Client_Minimap.h"
#include "players/Client_Player.h"
#include "tests/clientserver/Test_Worlds.h"
#include "clientserver/Network_Packet.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace minimap_marks_test {

namespace {

// Notes the marks it is given.
class Recording_Minimap : public Client_Minimap {
 public:
  void Build(int32_t, int32_t, const std::string &, const std::string &) override {}
  void Show() override {}
  void Hide() override {}
  void Update(const Landscape &, Client_Landscape &) override {}
  void Set_Needs_Refresh(bool) override {}
  void Set_Display_Flags(uint8_t) override {}
  uint8_t Display_Flags() const override { return SHOW_ALL; }
  bool Next_Event_Position(float &, float &) override { return false; }
  // A mark is kept as its kind, the colour in decimal, the position and the times. std::to_string
  // writes six decimals, so 1.5 appears as 1.500000 in the expected texts.
  void Add_Blinking_Dot(const uint32_t colour, const Vec3<float> &position, const float duration) override {
    marks.push_back("dot " + std::to_string(colour) + " " + Text(position) + " " + std::to_string(duration));
  }
  void Add_Collapsing_Circle(const uint32_t colour, const Vec3<float> &position, const float period,
                             const float count) override {
    marks.push_back("circle " + std::to_string(colour) + " " + Text(position) + " " + std::to_string(period) + " " +
                    std::to_string(count));
  }

  static std::string Text(const Vec3<float> &p) {
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
  }

  std::vector<std::string> marks;
};

// Carries a float's bits in an integer word, so one list can mix floats, colours and counts. A
// plain conversion would turn 1.5 into 1.
int32_t Word(const float value) { return std::bit_cast<int32_t>(value); }

class Minimap_Marks_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<Recording_Minimap>();
    // The pointer is taken before the move, which leaves owned empty; the client owns the recorder
    // from then on.
    minimap = owned.get();
    client.Set_Minimap(std::move(owned));
  }

  // The message as the server writes it, less `cut` bytes at its end.
  bool Deliver(const uint8_t type, const std::vector<int32_t> &words, const uint32_t cut = 0) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    written.Write_Bytes(&type, 1);
    for (const int32_t word : words) {
      written.Write_Bytes(&word, 4);
    }
    // The write position counts bits and is rounded up to whole bytes. A dot is a type byte and
    // five words, 21 bytes; with a cut of 1 the reader gets 20, and the last word lacks a byte.
    const uint32_t bytes = (written.Stream().Write_Position() + 7) / 8 - cut;
    Network_Packet received(written.Stream().Aligned_Data(), bytes);
    return player.Handle_Server_Message(received);
  }

  Recording_Client_World world;
  Client client{world};
  Client_Player player{10, nullptr};
  Recording_Minimap *minimap = nullptr;
};

TEST_F(Minimap_Marks_Test, ADotAndACircleFromTheServerReachTheMinimap) {
  EXPECT_TRUE(Deliver(Client_Player::MESSAGE_MINIMAP_DOT,
                      {Word(1.5f), Word(2.0f), Word(3.0f), static_cast<int32_t>(0xFF00FF00u), Word(3.0f)}));
  // The server counts a circle's collapses in whole numbers.
  EXPECT_TRUE(Deliver(Client_Player::MESSAGE_MINIMAP_CIRCLE,
                      {Word(4.0f), Word(0.0f), Word(5.0f), static_cast<int32_t>(0xFFFF0000u), Word(2.0f), 3}));
  // The count is sent as the integer 3 and must be converted: its bits taken for a float would
  // print as 0.000000.
  EXPECT_EQ(minimap->marks,
            (std::vector<std::string>{"dot 4278255360 1.500000,2.000000,3.000000 3.000000",
                                      "circle 4294901760 4.000000,0.000000,5.000000 2.000000 3.000000"}));
}

TEST_F(Minimap_Marks_Test, AMarkCutShortIsRefusedAndAddsNothing) {
  const struct {
    uint8_t type;
    std::vector<int32_t> words;
  } cases[] = {
      {Client_Player::MESSAGE_MINIMAP_DOT, {Word(1.0f), Word(2.0f), Word(3.0f), 7, Word(1.0f)}},
      {Client_Player::MESSAGE_MINIMAP_CIRCLE, {Word(1.0f), Word(2.0f), Word(3.0f), 7, Word(1.0f), 2}},
  };
  for (const auto &entry : cases) {
    // The whole message goes first to prove the words valid, so the refusal below can only come
    // from the missing byte. Its mark is then cleared, or the check for an empty list would find
    // it.
    EXPECT_TRUE(Deliver(entry.type, entry.words)) << "whole, " << int(entry.type);
    minimap->marks.clear();
    EXPECT_FALSE(Deliver(entry.type, entry.words, 1)) << int(entry.type);
    EXPECT_TRUE(minimap->marks.empty()) << int(entry.type);
  }
}

TEST_F(Minimap_Marks_Test, WithoutAMinimapTheMarksAreReadAndIgnored) {
  client.Set_Minimap(nullptr);
  // The fixture's pointer was only borrowed from the client, so it is given up together with the
  // minimap.
  minimap = nullptr;
  EXPECT_TRUE(Deliver(Client_Player::MESSAGE_MINIMAP_DOT, {Word(1.0f), Word(2.0f), Word(3.0f), 7, Word(1.0f)}));
}

}  // namespace

}  // namespace minimap_marks_test
