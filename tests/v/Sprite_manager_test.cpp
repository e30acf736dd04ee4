/*
 * Checks sprites from loading to drawing: how an image is cut into pieces and packed on texture
 * pages, how page settings become a material, and how shared handles are counted and freed. The
 * manager tests work on a display and its driver directly and read the device's call log to count
 * textures and draws. They also replace the device and the driver under live handles, which must
 * stay valid while their pages are rebuilt. The last group goes through the facade, which keeps a
 * reference of its own to the cursor sprite.
 */
#include "Driver_Fixture.h"
#include "Recording_Rasteriser_driver.h"
#include "Texture_Files.h"

#include "v/Rasteriser/DirectX_8/DirectX_8_Sprite_stack.h"
#include "v/Rasteriser/DirectX_8/Driver_dynamic_texture.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_texture.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite_manager.h"

#include <vector>

namespace sprite_manager_test {

namespace {

Bitmap Colour_Bitmap(const uint32_t width, const uint32_t height) {
  Bitmap bitmap;
  bitmap.Allocate(width, height, Pixel_format::Colour_32(true));
  bitmap.Fill(0x80);
  return bitmap;
}

// A piece as the test compares it: where it lies in the image, where on
// its page, and the page's side.
struct Placed {
  int32_t x, y;
  float left, top, right, bottom;
  uint32_t page;
  // Lets whole vectors be compared, so a test checks the number and order of the pieces along with
  // their places.
  bool operator==(const Placed &) const = default;
};

// Follows the image's linked list from first_piece, so the result keeps the order in which the
// pieces are chained.
std::vector<Placed> Pieces(const Sprite_image &image) {
  std::vector<Placed> found;
  for (const Sprite_piece *piece = image.first_piece; piece != nullptr; piece = piece->next) {
    found.push_back({piece->x_offset, piece->y_offset, piece->left, piece->top, piece->right, piece->bottom,
                     piece->page_width});
  }
  return found;
}

class Sprite_manager_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Interface/Arrow.tga", 24, 16, 0xFF2020);
    files.Write_Tga("Interface/Wide.tga", 300, 20, 0x2020FF);
    driver = &Make_Driver();
  }

  Sprite_manager &Sprites() { return display->Sprites(); }

  // One frame as the facade draws it; false when it could not begin.
  bool Frame() {
    if (!driver->begin_frame()) {
      return false;
    }
    driver->end_frame();
    driver->present();
    return true;
  }

  Texture_Files files;
  // Not owned here: the display holds the driver. A test that installs another one must point this
  // at it before calling Frame.
  DirectX_8::Driver *driver = nullptr;
};

}  // namespace

// A square power of two keeps its side and stays in one piece, even at 8 x 8. Other sizes take the
// side of least cost, which weighs small pages in many pieces against large pages in few: 300 x 20
// goes to 32, with ten pieces, because 64 costs more, while 640 x 480 goes to 256 in a grid of 3
// by 2. An empty bitmap still gets a usable side, 256.
TEST(Sprite_page_size, Costs_Pick_The_Side_And_Square_Powers_Of_Two_Keep_Theirs) {
  struct Case {
    uint32_t width, height, bits, side;
  } cases[] = {
      {256, 256, 32, 256},  // its own side, one piece
      {300, 20, 32, 32},    // 87,200 against 93,040 for 64
      {100, 100, 32, 64},   // 52,224
      {640, 480, 32, 256},  // 1,052,672
      {8, 8, 8, 8},         // a square power of two below the smallest side
      {100, 60, 24, 32},    // five pieces of 32 cost less than two of 64 at three bytes a pixel
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.side, Sprite_manager::Choose_Page_Size(c.width, c.height, c.bits)) << c.width << "x" << c.height;
  }
  EXPECT_EQ(256u, Sprite_manager::Choose_Page_Size(Bitmap{})) << "a bitmap that did not load";
}

