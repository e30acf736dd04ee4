#include "gameset/Game_Set.h"

#include "core/Diagnostic_Trace.h"
#include "core/Equation_Keywords.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "core/Text_File_Parser.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Blueprint.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Definition_References.h"
#include "gameset/Folder_Listing_Cache.h"
#include "gameset/Game_Set_Equation_Node_Factory.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Name_Registry.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "platform/Message_Box.h"

namespace {

const char *const SUPPORTED_VERSION = "3.1";

std::string Folder_Of(const std::string &path) {
  const size_t lastSeparator = path.rfind('\\');
  return lastSeparator == std::string::npos ? std::string() : path.substr(0, lastSeparator + 1);
}

int32_t File_Type_From_Keyword(const int32_t keyword, const int32_t unchanged) {
  switch (keyword) {
    case GSK_CORE:
      return Game_Set_File::CORE;
    case GSK_COMPONENT:
      return Game_Set_File::COMPONENT;
    case GSK_CORE_EXTENSION:
      return Game_Set_File::CORE_EXTENSION;
    case GSK_SCENARIO_EXTENSION:
      return Game_Set_File::SCENARIO_EXTENSION;
    default:
      return unchanged;
  }
}

// A parser of game-set files, which may hold equations; null when the file
// cannot be opened. The parser reads the file's mapped bytes, so the file
// gives its descriptor back at once: files waiting on the files they link
// hold none.
std::unique_ptr<Text_File_Parser> Open_Parser(const std::string &path) {
  Game_file_manager *const manager = Game_file_manager::Get();
  File *const file =
      manager == nullptr ? nullptr : manager->Open_Narrow(path, false, true, false, false, false);
  if (file == nullptr) {
    return nullptr;
  }
  // The parser holds the file from here on, also when it refuses it.
  auto parser = std::make_unique<Text_File_Parser>(file, &Game_Set_Keyword_Table());
  if (!parser->OK) {
    return nullptr;
  }
  file->Close();
  Add_Equation_Keyword_Table(*parser);
  return parser;
}

// Game-set text is ANSI; messages for the player are UTF-8.
std::string Ansi_To_Utf8(const std::string &text) { return Wide_To_Utf8(Ansi_To_Wide(text)); }

}  // namespace

bool Game_Set::Load(const std::string &rootPath) {
  OK = false;
  folderListings = std::make_unique<Folder_Listing_Cache>();
  const bool loaded = Run_Passes(rootPath);
  // The data may change between loads: the next one lists the folders anew.
  folderListings.reset();
  return loaded;
}

bool Game_Set::Run_Passes(const std::string &rootPath) {
  Text_File_Parser *const rootParser = Open_File(rootPath);
  if (rootParser == nullptr) {
    loadError = "The game set \"" + Ansi_To_Utf8(rootPath) + "\" cannot be opened";
    return false;
  }
  // Equations read by the passes may hold game operands.
  const Game_Set_Equation_Operands operands;
  Begin_Pass(1, "LOADING_PROGRESS_FIRST_PASS", rootParser->Get_File_Size());
  if (!First_Pass()) {
    Close_Parsers();
    End_Progress();
    return false;
  }
  // A blueprint may add blueprints here, which are then visited too.
  for (int32_t id = 0; id < Get_Blueprint_Count(); ++id) {
    if (Blueprint *const blueprint = Get_Blueprint(id)) {
      blueprint->After_First_Pass();
    }
  }
  const bool secondPassDone = Second_Pass();
  Close_Parsers();
  End_Progress();
  if (!secondPassDone) {
    return false;
  }
  // Evaluating a definition that reaches itself would never end.
  const std::string cycle = Definition_References::Find_Cycle();
  if (!cycle.empty()) {
    loadError = "The definition of \"" + Ansi_To_Utf8(cycle) + "\" reaches itself";
    return false;
  }
  OK = true;

  Third_Pass();
  if (services != nullptr) {
    defaultAnimation = services->Load_Animation(Get_Root_Folder() + "Last Resort\\DEFAULT.Anim3", texturesFolder);
  }
  Well_Known_Item_Ids::Resolve();
  Well_Known_Blueprints::Fill();
  return true;
}

Text_File_Parser *Game_Set::Open_File(const std::string &path) {
  std::unique_ptr<Text_File_Parser> parser = Open_Parser(path);
  if (parser == nullptr) {
    return nullptr;
  }
  auto file = std::make_unique<Game_Set_File>();
  file->path = path;
  file->folder = Folder_Of(path);
  file->parser = std::move(parser);
  currentFile = file.get();
  files.push_back(std::move(file));
  lowerCasePaths.insert(To_Lower_Ascii(path));
  return currentFile->parser.get();
}

