/*
 * Makes, shares and frees counted sprites, and fills their images again on Reload. Load looks the
 * normalised name up first; for a new name it passes a context to Load_Single, which runs a block
 * to make the image and wraps that image in a sprite. The block stays listed, so Reload can run it
 * again in reload mode and refill the image the sprite already points at. Free counts a handle
 * down, and at zero Destroy removes the sprite with its image, block and name. Material sprites
 * have no block, so Reload passes them by.
 */
#include "v/Structures/Sprite_manager.h"

#include "core/Path_Utilities.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Rasteriser/DirectX_8/V_Logging.h"
#include "v/Structures/Bitmap.h"

#include <bit>

int32_t Sprite_manager::liveSprites = 0;

namespace {

// The engine's log channels of sprites loaded and of sprites that failed.
constexpr int32_t SPRITE_LOG_CHANNEL = 16;
constexpr int32_t SPRITE_FAILURE_LOG_CHANNEL = 17;
// The page side when the bitmap cannot be looked at.
constexpr uint32_t DEFAULT_PAGE_SIDE = 256;
constexpr uint32_t SMALLEST_PAGE_SIDE = 32;
constexpr uint32_t LARGEST_PAGE_SIDE = 4096;
// What one more page costs besides its texels, in bytes: the texture's
// own bookkeeping on the device.
constexpr uint32_t PAGE_OVERHEAD = 1024;
// Up to this many pieces an image costs only its pages; beyond, every
// piece more costs a quarter of the image's bytes (quads, draw calls).
constexpr uint32_t FREE_PIECES = 4;

// Rounds up, so 100 by 32 gives 4; using the remainder avoids the overflow that adding to a large
// value first could cause.
uint32_t Divided_Up(const uint32_t value, const uint32_t by) { return value / by + (value % by != 0 ? 1u : 0u); }

// Fills a single sprite's image: the first time with a new image, when
// rebuilding by placing the bitmap again into the image it made.
void Fill_Single_Sprite(Sprite_stack &stack, Sprite_block_context &base) {
  auto &context = static_cast<Sprite_manager_single_sprite_context &>(base);
  Bitmap loaded;
  const Bitmap *bitmap = context.bitmap;
  // A bitmap from the caller is used before any file. When the file fails to load the context's
  // image stays as it was: still null on the first run, which Load_Single takes as failure.
  if (bitmap == nullptr) {
    if (!loaded.Load(To_Wide_String(context.name))) {
      return;
    }
    bitmap = &loaded;
  }
  if (!stack.Reload_Mode()) {
    context.image = stack.Add_Image(*bitmap, 0);
  } else if (context.image != nullptr) {
    stack.Refill_Image(*context.image, *bitmap, 0);
  }
}

}  // namespace

Sprite_manager::Sprite_manager(Display_system &display_) : display(display_) {}

Sprite_manager::~Sprite_manager() {
  // Destroy unlinks the head, so the list shortens on each turn. It also takes the sprite's image
  // and block, leaving only those tied to no sprite for the steps below.
  while (sprites != nullptr) {
    Destroy(sprites);
  }
  blocks.clear();
  while (images != nullptr) {
    Free_Image(images);
  }
  byName.clear();
  names.clear();
}

uint32_t Sprite_manager::Choose_Page_Size(const uint32_t width, const uint32_t height, const uint32_t bitsPerPixel) {
  // A square with a power of two side fills one page exactly, so no search is needed. This also
  // lets through sides outside the searched range, such as 16.
  if (width == height && std::has_single_bit(width)) {
    return width;
  }
  // Whole bytes per texel: 15 bits count as 2 bytes.
  const uint32_t bytes = Divided_Up(bitsPerPixel, 8);
  const uint32_t quarter = width * height * bytes / 4;
  uint32_t best = DEFAULT_PAGE_SIDE;
  uint32_t bestCost = 0;
  bool any = false;
  for (uint32_t side = SMALLEST_PAGE_SIDE; side <= LARGEST_PAGE_SIDE; side *= 2) {
    const uint32_t count = Divided_Up(width, side) + Divided_Up(height, side) - 1;
    uint32_t cost = count * (side * side * bytes + PAGE_OVERHEAD);
    if (count > FREE_PIECES) {
      cost += quarter * (count - FREE_PIECES);
    }
    // The first side is taken whatever it costs; after that a tie goes to the later, larger side.
    if (!any || cost <= bestCost) {
      best = side;
      bestCost = cost;
      any = true;
    }
  }
  return best;
}