TEST_F(Sprite_manager_Test, Images_Larger_Than_A_Page_Are_Cut_Into_Pieces_In_Reading_Order) {
  // Taken before anything is loaded, so the check at the end finds a page material that outlives
  // its pieces.
  const size_t materials = display->Materials().Entry_Count();
  const Bitmap square = Colour_Bitmap(256, 256);
  const Bitmap wide = Colour_Bitmap(300, 20);
  const Bitmap hundred = Colour_Bitmap(100, 100);
  Sprite *one = Sprites().Load_From_Bitmap(square, 1);
  Sprite *ten = Sprites().Load_From_Bitmap(wide, 1);
  Sprite *four = Sprites().Load_From_Bitmap(hundred, 1);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(ten, nullptr);
  ASSERT_NE(four, nullptr);

  EXPECT_EQ(Pieces(*one->image), (std::vector<Placed>{{0, 0, 0, 0, 256, 256, 256}}));

  // Nine 32-column pieces and one of 12, each alone on a page of 32.
  std::vector<Placed> columns;
  // 300 = 9 * 32 + 12: the loop makes the full columns at 0 to 256, and the narrow rest starts at
  // 288. Offsets count within the image, while the rectangle on the page starts at 0 again for
  // each piece.
  for (int32_t x = 0; x < 288; x += 32) {
    columns.push_back({x, 0, 0, 0, 32, 20, 32});
  }
  columns.push_back({288, 0, 0, 0, 12, 20, 32});
  EXPECT_EQ(Pieces(*ten->image), columns);
  EXPECT_EQ(ten->image->width, 300u);

  // Top-left, top-right, bottom-left, bottom-right on pages of 64.
  EXPECT_EQ(Pieces(*four->image), (std::vector<Placed>{{0, 0, 0, 0, 64, 64, 64},
                                                       {64, 0, 0, 0, 36, 64, 64},
                                                       {0, 64, 0, 0, 64, 36, 64},
                                                       {64, 64, 0, 0, 36, 36, 64}}));
  Sprites().Free(one);
  Sprites().Free(ten);
  Sprites().Free(four);
  EXPECT_EQ(Sprites().Image_Count(), 0u);
  EXPECT_EQ(display->Materials().Entry_Count(), materials) << "every page material went with its pieces";
}

TEST_F(Sprite_manager_Test, Images_Fill_A_Page_In_Rows_Below_The_Tallest_Piece_So_Far) {
  std::unique_ptr<Sprite_stack> stack = driver->create_sprite_stack(Sprites(), false, 256, Sprite_page_settings{});
  ASSERT_NE(stack, nullptr);
  const Bitmap box = Colour_Bitmap(100, 50);
  const Bitmap post = Colour_Bitmap(10, 80);
  const Bitmap strip = Colour_Bitmap(200, 10);
  const Bitmap low = Colour_Bitmap(100, 40);
  // The row trace on a page of 256: a third box would end at 300, so it starts a row at 50. The
  // post fits beside it and reaches 50 + 80 = 130. The strip would end at 110 + 200 = 310 and so
  // starts a row at 130. Low would end at 300, and its row starts at 130 + 80 = 210, not at 140,
  // because the tallest height is kept for the page and not for the row.
  struct Case {
    const Bitmap *bitmap;
    float left, top;
  } cases[] = {
      {&box, 0, 0}, {&box, 100, 0}, {&box, 0, 50},  // the third does not fit beside the second
      {&post, 100, 50},
      {&strip, 0, 130},  // the next row starts below the post, the tallest piece of the page
      {&low, 0, 210},    // and every later row advances by at least 80
  };
  std::vector<Sprite_image *> made;
  for (const Case &c : cases) {
    Sprite_image *const image = stack->Add_Image(*c.bitmap, 0);
    ASSERT_NE(image, nullptr);
    made.push_back(image);
    const float w = static_cast<float>(c.bitmap->Get_Width());
    const float h = static_cast<float>(c.bitmap->Get_Height());
    EXPECT_EQ(Pieces(*image), (std::vector<Placed>{{0, 0, c.left, c.top, c.left + w, c.top + h, 256}}))
        << c.left << "," << c.top;
  }
  // Every image sits on the first page: the device made one texture.
  const Cached_material *page = stack->Page_Material();
  for (const Sprite_image *image : made) {
    EXPECT_EQ(image->first_piece->cached_material, page);
  }
  EXPECT_EQ(page->Reference_Count(), 7) << "the stack's own and one per piece";
  // A piece that does not fit below the last row starts a new page.
  Sprite_image *const next = stack->Add_Image(Colour_Bitmap(100, 50), 0);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(Pieces(*next), (std::vector<Placed>{{0, 0, 0, 0, 100, 50, 256}}));
  EXPECT_NE(next->first_piece->cached_material, page);
  made.push_back(next);
  // The stack goes before its images. They must outlive it, because each piece holds its own
  // reference to its page; only freeing the images brings the count to zero.
  driver->free_sprite_stack(std::move(stack));
  EXPECT_EQ(Sprites().Image_Count(), made.size());
  for (Sprite_image *image : made) {
    Sprites().Free_Image(image);
  }
  EXPECT_EQ(Sprites().Image_Count(), 0u);
}

