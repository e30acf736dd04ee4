/*
 * Loads a game set without a window and prints its contents: files, blueprints, declarations and
 * well-known items. Run_Gameset mounts the data, loads the language, installs the engine services
 * and then loads the set, since each step draws on the ones before. The printers read both the
 * Game_Set object and static registries that loading fills, so they run before Unload. Names are
 * converted from ANSI to UTF-8 on their way out. Models that fail to load are gathered by the
 * services and decide the exit status together with the load itself.
 */
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Alias_Registry.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Blueprint_Kinds.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "tools/qvtool/AI_Blueprint_Listing.h"
#include "tools/qvtool/Command_Body_Listing.h"
#include "tools/qvtool/Order_Task_Body_Printer.h"
#include "tools/qvtool/Package_Body_Printer.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Game-set text is ANSI; the terminal takes UTF-8.
std::string Gameset_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

// The number is an index into the table, so the order of the words is their meaning: 1 gives CORE,
// 4 gives SCENARIO_EXTENSION. A number outside 0 to 4 gives "?" instead of reading past the table;
// a new type needs both a word and a higher bound.
const char *File_Type_Name(const int32_t fileType) {
  static const char *const names[] = {"-", "CORE", "COMPONENT", "CORE_EXTENSION", "SCENARIO_EXTENSION"};
  return fileType >= 0 && fileType <= 4 ? names[fileType] : "?";
}

// Works as File_Type_Name does, for 0 to 3: 2 gives USED_BY_CLIENT and 4 gives "?". Items, aliases
// and associate categories share it.
const char *Visibility_Name(const int32_t visibility) {
  static const char *const names[] = {"-", "SERVER_ONLY", "USED_BY_CLIENT", "CRITICAL_FOR_CLIENT"};
  return visibility >= 0 && visibility <= 3 ? names[visibility] : "?";
}

// Path and name come from the game set and are converted; the type words are plain literals and
// are not.
void Print_Files(const Game_Set &gameSet) {
  std::printf("files:\n");
  for (const std::unique_ptr<Game_Set_File> &file : gameSet.Get_Files()) {
    std::printf("  %s  \"%s\" %s\n", Gameset_Shown(file->path).c_str(), Gameset_Shown(file->name).c_str(),
                File_Type_Name(file->fileType));
  }
}

// Under a reaction's line, the triggers it listens to; under a package
// receipt trigger's, its events and how many assessments it makes.
void Print_Reaction_Body(const Blueprint &blueprint) {
  // The casts decide what is printed, so this can be called for every blueprint; one that is
  // neither type prints nothing.
  if (const auto *const reaction = dynamic_cast<const Reaction_Blueprint *>(&blueprint)) {
    std::printf("    triggers:");
    for (const Package_Receipt_Trigger_Blueprint *const trigger : reaction->Get_Triggers()) {
      std::printf(" \"%s\"", Gameset_Shown(trigger->Get_Name()).c_str());
    }
    std::printf("\n");
  } else if (const auto *const trigger = dynamic_cast<const Package_Receipt_Trigger_Blueprint *>(&blueprint)) {
    std::printf("    events:");
    for (const int32_t gameEvent : trigger->Get_Game_Events()) {
      // Events are stored as numbers; the static Game_Events registry turns each one back into its
      // name.
      std::printf(" \"%s\"", Gameset_Shown(Game_Set::Game_Events.Get(gameEvent)).c_str());
    }
    // The leading line break ends the events line, which is left open by the loop.
    std::printf("\n    assessments: %zu\n", trigger->Get_Assessments().size());
  }
}

void Print_Blueprints(const Game_Set &gameSet) {
  std::printf("blueprints:\n");
  // Ids are the indices themselves, from 0 to the count less one. A discarded blueprint leaves a
  // null at its id and is still listed, so the gap in the numbering is explained.
  for (int32_t id = 0; id < gameSet.Get_Blueprint_Count(); ++id) {
    const Blueprint *const blueprint = gameSet.Get_Blueprint(id);
    if (blueprint == nullptr) {
      std::printf("  %d (discarded)\n", id);
      continue;
    }
    const int32_t kind = Find_Kind_Word_Of(id);
    const Named_Blueprint *const named = dynamic_cast<const Named_Blueprint *>(blueprint);
    // A kind of 0 means no keyword is known for the id, and the blueprint's own type name stands
    // in. A blueprint without a name shows as "". The converted name is a temporary that lasts
    // until printf returns.
    std::printf("  %d %s \"%s\"\n", id,
                kind == 0 ? blueprint->Get_Type_Name() : Game_Set_Keyword_Table().Get_Text(kind),
                named == nullptr ? "" : Gameset_Shown(named->Get_Name()).c_str());
    // Every blueprint goes to each body printer in turn. Print_Command_Body and
    // Print_Reaction_Body test the type themselves and stay silent when it is not theirs, so no
    // choice is made here.
    Print_Command_Body(*blueprint);
    Print_Order_Or_Task_Body(*blueprint);
    Print_Reaction_Body(*blueprint);
    Print_Package_Body(*blueprint);
    Print_AI_Blueprint_Body(*blueprint);
  }
}

