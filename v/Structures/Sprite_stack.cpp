/*
 * Packs bitmaps into rows on texture pages and records where they went as chains of pieces.
 * Add_Image and Refill_Image both go through Place_Piece, which hands a bitmap larger than the
 * page to Place_Bitmap; that one cuts it up and sends the parts back through Place_Piece. Cursor,
 * row height and page size carry over between calls, so successive images share a page until it is
 * full. Failure comes back as a null chain, and an image record is created or changed only once
 * its pieces exist.
 */
#include "v/Structures/Sprite_stack.h"

#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite_manager.h"

#include <algorithm>

namespace {

// The chain's last piece, whose next link the following chain takes.
const Sprite_piece *Last_Piece(const Sprite_piece *first) {
  while (first->next != nullptr) {
    first = first->next;
  }
  return first;
}

// Appends tail to the chain head (either may be null).
const Sprite_piece *Joined(const Sprite_piece *head, const Sprite_piece *tail) {
  if (head == nullptr) {
    return tail;
  }
  // The cast is valid because Place_Piece allocates the pieces as non-const objects; only the
  // chain's links are const.
  const_cast<Sprite_piece *>(Last_Piece(head))->next = tail;
  return head;
}

}  // namespace

Sprite_stack::Sprite_stack(Sprite_manager &manager_, const bool reload_, const uint32_t pageSide,
                           const Sprite_page_settings &settings_)
    : manager(manager_), reload(reload_), requestedWidth(pageSide), requestedHeight(pageSide), settings(settings_) {}

Sprite_image *Sprite_stack::Add_Image(const Bitmap &bitmap, const uint32_t mode) {
  const Sprite_piece *pieces = Place_Piece(bitmap, 0, 0, mode);
  if (pieces == nullptr) {
    return nullptr;
  }
  auto *const image = new Sprite_image;
  image->width = bitmap.Get_Width();
  image->height = bitmap.Get_Height();
  image->first_piece = pieces;
  manager.Link_Image(*image);
  return image;
}

bool Sprite_stack::Refill_Image(Sprite_image &image, const Bitmap &bitmap, const uint32_t mode) {
  const Sprite_piece *pieces = Place_Piece(bitmap, 0, 0, mode);
  if (pieces == nullptr) {
    return false;
  }
  // Released only once the new chain exists; the other order would leave the image pointing at
  // freed pieces if placing failed.
  manager.Release_Pieces(image.first_piece);
  image.first_piece = pieces;
  image.width = bitmap.Get_Width();
  image.height = bitmap.Get_Height();
  return true;
}

const Sprite_piece *Sprite_stack::Place_Bitmap(const Bitmap &bitmap, const int32_t a, const int32_t b,
                                               const uint32_t mode) {
  const uint32_t w = bitmap.Get_Width();
  const uint32_t h = bitmap.Get_Height();
  // Copied once, because placing a part can start a new page and change pageWidth; the cuts and
  // offsets must all use one size.
  const uint32_t p = pageWidth;
  const uint32_t q = pageHeight;
  if (w <= p && h <= q) {
    return Place_Piece(bitmap, a, b, mode);
  }
  // The parts in the order top-left, top-right, bottom-left, bottom-right,
  // as rectangles of the bitmap (inclusive) and their offsets in the image.
  struct Part {
    uint32_t x0, y0, x1, y1;
    int32_t a, b;
  };
  Part parts[4];
  size_t count = 0;
  // A 300 x 200 bitmap on a 256 x 256 page becomes a 256 x 200 part at (a, b) and a 44 x 200 part
  // at (a + 256, b). At 600 wide the second part is 344 wide, and the recursion cuts it again into
  // 256 and 88.
  const uint32_t leftWidth = std::min(w, p);
  const uint32_t topHeight = std::min(h, q);
  parts[count++] = {0, 0, leftWidth - 1, topHeight - 1, a, b};
  if (w > p) {
    parts[count++] = {p, 0, w - 1, topHeight - 1, a + static_cast<int32_t>(p), b};
  }
  if (h > q) {
    parts[count++] = {0, q, leftWidth - 1, h - 1, a, b + static_cast<int32_t>(q)};
    if (w > p) {
      parts[count++] = {p, q, w - 1, h - 1, a + static_cast<int32_t>(p), b + static_cast<int32_t>(q)};
    }
  }
  const Sprite_piece *chain = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const Part &part = parts[i];
    Bitmap cut;
    const Sprite_piece *placed = nullptr;
    if (cut.Copy_Rect(bitmap, part.x0, part.y0, part.x1, part.y1)) {
      // The first part fits a page; the others may still be too large.
      placed = i == 0 ? Place_Piece(cut, part.a, part.b, mode) : Place_Bitmap(cut, part.a, part.b, mode);
    }
    if (placed == nullptr) {
      // One failed part gives up the whole bitmap. The parts already placed return their material
      // references, but the cursor does not move back, so their room on the page stays used.
      manager.Release_Pieces(chain);
      return nullptr;
    }
    chain = Joined(chain, placed);
  }
  return chain;
}

const Sprite_piece *Sprite_stack::Place_Piece(const Bitmap &bitmap, const int32_t a, const int32_t b,
                                              const uint32_t mode) {
  const uint32_t w = bitmap.Get_Width();
  const uint32_t h = bitmap.Get_Height();
  if (w == 0 || h == 0) {
    return nullptr;
  }
  if (newPageNeeded) {
    New_Page(bitmap, mode);
    newPageNeeded = false;
  }
  if (Page_Material() == nullptr || pageWidth == 0 || pageHeight == 0) {
    return nullptr;
  }
  if (w > pageWidth || h > pageHeight) {
    return Place_Bitmap(bitmap, a, b, mode);
  }
  if (cursorX + w > pageWidth) {
    // rowHeight is not reset between rows: with a first row 40 tall and a second 10 tall, the
    // third starts at 80, not 50. This wastes some room but keeps rows from overlapping.
    cursorX = 0;
    cursorY += rowHeight;
  }
  if (cursorY + h > pageHeight) {
    New_Page(bitmap, mode);
    // The size is tested again because the new page need not be as large as the one before.
    if (Page_Material() == nullptr || w > pageWidth || h > pageHeight) {
      return nullptr;
    }
  }
  Upload(bitmap, cursorX, cursorY);
  Cached_material *const material = Page_Material();
  // This reference belongs to the piece and keeps the page alive after the stack moves on to
  // another one; Release_Pieces gives it back.
  Material_cache::Add_Reference(*material);
  auto *const piece = new Sprite_piece;
  piece->x_offset = a;
  piece->y_offset = b;
  piece->page_width = pageWidth;
  piece->page_height = pageHeight;
  piece->left = static_cast<float>(cursorX);
  piece->top = static_cast<float>(cursorY);
  piece->right = static_cast<float>(cursorX + w);
  piece->bottom = static_cast<float>(cursorY + h);
  piece->material = material->Material();
  piece->cached_material = material;
  cursorX += w;
  rowHeight = std::max(rowHeight, h);
  return piece;
}

void Sprite_stack::New_Page(const Bitmap &bitmap, const uint32_t mode) {
  rowHeight = 0;
  cursorX = 0;
  cursorY = 0;
  Start_Page(bitmap, mode);
}