TEST_F(Sprite_manager_Test, Pages_Take_A_Power_Of_Two_Within_The_Device_Limits) {
  const uint32_t largest = driver->max_texture_size(0);
  // With at least 1024 allowed, the requests for 300 and 64 stay clear of the upper limit, so 300
  // shows pure rounding down to 256. The last two cases then test the clamps at either end.
  ASSERT_GE(largest, 1024u);
  struct Case {
    uint32_t requested, side;
  } cases[] = {{300, 256}, {64, 64}, {1, driver->min_texture_size(0)}, {largest * 2, largest}};
  for (const Case &c : cases) {
    EXPECT_EQ(c.side, DirectX_8::Sprite_stack::Page_Side(*driver, c.requested)) << c.requested;
  }
}

TEST_F(Sprite_manager_Test, Page_Settings_Choose_The_Page_Material) {
  using D = Material_description;
  using L = Material_layer;
  constexpr uint32_t BASE = L::LIT | L::TEXTURED | L::OWN_TEXTURE;
  // Rows that differ in one setting show what it does. page[0] adds TEXTURE_ALPHA (second row
  // against third), page[2] adds DEPTH_WRITE (sixth against third), and page[1] adds both alpha
  // layer flags and DEPTH_TEST (fourth against second). The fifth row sets page[1] and page[2]
  // together and gets DEPTH_WRITE without DEPTH_TEST; it is also the one row whose last setting is
  // 0, and the one with POINT_FILTER.
  struct Case {
    Sprite_page_settings settings;
    uint32_t mode;
    uint32_t layerFlags, flags;
  } cases[] = {
      {{{1, 0, 0, 1}, 1}, 1, BASE, D::TEXTURE_ALPHA | D::DEPTH_TEST | D::FOG},  // the default sprite look
      {{{1, 0, 0, 0}, 1}, 0, BASE, D::TEXTURE_ALPHA},
      {{{0, 0, 0, 0}, 1}, 0, BASE, 0},
      {{{1, 1, 0, 0}, 1}, 0, BASE | L::VERTEX_ALPHA | L::MODULATE_ALPHA, D::TEXTURE_ALPHA | D::DEPTH_TEST},
      {{{1, 1, 1, 0}, 0}, 1, BASE | L::POINT_FILTER | L::VERTEX_ALPHA | L::MODULATE_ALPHA,
       D::TEXTURE_ALPHA | D::DEPTH_WRITE},
      {{{0, 0, 1, 0}, 1}, 0, BASE, D::DEPTH_WRITE},
  };
  // Only the address matters: the description must point at the very texture it was given, so an
  // empty one will do.
  Cached_texture texture;
  for (const Case &c : cases) {
    const Material_description description =
        DirectX_8::Sprite_stack::Page_Description(texture, c.settings, c.mode);
    ASSERT_EQ(description.layer_count, 1u);
    EXPECT_EQ(description.layers[0].texture, &texture);
    EXPECT_EQ(description.layers[0].layer_flags, c.layerFlags) << c.settings.page[1] << c.settings.page[2];
    EXPECT_EQ(description.flags, c.flags) << c.settings.page[0] << c.settings.page[1] << c.settings.page[2];
  }
}

