#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <string>
#include <vector>

// A briefing scene played inside a running game: an animated model filmed
// along a camera path, with a title, a scrollable text, pictures shown for a
// while, a narration and music. A script starts it on chosen players'
// clients; once a client reports it over, the server runs its closing
// actions for that player.
class Clip_3D_Blueprint : public Named_Blueprint {
 public:
  // A picture over the clip: its edges as fractions of the screen and its
  // time on screen in seconds of clip time.
  struct Sprite_Entry {
    std::string file;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
  };

  explicit Clip_3D_Blueprint(Text_File_Parser &parser);
  ~Clip_3D_Blueprint() override;

  const char *Get_Type_Name() const override { return "3D Clip"; }
  // The CLIP_ lines and POST_CLIP_SEQUENCE; other words go to the base.
  // At the end of the block a clip without an animation turns invalid,
  // which fails the game set: it could not be played.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Files below the game set's root folder; empty when not named.
  const std::string &Get_Animation_File() const { return animationFile; }
  const std::string &Get_Camera_Path_File() const { return cameraPathFile; }
  const std::string &Get_Narration_File() const { return narrationFile; }
  const std::string &Get_Music_File() const { return musicFile; }
  // The string-table texts; null when the clip has none.
  const std::wstring *Get_Title() const { return hasTitle ? &title : nullptr; }
  const std::wstring *Get_Text() const { return hasText ? &text : nullptr; }
  const std::vector<Sprite_Entry> &Get_Sprites() const { return sprites; }
  Action_Sequence &Get_Post_Clip_Sequence() const { return postClipSequence; }

  // Whether a picture's rectangle lies on the screen with its left edge
  // before its right and its top above its bottom.
  static bool Is_Sprite_Rectangle_Valid(const Sprite_Entry &sprite);

  static inline Named_Blueprint_Mapper<Clip_3D_Blueprint> Registry;

 private:
  void Read_File_Name(Text_File_Parser &parser, std::string &file);
  void Read_String_Key(Text_File_Parser &parser, std::wstring &value, bool &has);
  void Read_Sprite(Text_File_Parser &parser);

  std::string animationFile;
  std::string cameraPathFile;
  std::string narrationFile;
  std::string musicFile;
  std::wstring title;
  bool hasTitle = false;
  std::wstring text;
  bool hasText = false;
  std::vector<Sprite_Entry> sprites;
  mutable Action_Sequence postClipSequence;
};
