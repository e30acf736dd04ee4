#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "core/Vec3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPwBitmap;
class CPwButton;
class CPwLabel;
class CPwScrollBar;
class Mission_Objectives_Blueprint;
class Mission_Objectives_Entry;
class Network_Packet;
class Text_File_Parser;
class Text_File_Writer;

// What the current mission asks of the player: its name, a map of the
// level with markers and the bulleted objective lines. The server's
// scripts drive it entirely (messages 134 to 141); every change makes the
// top panel's objectives button flash until the player opens or closes the
// window. Its state goes into the client's part of a saved game.
class Mission_Objectives_Window : public CPwWindow {
 public:
  static constexpr uint8_t MESSAGE_SET_ACTIVE = 134;
  static constexpr uint8_t MESSAGE_TRACK_OBJECT = 141;
  static constexpr int32_t WIDTH = 600;
  static constexpr int32_t HEIGHT = 440;
  static constexpr int32_t MAP_SIZE = 300;
  // Pixels between one line's text and the next line.
  static constexpr int32_t LINE_SPACING = 15;
  static constexpr const char *MAP_FALLBACK = "Quellvane Game Set\\Last Resort\\Last Resort.pcx";
  static constexpr const char *MARKER_FALLBACK = "Quellvane Game Set\\Last Resort\\Last Resort16.pcx";
  static constexpr uint32_t GOLD = 0xFFB3A75Bu;
  static constexpr uint32_t DIM = 0xFF9AA1BCu;
  // The chunk's keywords in a saved game.
  enum Save_Keyword : int32_t {
    SAVE_ACTIVE_BLUEPRINT = 834759220,
    SAVE_MISSION_OBJECTIVE = 834759222,
    SAVE_SHOW = 834759228,
    SAVE_HIDE = 834759229,
    SAVE_SHOW_INACTIVE = 834759230,
    SAVE_PERMANENT_SPRITE_POS = 834759231,
  };

  Mission_Objectives_Window();

  // The message handlers, type byte read; false when the message does not
  // read. A key that names no line changes nothing.
  bool On_Set_Active(Network_Packet &packet);
  bool On_Set_Map_Graphic(Network_Packet &packet);
  bool On_Hide_Entry(Network_Packet &packet);
  bool On_Show_Entry(Network_Packet &packet);
  bool On_Show_Entry_Inactive(Network_Packet &packet);
  bool On_Indicate_Position(Network_Packet &packet);
  bool On_Stop_Indicating(Network_Packet &packet);
  bool On_Track_Object(Network_Packet &packet);
  // By type (134 to 141); false for another type or a message that does
  // not read.
  bool Handle_Message(uint8_t type, Network_Packet &packet);

  // Shows the mission's lines from their first states.
  void Set_Active(const Mission_Objectives_Blueprint *blueprint);
  // The lines and markers are built again at the next drawing.
  void Invalidate();

  void Save(Text_File_Writer &writer) const;
  // False for a chunk that does not begin with the mission, names one the
  // game set lacks or ends too soon; what was set stays.
  bool Load(Text_File_Parser &parser);

  // Where a marker of w by h pixels stands on the map picture for the world
  // point (x, z) of a landscape extentX by extentZ: left, top, right,
  // bottom in pixels from the picture's corner, wholly inside it.
  static std::array<int32_t, 4> Marker_Edges(float x, float z, float extentX, float extentZ, int32_t w, int32_t h);

  const Mission_Objectives_Blueprint *Active_Blueprint() const { return activeBlueprint; }
  const std::vector<std::unique_ptr<Mission_Objectives_Entry>> &Entries() const { return entries; }
  Mission_Objectives_Entry *Find_Entry(int32_t key) const;
  const std::list<Vec3<float>> &Permanent_Marker_Positions() const { return permanentPositions; }
  const std::list<CPwBitmap *> &Permanent_Markers() const { return permanentMarkers; }
  CPwBitmap *Map_Picture() const { return mapPicture; }
  const std::string &Map_Image() const { return mapImage; }
  CPwLabel *Mission_Name_Label() const { return missionName; }
  // Whether the lines wait to be built at the next drawing.
  bool Needs_Rebuild() const { return rebuild; }
  // Builds the lines and markers now, as the next drawing would (tests
  // without a screen).
  void Rebuild_Now() {
    Release_Fallen_Objects();
    if (rebuild) {
      Rebuild(nullptr);
    }
  }

  // The objectives button flashes (true) or stops (false); unset, nothing.
  void Set_Flash_Handler(std::function<void(bool)> handler) { flash = std::move(handler); }
  // The landscape's extent across and down, which places the markers.
  void Set_Landscape_Extent(float x, float z);

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  void Layout() override;
  // As the other in-game windows: it covers the command panel of a short
  // screen, and the keyboard goes back to the game window when it hides.
  void OnShow() override;
  void OnHide() override;
  int32_t Close(CPwWidget *sender) override;
  // The scroll bar's steps: the lines move by one objective; 1 (refused)
  // at either end.
  int32_t Scroll_Back(CPwWidget *sender);
  int32_t Scroll_Forward(CPwWidget *sender);
  // The first objective in view, counting the shown ones.
  int32_t First_Shown() const { return firstShown; }
  CPwScrollBar *Scroll_Bar() const { return scrollBar; }

 protected:
  ~Mission_Objectives_Window() override;

 private:
  bool Set_Entry_State(Network_Packet &packet, int32_t state);
  void Set_Map_Image(const std::string &fileName);
  void Delete_Entries();
  void Create_Entries();
  // context (null: not drawing) gives each line its wrapped height.
  void Rebuild(Draw_context *context);
  void Build_Entry(Mission_Objectives_Entry &entry, int32_t &y, Draw_context *context);
  void Add_Entry_Markers(Mission_Objectives_Entry &entry);
  CPwBitmap *Add_Marker(const std::string &sprite, float x, float z);
  void Place_Marker(float x, float z, CPwBitmap &marker) const;
  // Followed objects that died since the last drawing lose their markers.
  void Release_Fallen_Objects();
  void Follow_Tracked_Objects();
  bool Load_Entry(Text_File_Parser &parser);
  static bool Line_Holds(const Text_File_Parser &parser, int32_t count, size_t wordsEach, const char *entries,
                         size_t wordsAfter);
  void Flash();

  CPwLabel *missionName = nullptr;
  CPwBitmap *mapPicture = nullptr;
  CPwLabel *heading = nullptr;
  CPwButton *closeButton = nullptr;
  std::unique_ptr<TPwCommand<Mission_Objectives_Window>> closeCommand;
  std::unique_ptr<TPwCommand<Mission_Objectives_Window>> scrollBackCommand;
  std::unique_ptr<TPwCommand<Mission_Objectives_Window>> scrollForwardCommand;
  CPwScrollBar *scrollBar = nullptr;
  int32_t firstShown = 0;
  // Set by the last building when an objective did not fit below.
  bool moreBelow = false;
  const Mission_Objectives_Blueprint *activeBlueprint = nullptr;
  std::vector<std::unique_ptr<Mission_Objectives_Entry>> entries;
  std::map<int32_t, Mission_Objectives_Entry *> entryIndex;
  bool rebuild = false;
  std::list<Vec3<float>> permanentPositions;
  std::list<CPwBitmap *> permanentMarkers;
  std::string mapImage;
  float extentX = 0.0f;
  float extentZ = 0.0f;
  std::function<void(bool)> flash;
};
