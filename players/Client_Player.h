#pragma once

#include "core/Vec3.h"
#include "objects/Client_Owner.h"
#include "players/Client_City_Manager.h"
#include "players/Diplomatic_Relations.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Schematic_Registry;

// A player's replica: what the interface shows of a player (name, colour,
// diplomacy), which objects are its members, what it sees of the others,
// and the answers of the server to what this player's client asked. Its
// cities are members like the others and, for the city rules, the cities
// of its manager part.
class Client_Player : public Client_City_Manager, public Client_Owner {
 public:
  // Bit i of Cheat_Flags is flag i; the same flags as the server player's.
  static constexpr int32_t FLAG_COUNT = 3;
  static constexpr int32_t COLOUR_COUNT = 8;

  // Messages from the server player.
  static constexpr uint8_t MESSAGE_OBJECT_DESTROYED = 5;
  static constexpr uint8_t MESSAGE_STATUS_CHANGED = 27;
  // A script lends this player the sight of some objects, or ends it.
  static constexpr uint8_t MESSAGE_SIGHT_GRANT = 50;
  static constexpr uint8_t MESSAGE_USER_STATE = 121;
  static constexpr uint8_t MESSAGE_MINIMAP_DOT = 123;
  static constexpr uint8_t MESSAGE_CLIP_FINISHED = 127;
  static constexpr uint8_t MESSAGE_BUILDING_PLACED = 131;
  static constexpr uint8_t MESSAGE_TRIBUTE_RECEIVED = 169;
  static constexpr uint8_t MESSAGE_OFFER_KEPT = 184;
  static constexpr uint8_t MESSAGE_OFFER_WITHDRAWN = 185;
  static constexpr uint8_t MESSAGE_OUT_OF_GAME = 198;
  static constexpr uint8_t MESSAGE_MISSILE_LAUNCHED = 199;
  static constexpr uint8_t MESSAGE_MISSILE_FLIGHT_ENDED = 200;
  static constexpr uint8_t MESSAGE_MINIMAP_CIRCLE = 201;
  static constexpr uint8_t MESSAGE_SAME_ORDER_ANSWER = 204;
  static constexpr uint8_t MESSAGE_WORKER_GROUP_ANSWER = 210;
  static constexpr uint8_t MESSAGE_FINDER_ANSWER = 223;
  // A user state larger than this is no user state.
  static constexpr uint32_t MAX_USER_STATE_BYTES = 64 * 1024;