TEST_F(Sprite_manager_Test, A_Name_Loaded_Twice_Is_One_Sprite_Until_Freed_Twice) {
  // The live count is static and not tied to one manager, so the test compares it with this
  // starting value and not with zero.
  const int32_t live = Sprite_manager::Live_Sprites();
  Sprite *first = Sprites().Load("interface/arrow.tga", 1, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  // Letter case and the kind of slash do not tell names apart, so this finds the first sprite and
  // adds a reference. Its own last two settings, 1 and 1, are ignored, which is why back stays
  // false.
  Sprite *second = Sprites().Load("INTERFACE\\Arrow.TGA", 1, 0, 1, 1);
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->reference_count, 2);
  EXPECT_FALSE(first->back) << "the first load's settings stand";
  EXPECT_EQ(first->image->width, 24u);
  EXPECT_EQ(first->image->height, 16u);
  EXPECT_EQ(Sprites().Sprite_Count(), 1u);
  EXPECT_EQ(Sprite_manager::Live_Sprites(), live + 1);

  // Free clears the caller's handle even while other references remain: second becomes null here,
  // but the sprite lives until first is freed too. The sprite, its block and its image then go
  // together.
  Sprites().Free(second);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(Sprites().Sprite_Count(), 1u);
  Sprites().Free(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(Sprites().Sprite_Count(), 0u);
  EXPECT_EQ(Sprites().Block_Count(), 0u);
  EXPECT_EQ(Sprites().Image_Count(), 0u);
  EXPECT_EQ(Sprite_manager::Live_Sprites(), live);
  Sprites().Free(first);  // an empty handle

  // The name was forgotten: a new load makes a new sprite.
  Sprite *again = Sprites().Load("Interface\\Arrow.tga", 1, 0, 1, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->reference_count, 1);
  EXPECT_TRUE(again->back) << "the third setting";
  Sprites().Free(again);
}

TEST_F(Sprite_manager_Test, A_File_That_Does_Not_Load_Leaves_Nothing_Behind) {
  // The count is compared with this value, since the driver may have made textures of its own
  // during set-up.
  const size_t textures = log->Count("Create_Texture");
  EXPECT_EQ(Sprites().Load("Interface\\Missing.tga", 1, 0, 0, 0), nullptr);
  EXPECT_EQ(Sprites().Sprite_Count(), 0u);
  EXPECT_EQ(Sprites().Block_Count(), 0u);
  EXPECT_EQ(Sprites().Image_Count(), 0u);
  EXPECT_EQ(log->Count("Create_Texture"), textures) << "no page was started";
}

TEST_F(Sprite_manager_Test, Handles_Draw_Their_Images_After_A_Device_Reset) {
  Sprite *arrow = Sprites().Load("Interface\\Arrow.tga", 1, 0, 0, 1);
  const Bitmap hundred = Colour_Bitmap(100, 100);
  Sprite *pieces = Sprites().Load_From_Bitmap(hundred, 1);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(pieces, nullptr);
  // The image's address and the piece layout are noted before the loss, because callers keep their
  // Sprite pointers across a reset: the rebuild must refill the same image and pack the pieces as
  // before.
  const Sprite_image *const image = arrow->image;
  const std::vector<Placed> placed = Pieces(*pieces->image);
  const size_t materials = display->Materials().Entry_Count();
  const size_t textures = display->Materials().Textures().Entry_Count();

  ASSERT_TRUE(Frame());
  // The loss takes effect at the present of the next frame, so that frame still begins and Frame
  // returns true. The begin_frame after it does the recovery, and the log is cleared just before
  // to count its textures alone.
  Device().Simulate_Device_Loss(0);
  ASSERT_TRUE(Frame());  // lost at present
  EXPECT_TRUE(driver->Is_Lost());
  log->Clear();
  ASSERT_TRUE(driver->begin_frame()) << "released, reset and rebuilt";
  EXPECT_EQ(log->Count("Create_Texture"), 5u) << "the arrow's page and four pages of 64";

  EXPECT_EQ(arrow->image, image);
  EXPECT_EQ(Pieces(*pieces->image), placed);
  EXPECT_EQ(display->Materials().Entry_Count(), materials) << "the old pages went";
  EXPECT_EQ(display->Materials().Textures().Entry_Count(), textures);
  for (const Sprite *sprite : {arrow, pieces}) {
    // Cleared for each sprite so that its calls are counted alone. The flush sends queued
    // triangles to the device at once, while the frame is still open.
    log->Clear();
    driver->draw_sprite(10, 20, *sprite, nullptr);
    driver->flush();
    uint32_t pieces = 0;
    for (const Sprite_piece *piece = sprite->image->first_piece; piece != nullptr; piece = piece->next) {
      ++pieces;
    }
    // Triangles are summed over the calls instead of counting calls, so the check holds whether or
    // not pieces share a draw.
    uint32_t triangles = 0;
    for (const platform::Recorded_Call *draw : log->Find("Draw_Primitive_Up")) {
      triangles += draw->args[1];
    }
    EXPECT_EQ(triangles, 2 * pieces) << "two triangles of each piece";
    const auto bound = log->Find("Set_Texture");
    ASSERT_FALSE(bound.empty());
    EXPECT_NE(bound.back()->args[1], 0u) << "a page texture of the new device";
  }
  driver->end_frame();
  Sprites().Free(arrow);
  Sprites().Free(pieces);
}

TEST_F(Sprite_manager_Test, A_New_Driver_Gets_Pages_Of_Its_Own) {
  Sprite *arrow = Sprites().Load("Interface\\Arrow.tga", 1, 0, 0, 1);
  ASSERT_NE(arrow, nullptr);
  // Kept only to compare addresses; the old page may be gone by the time it is used, so it must
  // not be dereferenced.
  const Cached_material *const before = arrow->image->first_piece->cached_material;
  const size_t materials = display->Materials().Entry_Count();
  DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
  auto made = DirectX_8::Driver::Create_Windowed(*display, System(), platform::Device_Type::Hal, 800, 600, outcome);
  ASSERT_NE(made, nullptr);
  // The plain pointer is taken before the move below empties made, and stays valid because the
  // display then owns the driver.
  driver = made.get();
  display->Install_Driver(std::move(made));
  ASSERT_NE(arrow->image->first_piece, nullptr);
  EXPECT_NE(arrow->image->first_piece->cached_material, before);
  // An equal count means the old driver's page material went when the new one was made; a leftover
  // would make it one higher.
  EXPECT_EQ(display->Materials().Entry_Count(), materials);
  ASSERT_TRUE(driver->begin_frame());
  log->Clear();
  driver->draw_sprite(0, 0, *arrow, nullptr);
  driver->flush();
  EXPECT_EQ(log->Count("Draw_Primitive_Up"), 1u);
  driver->end_frame();
  Sprites().Free(arrow);
}

TEST_F(Sprite_manager_Test, A_Material_Sprite_Shows_The_Whole_Dynamic_Texture) {
  uint32_t width = 64;
  uint32_t height = 64;
  auto dynamic = driver->create_dynamic_texture(width, height, 4, 0, 0);
  ASSERT_NE(dynamic, nullptr);
  // This sprite borrows the texture as its source and has no block, so no page is started for it.
  // dynamic is declared first and outlives the sprite. Freeing the sprite removes one material and
  // its image.
  Sprite *sprite = Sprites().Make_Material_Sprite(*dynamic, width, height, 4, false);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->block, nullptr);
  EXPECT_EQ(sprite->source, dynamic.get());
  EXPECT_EQ(Pieces(*sprite->image), (std::vector<Placed>{{0, 0, 0, 0, 64, 64, 64}}));
  EXPECT_EQ(Sprites().Block_Count(), 0u);
  const size_t materials = display->Materials().Entry_Count();
  Sprites().Free(sprite);
  EXPECT_EQ(display->Materials().Entry_Count(), materials - 1);
  EXPECT_EQ(Sprites().Image_Count(), 0u);
}

