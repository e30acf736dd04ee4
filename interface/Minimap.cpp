/*
 * Paints a small map picture from the landscape, draws markers over it and turns mouse positions
 * on it into world points. Build fixes the map's size and picture; Update then repaints the
 * working copy band by band from the untouched picture and uploads it once the bands are done. The
 * view's render callback stores the pixel rectangle, moves the camera arrow, and draws dots and
 * circles. World_Point and Pixel_Of convert between screen and world through that rectangle and
 * the picture area, so both need Build and either Place or a drawn frame first. The nested widget
 * passes mouse events on to the owner and the game.
 */
#include "interface/Minimap.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "interface/CGameCamera.h"
#include "interface/Game.h"
#include "interface/Minimap_Image.h"
#include "objects/Client_Physical_Object.h"
#include "platform/Tick_Count.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The view's depth range: in front of everything the game view draws.
constexpr float MINIMAP_VIEW_DEPTH = 0.04f;
// How far in front of the near plane the arrow stands, as a multiple of it.
constexpr float ARROW_DEPTH = 1.5f;

// The map and what stands on it, as the running game has them: a tile is
// seen when the local player's sight covers it now.
class Landscape_Ground : public Minimap::Ground {
 public:
  // Landscape's grid has a border of edge tiles that Client_Landscape's coordinates leave out, so
  // each sight query adds edge to x and z while tile lookups use them bare.
  Landscape_Ground(const Landscape &ground, Client_Landscape &tiles)
      : ground(ground), tiles(tiles), edge(ground.Edge()) {}

  // Fills seen with 0 or 1 per tile and lists at most one colour per tile, by rising x.
  // Find_Objects relies on that order to decide which object wins a pixel.
  void Read_Row(const int32_t z, const uint8_t flags, const std::span<uint8_t> seen,
                std::vector<Minimap::Tile_Colour> &colours) const override {
    colours.clear();
    const uint32_t gridZ = static_cast<uint32_t>(z) + edge;
    for (size_t x = 0; x < seen.size(); ++x) {
      seen[x] = ground.Tile_Seen(static_cast<uint32_t>(x) + edge, gridZ) ? 1 : 0;
      // An unseen tile is not looked up at all, so its occupants never reach the colour list.
      const Landscape_Tile *const tile = seen[x] != 0 ? tiles.Get_Tile(static_cast<int32_t>(x), z) : nullptr;
      if (tile == nullptr) {
        continue;
      }
      for (Network_Aware_Object *const occupant : tile->Occupants()) {
        auto *const body = dynamic_cast<Client_Physical_Object *>(occupant);
        uint32_t colour = 0;
        if (body != nullptr && body->Minimap_Colour(flags, colour)) {
          colours.push_back({static_cast<int32_t>(x), colour});
          // The first occupant that has a colour under these flags stands for the whole tile;
          // later ones are ignored.
          break;
        }
      }
    }
  }

 private:
  const Landscape &ground;
  Client_Landscape &tiles;
  uint32_t edge;
};

// All four channels halved: the ground the player does not see now. Each
// byte is halved on its own, so the stored byte order does not matter.
uint32_t Darkened(const uint32_t pixel) { return (pixel >> 1) & 0x7F7F7F7Fu; }

// Pixels [first, end) of a row of stored pixels.
void Darken(uint8_t *const row, const int32_t first, const int32_t end) {
  for (int32_t c = first; c < end; ++c) {
    uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<size_t>(c) * 4, 4);
    pixel = Darkened(pixel);
    std::memcpy(row + static_cast<size_t>(c) * 4, &pixel, 4);
  }
}

// A pixel as the working picture stores it (alpha, red, green, blue bytes),
// as one 32-bit word to copy.
uint32_t Stored(const uint32_t argb) {
  // The bytes are laid out by hand and copied into the word, so writing the word back gives the
  // same memory order on any machine: 0xFF102030 is stored as FF 10 20 30.
  const uint8_t bytes[4] = {static_cast<uint8_t>(argb >> 24), static_cast<uint8_t>(argb >> 16),
                            static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
  uint32_t word = 0;
  std::memcpy(&word, bytes, 4);
  return word;
}

}  // namespace

// The minimap's share of the mouse: it points at the ground under the
// cursor, moves the camera on a left click that began on it, and gives the
// current command on a right click.
class Minimap::Widget : public CPwWidget {
 public:
  explicit Widget(Minimap &owner) : owner(owner) {}

  void OnMouseMove(const int32_t x, const int32_t y, uint32_t) override { Point(x, y); }
  // A press on the widget arms the next release as a map click; leaving the widget disarms it, so
  // a drag carried in from the world does not move the camera.
  void OnLButtonDown(int32_t, int32_t, uint32_t) override { pressedHere = true; }
  void OnMouseLeave(int32_t, int32_t) override { pressedHere = false; }

