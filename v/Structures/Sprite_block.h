#pragma once

#include "v/Structures/Sprite_stack.h"

#include <cstdint>
#include <functional>
#include <memory>

// What a block's reload callback needs; each kind of block derives its own.
class Sprite_block_context {
 public:
  Sprite_block_context() = default;
  virtual ~Sprite_block_context() = default;
  Sprite_block_context(const Sprite_block_context &) = delete;
  Sprite_block_context &operator=(const Sprite_block_context &) = delete;
};

// The recipe that fills a sprite stack with one or more images, run once
// when the images are made and again after every device reset. Owned by
// the sprite manager's block list.
struct Sprite_block {
  // Fills the stack: with new images (Sprite_stack::Add_Image) the first
  // time, by refilling the images it made before when the stack is in
  // reload mode.
  using Reload_callback = std::function<void(Sprite_stack &stack, Sprite_block_context &context)>;

  Reload_callback reload;
  std::unique_ptr<Sprite_block_context> context;
  // The requested page side in texels.
  uint32_t page_size = 256;
  Sprite_page_settings settings;
};
