#pragma once

#include "PelmWindows/CPwWidget.h"
#include "clientserver/Client_Minimap.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Renderable.h"

#include <array>
#include <span>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animation_resource;
class Cinematographer;
class Client_Landscape;
class Draw_context;
class Game_interface;
class Game_view;
class Landscape;
class Minimap_camera;
class Minimap_dynamic_texture;
class Network_Aware_Object;
class Scene_manager;
struct Sprite;

// The whole playable map in a corner of the game screen: the map's picture,
// darkened where the local player does not see now, with the objects of the
// chosen display layers painted in their colours; an arrow where the game
// camera stands; blinking dots and collapsing circles that scripts and the
// interface put on it. It draws through a small scene of its own seen by a
// camera looking straight down. A left click moves the game camera there;
// the mouse over it points at the ground below.
class Minimap : public Client_Minimap {
 public:
  // The picture is repainted a band of rows a frame, so that a full pass
  // costs each frame this fraction of a whole repaint.
  static constexpr int32_t BAND_COUNT = 30;
  static constexpr uint32_t BLINK_MS = 500;
  // A collapsing circle starts with this radius in pixels.
  static constexpr float CIRCLE_RADIUS = 80.0f;
  static constexpr size_t RECENT_POSITIONS = 4;
  static constexpr float ARROW_SCALE = 0.185f;
  static constexpr const char *DEFAULT_PICTURE = "Interface\\minimap02.tga";
  static constexpr const char *ARROW_TEXTURES = "Game_Set\\Textures\\";

  // An object's colour on the tile of column x of a row.
  struct Tile_Colour {
    int32_t x;
    uint32_t colour;
  };

  // What the painting reads of the map, a row of playable tiles at a time.
  class Ground {
   public:
    virtual ~Ground() = default;
    // Row z (inside the map): whether the local player sees each tile now
    // (seen holds one entry per column), and, by increasing x, the colour
    // of the first object on each seen tile that shows on a minimap of
    // these display flags (colours, emptied first).
    virtual void Read_Row(int32_t z, uint8_t flags, std::span<uint8_t> seen,
                          std::vector<Tile_Colour> &colours) const = 0;
  };

  // Where the map lies in the square view, in fractions of it (y grows
  // upwards): it keeps its proportions and is centred.
  struct Picture_Area {
    float x0 = 0.0f;
    float x1 = 1.0f;
    float y0 = 0.0f;
    float y1 = 1.0f;
    float xs = 1.0f;
    float zs = 1.0f;
  };

  // The view in screen pixels.
  struct Pixel_Rect {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
  };

  struct Dot {
    uint32_t colour;
    Vec3<float> position;
    bool visible;
    // System tick count in ms.
    uint32_t nextToggle;
  };

  struct Circle {
    uint32_t colour;
    Vec3<float> position;
    float period;
    float count;
    float start;
  };

  // rect: the widget's left, top, right and bottom, and size: the view's
  // width and height, all in fractions of the screen. facade (borrowed,
  // null: nothing drawn) loads the picture and the arrow; parent (borrowed,
  // null: no mouse) takes the widget as its child.
  Minimap(const CPwRect &rect, Vec2<float> size, Game_interface *facade, CPwWidget *parent);
  // The game screen's minimap in the lower right corner, with its view.
  static std::unique_ptr<Minimap> Create_For_Game(Game_interface *facade, CPwWidget *gameWindow);
  ~Minimap() override;
  Minimap(const Minimap &) = delete;
  Minimap &operator=(const Minimap &) = delete;

  // The scene, its camera and the view over the minimap's rectangle, which
  // starts hidden. Nothing without a facade.
  void Create_View();
  void Build(int32_t width, int32_t height, const std::string &arrowModel, const std::string &picture) override;
  void Show() override;
  void Hide() override;
  bool Is_Shown() const { return shown; }
  void Update(const Landscape &ground, Client_Landscape &tiles) override;
  void Set_Needs_Refresh(bool refresh) override { needsRefresh = refresh; }
  bool Needs_Refresh() const { return needsRefresh; }
  void Add_Blinking_Dot(uint32_t colour, const Vec3<float> &position, float duration) override;
  void Add_Collapsing_Circle(uint32_t colour, const Vec3<float> &position, float period, float count) override;

  void Set_Display_Flags(uint8_t flags) override;
  uint8_t Display_Flags() const override { return displayFlags; }

  // One frame's repaint: the whole picture when a refresh is due, else the
  // next band; the picture goes up once a pass. Nothing while hidden or
  // without a picture.
  void Update_Picture(const Ground &ground);
  // Paints rows [first, last] of the working picture.
  void Paint_Rows(const Ground &ground, int32_t first, int32_t last);
  // The first row of band n; band BAND_COUNT starts past the last row.
  int32_t Band_Start(int32_t band) const;
  int32_t Band() const { return band; }
  // The picture as last painted; empty without one.
  const Bitmap &Working_Picture() const { return working; }
  // Takes the picture (a copy) without loading a file, as Build does with
  // the file it loads.
  void Set_Picture(const Bitmap &picture);

