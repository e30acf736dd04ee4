#pragma once

#include "core/Vec3.h"
#include "sound/Sound_Chooser.h"

#include <cstdint>
#include <map>
#include <vector>

class Named_Blueprint;
class Sound_Handle;
class Text_File_Parser;

// Which sound an object makes for a sound tag. Entries are kept per tag and
// per count band: the count is the number of requests merged into one, so a
// blueprint can give one soldier one sound and a crowd another. Near and far
// lists give different sounds for close and distant listening; within a list
// the pick is random. A map with no sound for a tag asks the game set's
// global map.
//
// The map holds one reference of each handle entry, given back when the map
// is destroyed.
class Sound_Map : public Sound_Chooser {
 public:
  // A tag number that names no declared sound tag.
  static constexpr int32_t UNDECLARED_TAG = 255;

  Sound_Map() = default;
  Sound_Map(const Sound_Map &) = delete;
  Sound_Map &operator=(const Sound_Map &) = delete;
  ~Sound_Map() override;

  // Appends the handle to the list of (tag, band), taking over its
  // reference; a null handle adds nothing.
  void Add_Near_Sound(Sound_Handle *handle, int32_t tag, int32_t band);
  void Add_Far_Sound(Sound_Handle *handle, int32_t tag, int32_t band);

  // The near sound of the first band whose limit reaches the count (the
  // highest band when none does); without one, the global map's answer.
  Sound_Handle *Select_Sound(int32_t tag, int32_t count) const override;
  // As Select_Sound, from the near list when the position is near the
  // listener and the far list otherwise; a count beyond every band falls
  // back to the global map.
  Sound_Handle *Select_Sound_For_Position(int32_t tag, int32_t count, const Vec3<float> &position) const override;

  // MAP_SOUND_TAG, SIMPLE_MAP_SOUND_TAG, MAP_SOUND_TAG_TO and
  // LOOPED_SOUND_TAG_TO of an entity block; true for those four words, also
  // when the line adds nothing, false for any other.
  bool Parse_Keyword(Text_File_Parser &parser, Named_Blueprint &owner);
  // The rest of a GLOBAL_MAP_SOUND_TAG line, into this map; true.
  bool Parse_Global_Map_Sound_Tag(Text_File_Parser &parser);

  void Set_Global(bool global) { isGlobal = global; }
  bool Is_Global() const { return isGlobal; }
  // Whether any band of the tag holds a sound, near or far.
  bool Has_Tag(int32_t tag) const override { return tags.count(tag) != 0; }

  // The sound tag number a declared name travels as: its position among the
  // declarations modulo 256, UNDECLARED_TAG for a name not declared.
  static int32_t Tag_Number(int32_t declaredIndex);

 private:
  struct Band_Entry {
    std::vector<Sound_Handle *> nearSounds;
    std::vector<Sound_Handle *> farSounds;
  };
  using Bands = std::map<int32_t, Band_Entry>;

  Band_Entry &Entry(int32_t tag, int32_t band) { return tags[tag][band]; }
  const Sound_Map *Fallback() const;
  // The quoted tag name; false when it is undeclared.
  static bool Read_Tag(Text_File_Parser &parser, int32_t &tag);
  // Into the list the NEAR or FAR word names, taking over the handle's
  // reference; for any other word the reference is given back.
  void Add_To_List(Sound_Handle *handle, int32_t tag, int32_t band, int32_t listWord);
  void Parse_Map_Sound_Tag(Text_File_Parser &parser);
  void Parse_Simple_Map_Sound_Tag(Text_File_Parser &parser);
  void Parse_Map_Sound_Tag_To(Text_File_Parser &parser, Named_Blueprint &owner);
  void Parse_Looped_Sound_Tag_To(Text_File_Parser &parser);

  std::map<int32_t, Bands> tags;
  bool isGlobal = false;
};
