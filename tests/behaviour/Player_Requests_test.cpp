/*
 * Sends client requests to the server as typed byte messages and checks what comes of them: the
 * player's state, the replies queued for clients, and whether the message was refused. In these
 * tests Send returns 0 for an accepted message and 1 for a refused one, and Replies hands over
 * only what was queued since its last call, so a test has to read it at the right moment. The
 * later fixtures add characters, buildings and level sequences to the first player. Requests about
 * camera paths and text windows count only after a sequence has shown them to that player.
 */
#include "gameset/Associate_Category_Registry.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "players/Player_Messages.h"
#include "players/Server_User.h"
#include "sound/Sound_Switches.h"
#include "tests/players/Player_Message_Fixture.h"

#include <bit>
#include <cmath>
#include <limits>

namespace player_requests_test {

namespace {

using M = Player_Messages;

TEST_F(Player_Message_Test, AStatusFromThePlayersOwnClientIsSetBothWaysAndAnswered27EvenWhenRepeated) {
  const int32_t allied = Status("Allied");
  // The second round repeats a status that is already set. It must be answered just like the
  // first, so the server may not skip the reply when nothing changes.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Send(0, Message(M::SET_DIPLOMATIC_STATUS).I32(players[2]->Network_Id()).I32(allied)), 0);
    const std::vector<Reply> replies = Replies();
    ASSERT_EQ(replies.size(), 1u) << "round " << round;
    // Connections run one ahead of the index in the players array here: players[0] is reached on
    // connection 1, players[2] on connection 3.
    EXPECT_EQ(replies[0].connection, 1);
    EXPECT_EQ(replies[0].target, players[0]->Network_Id());
    // Nine bytes: the type byte 27, then two 32-bit values with the lowest byte first, 4 and 0.
    EXPECT_EQ(replies[0].bytes, (std::vector<uint8_t>{27, 4, 0, 0, 0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(players[0]->Get_Diplomatic_Status(players[2]), allied);
  EXPECT_EQ(players[2]->Get_Diplomatic_Status(players[0]), allied);
}

TEST_F(Player_Message_Test, DiplomacyFromAnotherPlayersClientIsRefusedChangesNothingAndAnswersNothing) {
  const int32_t before = players[0]->Get_Diplomatic_Status(players[2]);
  // Sender 2 is the very player the diplomacy is aimed at, and even that client may not speak for
  // players[0]. The value 0 is a valid status and a valid offer, so the refusal can only come from
  // who sent it.
  for (const size_t sender : {size_t{1}, size_t{2}}) {
    EXPECT_EQ(Send_To(sender, 0, Message(M::SET_DIPLOMATIC_STATUS).I32(players[2]->Network_Id()).I32(0)), 1);
    EXPECT_EQ(Send_To(sender, 0, Message(M::DIPLOMATIC_OFFER).I32(players[2]->Network_Id()).I32(0)), 1);
  }
  EXPECT_EQ(players[0]->Get_Diplomatic_Status(players[2]), before);
  // An offer of -1 means that none is open.
  EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[2]), -1);
  EXPECT_TRUE(Replies().empty());
}

TEST_F(Player_Message_Test, OnlyStatusesOfTheLadderAreSetOrOffered) {
  struct Case {
    uint8_t type;
    int32_t value;
    bool answered;
  };
  // Valid statuses run from 0 to count - 1. An offer accepts one value more, -1, because that
  // withdraws it. Both ends are tried from each side: count - 1 is answered and count is not,
  // while -1 is answered as an offer but not as a status, and -2 fails even as an offer.
  const int32_t count = Game_Set::Diplomatic_Statuses.Count();
  const Case cases[] = {
      {M::SET_DIPLOMATIC_STATUS, 0, true},      {M::SET_DIPLOMATIC_STATUS, -1, false},
      {M::SET_DIPLOMATIC_STATUS, count - 1, true}, {M::SET_DIPLOMATIC_STATUS, count, false},
      {M::DIPLOMATIC_OFFER, -1, true},          {M::DIPLOMATIC_OFFER, -2, false},
      {M::DIPLOMATIC_OFFER, count - 1, true},   {M::DIPLOMATIC_OFFER, count, false},
  };
  for (const Case &c : cases) {
    // Only the presence of a reply is compared, since an accepted offer may be answered as made or
    // as withdrawn depending on the current status.
    Send(0, Message(c.type).I32(players[1]->Network_Id()).I32(c.value));
    EXPECT_EQ(Replies().size(), c.answered ? 1u : 0u) << int(c.type) << " with " << c.value;
  }
  EXPECT_NE(players[0]->Get_Diplomatic_Status(players[1]), count);
}

TEST_F(Player_Message_Test, AnOfferBelowTheCurrentStatusIsKeptAndOneAtOrAboveItOrMinusOneWithdrawsIt) {
  const int32_t neutral = Status("Neutral");
  // The offer is measured against the status the sender holds towards the other player, so that
  // one is fixed first; the opposite direction plays no part in the setup.
  players[0]->Set_Diplomatic_Status(players[1], neutral);
  const int32_t other = players[1]->Network_Id();
  Send(0, Message(M::DIPLOMATIC_OFFER).I32(other).I32(neutral - 1));
  std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  // The reply carries the type byte, the other player's network id at offset 1 and the offered
  // status at offset 5.
  EXPECT_EQ(replies[0].Type(), M::OFFER_MADE);
  EXPECT_EQ(replies[0].I32_At(1), other);
  EXPECT_EQ(replies[0].I32_At(5), neutral - 1);
  EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[1]), neutral - 1);
  for (const int32_t offer : {neutral, -1}) {
    // An open offer of 0 is put in place before each round, so that the -1 read afterwards proves
    // a withdrawal and not merely that nothing was there.
    players[0]->Set_Diplomatic_Offer(players[1], 0);
    Send(0, Message(M::DIPLOMATIC_OFFER).I32(other).I32(offer));
    replies = Replies();
    ASSERT_EQ(replies.size(), 1u);
    // The bytes after the type are the network id of players[1], 3, with its lowest byte first. No
    // status follows, which makes this reply four bytes shorter than the one for an offer made.
    EXPECT_EQ(replies[0].bytes, (std::vector<uint8_t>{M::OFFER_WITHDRAWN, 3, 0, 0, 0})) << offer;
    EXPECT_EQ(players[0]->Get_Diplomatic_Offer(players[1]), -1) << offer;
  }
}

TEST_F(Player_Message_Test, ATributeMovesAtMostTheStockAndAnswersTheReceiversClient) {
  const int16_t food = Item("Food");
  // The request for 50 exceeds the stock of 30, so 30 moves: the giver ends at 0 and the receiver
  // at 1 + 30 = 31. The receiver starts with 1 to show that the tribute is added to its stock and
  // does not replace it.
  players[0]->Set_Item(food, 30.0f);
  players[2]->Set_Item(food, 1.0f);
  Send(0, Message(M::TRIBUTE).I32(players[2]->Network_Id()).I16(food).F32(50.0f));
  EXPECT_EQ(players[0]->Get_Item(food), 0.0f);
  EXPECT_EQ(players[2]->Get_Item(food), 31.0f);
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  // The receiver's client is told, not the sender's, and the message is nothing but its type byte.
  EXPECT_EQ(replies[0].connection, 3);
  EXPECT_EQ(replies[0].target, players[2]->Network_Id());
  EXPECT_EQ(replies[0].bytes, std::vector<uint8_t>{M::TRIBUTE});
}

TEST_F(Player_Message_Test, ATributeNeedsAFiniteAmountAboveZeroATributeItemAndAnotherPlayer) {
  const int16_t food = Item("Food");
  struct Case {
    const char *what;
    size_t receiver;
    int16_t item;
    float amount;
    bool moved;
  };
  // The smallest positive float shows that the bound is strictly above 0, with no minimum amount
  // hidden behind it.
  const float smallest = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {"the smallest amount above 0", 2, food, smallest, true},
      {"an amount of 0", 2, food, 0.0f, false},
      {"a negative amount", 2, food, -5.0f, false},
      {"not a number", 2, food, std::nanf(""), false},
      {"an infinite amount", 2, food, std::numeric_limits<float>::infinity(), false},
      {"an item no tribute names", 2, Item("Wood"), 1.0f, false},
      {"to the giver itself", 0, food, 1.0f, false},
  };
  for (const Case &c : cases) {
    // The order matters for the row where giver and receiver are the same player: the stock is set
    // to 0 and then to 10, so the check for an unchanged 10 works there too.
    players[c.receiver]->Set_Item(c.item, 0.0f);
    players[0]->Set_Item(c.item, 10.0f);
    Send(0, Message(M::TRIBUTE).I32(players[c.receiver]->Network_Id()).I16(c.item).F32(c.amount));
    EXPECT_EQ(Replies().size(), c.moved ? 1u : 0u) << c.what;
    // A moved amount is checked on the receiver alone. Taking the smallest float from 10 rounds
    // back to 10, so the giver's stock could not show the difference.
    if (c.moved) {
      EXPECT_GT(players[c.receiver]->Get_Item(c.item), 0.0f) << c.what;
    } else {
      EXPECT_EQ(players[0]->Get_Item(c.item), 10.0f) << c.what;
    }
  }
}

