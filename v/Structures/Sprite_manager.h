#pragma once

#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_block.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

class Bitmap;
class Display_system;
class Driver_dynamic_texture;

// A single sprite's recipe: the file it comes from or the caller's bitmap,
// and the image it filled.
class Sprite_manager_single_sprite_context : public Sprite_block_context {
 public:
  // The normalised file name; empty for a sprite of a bitmap.
  std::string name;
  // Borrowed: the caller keeps it alive and unchanged as long as the sprite.
  const Bitmap *bitmap = nullptr;
  // The image filled by the first run; null when nothing loaded.
  Sprite_image *image = nullptr;
};

// Loads sprites by file name and shares them by name, makes sprites of
// bitmaps and of dynamic textures, frees them by reference count and
// rebuilds every page after a device reset, so that every handle stays
// valid. One per display system.
class Sprite_manager {
 public:
  // The display (borrowed, it must outlive the manager) gives the driver
  // that makes the pages and the material cache they go into.
  explicit Sprite_manager(Display_system &display);
  // Frees every sprite, block and image, whatever their counts.
  ~Sprite_manager();
  Sprite_manager(const Sprite_manager &) = delete;
  Sprite_manager &operator=(const Sprite_manager &) = delete;

  // The page side for a bitmap of width x height at bits per pixel: a
  // square power-of-two bitmap gets its own side; otherwise the side of
  // 32 to 4096 whose pages cost least texture memory, the larger on a tie.
  static uint32_t Choose_Page_Size(uint32_t width, uint32_t height, uint32_t bitsPerPixel);
  static uint32_t Choose_Page_Size(const Bitmap &bitmap);

  // The sprite of a ".pcx" or ".tga" file; a name loaded before gives the
  // same sprite with one more reference. Null when the file does not load
  // or no page can be made.
  Sprite *Load(const std::string &fileName, int32_t setting1, int32_t setting2, int32_t setting3,
               int32_t setting4);
  // A sprite of the caller's bitmap, which must stay alive and unchanged as
  // long as the sprite (it is read again after a device reset). Not shared
  // by name. Null when no image results.
  Sprite *Load_From_Bitmap(const Bitmap &bitmap, int32_t setting1);
  // A sprite of one piece that shows the whole dynamic texture (its driver
  // part, side width x height, pixel layout and mipmaps flag as the
  // dynamic texture has them); its owner refreshes it, so no block is
  // made. The texture is borrowed and must outlive the sprite. Null when
  // no material can be made.
  Sprite *Make_Material_Sprite(Driver_dynamic_texture &texture, uint32_t width, uint32_t height,
                               uint32_t pixelFormat, bool mipmaps);
  // Lowers the count and clears the handle; the sprite goes at 0. An empty
  // handle is left alone.
  void Free(Sprite *&handle);
  // Raises the count for another holder of the handle.
  static void Add_Reference(Sprite &sprite) { ++sprite.reference_count; }

  // Links the block at the head of the block list and runs it once; the
  // manager keeps the block (and rebuilds it after every reset) until it
  // frees it. Bitmap fonts make their glyph pages this way.
  Sprite_block *Run_Block(std::unique_ptr<Sprite_block> block);
  // Unlinks the block and destroys it with its context; the images it made
  // stay with their owners.
  void Remove_Block(Sprite_block *block);
  // Rebuilds every block, newest first, after a successful device reset.
  void Reload();

  // Links an image made by a stack into the image list; the manager owns
  // it from then on.
  void Link_Image(Sprite_image &image);
  // Releases the image's pieces and frees it.
  void Free_Image(Sprite_image *image);
  // Gives back the materials of a piece chain and frees it.
  void Release_Pieces(const Sprite_piece *first);

  Display_system &Display() const { return display; }
  size_t Sprite_Count() const { return spriteCount; }
  size_t Image_Count() const { return imageCount; }
  size_t Block_Count() const { return blocks.size(); }
  // Live sprites over every manager, for statistics.
  static int32_t Live_Sprites() { return liveSprites; }

 private:
  // Makes a stack for the block, runs its callback, frees the stack.
  void Run_Once(Sprite_block &block, bool reload);
  Sprite *Load_Single(std::unique_ptr<Sprite_manager_single_sprite_context> context, uint32_t pageSize,
                      const Sprite_page_settings &settings);
  Sprite *New_Sprite(const Sprite_image &image, Sprite_block *block, bool back);
  void Destroy(Sprite *sprite);
  void Unlink_Image(Sprite_image &image);

  Display_system &display;
  Sprite_image *images = nullptr;
  size_t imageCount = 0;
  // Newest first.
  std::list<std::unique_ptr<Sprite_block>> blocks;
  Sprite *sprites = nullptr;
  size_t spriteCount = 0;
  std::map<std::string, Sprite *> byName;
  std::map<const Sprite *, std::string> names;
  static int32_t liveSprites;
};
