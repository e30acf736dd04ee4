/*
 * Runs the qvtool command "sound", which plays requested sounds on a headless device and reports
 * what starts and stops. Run_Sound parses the options, mounts the data, reopens the sound world
 * and attaches the printer as voice observer. A Sound_Run then makes the requests at time 0, steps
 * the clock frame by frame and shuts the manager down. Voice events reach the printer through the
 * observer, while music is polled by Watch_Music. Failed requests are counted and not fatal, so
 * the remaining ones still run and the count decides the exit code.
 */
#include "core/Game_File_Bytes.h"
#include "core/Game_file_manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Name_Registry.h"
#include "gameset/Sound_Map.h"
#include "interface/Headless_Sound.h"
#include "platform/Audio_Format.h"
#include "platform/Mpeg_Audio_Decoder.h"
#include "sound/Pcm_Layout.h"
#include "sound/Sound_Device.h"
#include "sound/Sound_Frame_Clock.h"
#include "sound/Sound_Handle.h"
#include "sound/Sound_Source_Link.h"
#include "sound/Wave_Sample_Loader.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Qvtool_World.h"
#include "tools/qvtool/Sound_Event_Printer.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *SOUND_USAGE =
    "sound [--data DIR] [--gameset ROOT] [--select BLUEPRINT TAG COUNT]... [--play NAME]... [--loop NAME]... "
    "[--stream NAME] [--music TRACK] [--fade-at T] [--seconds S] [--wav OUT]";
// Ten minutes of 44,100 Hz stereo are some 100 MB of WAV: plenty for any
// sound, and a bound on what a mistyped number writes.
constexpr double LONGEST_RUN_SECONDS = 600.0;
// More merged requests than a crowd of a whole army would make.
constexpr int32_t MOST_MERGED_REQUESTS = 1000;

struct Sound_Selection {
  std::string blueprint;
  std::string tag;
  int32_t count = 0;
};

// Repeatable options collect in the vectors; of the others, the last one given wins. The times are
// optional because absent differs from zero: a fade at 0 is valid, and a missing length lets the
// run end by itself.
struct Sound_Arguments {
  std::string gameSet;
  std::vector<Sound_Selection> selections;
  std::vector<std::string> plays;
  std::vector<std::string> loops;
  std::string stream;
  std::string music;
  std::optional<double> fadeAt;
  std::optional<double> seconds;
  std::string wav;
};

// The whole text must be a number from 0 to LONGEST_RUN_SECONDS, so "2.5" passes while "2.5s" and
// "601" fail. std::from_chars also reads "inf" and "nan", which is why the value is tested for
// being finite. On failure out keeps its former value.
bool Parse_Time(const std::string &text, std::optional<double> &out) {
  double value = 0.0;
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || last != end || !std::isfinite(value) || value < 0.0 || value > LONGEST_RUN_SECONDS) {
    return false;
  }
  out = value;
  return true;
}

bool Sound_Parse_Count(const std::string &text, int32_t &out) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end && out >= 1 && out <= MOST_MERGED_REQUESTS;
}

// One option and its values, from arguments[i] on; i ends on its last value.
bool Sound_Parse_Option(const std::vector<std::string> &arguments, size_t &i, Sound_Arguments &out) {
  const std::string &word = arguments[i];
  // Values still available after the option word. The caller keeps i below the size, so the
  // subtraction can't wrap around.
  const size_t left = arguments.size() - i - 1;
  if (word == "--select") {
    if (left < 3) {
      return false;
    }
    Sound_Selection selection{arguments[i + 1], arguments[i + 2], 0};
    // Moves i onto COUNT, the last of the three values. The entry is stored with count 0 first and
    // the number is parsed straight into it; a bad count fails the whole command line.
    i += 3;
    out.selections.push_back(selection);
    return Sound_Parse_Count(arguments[i], out.selections.back().count);
  }
  if (left < 1) {
    return false;
  }
  // word stays bound to the option's own element, so advancing i here doesn't disturb the
  // comparisons below.
  const std::string &value = arguments[++i];
  if (word == "--gameset") {
    out.gameSet = value;
  } else if (word == "--play") {
    out.plays.push_back(value);
  } else if (word == "--loop") {
    out.loops.push_back(value);
  } else if (word == "--stream") {
    out.stream = value;
  } else if (word == "--music") {
    out.music = value;
  } else if (word == "--wav") {
    out.wav = value;
  } else if (word == "--fade-at") {
    return Parse_Time(value, out.fadeAt);
  } else if (word == "--seconds") {
    // A length of 0 is refused, unlike a fade time of 0. The dereference is reached only once
    // Parse_Time has filled the value.
    return Parse_Time(value, out.seconds) && *out.seconds > 0.0;
  } else {
    return false;
  }
  return true;
}

