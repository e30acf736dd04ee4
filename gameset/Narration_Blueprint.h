#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <string>

class Sound_Handle;

// A NARRATION block: one WAV file of spoken text, streamed when played.
// Holds one reference of its handle, given back when it is destroyed.
class Narration_Blueprint : public Named_Blueprint {
 public:
  explicit Narration_Blueprint(Text_File_Parser &parser);
  ~Narration_Blueprint() override;

  // SOUND_FILE, then the named blueprint's words. A later SOUND_FILE
  // replaces the file and its handle.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  const std::string &Get_File() const { return file; }
  // Null when the file did not open or sound is off.
  Sound_Handle *Get_Handle() const { return handle; }

  static inline Named_Blueprint_Mapper<Narration_Blueprint> Registry;

 private:
  void Release_Handle();

  std::string file;
  Sound_Handle *handle = nullptr;
};