TEST_F(Player_Message_Test, TheStartCameraIsStoredUnlessAValueIsNotFinite) {
  // Of the five floats the second is the facing, the third the x and the fifth the z of the
  // position.
  Send(0, Message(M::SET_START_CAMERA).F32(0.5f).F32(1.5f).F32(10.0f).F32(2.0f).F32(30.0f));
  EXPECT_EQ(players[0]->Start_Camera_Position().x, 10.0f);
  EXPECT_EQ(players[0]->Start_Camera_Position().z, 30.0f);
  EXPECT_EQ(players[0]->Start_Camera_Heading().facing, 1.5f);
  // Only the third value differs from the first message, so x is the field where a stored NaN
  // would show.
  Send(0, Message(M::SET_START_CAMERA).F32(0.5f).F32(1.5f).F32(std::nanf("")).F32(2.0f).F32(30.0f));
  EXPECT_EQ(players[0]->Start_Camera_Position().x, 10.0f);
}

TEST_F(Player_Message_Test, TheResourceGrantCountsOnlyFromTheHostsOwnClientWithoutNetworkPeers) {
  struct Case {
    const char *what;
    size_t player;
    bool cheats;
    bool peers;
    uint8_t expected;
  };
  // Player 1 is the host's own player here. The row with cheats off still expects 1, so that
  // switch does not decide about flag 0; the presence of network peers and the sending player do.
  const Case cases[] = {
      {"the host's own client", 1, true, false, 1},
      {"the host's own client in a game with peers", 1, true, true, 0},
      {"the host's own client with cheats off", 1, false, false, 1},
      {"a remote client", 0, true, false, 0},
  };
  for (const Case &c : cases) {
    // The flag is cleared directly on the player, past the message rules, so a 1 left by an
    // earlier row cannot pass for a grant.
    players[c.player]->Set_Player_Flag(0, 0);
    // Both policy fields are written for every row because the policy outlives a single message
    // and would otherwise carry over from the row before.
    Server_Request_Policy::Current().cheats = c.cheats;
    Server_Request_Policy::Current().networkPeers = c.peers;
    Send(c.player, Message(M::SET_PLAYER_FLAG).I32(0).Byte(1));
    EXPECT_EQ(players[c.player]->Player_Flag(0), c.expected) << c.what;
  }
  Send(0, Message(M::SET_PLAYER_FLAG).I32(2).Byte(1));
  Send(0, Message(M::SET_PLAYER_FLAG).I32(3).Byte(1));
  // Player 0 was refused flag 0 in the last row under this same policy, yet may set flag 2: the
  // restriction belongs to the flag, not to the client.
  EXPECT_EQ(players[0]->Player_Flag(2), 1) << "the other flags from any player's own client";
}