  void OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) override {
    Game *const game = Game::Instance();
    if (!pressedHere) {
      // A drag that began over the world ends there.
      if (game != nullptr) {
        game->OnLButtonUp(x, y, keyFlags);
      }
      return;
    }
    if (game != nullptr && game->Camera() != nullptr) {
      owner.Click_At(static_cast<float>(x), static_cast<float>(y), *game->Camera());
    }
  }

  // Only a command the cursor offers or one armed is given here, aimed at
  // the point under the cursor.
  void OnRButtonUp(const int32_t x, const int32_t y, uint32_t) override {
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    // Both commands are read before Point runs, since Point may change the game's focus object.
    const Command_Blueprint *const offered = game->Hovered_Command();
    const Command_Blueprint *const armed = game->Pending_Command();
    if (offered == nullptr && armed == nullptr) {
      return;
    }
    Point(x, y);
    // The anchor must be set before a command is selected, so that the command finds the map point
    // in place. The offered command has precedence; the armed one is tried when there is no offer
    // or the offer cannot be applied.
    game->Set_Drag_Anchor(owner.Pointed_Point());
    if (offered != nullptr && game->Can_Apply_Command(offered)) {
      game->Select_Command(offered);
    } else if (armed != nullptr && game->Can_Apply_Command(armed)) {
      game->Select_Command(armed);
    }
  }

 protected:
  ~Widget() override = default;

 private:
  // The game window points at the ground under the cursor and at the first
  // object standing there; at nothing outside the map's picture.
  void Point(const int32_t x, const int32_t y) {
    // Without a current landscape both pointers are null, and Point_At then points at nothing,
    // which clears the focus below.
    Client_Landscape *const tiles = Client_Landscape::Current();
    owner.Point_At(static_cast<float>(x), static_cast<float>(y), tiles,
                   tiles != nullptr ? tiles->Ground() : nullptr);
    Game *const game = Game::Instance();
    if (game == nullptr) {
      return;
    }
    game->Set_Cursor_Point(owner.Pointed_Point());
    auto *const object = dynamic_cast<Client_Side_Object *>(owner.Pointed_Object());
    if (object == nullptr) {
      game->Clear_Focus_Object();
    } else if (object != game->Focus_Object()) {
      game->Set_Focus_Object(object);
    }
  }

  Minimap &owner;
  bool pressedHere = false;
};

Minimap::Minimap(const CPwRect &rect_, const Vec2<float> size_, Game_interface *facade_, CPwWidget *parent)
    : facade(facade_), rect(rect_), size(size_) {
  // The widget exists only with a parent window. It covers rect, while the view covers size from
  // the same corner, and it stays hidden until Show.
  if (parent != nullptr) {
    widget = new Widget(*this);
    widget->SetName("Minimap widget");
    widget->SetRectValues(rect.left, rect.top, rect.right, rect.bottom);
    widget->SetNoFocus(true);
    parent->AddChild(widget);
    widget->Show(false);
  }
}

std::unique_ptr<Minimap> Minimap::Create_For_Game(Game_interface *const facade, CPwWidget *const gameWindow) {
  auto minimap = std::make_unique<Minimap>(CPwRect{0.82f, 0.7616667f, 0.965f, 0.9533333f},
                                           Vec2<float>{0.144375f, 0.1916667f}, facade, gameWindow);
  minimap->Create_View();
  return minimap;
}

Minimap::~Minimap() { Destroy(); }

void Minimap::Destroy() {
  // The order of the teardown matters: the arrow leaves the scene before its model is released,
  // the view goes before the scene and camera it was built on, and the backdrop is detached from
  // the scene before the sprite is freed and its texture dropped.
  if (arrowInScene && scene != nullptr) {
    scene->Remove_Renderable(arrow);
    arrowInScene = false;
  }
  arrow.Set_Model(nullptr, 0);
  if (arrowModel != nullptr) {
    if (Game_Set_Services *const services = Game_Set::Get_Services()) {
      services->Release_Animation(arrowModel);
    }
    arrowModel = nullptr;
  }
  if (widget != nullptr) {
    Widget *const ending = widget;
    // The member is cleared before Destroy is called, so nothing reached from that call can find
    // the ending widget through it.
    widget = nullptr;
    ending->Destroy();
  }
  view.reset();
  if (scene != nullptr) {
    scene->Set_Backdrop_Sprite(nullptr);
  }
  if (facade != nullptr && backdrop != nullptr) {
    facade->Free_Sprite(backdrop);
  }
  texture.reset();
  scene.reset();
  camera.reset();
  circles.clear();
  dots.clear();
}