// Puts a whole registry on one line, each name after its index, because other parts of the listing
// refer to entries by number. An empty registry leaves just the title and its colon.
void Gameset_Print_Names(const char *title, const Name_Registry &names) {
  std::printf("%s:", title);
  for (int32_t i = 0; i < names.Count(); ++i) {
    std::printf(" %d \"%s\"", i, Gameset_Shown(names.Get(i)).c_str());
  }
  std::printf("\n");
}

// Most of this comes from static registries; the game set itself supplies the defined values, the
// tributes and the ambient sound bounds.
void Print_Declarations(const Game_Set &gameSet) {
  std::printf("items:\n");
  for (int32_t i = 0; i < Item_Declaration_Registry::Count(); ++i) {
    std::printf("  %d \"%s\" %s\n", i, Gameset_Shown(Item_Declaration_Registry::Get_Item_Name(i)).c_str(),
                Visibility_Name(Item_Declaration_Registry::Get_Client_Visibility(i)));
  }
  std::printf("aliases:\n");
  for (int32_t i = 0; i < Alias_Registry::Names().Count(); ++i) {
    std::printf("  %d \"%s\" %s\n", i, Gameset_Shown(Alias_Registry::Names().Get(i)).c_str(),
                Visibility_Name(Alias_Registry::Get_Visibility(i)));
  }
  std::printf("associate categories:\n");
  for (int32_t i = 0; i < Associate_Category_Registry::Names().Count(); ++i) {
    // The colour is printed as eight hex digits, alpha first, so 0xFF00FF00 shows as FF00FF00.
    std::printf("  %d \"%s\" %s colour %08X\n", i, Gameset_Shown(Associate_Category_Registry::Names().Get(i)).c_str(),
                Visibility_Name(Associate_Category_Registry::Get_Visibility(i)),
                Associate_Category_Registry::Get_Colour(i).argb);
  }
  Gameset_Print_Names("animation tags", Game_Set::Animation_Tags);
  Gameset_Print_Names("appearance tags", Game_Set::Appearance_Tags);
  Gameset_Print_Names("type tags", Game_Set::Type_Tags);
  Gameset_Print_Names("value tags", Game_Set::Value_Tags);
  Gameset_Print_Names("sound tags", Game_Set::Sound_Tags);
  Gameset_Print_Names("music tags", Game_Set::Music_Tags);
  Gameset_Print_Names("indicator tags", Game_Set::Indicator_Tags);
  Gameset_Print_Names("special effect tags", Game_Set::Special_Effect_Tags);
  Gameset_Print_Names("task categories", Game_Set::Task_Categories);
  Gameset_Print_Names("order categories", Game_Set::Order_Categories);
  Gameset_Print_Names("attachment point types", Game_Set::Attachment_Point_Types);
  Gameset_Print_Names("events", Game_Set::Game_Events);
  std::printf("defined values:");
  // Names and values live apart, the names in a static registry and the values in the game set.
  // The same index must address both.
  for (int32_t i = 0; i < Game_Set::Defined_Value_Names.Count(); ++i) {
    std::printf(" \"%s\" %g", Gameset_Shown(Game_Set::Defined_Value_Names.Get(i)).c_str(),
                static_cast<double>(gameSet.Get_Defined_Value(i)));
  }
  std::printf("\n");
  Gameset_Print_Names("diplomatic ladder", Game_Set::Diplomatic_Statuses);
  // The default status is an index into the ladder printed just above, so its name is looked up in
  // the same registry.
  std::printf("default diplomatic status: %d \"%s\"\n", Game_Set::Default_Diplomatic_Status,
              Gameset_Shown(Game_Set::Diplomatic_Statuses.Get(Game_Set::Default_Diplomatic_Status)).c_str());
  std::printf("tributes:");
  for (int32_t i = 0; i < gameSet.Get_Tribute_Count(); ++i) {
    std::printf(" %d \"%s\"", gameSet.Get_Tribute_Item(i), Gameset_Shown(gameSet.Get_Tribute_Item_Name(i)).c_str());
  }
  // Starts with a line break because the tributes line is still open.
  std::printf("\nambient sound bounds: %d %d\n", gameSet.Get_Ambient_Sound_Lower_Bound(),
              gameSet.Get_Ambient_Sound_Upper_Bound());
}

