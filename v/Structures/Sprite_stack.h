#pragma once

#include "v/Structures/Sprite_image.h"

#include <cstdint>

class Bitmap;
class Cached_material;
class Sprite_manager;

// What a block asks of the pages it fills.
struct Sprite_page_settings {
  // Page settings 1 to 4: they choose the page material (texture alpha,
  // vertex alpha, depth writing, fog); the third also gives sprites their
  // back flag.
  int32_t page[4] = {1, 0, 0, 0};
  // 1 for sprites, 0 for the glyph pages of bitmap fonts (kept
  // uncompressed).
  int32_t format = 1;
};

// Packs images row by row into square page textures and cuts images larger
// than a page into pieces. Made by the rasteriser's create_sprite_stack and
// freed by its free_sprite_stack right after one load or one rebuild; the
// rasteriser supplies the pages.
class Sprite_stack {
 public:
  // The manager (borrowed) receives every image added.
  Sprite_stack(Sprite_manager &manager, bool reload, uint32_t pageSide, const Sprite_page_settings &settings);
  virtual ~Sprite_stack() = default;
  Sprite_stack(const Sprite_stack &) = delete;
  Sprite_stack &operator=(const Sprite_stack &) = delete;

  // Places the bitmap and links the new image into the manager's image
  // list. Mode 1 asks for unfiltered pages (glyphs). Null, with nothing
  // kept, when no page could hold it.
  Sprite_image *Add_Image(const Bitmap &bitmap, uint32_t mode);
  // Places the bitmap again into the same image record, whose old pieces
  // are then released. When placing fails the image keeps what it had.
  bool Refill_Image(Sprite_image &image, const Bitmap &bitmap, uint32_t mode);

  // Set while the stack rebuilds images after a device reset.
  bool Reload_Mode() const { return reload; }
  Sprite_manager &Manager() const { return manager; }
  const Sprite_page_settings &Settings() const { return settings; }
  uint32_t Requested_Width() const { return requestedWidth; }
  uint32_t Requested_Height() const { return requestedHeight; }
  // The current page's side; 0 before the first page and after a page
  // that could not be made.
  uint32_t Page_Width() const { return pageWidth; }
  uint32_t Page_Height() const { return pageHeight; }

  // The current page's material; null before the first page or when making
  // the page failed.
  virtual Cached_material *Page_Material() const = 0;
  // Gives back the stack's own reference on the current page's material.
  virtual void Release_Page_Material() = 0;

 protected:
  // Copies the bitmap to (x, y) of the current page.
  virtual void Upload(const Bitmap &bitmap, uint32_t x, uint32_t y) = 0;
  // Releases the current page's material and makes a new page for the
  // bitmap's pixel layout; sets the page size (0 when it failed).
  virtual void Start_Page(const Bitmap &bitmap, uint32_t mode) = 0;

  void Set_Page_Size(uint32_t width, uint32_t height) {
    pageWidth = width;
    pageHeight = height;
  }

 private:
  // The bitmap as pieces at (a, b) of the image: whole when it fits a page,
  // otherwise cut at the page's width and height. The chain, or null when
  // a piece found no page (nothing kept then).
  const Sprite_piece *Place_Bitmap(const Bitmap &bitmap, int32_t a, int32_t b, uint32_t mode);
  // One piece by shelf packing: along the current row, then a new row
  // below the tallest piece of the page so far, then a new page.
  const Sprite_piece *Place_Piece(const Bitmap &bitmap, int32_t a, int32_t b, uint32_t mode);
  void New_Page(const Bitmap &bitmap, uint32_t mode);

  Sprite_manager &manager;
  const bool reload;
  const uint32_t requestedWidth;
  const uint32_t requestedHeight;
  const Sprite_page_settings settings;
  bool newPageNeeded = true;
  uint32_t pageWidth = 0;
  uint32_t pageHeight = 0;
  uint32_t cursorX = 0;
  uint32_t cursorY = 0;
  uint32_t rowHeight = 0;
};
