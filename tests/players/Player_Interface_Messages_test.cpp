/*
 * Feeds server messages to a player as raw bytes and checks what comes of them in the client, the
 * player's cheat flags and a set of recording fakes. A test writes a type byte and a body, turns
 * them into a fresh received packet and passes that to the player, so the real parsing runs as
 * well as the effect. The player starts out as not the local one, and several tests send the same
 * message before and after making it local to show which effects depend on that. The recording
 * hosts, presenters and windows live in the test bodies while the client belongs to the fixture,
 * so they are detached from the client at the end of a test.
 */
#include "players/Player_Interface_Messages.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Clip_Presenter.h"
#include "clientserver/Client_Script_Windows.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "players/Client_Player.h"
#include "gameset/Sound_Map.h"
#include "players/Player_Messages.h"
#include "players/Player_Window_News.h"
#include "tests/clientserver/Manifestation_Test_Support.h"
#include "tests/clientserver/Test_Worlds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace player_interface_messages_test {

namespace {

using M = Player_Interface_Messages;

class Choosing_World : public Recording_Client_World {
 public:
  // The argument is ignored: whatever number the client passes, it gets the object the test has
  // put in chosen, or null before that.
  Client_Side_Object *Choose_Local_Player(int32_t) override { return chosen; }
  Client_Side_Object *chosen = nullptr;
};

// The frames this client sends, as target and bytes of each message.
class Recording_Host : public Client_Host_Link, public Frame_Message_Handler {
 public:
  // Unpacks the frame on the spot with this object as its handler, so the messages inside come
  // back through Read_Message.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override {
    Received_Frame::From_Wire(frame, size).Deliver(*this);
  }
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    std::vector<uint8_t> bytes;
    // Reads whole bytes only. Up to seven leftover bits are taken as padding and dropped, so a
    // body of 48 bits gives exactly six entries.
    while (packet.Stream().Unread_Bit_Count() >= 8) {
      uint8_t byte = 0;
      packet.Read_Bytes(&byte, 1);
      bytes.push_back(byte);
    }
    sent.emplace_back(target, bytes);
  }
  // Grows across sends until a test clears it; the cheat test does so before each case so that a
  // size of 1 means one message for that case.
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> sent;
};

using Body = std::function<void(Network_Packet &)>;

// Blueprint 2 has a near and a far sound for tag 4; the others no map.
class Placed_Sound_Services : public Fake_Manifestor_Services {
 public:
  Placed_Sound_Services() {
    map.Add_Near_Sound(NEAR_SOUND, 4, 1);
    map.Add_Far_Sound(FAR_SOUND, 4, 1);
  }
  // The pointer leads into this object, so a map handed out is good only while the services live.
  // Null is the answer for a blueprint without a map, and the sound test relies on it for
  // blueprints 1 and 3.
  const Sound_Map *Sound_Map_Of(const Manifestor_Blueprint &blueprint) const override {
    return Blueprint_Index(blueprint) == 2 ? &map : nullptr;
  }
  // The two handles are made-up addresses that serve as identities. They may be compared but never
  // dereferenced, as no Sound_Handle lies behind them.
  static inline Sound_Handle *const NEAR_SOUND = reinterpret_cast<Sound_Handle *>(uintptr_t{16});
  static inline Sound_Handle *const FAR_SOUND = reinterpret_cast<Sound_Handle *>(uintptr_t{32});
  Sound_Map map;
};

// The listener stands at the origin and hears within 300 units.
class Placed_Sound_Manager : public Recording_Sound_Manager {
 public:
  // Only x counts and the bound is inclusive: 300 is near and 301 is far. The y and z a test sends
  // have no influence.
  bool Is_Near_Listener(const Vec3<float> &position) const override { return position.x <= 300.0f; }
  // Writes the call down as text instead of playing anything. Any handle other than NEAR_SOUND is
  // logged as far, and x is cut to a whole number, so 300.0f reads "at 300".
  void Register_Player_Source(const int32_t soundTag, const uint32_t key, Sound_Handle &sound,
                              const Vec3<float> &position) override {
    log.push_back("player source " + std::to_string(soundTag) + " key " + std::to_string(key) +
                  (&sound == Placed_Sound_Services::NEAR_SOUND ? " near" : " far") + " at " +
                  std::to_string(static_cast<int>(position.x)));
  }
};

