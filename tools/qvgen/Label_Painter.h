#pragma once

#include <memory>
#include <string>
#include <string_view>

class Bitmap;

// Writes a button's label onto its picture with a TrueType face, so that
// buttons of one colour still tell apart at a glance. The label is centred,
// broken between words onto as many lines as fit, light on a dark shadow,
// at the largest size at which every line fits inside the bevel. A "~" in a
// word marks where it may be broken with a hyphen when it is too wide for
// a line; the mark itself is never drawn.
class Label_Painter {
 public:
  // The face at the path; Loaded() tells whether it could be read.
  explicit Label_Painter(const std::string &facePath);
  ~Label_Painter();
  Label_Painter(const Label_Painter &) = delete;
  Label_Painter &operator=(const Label_Painter &) = delete;

  bool Loaded() const;
  // False, the bitmap untouched, when the label is empty, the face did not
  // load or no size fits the bitmap.
  bool Draw(std::string_view label, Bitmap &bitmap) const;

 private:
  struct Face;
  std::unique_ptr<Face> face;
};