  // The dots still alive at the client time (seconds) and the tick count
  // (ms): those whose time is up go, the others blink.
  void Update_Dots(float clientTime, uint32_t now);
  // Circles older than their count of periods go; the radius of each
  // remaining one in pixels, in order of addition.
  std::vector<float> Update_Circles(float clientTime);
  const std::multimap<float, Dot> &Dots() const { return dots; }
  const std::vector<Circle> &Circles() const { return circles; }
  bool Next_Event_Position(float &x, float &z) override;

  // Where the view stands on a screen of this size.
  void Place(int32_t screenWidth, int32_t screenHeight);
  const Pixel_Rect &View_Pixels() const { return pixels; }
  const Picture_Area &Area() const { return area; }
  Vec2<float> Extent() const { return {extentX, extentZ}; }
  // The world x and z of a screen pixel; false outside the map's picture
  // (the letterbox bands) or before the view was placed.
  bool World_Point(float x, float y, float &worldX, float &worldZ) const;
  // The pixel (from the view's top left) at which a world point shows.
  Vec2<float> Pixel_Of(float worldX, float worldZ) const;

  // The mouse at a screen pixel points at the ground under it: the point
  // and the first object standing there that the local player sees.
  // Outside the picture nothing is pointed at.
  void Point_At(float x, float y, Client_Landscape *tiles, const Landscape *ground);
  bool Has_Pointed_Point() const { return hasPointedPoint; }
  const Vec3<float> &Pointed_Point() const { return pointedPoint; }
  Network_Aware_Object *Pointed_Object() const { return pointedObject; }
  // A left release at a screen pixel moves the game camera to the world
  // point: at once, keeping its height, with the option
  // minimap_camera_snapping, else flying there. False, nothing moved,
  // outside the picture.
  bool Click_At(float x, float y, Cinematographer &gameCamera) const;
  // Whether the widget is the one that takes the minimap's mouse.
  bool Is_Widget(const CPwWidget *candidate) const;

  // The view's drawing after the minimap scene: arrow, dots, circles.
  static void Draw_Markers(Draw_context &context, void *minimap);

 private:
  class Widget;

  // The tile rows the painting has read in this pass over the picture.
  struct Row_Cache {
    std::vector<uint8_t> seen;
    // Per row, how many of its tiles are seen.
    std::vector<uint32_t> seenCount;
    std::vector<std::vector<Tile_Colour>> colours;
    // The pass in which each row was read.
    std::vector<uint32_t> readIn;
    uint32_t pass = 0;
  };

  // An object's colour for a tile column, as the picture stores pixels.
  struct Found_Object {
    int32_t x;
    uint32_t pixel;
  };

  // Row z of the tiles, read once a pass.
  void Load_Row(const Ground &ground, int32_t z);
  void Prepare_Pass(int32_t ox, float sx);
  void Find_Objects(const Ground &ground, int32_t tileZ, int32_t rx, int32_t rz);
  void Draw_Frame_Markers(Draw_context &context);
  void Place_Arrow();
  void Load_Picture(const std::string &picture);
  void Upload();
  void Destroy();

  Game_interface *facade;
  Widget *widget = nullptr;
  CPwRect rect;
  Vec2<float> size;
  bool shown = false;

  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<Minimap_camera> camera;
  std::unique_ptr<Game_view> view;
  bool drawsMarkers = false;

  int32_t tilesAcross = 0;
  int32_t tilesDown = 0;
  float extentX = 0.0f;
  float extentZ = 0.0f;
  Picture_Area area;
  Pixel_Rect pixels;

  Renderable arrow;
  Animation_resource *arrowModel = nullptr;
  bool arrowInScene = false;

  // The map's picture as loaded and the one painted over it.
  Bitmap picture;
  Bitmap working;
  std::unique_ptr<Minimap_dynamic_texture> texture;
  Sprite *backdrop = nullptr;
  int32_t band = 0;
  Row_Cache rows;
  // Per painted column, its tile column, and per tile column the first of
  // its painted columns.
  std::vector<int32_t> columnTiles;
  std::vector<int32_t> tileColumns;
  // Per tile column, whether the row of pixels being painted found an
  // object for it; the objects found, by tile column.
  std::vector<uint8_t> found;
  std::vector<Found_Object> touched;

  uint8_t displayFlags = SHOW_ALL;
  bool needsRefresh = true;

  // By expiry in client seconds.
  std::multimap<float, Dot> dots;
  std::vector<Circle> circles;
  std::array<Vec2<float>, RECENT_POSITIONS> recent{};
  size_t recentCount = 0;
  size_t recentIndex = 0;

  bool hasPointedPoint = false;
  Vec3<float> pointedPoint{0.0f, 0.0f, 0.0f};
  Network_Aware_Object *pointedObject = nullptr;
};