void Minimap::Create_View() {
  // Without a facade there is no view, scene or camera, and the picture is still painted in
  // memory. A second call keeps the existing view.
  if (facade == nullptr || view != nullptr) {
    return;
  }
  const Engine_options &options = Engine_options::Instance();
  scene = std::make_unique<Scene_manager>(options, 0);
  camera = std::make_unique<Minimap_camera>(options);
  Screen_rect screen;
  screen.x = rect.left;
  screen.y = rect.top;
  screen.width = size.x;
  screen.height = size.y;
  screen.minDepth = 0.0f;
  screen.maxDepth = MINIMAP_VIEW_DEPTH;
  view = std::make_unique<Game_view>(*facade, *scene, screen, *camera, false);
  view->Get_Viewport().Set_Enabled(false);
}

void Minimap::Build(const int32_t width, const int32_t height, const std::string &arrowName,
                    const std::string &pictureName) {
  // Negative sizes become 0, which makes Paint_Rows return at once. A tile is 5 world units wide,
  // so 128 tiles span 640.
  tilesAcross = std::max(width, 0);
  tilesDown = std::max(height, 0);
  extentX = static_cast<float>(tilesAcross) * 5.0f;
  extentZ = static_cast<float>(tilesDown) * 5.0f;
  needsRefresh = true;
  band = 0;

  area = Picture_Area{};
  // The map keeps its proportions inside the square picture, centred with equal margins on the
  // shorter axis. For 64 by 128 tiles the aspect is 0.5, so x runs from 0.25 to 0.75; for 128 by
  // 64, zs is 0.5 and y runs from 0.25 to 0.75.
  if (tilesAcross > 0 && tilesDown > 0) {
    const float aspect = static_cast<float>(tilesAcross) / static_cast<float>(tilesDown);
    if (aspect < 1.0f) {
      area.xs = aspect;
      area.x0 = (1.0f - aspect) / 2.0f;
      area.x1 = area.x0 + aspect;
    } else {
      area.zs = 1.0f / aspect;
      area.y0 = (1.0f - area.zs) / 2.0f;
      area.y1 = area.y0 + area.zs;
    }
  }

  Load_Picture(pictureName.empty() ? DEFAULT_PICTURE : pictureName);
  // The flag keeps a second Build from registering the callback again, which would draw the
  // markers twice a frame.
  if (view != nullptr && !drawsMarkers) {
    view->Add_Render_Callback(&Minimap::Draw_Markers, this);
    drawsMarkers = true;
  }

  Game_Set_Services *const services = Game_Set::Get_Services();
  // The arrow is loaded by the first Build that has a scene and services; later calls keep it,
  // whatever arrowName they pass.
  if (scene != nullptr && services != nullptr && !arrowInScene) {
    arrowModel = services->Load_Animation(arrowName, ARROW_TEXTURES);
    if (arrowModel == nullptr) {
      std::fprintf(stderr, "quellvane: warning: the minimap has no camera arrow: \"%s\" does not load\n",
                   arrowName.c_str());
    }
    arrow.Set_Model(arrowModel, 0);
    arrow.Set_Scale({ARROW_SCALE, ARROW_SCALE, ARROW_SCALE});
    arrow.tint = Colour(0xFFFFFFFFu);
    scene->Add_Renderable(arrow);
    arrowInScene = true;
  }
}

void Minimap::Load_Picture(const std::string &name) {
  // A picture of an earlier map goes first, its sprite before its texture.
  if (scene != nullptr) {
    scene->Set_Backdrop_Sprite(nullptr);
  }
  if (facade != nullptr && backdrop != nullptr) {
    facade->Free_Sprite(backdrop);
  }
  texture.reset();
  Bitmap loaded;
  if (!loaded.Load(Utf8_To_Wide(name))) {
    std::fprintf(stderr, "quellvane: warning: the minimap has no picture: \"%s\" does not load\n", name.c_str());
    // With both bitmaps released, Update_Picture finds the working copy empty and does nothing
    // until a picture loads.
    picture.Release();
    working.Release();
    return;
  }
  // The picture is converted before the driver is asked for, so painting works without a texture.
  Set_Picture(loaded);
  if (facade == nullptr || facade->Driver() == nullptr || scene == nullptr) {
    return;
  }
  texture = std::make_unique<Minimap_dynamic_texture>(*facade->Driver(), working);
  if (texture->Driver_Part() == nullptr) {
    texture.reset();
    return;
  }
  if (texture->Width() != working.Get_Width() || texture->Height() != working.Get_Height()) {
    // The driver made the texture another size: the picture follows it.
    picture.Resize(texture->Width(), texture->Height());
    // Paint_Rows copies between the two bitmaps with one set of offsets, so they must keep equal
    // sizes.
    working = picture;
  }
  texture->Regenerate();
  backdrop = facade->Make_Material_Sprite(*texture->Driver_Part(), texture->Width(), texture->Height(),
                                          texture->Pixel_Format(), false);
  scene->Set_Backdrop_Sprite(backdrop);
}