bool Parse_Sound_Arguments(const std::vector<std::string> &arguments, Sound_Arguments &out) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (!Sound_Parse_Option(arguments, i, out)) {
      return false;
    }
  }
  // A selection looks up blueprints and tags, which come from a game set, so --select without
  // --gameset is a usage error.
  return out.selections.empty() || !out.gameSet.empty();
}


// The run: the manager on the frame clock, the requests made at time 0 and
// the error lines counted.
class Sound_Run {
 public:
  Sound_Run(Headless_Sound &sound, Sound_Event_Printer &printer)
      : sound(sound), manager(sound.Manager()), clock(sound.Clock()), printer(printer) {}

  void Error(const std::string &text) {
    std::fprintf(stderr, "sound: %s\n", text.c_str());
    ++errors;
  }
  int32_t Errors() const { return errors; }

  // A sample played flat from the start, on a tag of its own so that no
  // two requests merge.
  void Play(const std::string &name, bool looped);
  void Stream(const std::string &name);
  void Music(const std::string &track);
  // Prints what the blueprint's map chooses and, when play is set, makes
  // count requests of the tag that merge into one.
  void Select(const Sound_Selection &selection, const Game_Set_Manifestor_Services &blueprints, bool play);
  void Run(std::optional<double> seconds, std::optional<double> fadeAt);
  void Finish();

 private:
  Sound_Handle *Wave_Handle(const std::string &name);
  Sound_Source_Link &New_Link();
  bool Anything_Heard() const;
  void Watch_Music();

  Headless_Sound &sound;
  Game_Sound_Manager &manager;
  const Sound_Frame_Clock &clock;
  Sound_Event_Printer &printer;
  // A deque, because adding at the end leaves references to earlier links valid; a vector could
  // move them when it grows. The links live as long as the run, past the manager's shutdown in
  // Finish.
  std::deque<Sound_Source_Link> links;
  int32_t nextTag = 0;
  int32_t errors = 0;
  std::string track;
  // The music state at the last Watch_Music call, kept so that only a change prints a line.
  bool musicHeard = false;
};

// Returns null after counting an error, either when the manager has no handle for the name or when
// the file isn't PCM WAV. The loader and the layout serve only this check and are dropped; playing
// goes through the handle.
Sound_Handle *Sound_Run::Wave_Handle(const std::string &name) {
  Sound_Handle *const handle = manager.Get_Sound_Handle(name);
  if (handle == nullptr) {
    Error("\"" + name + "\": no such file");
    return nullptr;
  }
  const Wave_Sample_Loader loader(name);
  platform::Audio_Format layout;
  if (!loader.OK() || !Pcm_Layout_Of(loader.Format().formatTag, loader.Format().channels,
                                      loader.Format().samplesPerSec, loader.Format().blockAlign, layout)) {
    Error("\"" + name + "\": no WAV file of PCM sound");
    return nullptr;
  }
  return handle;
}

Sound_Source_Link &Sound_Run::New_Link() {
  links.emplace_back();
  return links.back();
}

void Sound_Run::Play(const std::string &name, const bool looped) {
  Sound_Handle *const handle = Wave_Handle(name);
  if (handle == nullptr) {
    return;
  }
  Sound_Source_Link &link = New_Link();
  // The sample is fixed here, whereas Select fills in a sound map and an owner instead.
  link.selected = handle;
  if (!manager.Add_Source(nextTag++, link, looped)) {
    Error("\"" + name + "\": the sound manager refuses it");
  }
}