uint32_t Sprite_manager::Choose_Page_Size(const Bitmap &bitmap) {
  if (bitmap.Is_Empty()) {
    return DEFAULT_PAGE_SIDE;
  }
  return Choose_Page_Size(bitmap.Get_Width(), bitmap.Get_Height(), bitmap.Get_Format().bits_per_pixel);
}

Sprite *Sprite_manager::Load(const std::string &fileName, const int32_t setting1, const int32_t setting2,
                             const int32_t setting3, const int32_t setting4) {
  std::string name = fileName;
  Normalise_Resource_Name(name);
  // Only the name is looked up, not the settings: loading a held name with other settings returns
  // the sprite as it was first made, with one more reference.
  const auto found = byName.find(name);
  if (found != byName.end()) {
    Add_Reference(*found->second);
    return found->second;
  }
  Bitmap probe;
  const uint32_t pageSize = probe.Load(To_Wide_String(name)) ? Choose_Page_Size(probe) : DEFAULT_PAGE_SIDE;
  probe.Release();
  auto context = std::make_unique<Sprite_manager_single_sprite_context>();
  context->name = name;
  Sprite_page_settings settings;
  settings.page[0] = setting1;
  settings.page[1] = setting2;
  settings.page[2] = setting3;
  settings.page[3] = setting4;
  settings.format = 1;
  Sprite *const sprite = Load_Single(std::move(context), pageSize, settings);
  // A failed load is not remembered, so the next call for that name tries the file again.
  if (sprite != nullptr) {
    byName.emplace(name, sprite);
    names.emplace(sprite, name);
  }
  return sprite;
}

// The sprite gets no name, so it is never shared through Load, and each call makes a new one.
Sprite *Sprite_manager::Load_From_Bitmap(const Bitmap &bitmap, const int32_t setting1) {
  auto context = std::make_unique<Sprite_manager_single_sprite_context>();
  context->bitmap = &bitmap;
  Sprite_page_settings settings;
  settings.page[0] = setting1;
  settings.format = 1;
  return Load_Single(std::move(context), Choose_Page_Size(bitmap), settings);
}

Sprite *Sprite_manager::Load_Single(std::unique_ptr<Sprite_manager_single_sprite_context> context,
                                    const uint32_t pageSize, const Sprite_page_settings &settings) {
  // Taken before the context moves into the block. The context itself stays at the same address,
  // so the image the callback stores can be read here after the run.
  Sprite_manager_single_sprite_context &filled = *context;
  auto made = std::make_unique<Sprite_block>();
  made->reload = Fill_Single_Sprite;
  made->context = std::move(context);
  made->page_size = pageSize;
  made->settings = settings;
  Sprite_block *const block = Run_Block(std::move(made));
  const bool logging = display.Options().enable_logging.Get() != 0;
  // The image is null when the file did not load, and also when there was no driver or no sprite
  // stack to run the block with.
  if (filled.image == nullptr) {
    if (logging) {
      V_Logging::Channel(SPRITE_FAILURE_LOG_CHANNEL)->Write(filled.name.c_str());
    }
    // This destroys the context as well, so the name has to be logged before it.
    Remove_Block(block);
    return nullptr;
  }
  if (logging) {
    V_Logging::Channel(SPRITE_LOG_CHANNEL)->Write(filled.name.c_str());
  }
  // The third page setting, which Load receives as setting3, also decides whether the sprite is
  // drawn at the back.
  return New_Sprite(*filled.image, block, settings.page[2] != 0);
}

Sprite *Sprite_manager::Make_Material_Sprite(Driver_dynamic_texture &texture, const uint32_t width,
                                             const uint32_t height, const uint32_t pixelFormat, const bool mipmaps) {
  Material_description description;
  description.From_Dynamic_Texture(&texture, pixelFormat, mipmaps);
  // Asked for before anything is allocated, so a failure leaves nothing to undo.
  Cached_material *const material = display.Materials().Get(description);
  if (material == nullptr) {
    return nullptr;
  }
  auto *const piece = new Sprite_piece;
  piece->page_width = width;
  piece->page_height = height;
  piece->right = static_cast<float>(width);
  piece->bottom = static_cast<float>(height);
  piece->material = material->Material();
  // The piece keeps the cache's material so that Release_Pieces can give it back.
  piece->cached_material = material;
  auto *const image = new Sprite_image;
  image->width = width;
  image->height = height;
  image->first_piece = piece;
  Link_Image(*image);
  Sprite *const sprite = New_Sprite(*image, nullptr, false);
  sprite->source = &texture;
  return sprite;
}