// Writes a camera placement as five floats, the position first and the direction last. With x = 7
// the camera test finds 7 as position x and the closing -1 as direction y. The other values are
// fixed, so tests tell placements apart by x.
void Place(Network_Packet &packet, const float x) {
  for (const float value : {x, 2.0f, 3.0f, 0.5f, -1.0f}) {
    packet.Write_Float(value);
  }
}

// GoogleTest builds a new fixture for each test, so the camera, window flags and cheat flags of
// one test do not leak into the next.
class Player_Interface_Messages_Test : public ::testing::Test {
 protected:
  // Builds a message as the player receives it: the type byte, then whatever the body writes. The
  // length is rounded up because a ranged value need not fill whole bytes; a write position of 41
  // bits gives (41 + 7) / 8 = 6 bytes.
  std::vector<uint8_t> Bytes(const uint8_t type, const Body &body) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    written.Write_Bytes(&type, 1);
    body(written);
    const uint8_t *const data = written.Stream().Aligned_Data();
    return {data, data + (written.Stream().Write_Position() + 7) / 8};
  }
  // True needs two things: the player accepts the message, and fewer than 8 bits are left unread.
  // The second catches a handler that stops early, while still allowing for the padding that Bytes
  // adds. The unread count must be taken after handling, which the order of the && ensures.
  bool Deliver(const std::vector<uint8_t> &bytes) {
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return player.Handle_Server_Message(received) && received.Stream().Unread_Bit_Count() < 8;
  }
  bool Deliver(const uint8_t type, const Body &body = [](Network_Packet &) {}) { return Deliver(Bytes(type, body)); }
  // Makes the fixture's player the local one by the client's own route: a choose message goes to
  // the client, not to the player, and the client asks the world for the object. The ASSERT macros
  // leave only this helper, so after a failure here the calling test still runs on.
  void Make_Local() {
    // Must be set before the message is handled, since the world answers with this pointer.
    world.chosen = &player;
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    Network_Packet received(choose.Stream().Aligned_Data(), 1);
    ASSERT_TRUE(client.Handle_Server_Message(received));
    ASSERT_EQ(client.Local_Player(), &player);
  }

  // Declared before the client, which is constructed with a reference to it; members are destroyed
  // in reverse order, so the world also outlives the client.
  Choosing_World world;
  Client client{world};
  // The 10 is the player's number, and the cheat test expects it as the target of the message sent
  // to the host.
  Client_Player player{10, nullptr};
};