bool Game_Set::Reopen_File(Game_Set_File &file) {
  file.parser = Open_Parser(file.path);
  if (file.parser == nullptr) {
    loadError = "The game-set file \"" + Ansi_To_Utf8(file.path) + "\" cannot be opened again";
    return false;
  }
  currentFile = &file;
  return true;
}

void Game_Set::Close_Parsers() {
  for (const std::unique_ptr<Game_Set_File> &file : files) {
    file->parser.reset();
  }
  currentFile = nullptr;
}

bool Game_Set::Read_Lines(Text_File_Parser &parser, const Line_Reader readLine) {
  while (parser.Next_Keyword()) {
    bool stop = false;
    if (!(this->*readLine)(parser, parser.Get_Keyword(), stop)) {
      return false;
    }
    if (stop) {
      return true;
    }
  }
  if (!parser.Get_Error().empty()) {
    Fail(parser, parser.Get_Error());
    return false;
  }
  return true;
}

bool Game_Set::First_Pass() {
  // A linked file is read as soon as its link is, before the rest of the
  // linking file, which waits meanwhile. The files waiting are listed here
  // rather than on the call stack, so a chain of links may be as long as the
  // data makes it.
  std::vector<size_t> waiting;
  size_t reading = 0;
  for (;;) {
    Game_Set_File &file = *files[reading];
    currentFile = &file;
    Text_File_Parser &parser = *file.parser;
    // Progress is told by the root file's lines.
    if (reading == 0) {
      parser.Set_Callback(this);
    }
    const size_t fileCount = files.size();
    const bool read = Read_Lines(parser, &Game_Set::First_Pass_Line);
    parser.Set_Callback(nullptr);
    // A linked file that fails its first pass fails the game set: its second
    // pass would meet blocks that were never made, or skip declarations.
    if (!read) {
      return false;
    }
    if (files.size() > fileCount) {
      // The reading stopped at a link, which opened the last file.
      waiting.push_back(reading);
      reading = files.size() - 1;
      continue;
    }
    file.parser.reset();
    if (waiting.empty()) {
      currentFile = nullptr;
      return true;
    }
    reading = waiting.back();
    waiting.pop_back();
  }
}

bool Game_Set::First_Pass_Line(Text_File_Parser &parser, const int32_t keyword, bool &stop) {
  switch (keyword) {
    case GSK_VERSION: {
      std::string version;
      parser.Read_Word(version, CONSUME);
      if (version != SUPPORTED_VERSION) {
        Fail(parser, "VERSION " + Ansi_To_Utf8(version) + " where " + SUPPORTED_VERSION + " is read");
        return false;
      }
      return true;
    }
    case GSK_NAME:
      parser.Read_Quoted_String(currentFile->name, CONSUME);
      return true;
    case GSK_CREATED_BY:
      parser.Read_Quoted_String(currentFile->createdBy, CONSUME);
      return true;
    case GSK_FILE_TYPE:
      currentFile->fileType = File_Type_From_Keyword(parser.Read_Keyword(CONSUME), currentFile->fileType);
      return true;
    case GSK_EOF:
      stop = true;
      return true;
    case GSK_LINK_GAME_SET:
      return Link_Game_Set(parser, stop);
    case GSK_TRIBUTES:
      parser.Skip_To_Keyword(GSK_END_TRIBUTES);
      return true;
    case GSK_SCALE_ALL_OBJECTS:
      scaleDeclared = true;
      parser.Read_Float(objectScale.x, CONSUME);
      parser.Read_Float(objectScale.y, CONSUME);
      parser.Read_Float(objectScale.z, CONSUME);
      return true;
    case GSK_DECLARE_ITEM:
    case GSK_INDIVIDUAL_ITEM:
    case GSK_BLUEPRINT_ITEM:
      Item_Declaration_Registry::Parse_Declaration(parser);
      return true;
    case GSK_DECLARE_ALIAS:
      Alias_Registry::Parse_Declaration(parser);
      return true;
    case GSK_ASSOCIATE_CATEGORY:
      Associate_Category_Registry::Parse_Declaration(parser);
      return true;
    default:
      break;
  }
  bool declarationDone = true;
  if (Parse_First_Pass_Declaration(parser, keyword, declarationDone)) {
    return declarationDone;
  }
  if (const Blueprint_Kind *const kind = Find_Block_Kind(keyword)) {
    return kind->firstPass(*this, parser, kind->closingWord);
  }
  if (const Blueprint_Kind *const kind = Find_Extension_Kind(keyword)) {
    // The second pass reads extensions, and fails there when the closing
    // word is missing.
    parser.Skip_To_Keyword(kind->extensionClosingWord);
  }
  return true;
}