TEST_F(Player_Message_Test, MusicNoticesChangeNothingWhileTheHostPlaysNoMusic) {
  // The notice is sent once with the switch off and once with it on, so the only difference
  // between a 0 and a 1 is the host's music switch.
  Sound_Switches::Set_Music_On(false);
  Send(0, Message(M::MUSIC_STARTED));
  EXPECT_EQ(players[0]->Music_Playing(), 0);
  Sound_Switches::Set_Music_On(true);
  Send(0, Message(M::MUSIC_STARTED));
  EXPECT_EQ(players[0]->Music_Playing(), 1);
  Send(0, Message(M::MUSIC_STOPPED));
  EXPECT_EQ(players[0]->Music_Playing(), 0);
}

}  // namespace

namespace {

// Adds characters owned by the first player and a reader for replies that consist of a type byte
// followed by 32-bit numbers. In the replies read this way the first number is the count of ids
// after it.
class Interface_Question_Test : public Player_Message_Test {
 protected:
  Server_Character *Character(const int32_t networkId) {
    auto *const character = new Server_Character(networkId, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    // Adopt puts the new character under the player; the pointer returned is only for further
    // setup and must not be deleted by a test while the player still holds it.
    EXPECT_TRUE(players[0]->Adopt(character));
    return character;
  }
  static std::vector<int32_t> Ids_Of(const Reply &reply) {
    std::vector<int32_t> ids;
    // Reading starts behind the type byte and stops when fewer than four bytes are left. A 17-byte
    // reply is read at offsets 1, 5, 9 and 13 and gives four numbers.
    for (size_t offset = 1; offset + 4 <= reply.bytes.size(); offset += 4) {
      ids.push_back(reply.I32_At(offset));
    }
    return ids;
  }
};

TEST_F(Interface_Question_Test, AWorkerGroupAnswersTheShopKeepersFirstThenTheGoldMiners) {
  // The characters are created with descending ids but expected in ascending order, so the answer
  // cannot simply follow the order of creation.
  for (const int32_t id : {602, 601, 600}) {
    Character(id);
  }
  Send(0, Message(M::ASK_SHOP_KEEPERS_AND_GOLD_MINERS));
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Type(), M::WORKER_GROUP);
  EXPECT_EQ(Ids_Of(replies[0]), (std::vector<int32_t>{3, 600, 601, 602}));
}

TEST_F(Interface_Question_Test, AFinderForTheInterfaceShowsDisabledCharactersByWhatCarriesThem) {
  Server_Character *const carried = Character(603);
  Server_Character *const alone = Character(604);
  Character(605);
  Server_Character *const carrier = Character(606);
  // The link is stored on the carried character and names its carrier, so the question can get
  // from a disabled passenger to what should be shown in its place.
  carried->Add_Associate(Associate_Category_Registry::Names().Find("Passengers", true), carrier);
  carried->Disable();
  alone->Disable();
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name("Carried");
  Send(0, Message(M::ASK_FINDER).I32(finder->Get_Id()));
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].Type(), M::FINDER_RESULT);
  // Disabled 603 is answered as its carrier 606, disabled 604 drops out because nothing carries
  // it, and enabled 605 stands for itself. The carrier takes the place of its passenger, which is
  // why 606 comes before 605.
  EXPECT_EQ(Ids_Of(replies[0]), (std::vector<int32_t>{2, 606, 605}));
  Server_Finder_Result_List found;
  // The same finder run directly finds one object fewer than the interface was told: including
  // disabled objects must be limited to the question and switched back afterwards.
  finder->Find_Server(*players[0], found);
  EXPECT_EQ(found.size(), 1u) << "disabled objects are skipped again once the question is answered";
}

