#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

// One TrueType file read into memory and opened as a face, shared by every
// font that names the file. The process-wide registry is keyed by the
// normalised file name; a record leaves it with its last user.
class Installed_font {
 public:
  // The record for the file, its use count raised; null, with the reason,
  // when the file does not open or is no font.
  static std::shared_ptr<Installed_font> Acquire(const std::string &fileName, std::string &error);
  // The record for face number index of a font file of the system (a path
  // outside the game's data, read by the font engine as it needs it); null,
  // with the reason, when it does not open.
  static std::shared_ptr<Installed_font> Acquire_System(const std::string &path, int32_t index, std::string &error);
  // Records in the registry now, for checks.
  static size_t Registry_Size();

  ~Installed_font();
  Installed_font(const Installed_font &) = delete;
  Installed_font &operator=(const Installed_font &) = delete;

  FT_FaceRec_ *Face() const { return face; }
  // The file's name without folder and extension.
  const std::string &Face_Name() const { return faceName; }

 private:
  Installed_font() = default;

  std::string key;
  std::string faceName;
  // The face reads from these bytes for as long as it lives; empty for a
  // system font, which the engine reads from its file.
  std::vector<uint8_t> bytes;
  FT_FaceRec_ *face = nullptr;
};
