/*
 * Fills a clip from its block, one keyword at a time. Names of files are stored with the game
 * set's root folder in front, texts are looked up in the string table while parsing, and pictures
 * are kept only after their numbers, rectangle and file have passed. The end of the block is where
 * the required animation is checked, so the lines may come in any order.
 */
#include "gameset/Clip_3D_Blueprint.h"

#include "core/CStringTable.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

namespace {

bool Opens(const std::string &file) {
  Game_file_manager *const files = Game_file_manager::Get();
  // Without a file manager the file counts as one that cannot be opened. The handle is given back
  // at once, since only the success of opening matters here.
  File *const opened = files != nullptr ? files->Open_Narrow(file, false, true, false, false, false) : nullptr;
  if (opened == nullptr) {
    return false;
  }
  opened->Release();
  return true;
}

}  // namespace

Clip_3D_Blueprint::Clip_3D_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Clip_3D_Blueprint::~Clip_3D_Blueprint() = default;

bool Clip_3D_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_CLIP_ANIMATION:
      Read_File_Name(parser, animationFile);
      return true;
    case GSK_CLIP_SOUND:
      Read_File_Name(parser, narrationFile);
      return true;
    case GSK_CLIP_CAMERA_PATH:
      Read_File_Name(parser, cameraPathFile);
      return true;
    case GSK_CLIP_MUSIC:
      Read_File_Name(parser, musicFile);
      return true;
    case GSK_CLIP_TEXT:
      Read_String_Key(parser, text, hasText);
      return true;
    case GSK_CLIP_TITLE:
      Read_String_Key(parser, title, hasTitle);
      return true;
    case GSK_CLIP_DISPLAY_SPRITE:
      Read_Sprite(parser);
      return true;
    case GSK_POST_CLIP_SEQUENCE:
      postClipSequence.Read(parser, GSK_END_POST_CLIP_SEQUENCE);
      return true;
    case END_OF_BLOCK:
      if (animationFile.empty()) {
        OK = false;
      }
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Clip_3D_Blueprint::Read_File_Name(Text_File_Parser &parser, std::string &file) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  // An empty name stays empty instead of becoming the bare root folder, because the checks for a
  // missing animation or picture file rely on empty().
  file = name.empty() ? std::string() : Game_Set::Get_Root_Folder() + name;
}

void Clip_3D_Blueprint::Read_String_Key(Text_File_Parser &parser, std::wstring &value, bool &has) {
  const wchar_t *const found = Global_String_Table().ReadLookup(parser);
  // The flag is kept apart from the text, so that an entry found with empty text still differs
  // from no entry.
  has = found != nullptr;
  value = has ? found : L"";
}

bool Clip_3D_Blueprint::Is_Sprite_Rectangle_Valid(const Sprite_Entry &sprite) {
  return sprite.left >= 0.0f && sprite.left < 1.0f && sprite.top >= 0.0f && sprite.top < 1.0f &&
         sprite.right > 0.0f && sprite.right <= 1.0f && sprite.bottom > 0.0f && sprite.bottom <= 1.0f &&
         sprite.left < sprite.right && sprite.top < sprite.bottom;
}

// Pictures that cannot be shown are left out without a word: the clip plays
// without them.
void Clip_3D_Blueprint::Read_Sprite(Text_File_Parser &parser) {
  Sprite_Entry sprite;
  Read_File_Name(parser, sprite.file);
  bool read = true;
  for (float *const value : {&sprite.left, &sprite.top, &sprite.right, &sprite.bottom, &sprite.start, &sprite.end}) {
    // The read stands before the && so that a failed number does not stop the remaining ones from
    // being read.
    read = parser.Read_Float(*value, CONSUME) && read;
  }
  if (read && !sprite.file.empty() && Is_Sprite_Rectangle_Valid(sprite) && Opens(sprite.file)) {
    sprites.push_back(std::move(sprite));
  }
}
