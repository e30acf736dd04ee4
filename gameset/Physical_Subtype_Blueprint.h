#pragma once

#include "core/Vec3.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Sound_Map.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Appearance_Blueprint;
class Physical_Object_Blueprint;

// One visual variant of a physical object kind: its folder of animation
// files, its scale and random scale variation, and its looks by appearance
// tag. Belongs to its physical object blueprint.
class Physical_Subtype_Blueprint : public Named_Blueprint {
 public:
  // Reads the quoted name and sub-folder of a PHYSICAL_SUBTYPE line and its
  // block. A block without an appearance gets the folder's default look;
  // when that cannot be made the subtype is invalid.
  Physical_Subtype_Blueprint(Text_File_Parser &parser, Physical_Object_Blueprint &owner);
  // The subtype of a kind that declares none: the entity folder's default
  // look, or invalid when that cannot be made.
  Physical_Subtype_Blueprint(const std::string &name, Physical_Object_Blueprint &owner);
  ~Physical_Subtype_Blueprint() override;

  const char *Get_Type_Name() const override { return "Physical Subtype"; }
  // SCALE_APPEARANCE, VARY_X/Y/Z_SCALE and APPEARANCE, then the sound map's
  // words, then the named blueprint's.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  Physical_Object_Blueprint &Get_Owner() const { return owner; }
  // The variant's own sounds, filled by the sound words of its block.
  virtual Sound_Map &Get_Sound_Map() { return soundMap; }
  const Sound_Map &Get_Sound_Map() const { return soundMap; }
  // The entity folder followed by the sub-folder; ends in a backslash.
  const std::string &Get_Folder() const { return folder; }
  int32_t Get_Appearance_Count() const { return static_cast<int32_t>(appearances.size()); }
  // Null when the subtype has no look for the tag.
  const Appearance_Blueprint *Find_Appearance(int32_t appearanceTag) const;
  // The "Default" look; without one, a look drawn at random with the global
  // generator; null when there is none at all.
  const Appearance_Blueprint *Get_Default_Appearance() const;
  // Multiplies the vector by the subtype's scale, then by a random factor
  // per axis within its variation (drawn for z, y, then x).
  void Apply_Scale(Vec3<float> &scale) const;

 private:
  void Parse_Appearance(Text_File_Parser &parser);
  void Parse_Vary_Scale(Text_File_Parser &parser, float &minimum, float &maximum);
  bool Make_Default_Appearance();

  Physical_Object_Blueprint &owner;
  std::string folder;
  std::map<int32_t, std::unique_ptr<Appearance_Blueprint>> appearances;
  bool scaled = false;
  Vec3<float> scale = {1.0f, 1.0f, 1.0f};
  bool varied = false;
  Vec3<float> minimum = {1.0f, 1.0f, 1.0f};
  Vec3<float> maximum = {1.0f, 1.0f, 1.0f};
  Sound_Map soundMap;
};
