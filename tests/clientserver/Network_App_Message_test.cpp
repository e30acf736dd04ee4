/*
 * Checks how network records are laid out, read back and refused when damaged. Encoders turn a
 * message struct into bytes of a fixed layout. Decoders take a pointer and a size and, but for the
 * rejection text, fill variables given by reference and return whether the bytes were accepted.
 * Many offsets and sizes are written out as plain numbers, so a mistake that an encoder shares
 * with its decoder still shows, where a round trip alone would hide it. The tests share no state.
 */
#include "clientserver/Network_App_Message.h"
#include "platform/Byte_Reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace network_app_message_test {

using platform::Net_Bytes;

namespace {

// A new reader starts at byte 0 on each call, so `at` counts bytes from the start of the record
// and calls do not depend on one another.
uint32_t Word(const Net_Bytes &bytes, const size_t at) {
  platform::Byte_Reader field(bytes);
  field.Skip(at);
  return field.Read_U32();
}

uint16_t Unit(const Net_Bytes &bytes, const size_t at) {
  platform::Byte_Reader field(bytes);
  field.Skip(at);
  return field.Read_U16();
}

// Writes the low byte first, so u'z' (0x7A) becomes 7A 00. Both bytes must already exist, as the
// vector is indexed without a check and does not grow.
void Put_Unit(Net_Bytes &bytes, const size_t at, const uint16_t unit) {
  bytes[at] = static_cast<uint8_t>(unit & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(unit >> 8);
}

uint32_t Size(const Net_Bytes &bytes) { return static_cast<uint32_t>(bytes.size()); }

}  // namespace

TEST(Network_App_Message, Player_Value_Records_Match_Bytes_Written_By_Hand) {
  const Net_Bytes expected = {0x2C, 0x23, 0x00, 0x00,   // 9004
                              0x07, 0x00, 0x00, 0x00,   // player 7
                              0xFF, 0xFF, 0xFF, 0xFF};  // colour -1
  EXPECT_EQ(expected,
            Network_App_Message::Encode_Player_Value(NETWORK_MSGID_RESERVE_COLOUR, Player_Value_Message{7, -1}));
  // Read low byte first, 0F 27 gives 0x270F, or 9999. A record without fields is its four-byte id
  // and nothing more.
  EXPECT_EQ((Net_Bytes{0x0F, 0x27, 0, 0}), Network_App_Message::Encode_Empty(NETWORK_MSGID_KEEP_ALIVE));
}

TEST(Network_App_Message, Lobby_And_Session_Records_Put_Fields_At_Their_Offsets) {
  const Net_Bytes chat = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{3, L"Ann", L"hi"});
  // The size is 4 for the id, 4 for the sender and 128 UTF-16 units for each text: 4 + 4 + 256 +
  // 256 = 520. The second text thus starts at 8 + 256 = 264, however short the first one is.
  ASSERT_EQ(520u, chat.size());
  EXPECT_EQ(9007u, Word(chat, 0));
  EXPECT_EQ(3u, Word(chat, 4));
  EXPECT_EQ(u'A', Unit(chat, 8));
  EXPECT_EQ(u'n', Unit(chat, 12));
  EXPECT_EQ(0u, Unit(chat, 14));
  EXPECT_EQ(u'h', Unit(chat, 264));
  EXPECT_EQ(u'i', Unit(chat, 266));