// Converts any source to 32-bit ARGB, because Paint_Rows and Darken step 4 bytes a pixel. The
// picture stays as the clean source and working receives the changes. If the allocation fails,
// working is released and updates stop.
void Minimap::Set_Picture(const Bitmap &source) {
  Pixel_format format;
  format.type = Pixel_format::ARGB;
  format.bits_per_pixel = 32;
  format.alpha_bits = format.red_bits = format.green_bits = format.blue_bits = 8;
  const uint32_t width = source.Get_Width();
  const uint32_t height = source.Get_Height();
  if (!picture.Allocate(width, height, format)) {
    working.Release();
    return;
  }
  // A palette carries no alpha: such a picture is opaque.
  const uint32_t alpha = source.Get_Format().Bytes_Per_Pixel() == 4 ? 0u : 0xFF000000u;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      Colour colour = source.Get_Pixel(x, y);
      // A source that is not 4 bytes a pixel gets full alpha whatever Get_Pixel returns there, so
      // 0x00102030 becomes 0xFF102030; a 4-byte source keeps its own.
      colour = Colour(colour.argb | alpha);
      picture.Set_Pixel(x, y, colour);
    }
  }
  working = picture;
  needsRefresh = true;
  band = 0;
}

void Minimap::Show() {
  // This flag also gates painting: while it is false Update_Picture returns early, and a pending
  // refresh waits for the next update after Show.
  shown = true;
  if (widget != nullptr) {
    widget->Show(true);
  }
  if (view != nullptr) {
    view->Get_Viewport().Set_Enabled(true);
  }
}

void Minimap::Hide() {
  shown = false;
  if (widget != nullptr) {
    widget->Show(false);
  }
  if (view != nullptr) {
    view->Get_Viewport().Set_Enabled(false);
  }
}

void Minimap::Set_Display_Flags(const uint8_t flags) {
  // The flags decide which objects have a colour, so a change repaints the whole picture at the
  // next update instead of mixing old and new bands.
  if (flags != displayFlags) {
    displayFlags = flags;
    needsRefresh = true;
  }
}

void Minimap::Update(const Landscape &ground, Client_Landscape &tiles) {
  const Landscape_Ground reader(ground, tiles);
  Update_Picture(reader);
}

void Minimap::Update_Picture(const Ground &ground) {
  if (!shown || working.Is_Empty()) {
    return;
  }
  const int32_t rows = static_cast<int32_t>(working.Get_Height());
  // A refresh paints and uploads everything in one call. Otherwise each call paints one band and
  // the call after the last band only uploads, so a cycle takes BAND_COUNT + 1 calls and the
  // texture changes only between complete passes.
  if (needsRefresh) {
    Paint_Rows(ground, 0, rows - 1);
    Upload();
    band = 0;
  } else if (band < BAND_COUNT) {
    Paint_Rows(ground, Band_Start(band), Band_Start(band + 1) - 1);
    ++band;
  } else {
    Upload();
    band = 0;
  }
  needsRefresh = false;
}

// Band n covers the rows from its start up to the next band's start, so bands neither overlap nor
// leave gaps. With 4 bands and 256 rows, k is 63.75 and the starts are 0, 64, 128 and 191; the end
// is forced to 256 so that the last row is painted.
int32_t Minimap::Band_Start(const int32_t n) const {
  const int32_t rows = static_cast<int32_t>(working.Get_Height());
  if (n >= BAND_COUNT) {
    return rows;
  }
  const float k = static_cast<float>(rows - 1) / static_cast<float>(BAND_COUNT);
  return static_cast<int32_t>(std::lround(k * static_cast<float>(n)));
}

void Minimap::Upload() {
  if (texture != nullptr) {
    texture->Regenerate();
  }
}

// Reads a row of tiles at most once per pass: readIn holds the number of the pass that last read
// it. Neighbouring pixel rows search overlapping tile rows, so without this they would be read
// again and again.
void Minimap::Load_Row(const Ground &ground, const int32_t z) {
  const size_t row = static_cast<size_t>(z);
  if (rows.readIn[row] == rows.pass) {
    return;
  }
  rows.readIn[row] = rows.pass;
  const size_t width = static_cast<size_t>(tilesAcross);
  const std::span<uint8_t> seen = std::span<uint8_t>(rows.seen).subspan(row * width, width);
  ground.Read_Row(z, displayFlags, seen, rows.colours[row]);
  // The count lets Paint_Rows pick a shortcut: 0 darkens the whole row, the full width darkens
  // nothing, and only a mixed row is handled tile by tile.
  rows.seenCount[row] = static_cast<uint32_t>(std::count_if(seen.begin(), seen.end(), [](uint8_t v) { return v != 0; }));
}