  Client_Player(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Client_Player() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Read_Creation_State(Network_Packet &packet) override;
  // When the server runs in this process, the player first takes back the
  // view its server twin loaded from a save.
  void Reapply_Disable() override;
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  // A player's sounds and music are meant for its own machine: every
  // client holds every player's replica, and only the local one plays.
  void Play_Sound(int32_t soundTag, int32_t flag, int32_t targetId) override;
  void Play_Music(int32_t musicTag) override;
  void Set_Music(int32_t musicTag) override;
  bool Add_Member(Client_Side_Object *object) override;
  // The player's members follow it: disabled with it, and enabled with it
  // once it is enabled itself.
  bool Enable() override;
  void Disable() override;
  void Release_Member(Client_Side_Object *object) override;
  // The game window's windows that list players are told.
  void On_Destroyed() override;
  // The search for subordinates asks the members of the kinds the class
  // names, as the server player does, so both sides find the same objects.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) override;

  int32_t Get_Diplomatic_Status(const Client_Player *other) const;
  // Toward another player's replica; the default status toward anything else.
  int32_t Diplomatic_Status_Toward(const Client_Owner *other) const override;
  void Set_Diplomatic_Status(Client_Player *other, int32_t status);
  // -1 when there is none.
  int32_t Get_Diplomatic_Offer(const Client_Player *other) const;
  void Set_Diplomatic_Offer(Client_Player *other, int32_t status);
  void Erase_Diplomatic_Offer(Client_Player *other);

  uint32_t Cheat_Flags() const override;
  void Set_Cheat_Flags(uint32_t flags);
  // Set while the local player's music plays, as its music player announces
  // it to the server; IS_MUSIC_PLAYING reads it on the client.
  uint8_t Music_Playing() const { return musicPlaying; }
  void Set_Music_Playing(const uint8_t playing) { musicPlaying = playing; }
  // The cheat switch of the local player: stores the flag and tells the
  // server player (message 189). Switched on, cheat 0 adds CHEAT_RESOURCE_GRANT
  // to the player's food, wood and gold and cheat 2 lifts the fog of war
  // from the whole landscape when the fog is on. Numbers outside the flags
  // do nothing.
  static constexpr float CHEAT_RESOURCE_GRANT = 10000.0f;
  void Apply_Cheat(int32_t cheat, bool on);

  const std::wstring &Display_Name() const { return displayName; }
  int32_t Colour_Index() const override { return colourIndex; }
  bool Is_Human() const { return human; }
  bool Is_Neutral() const override { return neutral; }
  bool Is_Baresark() const override { return baresark; }
  // Told by the server that the player left the game.
  bool Is_Gone() const { return gone; }
  bool Is_Out_Of_Game() const { return outOfGame; }
  const Vec3<float> &Camera_Start_Position() const { return cameraStartPosition; }
  const std::array<float, 2> &Camera_Start_Direction() const { return cameraStartDirection; }
  Client_Side_Object *User() const { return user; }
  // The kind lists in the order of the server player's, then the members
  // of no kind the player keeps.
  const std::vector<Client_Side_Object *> &Members() const { return members; }

  // Each client frame: the sight grants whose time has passed end, and the
  // objects they were lent by see for no one in particular again.
  void Frame_Update(float clientTime);
  // The player's strategic overlay, built anew each client frame while the
  // developer view is open and the player's overlay is switched on; empty
  // otherwise.
  void Refresh_Schematics();
  // Every town, city, army and formation of the player draws its symbol;
  // the player's own stands above them, with arrows to them and to its
  // characters, buildings, containers and props.
  void Build_Schematic(Schematic_Registry &registry);
  Schematic_Registry &Schematics() const { return *schematics; }
  bool Show_Schematic() const { return showSchematic; }
  void Set_Show_Schematic(bool on) { showSchematic = on; }
  // The developer view, whose overlay of each player's groups the game
  // itself never opens; a tool opens it to look at the overlay.
  static void Set_Developer_View(bool open) { developerView = open; }
  static bool Developer_View() { return developerView; }

  // Everything the player sees with counts its sight again: its own
  // bodies, the members of its groups, and the objects lending it sight,
  // seen for this player when it is the local one.
  void Refresh_Sight();
  // The objects in disguise to this player show it the look it sees.
  void Refresh_Appearances();

  // What the host's save keeps of the player's view, by network id.
  void Add_Sight_Grant(int32_t objectId, Sight_Grant grant) { sightGrants[objectId] = grant; }
  void Add_Disguised_Object(int32_t objectId) override { disguisedObjects.insert(objectId); }
  void Remove_Disguised_Object(int32_t objectId) override { disguisedObjects.erase(objectId); }
  void Add_Discovered_Building(int32_t buildingId) override { discoveredBuildings.insert(buildingId); }
  const std::map<int32_t, Sight_Grant> &Sight_Grants() const override { return sightGrants; }
  const std::set<int32_t> &Disguised_Objects() const { return disguisedObjects; }
  const std::set<int32_t> &Discovered_Buildings() const { return discoveredBuildings; }

  // The last answers of the server, kept for the interface that asked.
  const std::vector<uint8_t> &User_State() const { return userState; }
  const std::vector<int32_t> &Last_Answer() const { return lastAnswer; }
  uint8_t Last_Answer_Type() const { return lastAnswerType; }
  int32_t Tributes_Received() const { return tributesReceived; }
  bool Has_Placement() const { return hasPlacement; }
  const Vec3<float> &Placement_Position() const { return placementPosition; }

 private:
  bool Read_Minimap_Mark(uint8_t type, Network_Packet &packet);
  bool Read_Sight_Grant(Network_Packet &packet);
  // The object sees for this player for that many seconds of client game
  // time from now (-1: for ever), within the radius; a grant to an object
  // that has one already replaces it.
  void Store_Grant(int32_t objectId, float duration, int32_t radius);
  bool Read_Status_Changed(Network_Packet &packet);
  bool Read_Missile_Flight(uint8_t type, Network_Packet &packet);
  bool Read_Offer(Network_Packet &packet, bool kept);
  bool Read_User_State(Network_Packet &packet);
  bool Read_Answer(uint8_t type, Network_Packet &packet);
  void Select_Answered_Objects() const;
  bool Offer_To_Members(std::initializer_list<int32_t> kindIds, const Client_Object_Finder &finder,
                        std::list<Client_Side_Object *> &results) const;
  bool Test_Armies(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) const;
  Client_Player *Find_Other(int32_t networkId) const;
  bool Is_Local() const;

  std::wstring displayName;
  int32_t colourIndex = 0;
  bool human = false;
  bool neutral = false;
  bool baresark = false;
  bool gone = false;
  bool outOfGame = false;
  Client_Side_Object *user = nullptr;
  Vec3<float> cameraStartPosition{0.0f, 0.0f, 0.0f};
  std::array<float, 2> cameraStartDirection = {};
  std::map<int32_t, Sight_Grant> sightGrants;
  std::set<int32_t> disguisedObjects;
  std::set<int32_t> discoveredBuildings;
  Diplomatic_Relations<Client_Player> relations;
  std::array<uint8_t, FLAG_COUNT> cheatFlags = {};
  uint8_t musicPlaying = 0;
  std::vector<Client_Side_Object *> members;
  std::vector<uint8_t> userState;
  std::vector<int32_t> lastAnswer;
  uint8_t lastAnswerType = 0;
  int32_t tributesReceived = 0;
  bool hasPlacement = false;
  Vec3<float> placementPosition{0.0f, 0.0f, 0.0f};
  std::array<uint8_t, 8> placementHeading = {};
  std::unique_ptr<Schematic_Registry> schematics;
  bool showSchematic = false;
  static inline bool developerView = false;
};