  Init_Client_Message init;
  init.ownId = 5;
  init.maximumPlayers = 4;
  init.lobbyText = "info";
  init.sessionName = L"Game";
  // Ids run from 100 to 115 and colours from 1 to 8 twice, so an entry read at a wrong stride does
  // not go unnoticed.
  for (int32_t i = 0; i < 16; ++i) {
    init.players.push_back(Lobby_Player_Entry{100 + i, L"P", 1, i % 8 + 1});
  }
  const Net_Bytes bytes = Network_App_Message::Encode_Init_Client(init);
  // Room for 16 entries, the last one cut to 268 bytes.
  ASSERT_EQ(5148u, bytes.size());
  // The 5148 bytes are 800 before the entries, 15 whole entries of 272 and a last one of 268: 800
  // + 4080 + 268.
  EXPECT_EQ(9001u, Word(bytes, 0));
  EXPECT_EQ(16u, Word(bytes, 4));
  EXPECT_EQ(5u, Word(bytes, 8));
  EXPECT_EQ(4u, Word(bytes, 12));
  EXPECT_EQ('i', bytes[16]);
  // The lobby text takes the 260 bytes from 16 to 276. The session name takes 262 units from
  // there, 524 bytes, which puts the first entry at 800.
  EXPECT_EQ(u'G', Unit(bytes, 276));
  EXPECT_EQ(100u, Word(bytes, 800));
  EXPECT_EQ(u'P', Unit(bytes, 804));
  // Within an entry the id is at 0, the name of 128 units at 4, the ready flag at 4 + 256 = 260
  // and the colour at 264. Four more bytes fill it up to 272; the last entry goes without them.
  EXPECT_EQ(1u, Word(bytes, 800 + 260));
  EXPECT_EQ(1u, Word(bytes, 800 + 264));
  EXPECT_EQ(115u, Word(bytes, 800 + 15 * 272));
  EXPECT_EQ(8u, Word(bytes, 800 + 15 * 272 + 264));

  Init_Client_Message read;
  ASSERT_TRUE(Network_App_Message::Decode_Init_Client(bytes.data(), Size(bytes), read));
  EXPECT_EQ(16u, read.players.size());
  EXPECT_EQ("info", read.lobbyText);
  EXPECT_EQ(L"Game", read.sessionName);
  EXPECT_EQ(115, read.players[15].playerId);
}

TEST(Network_App_Message, Every_Record_Round_Trips) {
  // Texts beyond the basic plane take two UTF-16 units each way.
  const std::wstring name = L"J\u00F6rg \U0001F600";

  Lobby_Player_Entry entry;
  // A single entry follows a four-byte id and has no trailing bytes of its own: 4 + 268 = 272.
  const Net_Bytes add = Network_App_Message::Encode_Add_Player(Lobby_Player_Entry{9, name, 1, 4});
  EXPECT_EQ(272u, add.size());
  ASSERT_TRUE(Network_App_Message::Decode_Add_Player(add.data(), Size(add), entry));
  EXPECT_EQ(9, entry.playerId);
  EXPECT_EQ(name, entry.name);
  EXPECT_EQ(1, entry.ready);
  EXPECT_EQ(4, entry.colour);

  Start_Loading_Message start;
  const Net_Bytes startBytes =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"Quellvane Game Set\\", "Maps\\A.lvl"});
  EXPECT_EQ(524u, startBytes.size());
  ASSERT_TRUE(Network_App_Message::Decode_Start_Loading(startBytes.data(), Size(startBytes), start));
  EXPECT_EQ("Quellvane Game Set\\", start.gameSetPath);
  EXPECT_EQ("Maps\\A.lvl", start.scenarioName);

  Lobby_Chat_Message chat;
  const Net_Bytes chatBytes = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{-1, name, L"text"});
  ASSERT_TRUE(Network_App_Message::Decode_Lobby_Message(chatBytes.data(), Size(chatBytes), chat));
  EXPECT_EQ(-1, chat.senderValue);
  EXPECT_EQ(name, chat.name);
  EXPECT_EQ(L"text", chat.text);

  Load_Progress_Message progress;
  const Net_Bytes progressBytes = Network_App_Message::Encode_Load_Progress(Load_Progress_Message{2, 3, 40});
  EXPECT_EQ(16u, progressBytes.size());
  ASSERT_TRUE(Network_App_Message::Decode_Load_Progress(progressBytes.data(), Size(progressBytes), progress));
  EXPECT_EQ(2, progress.playerId);
  EXPECT_EQ(3, progress.stage);
  EXPECT_EQ(40, progress.value);

  Player_Guid_Message guid;
  platform::Net_Guid value{};
  // The first and last of the 16 bytes are set, so a value shifted or cut by one byte does not
  // compare equal.
  value[0] = 1;
  value[15] = 0xEE;
  const Net_Bytes guidBytes = Network_App_Message::Encode_Player_Guid(Player_Guid_Message{6, value});
  EXPECT_EQ(24u, guidBytes.size());
  ASSERT_TRUE(Network_App_Message::Decode_Player_Guid(guidBytes.data(), Size(guidBytes), guid));
  EXPECT_EQ(6, guid.playerId);
  EXPECT_EQ(value, guid.guid);

  Game_Settings_Message settings;
  const Net_Bytes settingsBytes = Network_App_Message::Encode_Game_Settings(Game_Settings_Message{400, 300, 200, 1, 150});
  ASSERT_EQ(24u, settingsBytes.size());
  EXPECT_EQ(1, settingsBytes[16]);
  EXPECT_EQ(150u, Word(settingsBytes, 20));
  ASSERT_TRUE(Network_App_Message::Decode_Game_Settings(settingsBytes.data(), Size(settingsBytes), settings));
  EXPECT_EQ(400, settings.food);
  EXPECT_EQ(300, settings.wood);
  EXPECT_EQ(200, settings.gold);
  EXPECT_EQ(1, settings.victoryCondition);
  EXPECT_EQ(150, settings.maximumUnits);

  Selected_Map_Message map;
  const Net_Bytes mapBytes = Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"Maps\\A.tga", L"Valley"});
  EXPECT_EQ(784u, mapBytes.size());
  ASSERT_TRUE(Network_App_Message::Decode_Selected_Map(mapBytes.data(), Size(mapBytes), map));
  EXPECT_EQ("Maps\\A.tga", map.fileName);
  EXPECT_EQ(L"Valley", map.displayName);

  int32_t number = 0;
  const Net_Bytes active = Network_App_Message::Encode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, 1234);
  ASSERT_TRUE(Network_App_Message::Decode_Number(NETWORK_MSGID_SET_ACTIVE_CLIENT, active.data(), Size(active), number));
  EXPECT_EQ(1234, number);
}