bool Game_Set::Link_Game_Set(Text_File_Parser &parser, bool &stop) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const std::string linkedPath = Get_Root_Folder() + name;
  if (lowerCasePaths.count(To_Lower_Ascii(linkedPath)) != 0) {
    return true;
  }
  Game_Set_File *const linkingFile = currentFile;
  if (Open_File(linkedPath) == nullptr) {
    // The set loads on without what the file defines; a definition that
    // needs it fails later, and this names the cause.
    currentFile = linkingFile;
    std::string located = parser.Get_Located_Line();
    while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
      located.pop_back();
    }
    Diagnostic_Trace("Warning: %s: the linked game-set file \"%s\" cannot be opened and is passed over\n",
                     located.c_str(), Ansi_To_Utf8(linkedPath).c_str());
    return true;
  }
  // First_Pass reads the linked file before this file's next line.
  stop = true;
  return true;
}

bool Game_Set::Second_Pass() {
  const uint32_t fileCount = static_cast<uint32_t>(files.size());
  Begin_Pass(2, "LOADING_PROGRESS_SECOND_PASS", fileCount);
  for (uint32_t i = 0; i < fileCount; ++i) {
    Game_Set_File &file = *files[i];
    if (!Reopen_File(file) || !Read_Lines(*file.parser, &Game_Set::Second_Pass_Line)) {
      return false;
    }
    file.parser.reset();
    Report_Progress(2, i, fileCount);
  }
  currentFile = nullptr;
  return true;
}

bool Game_Set::Second_Pass_Line(Text_File_Parser &parser, const int32_t keyword, bool &stop) {
  if (keyword == GSK_EOF) {
    stop = true;
    return true;
  }
  if (keyword == GSK_DIPLOMATIC_LADDER) {
    parser.Skip_To_Keyword(GSK_END_DIPLOMATIC_LADDER);
    return true;
  }
  bool declarationDone = true;
  if (Parse_Second_Pass_Declaration(parser, keyword, declarationDone)) {
    return declarationDone;
  }
  const Blueprint_Kind *kind = Find_Block_Kind(keyword);
  int32_t closingWord = kind == nullptr ? 0 : kind->closingWord;
  if (kind == nullptr) {
    kind = Find_Extension_Kind(keyword);
    closingWord = kind == nullptr ? 0 : kind->extensionClosingWord;
  }
  if (kind == nullptr) {
    return true;
  }
  std::string name;
  switch (kind->secondPass(parser, closingWord, name)) {
    case Second_Pass_Result::BODY_PARSED:
      return true;
    case Second_Pass_Result::BODY_INVALID:
      Fail(parser, "the definition of \"" + Ansi_To_Utf8(name) + "\" is invalid");
      return false;
    case Second_Pass_Result::NAME_NOT_FOUND:
      break;
  }
  loadError = "An Entity was found in the second pass that was not discovered on the first pass of the GSF! '" +
              Ansi_To_Utf8(name) + "'\n";
  platform::Show_Message_Box(LOAD_ERROR_TITLE, loadError, platform::Message_Box_Buttons::Ok);
  return false;
}

void Game_Set::Third_Pass() {
  int32_t lateCount = 0;
  for (int32_t id = 0; id < Get_Blueprint_Count(); ++id) {
    const Blueprint *const blueprint = Get_Blueprint(id);
    if (blueprint != nullptr && blueprint->Needs_Late_Resolve()) {
      lateCount++;
    }
  }
  Begin_Pass(3, "LOADING_PROGRESS_THIRD_PASS", static_cast<uint32_t>(lateCount));
  uint32_t resolved = 0;
  for (int32_t id = 0; id < Get_Blueprint_Count(); ++id) {
    Blueprint *const blueprint = Get_Blueprint(id);
    if (blueprint != nullptr && blueprint->Needs_Late_Resolve()) {
      blueprint->Late_Resolve();
      Report_Progress(3, resolved, static_cast<uint32_t>(lateCount));
      resolved++;
    }
  }
  End_Progress();
}

void Game_Set::Fail(Text_File_Parser &parser, const std::string &reason) {
  if (!loadError.empty()) {
    return;
  }
  loadError = reason + "\n" + parser.Get_Located_Line();
}

void Game_Set::On_Line(Text_File_Parser &parser) { Report_Progress(1, parser.Get_Offset(), parser.Get_File_Size()); }

void Game_Set::Begin_Pass(const int32_t pass, const char *labelKey, const uint32_t range) const {
  if (services != nullptr) {
    services->Begin_Pass(pass, labelKey, range);
  }
}

void Game_Set::Report_Progress(const int32_t pass, const uint32_t position, const uint32_t range) const {
  if (services != nullptr) {
    services->Report_Progress(pass, position, range);
  }
}

void Game_Set::End_Progress() const {
  if (services != nullptr) {
    services->End_Progress();
  }
}