// Each pixel takes the colour of the first seen object, row by row, in the
// tiles around the tile under it, else the picture's, darkened where the
// tile under it is not seen. The tiles are read a row at a time; a row of
// pixels is copied whole, darkened whole or by tile, and then the few
// pixels that show an object are written over it.
void Minimap::Paint_Rows(const Ground &ground, const int32_t first, const int32_t last) {
  const int32_t columns = static_cast<int32_t>(working.Get_Width());
  const int32_t pictureRows = static_cast<int32_t>(working.Get_Height());
  const int32_t w = tilesAcross;
  const int32_t h = tilesDown;
  if (w <= 0 || h <= 0 || columns <= 0 || pictureRows <= 0) {
    return;
  }
  // The margins match the fractions Build computes. For 128 by 64 tiles on 256 rows, oy is 0.5 *
  // 256 * 0.5 = 64, leaving 128 painted rows. Margin pixels are never touched and keep the
  // picture's colours.
  int32_t ox = 0;
  int32_t oy = 0;
  if (h < w) {
    oy = static_cast<int32_t>(std::lround((1.0 - static_cast<double>(h) / w) * pictureRows * 0.5));
  } else if (w < h) {
    ox = static_cast<int32_t>(std::lround((1.0 - static_cast<double>(w) / h) * columns * 0.5));
  }
  const int32_t paintedColumns = columns - 2 * ox;
  const int32_t paintedRows = pictureRows - 2 * oy;
  if (paintedColumns <= 0 || paintedRows <= 0) {
    return;
  }
  // These are tiles per pixel, and the reach grows with them so objects between sampled tiles
  // still show. 256 tiles on 128 columns give sx 2 and rx 2, a search of four tiles. The reach is
  // at least 1, so the search always includes the tile itself.
  const float sx = static_cast<float>(w) / static_cast<float>(paintedColumns);
  const float sz = static_cast<float>(h) / static_cast<float>(paintedRows);
  const int32_t rx = static_cast<int32_t>(std::ceil(sx * 0.75f));
  const int32_t rz = static_cast<int32_t>(std::ceil(sz * 0.75f));
  Prepare_Pass(ox, sx);

  const std::span<const uint8_t> source = picture.Get_Pixels();
  const std::span<uint8_t> target = working.Get_Pixels();
  for (int32_t r = std::max(first, oy); r <= std::min(last, pictureRows - 1 - oy); ++r) {
    // Picture rows run down while z runs up, so the top painted row shows tile row h - 1.
    const int32_t tileZ = h - 1 - static_cast<int32_t>(std::floor(static_cast<float>(r - oy) * sz));
    Find_Objects(ground, tileZ, rx, rz);
    Load_Row(ground, tileZ);
    const size_t start = (static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(ox)) * 4;
    uint8_t *const to = &target[start];
    // Each repaint starts from the untouched picture; darkening the working row in place again
    // would halve it further on every pass.
    std::memcpy(to, &source[start], static_cast<size_t>(paintedColumns) * 4);
    const uint8_t *const seenRow = &rows.seen[static_cast<size_t>(tileZ) * static_cast<size_t>(w)];
    const uint32_t seenCount = rows.seenCount[static_cast<size_t>(tileZ)];
    if (seenCount == 0) {
      Darken(to, 0, paintedColumns);
    } else if (seenCount < static_cast<uint32_t>(w)) {
      for (int32_t x = 0; x < w; ++x) {
        if (seenRow[x] == 0) {
          Darken(to, tileColumns[static_cast<size_t>(x)], tileColumns[static_cast<size_t>(x) + 1]);
        }
      }
    }
    // Objects are written after the darkening, so they keep their full colour even on a pixel
    // whose own tile is unseen but whose neighbour is seen.
    for (const Found_Object &object : touched) {
      const size_t x = static_cast<size_t>(object.x);
      for (int32_t c = tileColumns[x]; c < tileColumns[x + 1]; ++c) {
        std::memcpy(to + static_cast<size_t>(c) * 4, &object.pixel, 4);
      }
    }
  }
}