TEST(Network_App_Message, Texts_Are_Cut_To_Fit_Their_Arrays_On_Send) {
  const std::wstring longName(300, L'x');
  Lobby_Player_Entry entry;
  const Net_Bytes add = Network_App_Message::Encode_Add_Player(Lobby_Player_Entry{1, longName, 0, -1});
  ASSERT_TRUE(Network_App_Message::Decode_Add_Player(add.data(), Size(add), entry));
  // One of the 128 units is kept for the terminator, so 300 letters come back as 127.
  EXPECT_EQ(std::wstring(127, L'x'), entry.name);

  // A pair that would straddle the last unit is left out whole.
  const std::wstring straddling = std::wstring(126, L'a') + L"\U0001F600";
  // The 126 letters fill units 0 to 125 and the pair would need 126 and 127, but 127 belongs to
  // the terminator. Half a pair would not be valid text, so just the letters remain.
  const Net_Bytes pair = Network_App_Message::Encode_Add_Player(Lobby_Player_Entry{1, straddling, 0, -1});
  ASSERT_TRUE(Network_App_Message::Decode_Add_Player(pair.data(), Size(pair), entry));
  EXPECT_EQ(std::wstring(126, L'a'), entry.name);

  Start_Loading_Message start;
  const Net_Bytes startBytes =
      Network_App_Message::Encode_Start_Loading(Start_Loading_Message{std::string(400, 'p'), "s"});
  ASSERT_TRUE(Network_App_Message::Decode_Start_Loading(startBytes.data(), Size(startBytes), start));
  EXPECT_EQ(std::string(259, 'p'), start.gameSetPath);
  EXPECT_EQ("s", start.scenarioName);
}

