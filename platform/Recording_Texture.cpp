/*
 * Stands in for a real texture by checking each load and writing it to a shared log, without
 * keeping pixels. Both load methods run the matching check first, add an entry whatever the check
 * said, and hand the check's result back to the caller. The id taken at construction leads each
 * entry, which ties a texture's loads to its release.
 */
#include "platform/Recording_Texture.h"

#include "platform/Recording_Log.h"

namespace platform {

// The parameter hides the member and is empty once moved from, so the id has to come from
// this->log.
Recording_Texture::Recording_Texture(std::shared_ptr<Recording_Log> log, const uint32_t width,
                                     const uint32_t height, const uint32_t levels,
                                     const Surface_Format format)
    : log(std::move(log)), id(this->log->Next_Id()), width(width), height(height),
      levels(levels), format(format) {}

Recording_Texture::~Recording_Texture() { log->Add({"Texture.Release", {id}, {}, {}}); }

Render_Result Recording_Texture::Load_From_Memory(const uint32_t level,
                                                  const Pixel_Rect &destination,
                                                  const std::span<const uint8_t> source,
                                                  const Surface_Format sourceFormat,
                                                  const uint32_t sourcePitch,
                                                  const Pixel_Rect &sourceRect,
                                                  const Load_Filter filter) {
  const Render_Result result =
      Check_Memory_Load(level, destination, source, sourceFormat, sourcePitch, sourceRect);
  // The entry is added for refused loads too and does not hold the result. The source bytes are
  // copied because the span only borrows the caller's memory.
  log->Add({"Texture.Load_From_Memory",
            {id, level, destination.left, destination.top, destination.right, destination.bottom,
             static_cast<uint32_t>(sourceFormat), sourcePitch, sourceRect.left, sourceRect.top,
             sourceRect.right, sourceRect.bottom, static_cast<uint32_t>(filter)},
            std::vector<uint8_t>(source.begin(), source.end()),
            {}});
  return result;
}

Render_Result Recording_Texture::Load_From_Level(const uint32_t level,
                                                 const Pixel_Rect &destination,
                                                 const uint32_t sourceLevel,
                                                 const Pixel_Rect &sourceRect,
                                                 const Load_Filter filter) {
  const Render_Result result = Check_Level_Load(level, destination, sourceLevel, sourceRect);
  // The source is another level of this same texture, so the level number is logged and the byte
  // list stays empty.
  log->Add({"Texture.Load_From_Level",
            {id, level, destination.left, destination.top, destination.right, destination.bottom,
             sourceLevel, sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom,
             static_cast<uint32_t>(filter)},
            {},
            {}});
  return result;
}

}  // namespace platform