// Runs once per Paint_Rows call, so each band sees the current state of the tiles, and maps
// painted columns to tile columns. Columns here count from the left margin, not from the picture's
// edge.
void Minimap::Prepare_Pass(const int32_t ox, const float sx) {
  const size_t tileCount = static_cast<size_t>(tilesAcross) * static_cast<size_t>(tilesDown);
  if (rows.seen.size() != tileCount) {
    rows.seen.assign(tileCount, 0);
    rows.seenCount.assign(static_cast<size_t>(tilesDown), 0);
    rows.colours.assign(static_cast<size_t>(tilesDown), {});
    rows.readIn.assign(static_cast<size_t>(tilesDown), 0);
    rows.pass = 0;
  }
  // A new pass reads every row afresh.
  if (++rows.pass == 0) {
    // 0 marks a row that was never read, so the counter skips it on wrapping, and old marks are
    // cleared lest they equal a new pass number.
    std::fill(rows.readIn.begin(), rows.readIn.end(), 0);
    rows.pass = 1;
  }
  const int32_t paintedColumns = static_cast<int32_t>(working.Get_Width()) - 2 * ox;
  columnTiles.resize(static_cast<size_t>(paintedColumns));
  // The painted columns over each tile column: [tileColumns[x], tileColumns[x + 1]).
  tileColumns.assign(static_cast<size_t>(tilesAcross) + 1, paintedColumns);
  // Going from right to left leaves the leftmost column of each tile as the last one written. The
  // min guards against float rounding past the last tile. 4 tiles on 8 columns give the starts 0,
  // 2, 4, 6 and the end 8.
  for (int32_t c = paintedColumns - 1; c >= 0; --c) {
    const int32_t x = std::min(static_cast<int32_t>(std::floor(static_cast<float>(c) * sx)), tilesAcross - 1);
    columnTiles[static_cast<size_t>(c)] = x;
    tileColumns[static_cast<size_t>(x)] = c;
  }
  // A tile column no pixel falls on starts where the next one does.
  for (int32_t x = tilesAcross - 1; x >= 0; --x) {
    // It must run from the right, because each entry relies on its corrected neighbour. 4 tiles on
    // 2 columns start as 0, 2, 1, 2, 2 and become 0, 1, 1, 2, 2, so tiles 1 and 3 get empty ranges
    // and nothing is drawn for them.
    tileColumns[static_cast<size_t>(x)] = std::min(tileColumns[static_cast<size_t>(x)], tileColumns[static_cast<size_t>(x) + 1]);
  }
  found.assign(static_cast<size_t>(tilesAcross), 0);
  touched.clear();
}

// The first seen object of each tile column's search around row tileZ:
// rows in order and columns in order within a row, so the first object met
// for a tile column is the first of its search.
void Minimap::Find_Objects(const Ground &ground, const int32_t tileZ, const int32_t rx, const int32_t rz) {
  // Only the flags set for the previous pixel row are cleared, which is cheaper than wiping the
  // whole array for each row.
  for (const Found_Object &object : touched) {
    found[static_cast<size_t>(object.x)] = 0;
  }
  touched.clear();
  const int32_t w = tilesAcross;
  for (int32_t z = std::max(tileZ - rz, 0); z < std::min(tileZ + rz, tilesDown); ++z) {
    Load_Row(ground, z);
    // The search is turned round: each mark is handed to the columns that would find it. With rx
    // 2, a mark at 10 serves columns 9 to 12, as column 9 searches 7 to 10 and column 12 searches
    // 10 to 13.
    for (const Tile_Colour &mark : rows.colours[static_cast<size_t>(z)]) {
      // The tile columns whose search [x - rx, x + rx) holds this tile.
      for (int32_t x = std::max(mark.x - rx + 1, 0); x <= std::min(mark.x + rx, w - 1); ++x) {
        if (found[static_cast<size_t>(x)] == 0) {
          found[static_cast<size_t>(x)] = 1;
          touched.push_back({x, Stored(mark.colour)});
        }
      }
    }
  }
}

void Minimap::Add_Blinking_Dot(const uint32_t colour, const Vec3<float> &position, const float duration) {
  const float now = Time_Manager::Client_Clock().Current_Time();
  // The lifetime follows the client clock, while blinking follows the platform's tick count.
  // Keying by expiry lets Update_Dots drop ended dots from the front.
  dots.emplace(now + duration, Dot{colour, position, true, platform::GetTickCount() + BLINK_MS});
  // Positions shift back by one so that index 0 is the newest and the oldest falls out. The loop
  // runs from the end, or it would copy one entry over all of them.
  for (size_t i = RECENT_POSITIONS - 1; i > 0; --i) {
    recent[i] = recent[i - 1];
  }
  recent[0] = {position.x, position.z};
  recentCount = std::min(recentCount + 1, RECENT_POSITIONS);
}

// The circle shrinks count times, each taking period, and is dropped by Update_Circles after count
// * period of client time.
void Minimap::Add_Collapsing_Circle(const uint32_t colour, const Vec3<float> &position, const float period,
                                    const float count) {
  circles.push_back({colour, position, period, count, Time_Manager::Client_Clock().Current_Time()});
}