// Every message is read to its end, and one cut short ends its frame.
TEST_F(Player_Interface_Messages_Test, EachMessageIsReadWholeAndRefusedCutShort) {
  const auto word = [](const int32_t value) { return [value](Network_Packet &p) { p.Write_Int32(value); }; };
  const struct {
    uint8_t type;
    Body body;
  } cases[] = {
      {M::OPEN_CLIP, word(7)},
      {M::OPEN_TEXT_WINDOW, word(7)},
      {M::CLOSE_TEXT_WINDOW, word(-1)},
      {M::SET_ACTIVE_OBJECTIVES,
       [](Network_Packet &p) {
         p.Write_Int32(3);
         p.Write_Int32(2);
         for (int i = 0; i < 6; ++i) {
           p.Write_Float(1.0f);
         }
       }},
      {M::OBJECTIVES_MAP_GRAPHIC, [](Network_Packet &p) { p.Write_String("map.tga"); }},
      {M::HIDE_OBJECTIVES_ENTRY, word(4)},
      {M::SHOW_OBJECTIVES_ENTRY, word(4)},
      {M::SHOW_OBJECTIVES_ENTRY_INACTIVE, word(4)},
      {M::INDICATE_OBJECTIVES_POSITION,
       [](Network_Packet &p) {
         p.Write_Int32(4);
         p.Write_Float(1.0f);
         p.Write_Float(2.0f);
       }},
      {M::STOP_INDICATING_OBJECTIVES, word(4)},
      {M::TRACK_OBJECTIVES_OBJECT,
       [](Network_Packet &p) {
         // The entry comes first, then the count, then as many numbers as the count says: here 2,
         // followed by 20 and 21.
         p.Write_Int32(4);
         p.Write_Int32(2);
         p.Write_Int32(20);
         p.Write_Int32(21);
       }},
      {M::PLAY_CAMERA_PATH,
       [](Network_Packet &p) {
         p.Write_Int32(5);
         p.Write_Float(0.0f);
         // One stop follows this count: a placement, a float and an integer.
         p.Write_Int32(1);
         Place(p, 1.0f);
         p.Write_Float(2.0f);
         p.Write_Int32(2);
       }},
      {M::INTERPOLATE_CAMERA,
       [](Network_Packet &p) {
         Place(p, 1.0f);
         p.Write_Float(2.5f);
       }},
      {M::INTERPOLATE_CAMERA_TO_STORED, [](Network_Packet &p) { p.Write_Float(2.5f); }},
      {M::PLACE_CAMERA, [](Network_Packet &p) { Place(p, 1.0f); }},
      {M::STOP_CAMERA_PATH, [](Network_Packet &p) { p.Write_Bytes("\1", 1); }},
      {M::SKIP_CAMERA_PATH, [](Network_Packet &p) { p.Write_Bytes("\0", 1); }},
      {M::ENABLE_DIPLOMACY_BUTTON, [](Network_Packet &p) { p.Write_String("KEY"); }},
      {M::DISABLE_TRIBUTES_BUTTON, [](Network_Packet &p) { p.Write_String(""); }},
      {M::PLAY_SOUND_AT,
       [](Network_Packet &p) {
         p.Write_Ranged(0, 0, 0);
         p.Write_Int32(9);
         for (int i = 0; i < 3; ++i) {
           p.Write_Float(1.0f);
         }
       }},
  };
  for (const auto &c : cases) {
    // Widened to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int{c.type});
    std::vector<uint8_t> bytes = Bytes(c.type, c.body);
    // The player is not local here, so this also shows that a message without effect is still
    // parsed in full and still refused when damaged.
    EXPECT_TRUE(Deliver(bytes));
    // Dropping the last byte leaves the type and the start of the body intact, so the refusal has
    // to come from reading past the end.
    bytes.pop_back();
    EXPECT_FALSE(Deliver(bytes));
  }
  // These messages are the type byte alone. Cutting one short would leave no message at all, so
  // they are tested only whole.
  for (const uint8_t bare : {M::STORE_CAMERA, M::PLACE_CAMERA_AT_STORED, M::DISABLE_GAME_INTERFACE,
                             M::ENABLE_GAME_INTERFACE, M::EXIT_TO_MAIN_MENU, M::DISPLAY_LOAD_GAME_MENU}) {
    EXPECT_TRUE(Deliver(bare)) << int{bare};
  }
}

TEST_F(Player_Interface_Messages_Test, ASoundAtAPlaceIsHeardByTheLocalPlayerFromTheBlueprintsMap) {
  Placed_Sound_Services services;
  Placed_Sound_Manager manager;
  // Writes tag 4 within the range 0 to 9, the blueprint and then the position, of which only x
  // varies.
  const auto at = [](const int32_t blueprint, const float x) {
    return [blueprint, x](Network_Packet &p) {
      p.Write_Ranged(4, 0, 9);
      p.Write_Int32(blueprint);
      p.Write_Float(x);
      p.Write_Float(0.0f);
      p.Write_Float(5.0f);
    };
  };
  EXPECT_TRUE(Deliver(M::PLAY_SOUND_AT, at(2, 10.0f)));
  EXPECT_TRUE(manager.log.empty()) << "not the local player";

  Make_Local();
  // The first two cases sit on either side of the hearing limit, the other three ask for
  // blueprints that yield no sound. All five must be accepted: having nothing to play is not an
  // error in the message.
  for (const auto &[blueprint, x] : {std::pair{2, 300.0f}, {2, 301.0f}, {1, 10.0f}, {3, 10.0f}, {99, 10.0f}}) {
    EXPECT_TRUE(Deliver(M::PLAY_SOUND_AT, at(blueprint, x)));
  }
  // Two entries for five messages: 300 still takes the near sound and 301 the far one, both under
  // tag 4 and key 2, the blueprint's number.
  EXPECT_EQ(manager.log, (std::vector<std::string>{"player source 4 key 2 near at 300", "player source 4 key 2 far at 301"}));
}

