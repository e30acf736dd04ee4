#pragma once

#include "core/Matrix3x4_template.h"
#include "v/Structures/Attachment_key.h"
#include "v/Structures/Scene_node.h"

#include <cstdint>

// The scene node a model's attachment point makes under its renderable:
// while drawn it places what hangs on it at the point's current key, and
// hides it while that key is inactive.
class Hierarchical_attachment_point : public Scene_node {
 public:
  Hierarchical_attachment_point(uint32_t index, const Attachment_key &restKey);

  void render(Render_context &context) override;

  uint32_t Index() const { return index; }
  const Attachment_key &Rest_Key() const { return restKey; }

 protected:
  // The point's world matrix as the kind wants it used.
  virtual Matrix3x4_template<float> Adjusted(const Matrix3x4_template<float> &world) const { return world; }

 private:
  // The point's place in its mesh, which is also its track's.
  uint32_t index;
  Attachment_key restKey;
};