void Minimap::Update_Dots(const float clientTime, const uint32_t now) {
  // A dot lives up to its time and not into it: one of duration 0 is never
  // drawn.
  dots.erase(dots.begin(), dots.upper_bound(clientTime));
  for (auto &[expiry, dot] : dots) {
    // Wrapping tick counts compare by their difference.
    if (static_cast<int32_t>(now - dot.nextToggle) >= 0) {
      // The next toggle follows from the last due time, not from now, which keeps the beat steady;
      // a call toggles a dot at most once. With now at 5 and nextToggle at 0xFFFFFFFB the
      // difference is 10, so a toggle across the wrap is still due.
      dot.nextToggle += BLINK_MS;
      dot.visible = !dot.visible;
    }
  }
}

std::vector<float> Minimap::Update_Circles(const float clientTime) {
  std::erase_if(circles, [clientTime](const Circle &circle) {
    return clientTime - circle.start > circle.count * circle.period;
  });
  std::vector<float> radii;
  radii.reserve(circles.size());
  for (const Circle &circle : circles) {
    const float age = clientTime - circle.start;
    // A period of 0 would collapse at once: such a circle shows as a point.
    const float phase = circle.period > 0.0f ? std::fmod(age, circle.period) / circle.period : 1.0f;
    radii.push_back((1.0f - phase) * CIRCLE_RADIUS);
  }
  return radii;
}

// Steps from the newest position to the oldest and starts over: three positions give the indices
// 0, 1, 2, 0. It returns false and leaves x and z alone when no dot was ever added.
bool Minimap::Next_Event_Position(float &x, float &z) {
  if (recentCount == 0) {
    return false;
  }
  if (recentIndex >= recentCount) {
    recentIndex = 0;
  }
  x = recent[recentIndex].x;
  // The stored pair is a Vec2, so its y holds the world z.
  z = recent[recentIndex].y;
  recentIndex = recentIndex + 1 >= recentCount ? 0 : recentIndex + 1;
  return true;
}

// Sets the pixel rectangle from a screen size without drawing, so that mouse positions can be
// converted before the first frame. Draw_Frame_Markers later replaces it with the context's own
// rectangle.
void Minimap::Place(const int32_t screenWidth, const int32_t screenHeight) {
  Screen_rect screen;
  screen.x = rect.left;
  screen.y = rect.top;
  screen.width = size.x;
  screen.height = size.y;
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  Screen_rect::To_Pixels(screen, static_cast<uint32_t>(std::max(screenWidth, 0)),
                         static_cast<uint32_t>(std::max(screenHeight, 0)), left, top, width, height);
  pixels = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width), static_cast<float>(height)};
}

bool Minimap::World_Point(const float x, const float y, float &worldX, float &worldZ) const {
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
    return false;
  }
  const float u = (x - pixels.left) / pixels.width;
  // Screen y grows downwards and world z upwards, hence the flip. On a map 320 deep with y0 0.25
  // and zs 0.5, v 0.5 gives (0.5 - 0.25) / 0.5 * 320 = 160, while v 0.9 lies in the margin and
  // yields false.
  const float v = (pixels.height - (y - pixels.top)) / pixels.height;
  if (u < area.x0 || u > area.x1 || v < area.y0 || v > area.y1) {
    return false;
  }
  worldX = (u - area.x0) / area.xs * extentX;
  worldZ = (v - area.y0) / area.zs * extentZ;
  return true;
}

// Reverses World_Point, but the result counts from the map's own corner, without pixels.left and
// top. In that same map at 200 pixels high, z 160 gives 200 - (50 + 50) = 100. Points beyond the
// map are not clamped.
Vec2<float> Minimap::Pixel_Of(const float worldX, const float worldZ) const {
  const float perX = extentX > 0.0f ? pixels.width / extentX : 0.0f;
  const float perZ = extentZ > 0.0f ? pixels.height / extentZ : 0.0f;
  return {worldX * perX * area.xs + area.x0 * pixels.width,
          pixels.height - (worldZ * perZ * area.zs + area.y0 * pixels.height)};
}

void Minimap::Point_At(const float x, const float y, Client_Landscape *const tiles, const Landscape *const ground) {
  // The old result is cleared first, so each early return leaves the map pointing at nothing.
  hasPointedPoint = false;
  pointedPoint = {0.0f, 0.0f, 0.0f};
  pointedObject = nullptr;
  float worldX = 0.0f;
  float worldZ = 0.0f;
  if (!World_Point(x, y, worldX, worldZ) || tiles == nullptr) {
    return;
  }
  const Landscape_Tile *const tile = tiles->Get_Tile_At_Position(worldX, worldZ);
  if (tile == nullptr) {
    return;
  }
  hasPointedPoint = true;
  // Without ground the height is 0, and below the tile counts as seen.
  pointedPoint = {worldX, ground != nullptr ? ground->Height_At(worldX, worldZ) : 0.0f, worldZ};
  int32_t tileX = 0;
  int32_t tileZ = 0;
  tiles->Get_Tile_Coordinates(*tile, tileX, tileZ);
  const int32_t edge = ground != nullptr ? static_cast<int32_t>(ground->Edge()) : 0;
  const bool seen = ground == nullptr || ground->Tile_Seen(static_cast<uint32_t>(tileX + edge),
                                                           static_cast<uint32_t>(tileZ + edge));
  // An object is reported only on a tile in sight, so the cursor does not reveal what the player
  // cannot see.
  if (seen && !tile->Occupants().empty()) {
    pointedObject = tile->Occupants().front();
  }
}