void Print_Well_Known_Items() {
  // The item count doubles as the mark for an undeclared item, as it is one past the last valid
  // id: with 12 items the ids run from 0 to 11, and 12 means undeclared. The heading prints the
  // number so the lines below can be read.
  std::printf("well-known items (%d means undeclared):\n", Item_Declaration_Registry::Count());
  for (int32_t item = 0; item < Well_Known_Item_Ids::COUNT; ++item) {
    const Well_Known_Item_Ids::Item which = static_cast<Well_Known_Item_Ids::Item>(item);
    std::printf("  \"%s\" %d\n", Well_Known_Item_Ids::Get_Name(which), Well_Known_Item_Ids::Get(which));
  }
}

// Loads the game set at ROOT (a game path such as
// "Quellvane Game Set\\Demo.gsf") from the data areas in DIR (the working
// bundled demo data by default) and prints what it holds. Exit status 0 when it
// loads with every model it names, 1 when it does not load or a model does
// not (what loaded is printed all the same), 2 for a wrong command line.
int Run_Gameset(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  // Take_Data_Option leaves the other words in data.rest, and exactly one, the root, must remain.
  if (!Take_Data_Option(arguments, data) || data.rest.size() != 1) {
    std::fprintf(stderr, "usage: qvtool gameset [--data DIR] ROOT\n");
    return 2;
  }
  if (!Mount_Data_Option(data, "gameset")) {
    return 1;
  }
  // Game-set lines name the language's keys, so the language loads first,
  // as in the program; data without one (test data) loads without it.
  Global_String_Table().Load("Languages\\Language");
  const std::string &rootArgument = data.rest[0];
  std::string root;
  // The loader is given the root in ANSI like the rest of the game-set text, while rootArgument
  // keeps the UTF-8 form for the terminal.
  Wide_To_Ansi(Utf8_To_Wide(rootArgument), root);
  // Without a window the models still load through the engine's caches.
  Engine_Game_Set_Services services(Engine_options::Instance().enable_high_quality_animations_v2.Get() != 0, 1);
  // Must come before the load, which reaches the models through these services. They are a local
  // object, so the game set is unloaded below while they still exist.
  services.Install();
  const bool loaded = Game_Set::Load_Or_Reuse(root);
  // Printed whether or not the set loaded, since a failed model is worth knowing in both cases.
  for (const Engine_Game_Set_Services::Failed_load &failed : services.Failed_Loads()) {
    std::fprintf(stderr, "model not loaded: \"%s\": %s\n", failed.path.c_str(), failed.reason.c_str());
  }
  if (loaded) {
    // A model that did not load leaves the rest of the game set whole: it
    // is listed, and the models that failed are named above.
    const Game_Set &gameSet = *Game_Set::Get_Current();
    std::printf("game set \"%s\"\n", rootArgument.c_str());
    Print_Files(gameSet);
    Print_Blueprints(gameSet);
    Print_Declarations(gameSet);
    Print_Well_Known_Items();
    std::printf("models loaded: %zu\n", services.Animations().Size());
  } else {
    std::fprintf(stderr, "%s: %s\n", Game_Set::LOAD_ERROR_TITLE, Game_Set::Get_Load_Error().c_str());
  }
  // Two conditions make a whole game set: it loaded, and no model failed. With a loaded set and
  // two failed models the listing is printed, the count of 2 goes to standard error and the exit
  // status is 1.
  const bool whole = loaded && services.Failed_Loads().empty();
  if (loaded && !whole) {
    std::fprintf(stderr, "%zu model(s) named by the game set did not load\n", services.Failed_Loads().size());
  }
  // Reached after success and failure alike. The set goes first, then the file manager it was
  // loaded through.
  Game_Set::Unload();
  Delete_Game_File_Manager();
  return whole ? 0 : 1;
}

const Qvtool_Command_Registration gamesetRegistration("gameset", "gameset [--data DIR] ROOT", Run_Gameset);

}  // namespace