TEST_F(Player_Interface_Messages_Test, AListedCountIsCheckedAgainstTheMessageAndTheLimit) {
  // Keeps the announced count apart from the numbers really written, so that the two can disagree.
  const auto track = [](const int32_t count, const int32_t sent) {
    return [count, sent](Network_Packet &p) {
      p.Write_Int32(4);
      p.Write_Int32(count);
      for (int32_t i = 0; i < sent; ++i) {
        p.Write_Int32(i);
      }
    };
  };
  EXPECT_TRUE(Deliver(M::TRACK_OBJECTIVES_OBJECT, track(M::MAX_LISTED, M::MAX_LISTED)));
  // All the announced numbers are present here, so the refusal comes from the limit and not from a
  // lack of data.
  EXPECT_FALSE(Deliver(M::TRACK_OBJECTIVES_OBJECT, track(M::MAX_LISTED + 1, M::MAX_LISTED + 1)));
  // Within the limit, but the third number is missing.
  EXPECT_FALSE(Deliver(M::TRACK_OBJECTIVES_OBJECT, track(3, 2)));
  // A negative count is refused rather than treated as an empty list; zero, tried next, is a valid
  // empty list.
  EXPECT_FALSE(Deliver(M::TRACK_OBJECTIVES_OBJECT, track(-1, 0)));
  EXPECT_TRUE(Deliver(M::TRACK_OBJECTIVES_OBJECT, track(0, 0)));
}

TEST_F(Player_Interface_Messages_Test, TheCameraAndTheInterfaceFollowOnlyTheLocalPlayer) {
  EXPECT_TRUE(Deliver(M::PLACE_CAMERA, [](Network_Packet &p) { Place(p, 7.0f); }));
  EXPECT_TRUE(Deliver(M::DISABLE_GAME_INTERFACE));
  // The camera starts at 0, so a placement at 7 that had got through would show.
  EXPECT_EQ(client.Camera_Position().x, 0.0f);
  EXPECT_EQ(client.Interface_Disable_Count(), 0);

  Make_Local();
  EXPECT_TRUE(Deliver(M::PLACE_CAMERA, [](Network_Packet &p) { Place(p, 7.0f); }));
  EXPECT_EQ(client.Camera_Position().x, 7.0f);
  EXPECT_EQ(client.Camera_Direction().y, -1.0f);
  // Nothing stored yet: the camera neither jumps nor moves to the origin.
  EXPECT_TRUE(Deliver(M::PLACE_CAMERA_AT_STORED));
  EXPECT_TRUE(Deliver(M::INTERPOLATE_CAMERA_TO_STORED, [](Network_Packet &p) { p.Write_Float(2.5f); }));
  EXPECT_EQ(client.Camera_Position().x, 7.0f);
  EXPECT_FALSE(client.Has_Camera_Move());
  // Stores the placement at 7. The camera is then moved to 9 so that the return to 7 can only come
  // from the stored one.
  EXPECT_TRUE(Deliver(M::STORE_CAMERA));
  EXPECT_TRUE(Deliver(M::PLACE_CAMERA, [](Network_Packet &p) { Place(p, 9.0f); }));
  EXPECT_TRUE(Deliver(M::PLACE_CAMERA_AT_STORED));
  EXPECT_EQ(client.Camera_Position().x, 7.0f);
  EXPECT_TRUE(Deliver(M::INTERPOLATE_CAMERA, [](Network_Packet &p) {
    Place(p, 4.0f);
    p.Write_Float(2.5f);
  }));
  // Guards the reads below: without a pending move there is no target or duration to compare.
  ASSERT_TRUE(client.Has_Camera_Move());
  EXPECT_EQ(client.Camera_Move().position.x, 4.0f);
  EXPECT_EQ(client.Camera_Move().duration, 2.5f);

  EXPECT_TRUE(Deliver(M::DISABLE_GAME_INTERFACE));
  EXPECT_TRUE(Deliver(M::DISABLE_GAME_INTERFACE));
  EXPECT_EQ(client.Interface_Disable_Count(), 2);
  // Disabling counts up, but a single enable clears the whole count: 2 goes to 0, not to 1.
  EXPECT_TRUE(Deliver(M::ENABLE_GAME_INTERFACE));
  EXPECT_EQ(client.Interface_Disable_Count(), 0);
}