bool Minimap::Is_Widget(const CPwWidget *const candidate) const {
  // The null test matters when there is no widget: a null candidate would otherwise match it.
  return candidate != nullptr && candidate == widget;
}

bool Minimap::Click_At(const float x, const float y, Cinematographer &gameCamera) const {
  float worldX = 0.0f;
  float worldZ = 0.0f;
  if (!World_Point(x, y, worldX, worldZ)) {
    return false;
  }
  // With snapping on, the camera jumps to the point at its present height; otherwise the point
  // becomes the target of its controller.
  if (Engine_options::Instance().minimap_camera_snapping.Get() != 0) {
    const Vec3<float> &at = gameCamera.Position();
    gameCamera.Set_Position({worldX, at.y, worldZ});
    gameCamera.Apply_State();
  } else {
    gameCamera.Set_Controller_Target(worldX, worldZ);
  }
  return true;
}

// Static, as the render callback carries only a plain pointer; Build registers it with this as
// that pointer.
void Minimap::Draw_Markers(Draw_context &context, void *minimap) {
  static_cast<Minimap *>(minimap)->Draw_Frame_Markers(context);
}

void Minimap::Draw_Frame_Markers(Draw_context &context) {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  // The rectangle must be stored before the arrow, dots and circles are placed, since Pixel_Of
  // scales by it.
  context.Get_Pixel_Rect(left, top, width, height);
  pixels = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(width), static_cast<float>(height)};
  Place_Arrow();

  const float clientTime = Time_Manager::Client_Clock().Current_Time();
  Update_Dots(clientTime, platform::GetTickCount());
  for (const auto &[expiry, dot] : dots) {
    if (dot.visible) {
      const Vec2<float> at = Pixel_Of(dot.position.x, dot.position.z);
      context.Frame_Rect_Corners(at.x - 1.0f, at.y - 1.0f, at.x + 1.0f, at.y + 1.0f, Colour(dot.colour));
    }
  }
  // Ended circles are erased here, before the loop, so the indices of radii and circles agree.
  const std::vector<float> radii = Update_Circles(clientTime);
  for (size_t i = 0; i < circles.size(); ++i) {
    const Vec2<float> at = Pixel_Of(circles[i].position.x, circles[i].position.z);
    context.Draw_Circle(at.x, at.y, radii[i], Colour(circles[i].colour));
  }
}

// The arrow stands where the game camera is seen from the minimap's camera,
// just in front of its near plane, turned as the game camera is.
void Minimap::Place_Arrow() {
  const Client *const client = Client::Instance();
  if (!arrowInScene || camera == nullptr || client == nullptr || pixels.width <= 0.0f || pixels.height <= 0.0f) {
    return;
  }
  const Vec3<float> &eye = client->Camera_Position();
  const Vec2<float> at = Pixel_Of(eye.x, eye.z);
  // Pixels become the range -1 to 1 with y pointing up: on a 200 by 200 map, the pixel (50, 50)
  // gives -0.5 and 0.5.
  const float ndcX = 2.0f * at.x / pixels.width - 1.0f;
  const float ndcY = 1.0f - 2.0f * at.y / pixels.height;
  const float half = camera->Field_Of_View() / 2.0f;
  const float c = std::cos(half) / std::sin(half);
  const float depth = camera->Near() * ARROW_DEPTH;
  // This undoes a perspective projection whose vertical scale is c and whose horizontal scale is c
  // times height over width. With c 1, a square map and depth 1.5, ndcX -0.5 gives cameraX -0.75.
  const float cameraX = ndcX * depth / (c * pixels.height / pixels.width);
  const float cameraY = ndcY * depth / c;
  // Camera space x right (world x), y up (world z), z forward (world -y).
  const Vec3<float> eyeOfMap = camera->Get_Position();
  const Vec3<float> place{eyeOfMap.x + cameraX, eyeOfMap.y - depth, eyeOfMap.z + cameraY};
  arrow.set_position(place, 0);
  // Only the second component follows the game camera; the first is held at 0.
  const float direction[2] = {0.0f, client->Camera_Direction().y};
  arrow.set_direction(direction);
}
