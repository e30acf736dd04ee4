/*
 * Turns session messages into fixed-size little-endian byte records and back. An encoder fills a
 * zeroed Record_Writer at constant offsets and returns its bytes. The decoder of a record with an
 * id first has Is_Record compare id and exact size, then takes the fields through a Record_Reader,
 * whose ok flag remembers a failed read until the end. Both directions share the offsets, so
 * moving a field changes what goes over the wire as well. Connect data, rejection replies and
 * enumeration answers have no message id and are told only by their size.
 */
#include "clientserver/Network_App_Message.h"

#include "core/Text_Encoding.h"
#include "platform/Byte_Reader.h"

#include <algorithm>

using platform::Net_Bytes;

const platform::Net_Guid NETWORK_APPLICATION_GUID = {0xD5, 0xE8, 0x14, 0x7D, 0x6E, 0xB9, 0x4F, 0x44,
                                                     0xA5, 0x51, 0x70, 0x6C, 0x30, 0x1D, 0x0C, 0x0C};

namespace {

// Record sizes and field offsets.
constexpr uint32_t ENTRY_SIZE = 272;
// Offsets count from the entry's start. The name's 128 units fill bytes 4 to 259, which puts ready
// at 260 and colour at 264; bytes 268 to 271 carry nothing and stay zero.
constexpr uint32_t ENTRY_NAME = 4;
constexpr uint32_t ENTRY_READY = 260;
constexpr uint32_t ENTRY_COLOUR = 264;
// The id, then an entry without its four unused last bytes: 4 + 268 = 272, ending right after the
// colour.
constexpr uint32_t ADD_PLAYER_SIZE = 4 + ENTRY_SIZE - 4;
constexpr uint32_t INIT_COUNT = 4;
constexpr uint32_t INIT_OWN_ID = 8;
constexpr uint32_t INIT_MAXIMUM = 12;
// The offsets follow from the arrays: the lobby text's 260 bytes end at 276, and the session
// name's 262 units, 524 bytes, end at 800, where the entries start.
constexpr uint32_t INIT_LOBBY_TEXT = 16;
constexpr uint32_t INIT_SESSION_NAME = 276;
constexpr uint32_t INIT_ENTRIES = 800;
// Sixteen entries of 272 bytes would end at 5152; the last one goes without its unused four bytes,
// so its colour, at 5144, closes the record.
constexpr uint32_t INIT_CLIENT_SIZE = 5148;
constexpr uint32_t START_LOADING_SIZE = 4 + 2 * NETWORK_PATH_BYTES;
// The factor 4 covers two arrays of two-byte units, name and text. It holds only while both have
// the same capacity, 128 units now.
constexpr uint32_t LOBBY_MESSAGE_SIZE = 8 + 4 * NETWORK_LOBBY_TEXT_UNITS;
constexpr uint32_t LOBBY_NAME = 8;
constexpr uint32_t LOBBY_TEXT = LOBBY_NAME + 2 * NETWORK_PLAYER_NAME_UNITS;
constexpr uint32_t LOAD_PROGRESS_SIZE = 16;
constexpr uint32_t PLAYER_GUID_SIZE = 24;
// The victory condition is a single byte at 16, and the next number starts at 20, so bytes 17 to
// 19 stay zero.
constexpr uint32_t GAME_SETTINGS_SIZE = 24;
constexpr uint32_t SELECTED_MAP_SIZE = 4 + NETWORK_PATH_BYTES + 2 * NETWORK_MAP_NAME_UNITS;

// A record of fixed size, zero-filled, written field by field.
class Record_Writer {
 public:
  // The first word is written here, so an encoder places only what follows it.
  Record_Writer(const uint32_t id, const uint32_t size) : bytes(size, 0) { Put_U32(0, id); }