// A building inside which a character is counts before what carries it,
// and only while it stands.
TEST_F(Interface_Question_Test, AFinderForTheInterfaceShowsDisabledCharactersByTheBuildingTheyAreIn) {
  Server_Character *const inside = Character(607);
  Server_Character *const carried = Character(608);
  Server_Character *const carrier = Character(606);
  auto *const building = new Server_Building(610, nullptr);
  ASSERT_TRUE(players[0]->Adopt(building));
  inside->Set_Containing_Building(building);
  carried->Set_Containing_Building(building);
  carried->Add_Associate(Associate_Category_Registry::Names().Find("Passengers", true), carrier);
  inside->Disable();
  carried->Disable();
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name("Housed");
  Send(0, Message(M::ASK_FINDER).I32(finder->Get_Id()));
  std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  // Both characters are answered as building 610, even 608, which also has a carrier. The id is
  // listed once for each character and not merged.
  EXPECT_EQ(Ids_Of(replies[0]), (std::vector<int32_t>{2, 610, 610}));
  // The building has to leave the player before it is deleted, or the player would keep a pointer
  // to a dead object. The two characters are not told by the test that their building is gone.
  players[0]->Release_Member(building);
  delete building;
  Send(0, Message(M::ASK_FINDER).I32(finder->Get_Id()));
  replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  // With the building gone, 608 falls back to its carrier 606, while 607 has nothing left to stand
  // for it and disappears from the answer.
  EXPECT_EQ(Ids_Of(replies[0]), (std::vector<int32_t>{1, 606}));
}

}  // namespace