void Sound_Run::Stream(const std::string &name) {
  if (Sound_Handle *const handle = Wave_Handle(name)) {
    if (!manager.Stream(*handle, New_Link())) {
      Error("\"" + name + "\": the sound manager refuses it");
    }
  }
}

// Reads and opens the track with a decoder of its own first, so a missing file and undecodable
// data get separate messages before the manager is asked to play.
void Sound_Run::Music(const std::string &name) {
  std::vector<uint8_t> bytes;
  if (!Read_Game_File_Bytes(name, bytes) || bytes.empty()) {
    Error("\"" + name + "\": no such file");
    return;
  }
  platform::Mpeg_Audio_Decoder decoder;
  if (!decoder.Open(bytes)) {
    Error("\"" + name + "\": " + decoder.Error());
    return;
  }
  // Set before Watch_Music runs, since that prints this name. Watching at once gives music that is
  // already playing its start line before the first frame.
  track = name;
  if (!manager.Play_Music(name)) {
    Error("\"" + name + "\": the music player refuses it");
  }
  Watch_Music();
}

// The first blueprint whose name matches, ignoring ASCII case, or null. Empty slots in the list
// are skipped.
const Manifestor_Blueprint *Find_Blueprint(const Game_Set_Manifestor_Services &blueprints, const std::string &name) {
  for (int32_t i = 0; i < blueprints.Blueprint_Count(); ++i) {
    const Manifestor_Blueprint *const blueprint = blueprints.Manifestor_At(i);
    if (blueprint != nullptr && Equal_Ignoring_Ascii_Case(blueprints.Blueprint_Name(*blueprint), name)) {
      return blueprint;
    }
  }
  return nullptr;
}

void Sound_Run::Select(const Sound_Selection &selection, const Game_Set_Manifestor_Services &blueprints,
                       const bool play) {
  const Manifestor_Blueprint *const blueprint = Find_Blueprint(blueprints, selection.blueprint);
  if (blueprint == nullptr) {
    Error("\"" + selection.blueprint + "\": no such blueprint");
    return;
  }
  const int32_t tag = Sound_Map::Tag_Number(Game_Set::Sound_Tags.Find(selection.tag, false));
  if (tag == Sound_Map::UNDECLARED_TAG) {
    Error("\"" + selection.tag + "\": no such sound tag");
    return;
  }
  const Sound_Map *const map = blueprints.Sound_Map_Of(*blueprint);
  // A blueprint without a map, or a map that selects nothing, prints "none" and isn't counted as
  // an error.
  const Sound_Handle *const chosen = map != nullptr ? map->Select_Sound(tag, selection.count) : nullptr;
  std::printf("select \"%s\" \"%s\" %d %s\n", selection.blueprint.c_str(), selection.tag.c_str(), selection.count,
              chosen != nullptr ? chosen->Name().c_str() : "none");
  // A count of 3 makes three requests with the same tag, map and owner, each with its own link.
  for (int32_t i = 0; play && chosen != nullptr && i < selection.count; ++i) {
    Sound_Source_Link &link = New_Link();
    link.soundMap = map;
    link.owner = blueprint;
    manager.Add_Source(tag, link, false);
  }
}

// True while a voice is on, music plays or a request is still waiting. Counting the requests keeps
// Run from ending before its first frame, when they have been made but no voice has started yet.
bool Sound_Run::Anything_Heard() const {
  const Sound_Device *const device = manager.Device();
  for (int32_t channel = 0; device != nullptr && channel <= device->Channel_Count(); ++channel) {
    if (device->Voice_On(channel) != nullptr) {
      return true;
    }
  }
  return manager.Is_Music_Playing() || manager.Request_Count() != 0;
}

void Sound_Run::Watch_Music() {
  const bool playing = manager.Is_Music_Playing();
  if (playing && !musicHeard) {
    printer.Music_Started(track);
  } else if (!playing && musicHeard) {
    printer.Music_Stopped(track);
  }
  musicHeard = playing;
}