TEST_F(Player_Interface_Messages_Test, WindowButtonsChangeOnlyInANetworkGame) {
  const auto key = [](Network_Packet &p) { p.Write_String("KEY"); };
  EXPECT_TRUE(Deliver(M::ENABLE_DIPLOMACY_BUTTON, key));
  // Without a host the message is accepted and the flag stays as it was.
  EXPECT_FALSE(client.Is_Window_Enabled(Client::DIPLOMACY_WINDOW));

  // Having a host is what makes this a network game to the client. Make_Local is not called in
  // this test, so the flags change even for a player who is not local.
  Recording_Host host;
  client.Set_Host(&host);
  // The cases run in order on one client, and each window is switched on before it is switched
  // off, so every off case starts from a flag that is set. The enable and disable types alternate,
  // counting up from ENABLE_DIPLOMACY_BUTTON.
  const struct {
    uint8_t type;
    Client::Window_Flag window;
    bool enabled;
  } cases[] = {
      {M::ENABLE_DIPLOMACY_BUTTON, Client::DIPLOMACY_WINDOW, true},
      {M::ENABLE_DIPLOMACY_BUTTON + 1, Client::DIPLOMACY_WINDOW, false},
      {M::ENABLE_DIPLOMACY_BUTTON + 2, Client::DIPLOMATIC_REPORT_WINDOW, true},
      {M::ENABLE_DIPLOMACY_BUTTON + 3, Client::DIPLOMATIC_REPORT_WINDOW, false},
      {M::ENABLE_DIPLOMACY_BUTTON + 4, Client::TRIBUTES_WINDOW, true},
      {M::DISABLE_TRIBUTES_BUTTON, Client::TRIBUTES_WINDOW, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(int{c.type});
    EXPECT_TRUE(Deliver(c.type, key));
    EXPECT_EQ(client.Is_Window_Enabled(c.window), c.enabled);
  }
  // The host is a local of this test and the client outlives it, so the pointer is taken back
  // first.
  client.Set_Host(nullptr);
}

// The cheat switch tells the player's server twin with message 189.
TEST_F(Player_Interface_Messages_Test, ACheatSetsItsFlagAndTellsTheServerPlayer) {
  Recording_Host host;
  client.Set_Host(&host);
  // The flags carry over from case to case. Cheat n owns bit 1 << n: 0 gives 1, adding 2 gives 1 +
  // 4 = 5, and switching 0 off leaves 4. Cheats -1 and 3 are refused, which leaves the flags alone
  // and sends nothing.
  const struct {
    int32_t cheat;
    bool on;
    uint32_t flags;
    bool sent;
  } cases[] = {
      {-1, true, 0u, false},
      {0, true, 1u, true},
      {2, true, 5u, true},
      {3, true, 5u, false},
      {0, false, 4u, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cheat);
    host.sent.clear();
    player.Apply_Cheat(c.cheat, c.on);
    // The host is checked only after this call, which passes on what Apply_Cheat has left to be
    // sent.
    client.Send();
    EXPECT_EQ(player.Cheat_Flags(), c.flags);
    if (!c.sent) {
      EXPECT_TRUE(host.sent.empty());
      continue;
    }
    const uint8_t cheat = static_cast<uint8_t>(c.cheat);
    // The cheat travels as four bytes, lowest first, followed by one byte for on or off. Switching
    // on cheat 2 gives the type, then 2, 0, 0, 0, 1.
    const std::vector<uint8_t> expected = {Player_Messages::SET_PLAYER_FLAG, cheat, 0, 0, 0, uint8_t(c.on ? 1 : 0)};
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0], (std::pair<int32_t, std::vector<uint8_t>>{10, expected}));
  }
  client.Set_Host(nullptr);
}