TEST(Network_App_Message, Malformed_Records_Are_Refused) {
  const Net_Bytes add = Network_App_Message::Encode_Add_Player(Lobby_Player_Entry{1, L"a", 0, -1});
  const Net_Bytes chat = Network_App_Message::Encode_Lobby_Message(Lobby_Chat_Message{1, L"a", L"b"});
  const Net_Bytes start = Network_App_Message::Encode_Start_Loading(Start_Loading_Message{"a", "b"});
  const Net_Bytes map = Network_App_Message::Encode_Selected_Map(Selected_Map_Message{"a", L"b"});
  const Net_Bytes init = Network_App_Message::Encode_Init_Client(Init_Client_Message{1, 2, "", L"s", {}});
  const Net_Bytes colour = Network_App_Message::Encode_Player_Value(NETWORK_MSGID_FREE_COLOUR, Player_Value_Message{1, 2});

  Lobby_Player_Entry entry;
  Lobby_Chat_Message chatRead;
  Start_Loading_Message startRead;
  Selected_Map_Message mapRead;
  Init_Client_Message initRead;
  Player_Value_Message valueRead;
  // The order must match that of `records` below, since both are indexed with the same number.
  // What the decoders leave in the structs is not looked at.
  const std::function<bool(const Net_Bytes &)> decoders[] = {
      [&](const Net_Bytes &b) { return Network_App_Message::Decode_Add_Player(b.data(), Size(b), entry); },
      [&](const Net_Bytes &b) { return Network_App_Message::Decode_Lobby_Message(b.data(), Size(b), chatRead); },
      [&](const Net_Bytes &b) { return Network_App_Message::Decode_Start_Loading(b.data(), Size(b), startRead); },
      [&](const Net_Bytes &b) { return Network_App_Message::Decode_Selected_Map(b.data(), Size(b), mapRead); },
      [&](const Net_Bytes &b) { return Network_App_Message::Decode_Init_Client(b.data(), Size(b), initRead); },
      [&](const Net_Bytes &b) {
        return Network_App_Message::Decode_Player_Value(NETWORK_MSGID_FREE_COLOUR, b.data(), Size(b), valueRead);
      },
  };
  const Net_Bytes *const records[] = {&add, &chat, &start, &map, &init, &colour};
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Net_Bytes &good = *records[i];
    // The untouched record has to pass first; otherwise the refusals below could come from
    // something other than the damage done to it.
    ASSERT_TRUE(decoders[i](good));
    Net_Bytes shorter(good.begin(), good.end() - 1);
    Net_Bytes longer = good;
    longer.push_back(0);
    Net_Bytes otherId = good;
    // Flipping the lowest bit gives a neighbouring id while the size stays right, so a check of
    // the size alone would not catch it.
    otherId[0] ^= 1;
    EXPECT_FALSE(decoders[i](shorter));
    EXPECT_FALSE(decoders[i](longer));
    EXPECT_FALSE(decoders[i](otherId));
    EXPECT_FALSE(decoders[i](Net_Bytes()));
  }

  // Texts filling their whole array leave no room for the terminator.
  struct Unterminated {
    const Net_Bytes *record;
    size_t offset;
    size_t units;
    bool wide;
  };
  const Unterminated fields[] = {
      {&add, 8, 128, true},   {&chat, 8, 128, true}, {&chat, 264, 128, true}, {&start, 4, 260, false},
      {&start, 264, 260, false}, {&map, 4, 260, false}, {&map, 264, 260, true}, {&init, 16, 260, false},
      {&init, 276, 262, true},
  };
  for (const Unterminated &field : fields) {
    SCOPED_TRACE(field.offset);
    Net_Bytes bad = *field.record;
    // Fills the array to its end and no further: for the chat text at 264 the last unit goes to
    // 264 + 2 * 127 = 518, the final two of 520 bytes. Size and id stay right, so the lost
    // terminator must cause the refusal.
    for (size_t u = 0; u < field.units; ++u) {
      if (field.wide) {
        Put_Unit(bad, field.offset + 2 * u, u'z');
      } else {
        bad[field.offset + u] = 'z';
      }
    }
    // Finds the record by its address, not its contents; its position in `records` is also the
    // number of its decoder.
    const size_t which = static_cast<size_t>(std::find(records, records + 6, field.record) - records);
    EXPECT_FALSE(decoders[which](bad));
  }

  Net_Bytes tooMany = init;
  // Byte 4 is the low byte of the player count, and 17 is one more than the 16 entries there is
  // room for.
  tooMany[4] = 17;
  EXPECT_FALSE(Network_App_Message::Decode_Init_Client(tooMany.data(), Size(tooMany), initRead));
}