// With a length given, the run lasts that long even in silence. Without one it ends once nothing
// is heard, or at 600 seconds, which stops an endless loop. The fade is issued once, at the first
// frame start at or after its time: with --seconds 2 and --fade-at 3 it never comes.
void Sound_Run::Run(const std::optional<double> seconds, const std::optional<double> fadeAt) {
  const double end = seconds.value_or(LONGEST_RUN_SECONDS);
  bool faded = false;
  while (static_cast<double>(clock.Elapsed_Ms()) / 1000.0 < end && (seconds.has_value() || Anything_Heard())) {
    if (fadeAt.has_value() && !faded && static_cast<double>(clock.Elapsed_Ms()) / 1000.0 >= *fadeAt) {
      manager.Fade_Out_Music();
      faded = true;
    }
    sound.Advance(Headless_Sound::FRAME_MS, nullptr, [this] { Watch_Music(); });
  }
}

void Sound_Run::Finish() {
  // What still plays stops now, with a line of its own.
  manager.Shutdown();
  // The voice observer doesn't report music, so one more poll is needed to print its stop line.
  Watch_Music();
}

int Run_Sound(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Sound_Arguments options;
  // Take_Data_Option has to go first, as it leaves in data.rest the arguments parsed next. Exit
  // codes are 2 for bad usage, 1 for a failed setup or any counted error, and 0 otherwise.
  if (!Take_Data_Option(arguments, data) || !Parse_Sound_Arguments(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", SOUND_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "sound")) {
    return 1;
  }
  // The world's own sound; no game runs here, so every request is taken,
  // wherever it is.
  Headless_Sound &sound = Qvtool_Sound();
  if (!sound.Reopen(false, options.wav)) {
    Delete_Game_File_Manager();
    return 1;
  }
  Game_Sound_Manager &manager = sound.Manager();
  Sound_Event_Printer printer(sound.Clock());
  // Attached before any request is made, so that no start goes unprinted. The printer is declared
  // outside the block below and so outlives the run that refers to it.
  manager.Device()->Set_Voice_Observer(&printer);
  int32_t errors = 0;
  {
    // The block destroys the run, its links and the services before the file manager is deleted.
    Sound_Run run(sound, printer);
    Engine_Game_Set_Services services(Engine_options::Instance().enable_high_quality_animations_v2.Get() != 0, 1);
    if (!options.gameSet.empty()) {
      services.Install();
      if (!Game_Set::Load_Or_Reuse(options.gameSet)) {
        run.Error(std::string(Game_Set::LOAD_ERROR_TITLE) + ": " + Game_Set::Get_Load_Error());
      }
    }
    // Requests of one blueprint are filed, merged and named by it.
    const Game_Set_Manifestor_Services blueprints;
    Manifestor_Services::Install(&blueprints);
    for (const Sound_Selection &selection : options.selections) {
      // Without --seconds a selection only prints its choice and makes no request.
      run.Select(selection, blueprints, options.seconds.has_value());
    }
    for (const std::string &name : options.plays) {
      run.Play(name, false);
    }
    for (const std::string &name : options.loops) {
      run.Play(name, true);
    }
    if (!options.stream.empty()) {
      run.Stream(options.stream);
    }
    if (!options.music.empty()) {
      run.Music(options.music);
    }
    // Selections without --seconds need no time to pass, so the clock isn't advanced for them.
    if (options.seconds.has_value() || options.selections.empty()) {
      run.Run(options.seconds, options.fadeAt);
    }
    // The game set's maps give their handles back while the manager is
    // still there to take them.
    Game_Set::Unload();
    run.Finish();
    // Uninstalled only after the shutdown, but before blueprints, a local, goes out of scope and
    // leaves the installed pointer dangling.
    Manifestor_Services::Install(nullptr);
    errors = run.Errors();
  }
  Delete_Game_File_Manager();
  return errors == 0 ? 0 : 1;
}

// Constructed during static initialisation, so the command is registered without a call from
// elsewhere in this code.
const Qvtool_Command_Registration soundRegistration("sound", SOUND_USAGE, Run_Sound);

}  // namespace