// A clip is opened only by the local player's replica, on the clip its
// message names.
// A game-set action's leave-to-menu and load-window requests reach the
// game window on the local player's machine alone.
TEST_F(Player_Interface_Messages_Test, TheLocalPlayerAloneLeavesForTheMenuOrOpensTheLoadWindow) {
  struct Recording_News : Player_Window_News {
    void Diplomatic_Status_Changed(Client_Player &, Client_Player &, int32_t) override {}
    void Diplomatic_Offer_Changed(Client_Player &, Client_Player &) override {}
    void Tribute_Received(Client_Player &) override {}
    void Player_Destroyed(Client_Player &) override {}
    void Load_Window_Requested() override { heard.push_back("load"); }
    void Exit_To_Main_Menu_Requested() override { heard.push_back("exit"); }
    std::vector<std::string> heard;
  } news;
  // Install is static, so the listener is not tied to this fixture. It has to be removed at the
  // end, or later tests would reach a destroyed object.
  Player_Window_News::Install(&news);
  EXPECT_TRUE(Deliver(M::EXIT_TO_MAIN_MENU));
  EXPECT_TRUE(Deliver(M::DISPLAY_LOAD_GAME_MENU));
  EXPECT_TRUE(news.heard.empty()) << "not the local player";
  Make_Local();
  EXPECT_TRUE(Deliver(M::EXIT_TO_MAIN_MENU));
  EXPECT_TRUE(Deliver(M::DISPLAY_LOAD_GAME_MENU));
  // The order matters too: the requests are heard in the order the messages were delivered.
  EXPECT_EQ(news.heard, (std::vector<std::string>{"exit", "load"}));
  Player_Window_News::Install(nullptr);
}

TEST_F(Player_Interface_Messages_Test, AClipOpensOnlyForTheLocalPlayer) {
  // Records the clip asked for and answers false from both Open and Is_Open, so it never claims to
  // have a clip running.
  struct Opening_Presenter : Clip_Presenter {
    bool Open(const int32_t clipId) override {
      opened.push_back(clipId);
      return false;
    }
    bool Update() override { return true; }
    void Close() override {}
    bool Is_Open() const override { return false; }
    uint32_t Clip_Time() override { return 0; }
    std::vector<int32_t> opened;
  } presenter;
  client.Set_Clip_Presenter(&presenter);
  const auto clip = [](Network_Packet &p) { p.Write_Int32(7); };
  EXPECT_TRUE(Deliver(M::OPEN_CLIP, clip));
  EXPECT_TRUE(presenter.opened.empty());
  Make_Local();
  EXPECT_TRUE(Deliver(M::OPEN_CLIP, clip));
  EXPECT_EQ(presenter.opened, std::vector<int32_t>{7});
  client.Set_Clip_Presenter(nullptr);
}

// What reaches the game screen's windows, as words.
class Recording_Windows : public Client_Script_Windows {
 public:
  // The word "changed" appears only when the flag really flipped, so the log tells a repeated
  // switch from an effective one, as in "button 2 off TIP" and "button 2 off changed TIP".
  void Window_Button_Switched(const Window_Button button, const bool enabled, const bool changed,
                              const std::string &tooltipKey) override {
    log.push_back("button " + std::to_string(button) + (enabled ? " on" : " off") + (changed ? " changed " : " ") +
                  tooltipKey);
  }
  void Open_Game_Text_Window(const int32_t id) override { log.push_back("open " + std::to_string(id)); }
  void Close_Game_Text_Window(const int32_t id) override { log.push_back("close " + std::to_string(id)); }
  bool Dismiss_Game_Text() override { return false; }
  std::vector<Open_Text_Window> Open_Text_Windows() const override { return {}; }
  void Show_Text_Windows(bool) override {}
  bool Restore_Game_Text_Window(const std::string &, const std::string &) override { return false; }
  bool Objectives_Message(const uint8_t type, Network_Packet &packet) override {
    // The packet arrives with the entry still unread, and this window has to consume it; otherwise
    // Deliver would find 32 bits left over and fail. One integer is enough for
    // SHOW_OBJECTIVES_ENTRY, the objectives message this fake is given.
    packet.Read_Int32();
    log.push_back("objectives " + std::to_string(type));
    return !packet.Has_Error();
  }
  bool Has_Objectives() const override { return false; }
  void Save_Objectives(Text_File_Writer &) const override {}
  bool Load_Objectives(Text_File_Parser &) override { return false; }
  std::vector<std::string> log;
};

