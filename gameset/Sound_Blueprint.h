#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"
#include "gameset/Sound_Placement.h"

#include <cstdint>
#include <string>
#include <vector>

// A SOUND block: one or more WAV files and the 3D parameters they play with.
// Entity blocks name it with MAP_SOUND_TAG_TO, which records a use; when the
// game set resolves it, each use puts every file into its owner's sound map.
class Sound_Blueprint : public Named_Blueprint {
 public:
  // Which list of a sound map a use fills: the NEAR or FAR word's keyword,
  // any other word's keyword (which fills none).
  struct Use {
    Named_Blueprint *owner = nullptr;
    std::string soundName;
    int32_t listChoice = 0;
    int32_t band = 0;
    int32_t tag = 0;
  };

  explicit Sound_Blueprint(Text_File_Parser &parser);

  // SOUND_FILE, START_DIST, MUTE_DIST, GRADIENT_START_DIST, VELOCITY,
  // ROLLOFF and GROUP, then the named blueprint's words.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  bool Needs_Late_Resolve() const override { return true; }
  // Each use in turn gets a handle of every file, with the block's 3D
  // parameters copied into it, in its owner's sound map. A file that does
  // not open is skipped.
  void Late_Resolve() override;

  // Called by the sound-map reader for each MAP_SOUND_TAG_TO naming this.
  void Register_Use(int32_t tag, int32_t band, int32_t listChoice, const std::string &soundName,
                    Named_Blueprint &owner);

  // Full paths, in SOUND_FILE order.
  const std::vector<std::string> &Get_Files() const { return files; }
  // START_DIST, MUTE_DIST, GRADIENT_START_DIST, VELOCITY and ROLLOFF.
  const Sound_Placement &Get_Placement() const { return placement; }
  // Kept with the blueprint; no sound reads it.
  int32_t Get_Group() const { return group; }
  const std::vector<Use> &Get_Uses() const { return uses; }

  static inline Named_Blueprint_Mapper<Sound_Blueprint> Registry;

 private:
  std::vector<std::string> files;
  int32_t group = 1;
  Sound_Placement placement;
  std::vector<Use> uses;
};