// The layer flags differ by 0x08 alone: layouts 0, 2 and 4 give 0x0B, layouts 1 and 3 give 0x03.
// Mipmaps leave the layer as it is and set 0x20 in the description's own flags, as layouts 1 and 4
// show. The texture may be null, since only flags are checked.
TEST(Material_description_Test, A_Dynamic_Texture_Layer_Has_Vertex_Alpha_Only_With_An_Alpha_Channel) {
  struct Case {
    uint32_t layout;
    bool mipmaps;
    uint32_t layerFlags, flags;
  } cases[] = {{0, false, 0x0B, 0}, {1, true, 0x03, 0x20}, {2, false, 0x0B, 0}, {3, false, 0x03, 0},
               {4, true, 0x0B, 0x20}};
  for (const Case &c : cases) {
    Material_description description;
    description.From_Dynamic_Texture(nullptr, c.layout, c.mipmaps);
    ASSERT_EQ(description.layer_count, 1u);
    EXPECT_EQ(description.layers[0].layer_flags, c.layerFlags) << c.layout;
    EXPECT_EQ(description.flags, c.flags) << c.layout;
  }
}

// A driver that offers no pages answers with a null stack, so callers must test for it; handing
// that null back to free_sprite_stack must be harmless.
TEST_F(Sprite_manager_Test, A_Driver_Without_Pages_Loads_No_Sprite) {
  Recording_Rasteriser_driver plain(display.get(), options, true, 640, 480);
  std::unique_ptr<Sprite_stack> stack = plain.create_sprite_stack(Sprites(), false, 256, Sprite_page_settings{});
  EXPECT_EQ(stack, nullptr);
  plain.free_sprite_stack(std::move(stack));
}