  // Low byte first whatever the machine's own order: 9001, which is 0x2329, becomes 29 23 00 00.
  // Bytes that would fall past the record's end are dropped.
  void Put_U32(const uint32_t offset, const uint32_t value) {
    for (uint32_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
      bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  // A negative number keeps its bit pattern: colour -1 travels as four FF bytes, and
  // Record_Reader::I32 turns them back into -1.
  void Put_I32(const uint32_t offset, const int32_t value) { Put_U32(offset, static_cast<uint32_t>(value)); }

  void Put_Bytes(const uint32_t offset, const uint8_t *source, const uint32_t count) {
    for (uint32_t i = 0; i < count && offset + i < bytes.size(); ++i) {
      bytes[offset + i] = source[i];
    }
  }

  // Up to the first NUL, cut to leave room for the terminator.
  void Put_Narrow(const uint32_t offset, const uint32_t capacity, const std::string &text) {
    uint32_t length = 0;
    // At most capacity - 1 bytes are copied, 259 of a 260-byte array. No terminator is written:
    // the zero fill of the constructor supplies it, so a field must not be written twice.
    while (length < text.size() && length + 1 < capacity && text[length] != '\0') {
      ++length;
    }
    Put_Bytes(offset, reinterpret_cast<const uint8_t *>(text.data()), length);
  }

  void Put_Wide(const uint32_t offset, const uint32_t capacityUnits, const std::wstring &text) {
    // Converted before measuring, because the capacity counts UTF-16 units and one wchar_t can
    // become two of them where it is 32 bits wide.
    const std::u16string units = Wide_To_Utf16(text);
    size_t length = 0;
    while (length < units.size() && length + 1 < capacityUnits && units[length] != u'\0') {
      ++length;
    }
    // A pair cut in half would leave a lone high surrogate at the end.
    if (length > 0 && length < units.size() && units[length - 1] >= 0xD800 && units[length - 1] <= 0xDBFF) {
      // With 128 units of room the cut falls after 127. If unit 126 opens a pair whose other half
      // is unit 127, the text is shortened to 126 units.
      --length;
    }
    for (size_t i = 0; i < length; ++i) {
      const uint32_t at = offset + 2 * static_cast<uint32_t>(i);
      if (at + 1 < bytes.size()) {
        bytes[at] = static_cast<uint8_t>(units[i] & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>(units[i] >> 8);
      }
    }
  }

  Net_Bytes bytes;
};

// Reads fields of a record whose size the caller has checked; every read is
// still bounded, and a field that does not fit, like a text without its
// terminator, fails the reader.
class Record_Reader {
 public:
  // A null pointer becomes an empty record, whatever size came with it.
  Record_Reader(const uint8_t *bytes, const uint32_t size) : bytes(bytes, bytes != nullptr ? size : 0) {}

  uint32_t U32(const uint32_t offset) {
    platform::Byte_Reader field = At(offset);
    return Checked(field.Read_U32(), field);
  }
  int32_t I32(const uint32_t offset) { return static_cast<int32_t>(U32(offset)); }

  uint8_t U8(const uint32_t offset) {
    platform::Byte_Reader field = At(offset);
    return Checked(field.Read_U8(), field);
  }

  platform::Net_Guid Guid(const uint32_t offset) {
    platform::Net_Guid guid{};
    platform::Byte_Reader field = At(offset);
    field.Read_Bytes(guid.data(), guid.size());
    return Checked(guid, field);
  }

  std::string Narrow(const uint32_t offset, const uint32_t capacity) {
    const std::span<const uint8_t> field = Span(offset, capacity);
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    // No terminator within the capacity, or a field that did not fit: the text is refused, not
    // cut.
    if (end == field.end()) {
      ok = false;
      return std::string();
    }
    return std::string(field.begin(), end);
  }

  std::wstring Wide(const uint32_t offset, const uint32_t capacityUnits) {
    const std::span<const uint8_t> field = Span(offset, 2 * capacityUnits);
    // Looks at whole units, so two zero bytes end the text only when they form one unit. In 41 00
    // 00 01 the middle zeros belong to 0041 and 0100, and the search goes on.
    for (size_t i = 0; 2 * i + 1 < field.size(); ++i) {
      if (field[2 * i] == 0 && field[2 * i + 1] == 0) {
        return Utf16le_Bytes_To_Wide(field.data(), 2 * i);
      }
    }
    ok = false;
    return std::wstring();
  }

  bool Ok() const { return ok; }

 private:
  // Each read starts a fresh cursor from the record's first byte, so fields can be read in any
  // order. The cursor's own error is lost with it, which is why reads pass through Checked.
  platform::Byte_Reader At(const uint32_t offset) const {
    platform::Byte_Reader field(bytes);
    field.Skip(offset);
    return field;
  }

  std::span<const uint8_t> Span(const uint32_t offset, const uint32_t count) {
    platform::Byte_Reader field = At(offset);
    return Checked(field.Take(count), field);
  }

  // The field comes by reference so that its state is asked in the body, after the read that
  // produced the value. A copy made as an argument could be taken before that read.
  template <typename Value>
  Value Checked(const Value value, const platform::Byte_Reader &field) {
    // Once false it stays false: a later good read cannot hide an earlier failure, and a decoder
    // need ask only once, at its end.
    ok = ok && field.Ok();
    return value;
  }

  std::span<const uint8_t> bytes;
  bool ok = true;
};

// The exact size is what makes the fixed offsets valid afterwards. Decoders of records that hold
// only numbers rely on it and return true without asking the reader; adding a text to such a
// record means returning reader.Ok() instead.
bool Is_Record(const uint32_t id, const uint8_t *bytes, const uint32_t size, const uint32_t expectedSize) {
  return bytes != nullptr && size == expectedSize && Network_App_Message::Id(bytes, size) == id;
}

// Takes the entry's place as an offset, so the same layout serves the lone entry at 4 and the list
// of the init record.
void Put_Entry(Record_Writer &writer, const uint32_t offset, const Lobby_Player_Entry &entry) {
  writer.Put_I32(offset, entry.playerId);
  writer.Put_Wide(offset + ENTRY_NAME, NETWORK_PLAYER_NAME_UNITS, entry.name);
  writer.Put_I32(offset + ENTRY_READY, entry.ready);
  writer.Put_I32(offset + ENTRY_COLOUR, entry.colour);
}

// Ready and colour are handed on as whole words; they are not narrowed to their low byte here. A
// bad name shows only in the reader's state.
Lobby_Player_Entry Get_Entry(Record_Reader &reader, const uint32_t offset) {
  Lobby_Player_Entry entry;
  entry.playerId = reader.I32(offset);
  entry.name = reader.Wide(offset + ENTRY_NAME, NETWORK_PLAYER_NAME_UNITS);
  entry.ready = reader.I32(offset + ENTRY_READY);
  entry.colour = reader.I32(offset + ENTRY_COLOUR);
  return entry;
}

}  // namespace

// None of the NETWORK_MSGID values is 0, so the answer for a null or too short record matches no
// kind of message.
uint32_t Network_App_Message::Id(const uint8_t *bytes, const uint32_t size) {
  if (bytes == nullptr || size < 4) {
    return 0;
  }
  return Record_Reader(bytes, size).U32(0);
}

Net_Bytes Network_App_Message::Encode_Add_Player(const Lobby_Player_Entry &entry) {
  Record_Writer writer(NETWORK_MSGID_ADDPLAYER, ADD_PLAYER_SIZE);
  Put_Entry(writer, 4, entry);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Init_Client(const Init_Client_Message &message) {
  Record_Writer writer(NETWORK_MSGID_INIT_CLIENT, INIT_CLIENT_SIZE);
  // Players beyond the sixteenth are left out, and the count written is the reduced one, since
  // Decode_Init_Client refuses a larger count. Unused slots stay zero, so only the count tells
  // which entries mean something.
  const size_t count = std::min<size_t>(message.players.size(), NETWORK_INIT_CLIENT_ENTRIES);
  writer.Put_U32(INIT_COUNT, static_cast<uint32_t>(count));
  writer.Put_I32(INIT_OWN_ID, message.ownId);
  writer.Put_I32(INIT_MAXIMUM, message.maximumPlayers);
  writer.Put_Narrow(INIT_LOBBY_TEXT, NETWORK_PATH_BYTES, message.lobbyText);
  writer.Put_Wide(INIT_SESSION_NAME, NETWORK_SESSION_NAME_UNITS, message.sessionName);
  for (size_t i = 0; i < count; ++i) {
    // Slots have a fixed stride: the third player, i = 2, starts at 800 + 2 * 272 = 1344.
    Put_Entry(writer, INIT_ENTRIES + static_cast<uint32_t>(i) * ENTRY_SIZE, message.players[i]);
  }
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Number(const uint32_t id, const int32_t number) {
  Record_Writer writer(id, 8);
  writer.Put_I32(4, number);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Empty(const uint32_t id) {
  return Record_Writer(id, 4).bytes;
}

Net_Bytes Network_App_Message::Encode_Start_Loading(const Start_Loading_Message &message) {
  Record_Writer writer(NETWORK_MSGID_START_LOADING_GAME, START_LOADING_SIZE);
  writer.Put_Narrow(4, NETWORK_PATH_BYTES, message.gameSetPath);
  // The second array starts at 264 however short the first text is.
  writer.Put_Narrow(4 + NETWORK_PATH_BYTES, NETWORK_PATH_BYTES, message.scenarioName);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Player_Value(const uint32_t id, const Player_Value_Message &message) {
  Record_Writer writer(id, 12);
  writer.Put_I32(4, message.playerId);
  writer.Put_I32(8, message.value);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Lobby_Message(const Lobby_Chat_Message &message) {
  Record_Writer writer(NETWORK_MSGID_LOBBY_MESSAGE, LOBBY_MESSAGE_SIZE);
  writer.Put_I32(4, message.senderValue);
  writer.Put_Wide(LOBBY_NAME, NETWORK_PLAYER_NAME_UNITS, message.name);
  writer.Put_Wide(LOBBY_TEXT, NETWORK_LOBBY_TEXT_UNITS, message.text);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Load_Progress(const Load_Progress_Message &message) {
  Record_Writer writer(NETWORK_MSGID_LOAD_PROGRESS_UPDATE, LOAD_PROGRESS_SIZE);
  writer.Put_I32(4, message.playerId);
  writer.Put_I32(8, message.stage);
  writer.Put_I32(12, message.value);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Player_Guid(const Player_Guid_Message &message) {
  Record_Writer writer(NETWORK_MSGID_UPDATE_PLAYER_GUID, PLAYER_GUID_SIZE);
  writer.Put_I32(4, message.playerId);
  // The GUID is copied as its 16 bytes lie, with no swapping, and Record_Reader::Guid reads it the
  // same way.
  writer.Put_Bytes(8, message.guid.data(), static_cast<uint32_t>(message.guid.size()));
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Game_Settings(const Game_Settings_Message &message) {
  Record_Writer writer(NETWORK_MSGID_GAME_SETTINGS, GAME_SETTINGS_SIZE);
  writer.Put_I32(4, message.food);
  writer.Put_I32(8, message.wood);
  writer.Put_I32(12, message.gold);
  writer.Put_Bytes(16, &message.victoryCondition, 1);
  writer.Put_I32(20, message.maximumUnits);
  return writer.bytes;
}

Net_Bytes Network_App_Message::Encode_Selected_Map(const Selected_Map_Message &message) {
  Record_Writer writer(NETWORK_MSGID_SELECTED_MAP, SELECTED_MAP_SIZE);
  writer.Put_Narrow(4, NETWORK_PATH_BYTES, message.fileName);
  writer.Put_Wide(4 + NETWORK_PATH_BYTES, NETWORK_MAP_NAME_UNITS, message.displayName);
  return writer.bytes;
}

bool Network_App_Message::Decode_Add_Player(const uint8_t *bytes, const uint32_t size, Lobby_Player_Entry &entry) {
  if (!Is_Record(NETWORK_MSGID_ADDPLAYER, bytes, size, ADD_PLAYER_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  // The entry is overwritten even if its name proves malformed, so the caller may use it only when
  // the result is true.
  entry = Get_Entry(reader, 4);
  return reader.Ok();
}

bool Network_App_Message::Decode_Init_Client(const uint8_t *bytes, const uint32_t size, Init_Client_Message &message) {
  if (!Is_Record(NETWORK_MSGID_INIT_CLIENT, bytes, size, INIT_CLIENT_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  const uint32_t count = reader.U32(INIT_COUNT);
  // The count comes from the other machine and is checked before it drives the loop. Sixteen
  // entries still end inside the record; a count of 17 refuses the whole message and leaves the
  // caller's one untouched.
  if (count > NETWORK_INIT_CLIENT_ENTRIES) {
    return false;
  }
  message.ownId = reader.I32(INIT_OWN_ID);
  message.maximumPlayers = reader.I32(INIT_MAXIMUM);
  message.lobbyText = reader.Narrow(INIT_LOBBY_TEXT, NETWORK_PATH_BYTES);
  message.sessionName = reader.Wide(INIT_SESSION_NAME, NETWORK_SESSION_NAME_UNITS);
  // A message object used before would otherwise keep its earlier players in front of the new
  // ones.
  message.players.clear();
  for (uint32_t i = 0; i < count; ++i) {
    message.players.push_back(Get_Entry(reader, INIT_ENTRIES + i * ENTRY_SIZE));
  }
  // One unterminated text anywhere, even in the last entry, fails the whole message, although its
  // fields are already filled in by then.
  return reader.Ok();
}

bool Network_App_Message::Decode_Number(const uint32_t id, const uint8_t *bytes, const uint32_t size,
                                        int32_t &number) {
  if (!Is_Record(id, bytes, size, 8)) {
    return false;
  }
  // Bytes 4 to 7 are sure to exist in a record of 8.
  number = Record_Reader(bytes, size).I32(4);
  return true;
}

bool Network_App_Message::Decode_Empty(const uint32_t id, const uint8_t *bytes, const uint32_t size) {
  // Id and size are all there is to check; a single extra byte makes it malformed.
  return Is_Record(id, bytes, size, 4);
}

bool Network_App_Message::Decode_Start_Loading(const uint8_t *bytes, const uint32_t size,
                                               Start_Loading_Message &message) {
  if (!Is_Record(NETWORK_MSGID_START_LOADING_GAME, bytes, size, START_LOADING_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  // Only the terminators are checked here. Whether a path may be opened is a separate question,
  // which Is_Data_Relative_Path answers.
  message.gameSetPath = reader.Narrow(4, NETWORK_PATH_BYTES);
  message.scenarioName = reader.Narrow(4 + NETWORK_PATH_BYTES, NETWORK_PATH_BYTES);
  return reader.Ok();
}

bool Network_App_Message::Decode_Player_Value(const uint32_t id, const uint8_t *bytes, const uint32_t size,
                                              Player_Value_Message &message) {
  if (!Is_Record(id, bytes, size, 12)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.playerId = reader.I32(4);
  message.value = reader.I32(8);
  return true;
}

bool Network_App_Message::Decode_Lobby_Message(const uint8_t *bytes, const uint32_t size,
                                               Lobby_Chat_Message &message) {
  if (!Is_Record(NETWORK_MSGID_LOBBY_MESSAGE, bytes, size, LOBBY_MESSAGE_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.senderValue = reader.I32(4);
  message.name = reader.Wide(LOBBY_NAME, NETWORK_PLAYER_NAME_UNITS);
  message.text = reader.Wide(LOBBY_TEXT, NETWORK_LOBBY_TEXT_UNITS);
  return reader.Ok();
}

bool Network_App_Message::Decode_Load_Progress(const uint8_t *bytes, const uint32_t size,
                                               Load_Progress_Message &message) {
  if (!Is_Record(NETWORK_MSGID_LOAD_PROGRESS_UPDATE, bytes, size, LOAD_PROGRESS_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.playerId = reader.I32(4);
  message.stage = reader.I32(8);
  message.value = reader.I32(12);
  return true;
}

bool Network_App_Message::Decode_Player_Guid(const uint8_t *bytes, const uint32_t size,
                                             Player_Guid_Message &message) {
  if (!Is_Record(NETWORK_MSGID_UPDATE_PLAYER_GUID, bytes, size, PLAYER_GUID_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.playerId = reader.I32(4);
  message.guid = reader.Guid(8);
  return reader.Ok();
}

bool Network_App_Message::Decode_Game_Settings(const uint8_t *bytes, const uint32_t size,
                                               Game_Settings_Message &message) {
  if (!Is_Record(NETWORK_MSGID_GAME_SETTINGS, bytes, size, GAME_SETTINGS_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.food = reader.I32(4);
  message.wood = reader.I32(8);
  message.gold = reader.I32(12);
  // Reads the one byte that was written; bytes 17 to 19 are ignored, whatever they hold.
  message.victoryCondition = reader.U8(16);
  message.maximumUnits = reader.I32(20);
  return true;
}

bool Network_App_Message::Decode_Selected_Map(const uint8_t *bytes, const uint32_t size,
                                              Selected_Map_Message &message) {
  if (!Is_Record(NETWORK_MSGID_SELECTED_MAP, bytes, size, SELECTED_MAP_SIZE)) {
    return false;
  }
  Record_Reader reader(bytes, size);
  message.fileName = reader.Narrow(4, NETWORK_PATH_BYTES);
  message.displayName = reader.Wide(4 + NETWORK_PATH_BYTES, NETWORK_MAP_NAME_UNITS);
  return reader.Ok();
}

Net_Bytes Network_App_Message::Encode_Connect_Data(const Connect_Data &data) {
  // Filled by hand because a Record_Writer would put an id into the first four bytes, where the
  // GUID lies.
  Net_Bytes bytes(NETWORK_CONNECT_DATA_SIZE, 0);
  for (size_t i = 0; i < data.profileGuid.size(); ++i) {
    bytes[i] = data.profileGuid[i];
  }
  const uint32_t versions[2] = {static_cast<uint32_t>(data.versionMajor), static_cast<uint32_t>(data.versionMinor)};
  for (uint32_t v = 0; v < 2; ++v) {
    for (uint32_t i = 0; i < 4; ++i) {
      // The major version lands at 16 and the minor at 20, low byte first, as Decode_Connect_Data
      // reads them.
      bytes[16 + 4 * v + i] = static_cast<uint8_t>(versions[v] >> (8 * i));
    }
  }
  return bytes;
}

bool Network_App_Message::Decode_Connect_Data(const uint8_t *bytes, const uint32_t size, Connect_Data &data) {
  if (bytes == nullptr || size != NETWORK_CONNECT_DATA_SIZE) {
    return false;
  }
  Record_Reader reader(bytes, size);
  data.profileGuid = reader.Guid(0);
  data.versionMajor = reader.I32(16);
  data.versionMinor = reader.I32(20);
  return reader.Ok();
}

Net_Bytes Network_App_Message::Encode_Rejection_Reply(const uint32_t replyNumber, const std::wstring &text) {
  // The reply number takes the place of the id, and the text follows at 4.
  Record_Writer writer(replyNumber, NETWORK_REJECTION_REPLY_SIZE);
  writer.Put_Wide(4, NETWORK_REPLY_TEXT_UNITS, text);
  return writer.bytes;
}

std::wstring Network_App_Message::Decode_Rejection_Text(const uint8_t *bytes, const uint32_t size) {
  if (bytes == nullptr || size != NETWORK_REJECTION_REPLY_SIZE) {
    return std::wstring();
  }
  // The number in the first word is not looked at; only the text is wanted.
  Record_Reader reader(bytes, size);
  const std::wstring text = reader.Wide(4, NETWORK_REPLY_TEXT_UNITS);
  return reader.Ok() ? text : std::wstring();
}

Net_Bytes Network_App_Message::Encode_Enumeration_Answer(const uint32_t players, const uint32_t maximumPlayers) {
  // The player count passes as the writer's id, because it is the word at offset 0.
  Record_Writer writer(players, NETWORK_ENUMERATION_ANSWER_SIZE);
  writer.Put_U32(4, maximumPlayers);
  return writer.bytes;
}

bool Network_App_Message::Decode_Enumeration_Answer(const uint8_t *bytes, const uint32_t size, uint32_t &players,
                                                    uint32_t &maximumPlayers) {
  if (bytes == nullptr || size != NETWORK_ENUMERATION_ANSWER_SIZE) {
    return false;
  }
  Record_Reader reader(bytes, size);
  players = reader.U32(0);
  maximumPlayers = reader.U32(4);
  return true;
}

bool Network_App_Message::Is_Data_Relative_Path(const std::string &path) {
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    return false;
  }
  // Refused at any position, not just after a drive letter.
  if (path.find(':') != std::string::npos) {
    return false;
  }
  size_t start = 0;
  // Goes on while start equals the size, so that an empty last component is still compared; beyond
  // that, compare would throw. With "maps\..\x" the components are "maps" and then "..", which
  // refuses the path.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) {
      end = path.size();
    }
    // Compares the whole component, so a name such as "a..b" passes. An empty path passes too.
    if (path.compare(start, end - start, "..") == 0) {
      return false;
    }
    start = end + 1;
  }
  return true;
}