namespace {

// Uses the player's stock of Renown to see whether a sequence ran, since the actions behind path
// ends and buttons pay into it and send no reply. The names passed to Path must exist in the
// loaded game set, because the lookup result is used without a check.
class Presentation_Request_Test : public Interface_Question_Test {
 protected:
  static int32_t Path(const char *name) { return Camera_Path_Blueprint::Registry.Find_By_Name(name)->Get_Id(); }
  float Renown() const { return players[0]->Get_Item(Item("Renown")); }
};

TEST_F(Presentation_Request_Test, ACameraPathAskedForIsFlownOverThePlayersOwnPlacesWithTheTwoValuesGivenBack) {
  Character(610)->Set_Position(Vec3<float>{12.0f, 3.0f, 40.0f}, false);
  // The path must have been shown to the player first; a request for one that was not shown is
  // refused.
  Run_On(0, "Show The Field");
  Send(0, Message(M::ASK_CAMERA_PATH).I32(Path("Over The Field")).I32(77).I32(2));
  const std::vector<Reply> replies = Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].connection, 1);
  EXPECT_EQ(replies[0].target, players[0]->Network_Id());
  const Reply &path = replies[0];
  // 65 bytes: the type, three 32-bit values at 1, 5 and 9, two blocks of 24 bytes from 13 and 37,
  // and a last value at 61. A block opens with a position, so x and z of character 610 are at 13
  // and 21, and the last float of each block is at 33 and 57.
  ASSERT_EQ(path.bytes.size(), 1u + 4 + 4 + 4 + 2 * 24 + 4);
  EXPECT_EQ(path.Type(), Camera_Path_Blueprint::MESSAGE_PLAY_PATH);
  EXPECT_EQ(path.I32_At(1), Path("Over The Field"));
  EXPECT_EQ(path.I32_At(5), 77);
  EXPECT_EQ(path.I32_At(9), 2);
  // The float is rebuilt from the bits of the integer read at that offset; a plain conversion
  // would turn the bit pattern into a huge number.
  const auto f32_at = [&path](const size_t offset) { return std::bit_cast<float>(path.I32_At(offset)); };
  EXPECT_EQ(f32_at(13), 12.0f);
  EXPECT_EQ(f32_at(21), 40.0f);
  EXPECT_EQ(f32_at(33), 2.5f);
  EXPECT_EQ(f32_at(57), 4.0f);
  EXPECT_EQ(path.I32_At(61), 2);
}

TEST_F(Presentation_Request_Test, NoCameraPathIsSentWhenOneOfItsPlacesOrThePathItselfIsMissing) {
  Character(610);
  Send(0, Message(M::ASK_CAMERA_PATH).I32(Path("Over The Hill")).I32(0).I32(2));
  Send(0, Message(M::ASK_CAMERA_PATH).I32(-1).I32(0).I32(2));
  EXPECT_TRUE(Replies().empty());
}

TEST_F(Presentation_Request_Test, AFinishedCameraPathRunsItsClosingActionsOnThePlayerAndAnswersNothing) {
  Character(610);
  Run_On(0, "Show The Field");
  // Read after the showing sequence, so that whatever this one does to the stock is not counted as
  // the closing actions' 10.
  const float before = Renown();
  Send(0, Message(M::CAMERA_PATH_FINISHED).I32(Path("Over The Field")));
  EXPECT_EQ(Renown(), before + 10.0f);
  Send(0, Message(M::CAMERA_PATH_FINISHED).I32(Path("Over The Hill")));
  Send(0, Message(M::CAMERA_PATH_FINISHED).I32(-1));
  EXPECT_EQ(Renown(), before + 10.0f);
  EXPECT_TRUE(Replies().empty());
}