namespace {

class Sprite_facade_Test : public Engine_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Interface/Cursor.tga", 16, 16, 0xFFFFFF);
    files.Write_Tga("Interface/Hand.tga", 16, 16, 0x808080);
    options.fullscreen.Set(0);
    // The facade takes over the fixture's system and has no display until Set_Display_Mode
    // succeeds, so the files and the windowed option are set up first.
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    ASSERT_TRUE(facade->Set_Display_Mode(640, 480));
  }

  // Valid only between Set_Display_Mode and Shutdown, since it reaches through the facade's
  // display.
  Sprite_manager &Sprites() { return facade->Display()->Sprites(); }

  Texture_Files files;
  std::unique_ptr<Game_interface> facade;
};

}  // namespace

// The cursor's count runs 1 on loading, 2 once it is set, still 2 when it is set again, and 1
// after the caller frees its handle. Setting hand then drops that last reference and the sprite
// goes. Setting the same sprite must therefore add nothing, or the old cursor would never be
// released.
TEST_F(Sprite_facade_Test, The_Cursor_Sprite_Holds_A_Reference_Of_Its_Own) {
  Sprite *cursor = facade->Load_Sprite_Default("Interface\\Cursor.tga");
  Sprite *hand = facade->Load_Sprite("Interface\\Hand.tga", 1, 0, 1);
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->back);

  EXPECT_EQ(facade->Set_Cursor_Sprite(cursor), nullptr);
  EXPECT_EQ(cursor->reference_count, 2);
  EXPECT_EQ(facade->Set_Cursor_Sprite(cursor), cursor) << "the same sprite again";
  EXPECT_EQ(cursor->reference_count, 2);
  // Free_Sprite clears the caller's handle, so the address is copied first to compare with what
  // the facade still holds.
  Sprite *held = cursor;
  facade->Free_Sprite(cursor);
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(facade->Get_Cursor_Sprite(), held);
  EXPECT_EQ(Sprites().Sprite_Count(), 2u) << "the facade still holds it";

  EXPECT_EQ(facade->Set_Cursor_Sprite(hand), nullptr);
  EXPECT_EQ(Sprites().Sprite_Count(), 1u) << "the old cursor went";
  EXPECT_EQ(hand->reference_count, 2);
  facade->Free_Sprite(hand);

  // By now the facade's reference is the only one left on hand, so Shutdown must lower the count
  // by one. The static counter is used because the manager cannot be reached after that.
  const int32_t live = Sprite_manager::Live_Sprites();
  facade->Shutdown();
  EXPECT_EQ(facade->Get_Cursor_Sprite(), nullptr);
  EXPECT_EQ(Sprite_manager::Live_Sprites(), live - 1);
  EXPECT_EQ(facade->Load_Sprite_Default("Interface\\Cursor.tga"), nullptr) << "no display after shutdown";
}

TEST_F(Sprite_facade_Test, The_Cursor_Sprite_Is_Drawn_Only_While_The_Cursor_Is_Inside) {
  Sprite *cursor = facade->Load_Sprite_Default("Interface\\Cursor.tga");
  ASSERT_NE(cursor, nullptr);
  facade->Set_Cursor_Sprite(cursor);
  // The facade's own reference keeps the sprite alive for the frames below.
  facade->Free_Sprite(cursor);
  struct Case {
    bool inside, enabled;
    size_t draws;
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Case &c : cases) {
    // The window is 640 wide, so 10 lies inside it and 700 beyond its right edge. Just the case
    // that is both inside and enabled may draw, and the cleared log makes any other draw visible.
    services.cursorX = c.inside ? 10 : 700;
    if (c.enabled) {
      facade->Show_Cursor_Sprites();
    } else {
      facade->Hide_Cursor_Sprites();
    }
    log->Clear();
    facade->Render_Frame(0);
    EXPECT_EQ(log->Count("Draw_Primitive_Up"), c.draws) << c.inside << c.enabled;
  }
}

}  // namespace sprite_manager_test