Sprite *Sprite_manager::New_Sprite(const Sprite_image &image, Sprite_block *const block, const bool back) {
  auto *const sprite = new Sprite;
  sprite->image = &image;
  sprite->back = back;
  sprite->block = block;
  // New sprites go in at the head, so the head's previous link is always null, which Destroy
  // relies on to find it.
  sprite->next = sprites;
  if (sprites != nullptr) {
    sprites->previous = sprite;
  }
  sprites = sprite;
  ++spriteCount;
  ++liveSprites;
  return sprite;
}

void Sprite_manager::Free(Sprite *&handle) {
  if (handle == nullptr) {
    return;
  }
  Sprite *const sprite = handle;
  // The caller's handle is cleared even when other holders remain, so freeing the same handle
  // twice counts down only once.
  handle = nullptr;
  if (--sprite->reference_count > 0) {
    return;
  }
  Destroy(sprite);
}

void Sprite_manager::Destroy(Sprite *const sprite) {
  if (sprite->previous != nullptr) {
    sprite->previous->next = sprite->next;
  } else {
    sprites = sprite->next;
  }
  if (sprite->next != nullptr) {
    sprite->next->previous = sprite->previous;
  }
  --spriteCount;
  // Both kinds own their image; a loaded sprite owns its block too.
  Free_Image(const_cast<Sprite_image *>(sprite->image));
  // The block's context still points at the image just freed; if the block stayed listed, the next
  // Reload would refill deleted memory.
  if (sprite->block != nullptr) {
    Remove_Block(sprite->block);
  }
  const auto name = names.find(sprite);
  if (name != names.end()) {
    // The name is read from the entry in names, so that entry must be erased last.
    byName.erase(name->second);
    names.erase(name);
  }
  delete sprite;
  --liveSprites;
}

Sprite_block *Sprite_manager::Run_Block(std::unique_ptr<Sprite_block> block) {
  // The block is listed before it runs and stays there even if it makes nothing; a caller that
  // finds no image has to remove it, as Load_Single does.
  blocks.push_front(std::move(block));
  Sprite_block &linked = *blocks.front();
  Run_Once(linked, false);
  return &linked;
}

void Sprite_manager::Remove_Block(Sprite_block *const block) {
  std::erase_if(blocks, [block](const std::unique_ptr<Sprite_block> &held) { return held.get() == block; });
}

void Sprite_manager::Reload() {
  for (const std::unique_ptr<Sprite_block> &block : blocks) {
    Run_Once(*block, true);
  }
}

void Sprite_manager::Run_Once(Sprite_block &block, const bool reload) {
  Rasteriser_driver *const driver = display.Driver();
  // Without a driver the block is skipped but stays listed for a later Reload.
  if (driver == nullptr || !block.reload || block.context == nullptr) {
    return;
  }
  std::unique_ptr<Sprite_stack> stack = driver->create_sprite_stack(*this, reload, block.page_size, block.settings);
  if (stack == nullptr) {
    return;
  }
  block.reload(*stack, *block.context);
  // The stack serves a single run and goes back to the driver that made it.
  driver->free_sprite_stack(std::move(stack));
}

void Sprite_manager::Link_Image(Sprite_image &image) {
  image.previous = nullptr;
  image.next = images;
  if (images != nullptr) {
    images->previous = &image;
  }
  images = &image;
  ++imageCount;
}

void Sprite_manager::Unlink_Image(Sprite_image &image) {
  if (image.previous != nullptr) {
    image.previous->next = image.next;
  } else if (images == &image) {
    images = image.next;
  }
  if (image.next != nullptr) {
    image.next->previous = image.previous;
  }
  image.next = nullptr;
  image.previous = nullptr;
  --imageCount;
}

void Sprite_manager::Free_Image(Sprite_image *const image) {
  if (image == nullptr) {
    return;
  }
  Release_Pieces(image->first_piece);
  image->first_piece = nullptr;
  Unlink_Image(*image);
  delete image;
}

void Sprite_manager::Release_Pieces(const Sprite_piece *first) {
  Material_cache &materials = display.Materials();
  while (first != nullptr) {
    // Read before the piece is deleted, as the link goes with it.
    const Sprite_piece *const next = first->next;
    Cached_material *material = first->cached_material;
    materials.Release(material);
    delete first;
    first = next;
  }
}