TEST_F(Presentation_Request_Test, ATextWindowButtonRunsItsClickActionsOnlyWhenItIsOneOfTheWindowsButtons) {
  const int32_t window = CGameTextWindowBlueprint::Registry.Find_By_Name("Choice")->Get_Id();
  struct Case {
    int32_t window;
    int32_t button;
    float paid;
  };
  const Case cases[] = {{window, -1, 0.0f}, {window, 0, 0.0f}, {window, 1, 100.0f}, {window, 2, 0.0f}, {-1, 1, 0.0f}};
  for (const Case &c : cases) {
    // The window is shown again for every row because a showing is good for one press. Without it,
    // a row paying 0 could be explained by an earlier press.
    Run_On(0, "Show The Choice");
    const float before = Renown();
    Send(0, Message(M::TEXT_WINDOW_BUTTON).I32(c.window).I32(c.button));
    EXPECT_EQ(Renown(), before + c.paid) << "window " << c.window << " button " << c.button;
  }
  EXPECT_TRUE(Replies().empty());
}

// A client answers only for what the server showed its own player, once a
// showing: a path's end or a button press the server never asked for would
// run the level's sequences at the client's will.
TEST_F(Presentation_Request_Test, PathEndsAndButtonPressesAreHonouredOnlyForWhatThePlayerWasShownOnce) {
  Character(610);
  const int32_t window = CGameTextWindowBlueprint::Registry.Find_By_Name("Choice")->Get_Id();
  // The three messages are named objects because the rows keep their addresses, and the last check
  // of the loop tells a path request from the others by comparing them.
  Message pathEnd(M::CAMERA_PATH_FINISHED);
  pathEnd.I32(Path("Over The Field"));
  Message pathAsked(M::ASK_CAMERA_PATH);
  pathAsked.I32(Path("Over The Field")).I32(0).I32(2);
  Message press(M::TEXT_WINDOW_BUTTON);
  press.I32(window).I32(1);
  struct Case {
    const char *shown;  // run on players[shownTo] first, or nothing
    size_t shownTo;
    const Message *sent;
    int32_t refused;
    float paid;
  };
  // The rows build on each other and must keep their order. A showing to player 1 does not help
  // player 0. Row 5 pays 10 for a shown path and row 6 is refused because that used it up; rows 7
  // and 8 do the same with the button. Asking for the path in row 10 does not use up the showing,
  // so its end in row 11 still pays, and only then is asking again refused in row 12.
  const Case cases[] = {
      {nullptr, 0, &pathEnd, 1, 0.0f},           {nullptr, 0, &press, 1, 0.0f},
      {nullptr, 0, &pathAsked, 1, 0.0f},         {"Show The Field", 1, &pathEnd, 1, 0.0f},
      {"Show The Choice", 1, &press, 1, 0.0f},   {"Show The Field", 0, &pathEnd, 0, 10.0f},
      {nullptr, 0, &pathEnd, 1, 0.0f},           {"Show The Choice", 0, &press, 0, 100.0f},
      {nullptr, 0, &press, 1, 0.0f},             {"Hide The Choice", 0, &press, 1, 0.0f},
      {"Show The Field", 0, &pathAsked, 0, 0.0f}, {nullptr, 0, &pathEnd, 0, 10.0f},
      {nullptr, 0, &pathAsked, 1, 0.0f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    if (c.shown != nullptr) {
      Run_On(c.shownTo, c.shown);
    }
    const float before = Renown();
    EXPECT_EQ(Send(0, *c.sent), c.refused) << "case " << i;
    EXPECT_EQ(Renown(), before + c.paid) << "case " << i;
    // Only an accepted path request has a reply; path ends and button presses stay silent whether
    // accepted or refused.
    EXPECT_EQ(Replies().size(), c.sent == &pathAsked && c.refused == 0 ? 1u : 0u) << "case " << i;
  }
}

}  // namespace

}  // namespace player_requests_test