TEST_F(Player_Interface_Messages_Test, TheLocalPlayersWindowsHearOfTextWindowsObjectivesAndButtonChanges) {
  Recording_Windows windows;
  client.Set_Script_Windows(&windows);
  const auto word = [](const int32_t value) { return [value](Network_Packet &p) { p.Write_Int32(value); }; };
  // Another player's messages are read and go nowhere.
  EXPECT_TRUE(Deliver(M::OPEN_TEXT_WINDOW, word(7)));
  EXPECT_TRUE(Deliver(M::SHOW_OBJECTIVES_ENTRY, word(4)));
  EXPECT_TRUE(windows.log.empty());

  Make_Local();
  EXPECT_TRUE(Deliver(M::OPEN_TEXT_WINDOW, word(7)));
  EXPECT_TRUE(Deliver(M::CLOSE_TEXT_WINDOW, word(-1)));
  EXPECT_TRUE(Deliver(M::SHOW_OBJECTIVES_ENTRY, word(4)));
  // Single player: no window button changes.
  const auto key = [](Network_Packet &p) { p.Write_String("TIP"); };
  // Leaves no line in the log, as there is no host yet.
  EXPECT_TRUE(Deliver(M::DISABLE_TRIBUTES_BUTTON, key));
  Recording_Host host;
  client.Set_Host(&host);
  // The window is already off, so it is told of the switch without "changed". The next two
  // messages flip it on and off, and the last repeats the off, again without "changed".
  EXPECT_TRUE(Deliver(M::DISABLE_TRIBUTES_BUTTON, key));
  EXPECT_TRUE(Deliver(M::ENABLE_DIPLOMACY_BUTTON + 4, key));
  EXPECT_TRUE(Deliver(M::DISABLE_TRIBUTES_BUTTON, key));
  EXPECT_TRUE(Deliver(M::DISABLE_TRIBUTES_BUTTON, key));
  client.Set_Host(nullptr);
  EXPECT_EQ(windows.log, (std::vector<std::string>{"open 7", "close -1", "objectives 137", "button 2 off TIP",
                                                   "button 2 on changed TIP", "button 2 off changed TIP",
                                                   "button 2 off TIP"}));
  client.Set_Script_Windows(nullptr);
}

TEST_F(Player_Interface_Messages_Test, APathTheGameSetLacksIsNotFlownAndStopsWaitForAFlight) {
  Make_Local();
  EXPECT_TRUE(Deliver(M::PLAY_CAMERA_PATH, [](Network_Packet &p) {
    // Not a path the game set holds. The message is still well formed, so it is accepted and only
    // the flight is left out.
    p.Write_Int32(12345);
    p.Write_Int32(0);
    p.Write_Int32(1);
    Place(p, 1.0f);
    p.Write_Float(2.0f);
    p.Write_Int32(2);
  }));
  EXPECT_FALSE(client.Camera_Paths().Is_Playing());
  // A count beyond what the message holds is refused.
  EXPECT_FALSE(Deliver(M::PLAY_CAMERA_PATH, [](Network_Packet &p) {
    p.Write_Int32(12345);
    p.Write_Int32(0);
    // Announces two stops while only one follows.
    p.Write_Int32(2);
    Place(p, 1.0f);
    p.Write_Float(2.0f);
    p.Write_Int32(2);
  }));
  // The length is given because the byte itself is zero. With no flight under way the stop is
  // accepted and leaves no ending behind.
  EXPECT_TRUE(Deliver(M::STOP_CAMERA_PATH, [](Network_Packet &p) { p.Write_Bytes("\0", 1); }));
  // Starts as true so that the false expected at the end has to be written by Take_Ending.
  bool runActions = true;
  EXPECT_EQ(client.Camera_Paths().Take_Ending(runActions), Client_Camera_Paths::Ending::NONE);
  Client_Camera_Path path;
  // Started directly with a default path, as the skip needs a flight to act on and the message
  // above could not begin one.
  client.Camera_Paths().Play(path);
  // The zero byte comes back as runActions being false, together with the SKIP ending.
  EXPECT_TRUE(Deliver(M::SKIP_CAMERA_PATH, [](Network_Packet &p) { p.Write_Bytes("\0", 1); }));
  EXPECT_EQ(client.Camera_Paths().Take_Ending(runActions), Client_Camera_Paths::Ending::SKIP);
  EXPECT_FALSE(runActions);
}

}  // namespace

}  // namespace player_interface_messages_test