TEST(Network_App_Message, Connect_Data_Replies_And_Enumeration_Answers) {
  platform::Net_Guid guid{};
  guid[3] = 0x42;
  const Net_Bytes connect = Network_App_Message::Encode_Connect_Data(Connect_Data{guid, 1, 7});
  // This record starts with the GUID instead of a message id, followed by two 32-bit version
  // numbers: 16 + 4 + 4 = 24.
  ASSERT_EQ(24u, connect.size());
  EXPECT_EQ(0x42, connect[3]);
  EXPECT_EQ(1u, Word(connect, 16));
  EXPECT_EQ(7u, Word(connect, 20));
  Connect_Data data;
  ASSERT_TRUE(Network_App_Message::Decode_Connect_Data(connect.data(), Size(connect), data));
  EXPECT_EQ(guid, data.profileGuid);
  EXPECT_EQ(7, data.versionMinor);
  EXPECT_FALSE(Network_App_Message::Decode_Connect_Data(connect.data(), 23, data));

  const Net_Bytes reply = Network_App_Message::Encode_Rejection_Reply(3, L"Go away");
  ASSERT_EQ(1028u, reply.size());
  EXPECT_EQ(3u, Word(reply, 0));
  EXPECT_EQ(L"Go away", Network_App_Message::Decode_Rejection_Text(reply.data(), Size(reply)));
  // This decoder reports a refusal as an empty text instead of false, here for 1000 bytes in place
  // of 1028 and then for no data.
  EXPECT_EQ(L"", Network_App_Message::Decode_Rejection_Text(reply.data(), 1000));
  EXPECT_EQ(L"", Network_App_Message::Decode_Rejection_Text(nullptr, 0));

  const Net_Bytes answer = Network_App_Message::Encode_Enumeration_Answer(2, 8);
  EXPECT_EQ((Net_Bytes{2, 0, 0, 0, 8, 0, 0, 0}), answer);
  uint32_t players = 0;
  uint32_t maximum = 0;
  ASSERT_TRUE(Network_App_Message::Decode_Enumeration_Answer(answer.data(), Size(answer), players, maximum));
  EXPECT_EQ(2u, players);
  EXPECT_EQ(8u, maximum);

  // {7D14E8D5-B96E-4F44-A551-706C301D0C0C} in its wire layout.
  const platform::Net_Guid application = {0xD5, 0xE8, 0x14, 0x7D, 0x6E, 0xB9, 0x4F, 0x44,
                                          0xA5, 0x51, 0x70, 0x6C, 0x30, 0x1D, 0x0C, 0x0C};
  // The first three groups are stored low byte first, so 7D14E8D5 becomes D5 E8 14 7D, while the
  // last eight bytes keep the order in which they are written.
  EXPECT_EQ(application, NETWORK_APPLICATION_GUID);
}

// Two dots are refused when they are a whole part of the path, not when they lie within a name
// such as a..b. Both kinds of slash separate parts, and a leading slash or a colon is refused as
// well.
TEST(Network_App_Message, Only_Relative_Paths_Inside_The_Data_Pass) {
  const struct {
    const char *path;
    bool safe;
  } cases[] = {
      {"Quellvane Game Set\\", true},
      {"Maps\\Valley.lvl", true},
      {"Maps/Sub/x.lvl", true},
      {"..x\\a..b", true},
      {"", true},
      {"..", false},
      {"Maps\\..\\..\\secret", false},
      {"Maps/../x", false},
      {"\\Windows\\x", false},
      {"/etc/passwd", false},
      {"C:\\x.lvl", false},
      {"c:x.lvl", false},
      {"file.lvl:stream", false},
  };
  for (const auto &item : cases) {
    EXPECT_EQ(item.safe, Network_App_Message::Is_Data_Relative_Path(item.path)) << item.path;
  }
}

}  // namespace network_app_message_test
