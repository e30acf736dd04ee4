#include "Build_Version.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwWidgetFactory.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Input_Script.h"
#include "clientserver/Client.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Command_Line.h"
#include "frontend/Command_Move_Option.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "frontend/Installed_World.h"
#include "core/CStringTable.h"
#include "frontend/Program_Options.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Save_On_Exit.h"
#include "frontend/Shell_Input.h"
#include "frontend/Startup_Checks.h"
#include "frontend/Startup_Precache.h"
#include "frontend/Termination_Signal.h"
#include "frontend/Unit_Report.h"
#include "frontend/Window_Title.h"
#include "frontend/Intro_Videos.h"
#include "platform/Gl_Render_System.h"
#include "players/Game_World.h"
#include "players/CUserProfileManager.h"
#include "players/User_Profile.h"
#include "players/Profile_Message_Box.h"
#include "interface/Ambient_Sounds.h"
#include "interface/Game_Sound_Manager.h"
#include "sound/Sound_Output.h"
#include "platform/Message_Box.h"
#include "platform/Window.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "terrain/Landscape_display.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Camera_orientation.h"
#include "v/Structures/Renderable.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "clientserver/Client.h"
#include "gameset/Game_Set.h"
#include "interface/Game.h"
#include "platform/Tick_Count.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The program: it checks the machine and its data, opens the game window,
// pre-loads the start-up lists, shows the front end until the player quits,
// and tears everything down in one order. Every fatal check tells the player
// in a box and ends with its own non-zero status through the same teardown.

namespace {

constexpr int EXIT_MOUNT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_GRAPHICS = 3;
constexpr int EXIT_START_UP_CHECK = 4;
constexpr int EXIT_COMMAND_LINE = 5;
constexpr int EXIT_INPUT_FAILED = 6;
constexpr int EXIT_LANGUAGE_FILE = 7;
constexpr int EXIT_SAVE_FAILED = 8;
constexpr int EXIT_WORLD_INCOMPLETE = 9;

constexpr const char *FONT = "fonts\\Drop_Shadow_White\\Drop_Shadow_White.font";
constexpr const char *CURSOR = "interface\\c_default.tga";

void Print_Version() {
  std::printf("%s %s (build %d)\n", QV_PRODUCT_NAME, QV_VERSION_STRING, QV_BUILD_NUMBER);
  std::fflush(stdout);
}

void Main_Show_Box(const std::string &title, const std::wstring &text) {
  platform::Show_Message_Box(title, Wide_To_Utf8(text), platform::Message_Box_Buttons::Ok);
}

// False when the game cannot run here; a machine short of swap is warned.
bool Check_Machine() {
  switch (Check_This_Machine()) {
    case Memory_Check::Too_Little_Memory:
      Main_Show_Box("Quellvane",
                    L"There is less than 128Mb of physical memory on this machine. Quellvane cannot continue");
      return false;
    case Memory_Check::Little_Swap:
      Main_Show_Box("Quellvane",
                    L"There is less than 290Mb of swap space on this machine. Quellvane will experience problems.");
      return true;
    case Memory_Check::Enough:
      return true;
  }
  return true;
}

bool Mount_Data(const std::string &dataFolder) {
  const Game_file_manager::Mount_Result result = Game_file_manager::Start(Utf8_To_Wide(dataFolder));
  if (result == Game_file_manager::MOUNTED) {
    return true;
  }
  // The player named the folder (or the build did): say which one.
  std::error_code error;
  const std::string text =
      std::filesystem::is_directory(dataFolder, error)
          ? std::string(Game_file_manager::Mount_Failure_Text(result)) + " The data folder is \"" + dataFolder + "\"."
          : "The data folder \"" + dataFolder + "\" does not exist.";
  platform::Show_Message_Box(Game_file_manager::MOUNT_FAILURE_CAPTION, text, platform::Message_Box_Buttons::Ok);
  return false;
}

// False, after the box, when the data is not this program's.
bool Check_Data_Version() {
  const int32_t build = Parse_Build_Number(Exe_File_Version());
  int32_t dataVersion = 0;
  CStringTable &strings = Global_String_Table();
  switch (Check_Data(build, dataVersion)) {
    case Data_Check::Old_Data:
      Main_Show_Box("", strings.Lookup(L"USING_OLD_DATA_MSG"));
      return false;
    case Data_Check::Wrong_Build:
      Main_Show_Box("QV Error",
                    Replace_Two_Numbers(strings.Lookup(L"WRONG_EXE_BUILD_FOR_DATA_MSG"), dataVersion, build));
      return false;
    case Data_Check::Good:
      return true;
  }
  return true;
}

void Report_No_Graphics() {
  CStringTable &strings = Global_String_Table();
  Main_Show_Box(Wide_To_Utf8(strings.Lookup(L"TITLE_CANNOT_INIT")), strings.Lookup(L"ERROR_NO_GRAPHICS"));
}

// The sound of a shown game follows the game camera: ambient sounds rise
// around it while the game runs with its interface shown, and the frame's
// requests are heard once the listener is placed.
void Update_Game_Sound(CQvApp &app, Sound_Manager &sound, Ambient_Sounds &ambient) {
  const Game *const game = app.GetGameWindow();
  Client *const client = Client::Instance();
  if (game == nullptr || !game->IsVisible() || client == nullptr) {
    return;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  // A briefing clip has the stage: no ambient sound rises while it plays.
  if (client->Is_Running() && client->Interface_Disable_Count() == 0 && !client->Is_Clip_Playing() &&
      gameSet != nullptr) {
    ambient.Update(*client, sound, gameSet->Get_Ambient_Sound_Lower_Bound(), gameSet->Get_Ambient_Sound_Upper_Bound(),
                   platform::GetTickCount());
  }
  const Vec2<float> &direction = client->Camera_Direction();
  const Matrix3x4_template<float> camera = Camera_Orientation(direction.x, direction.y, client->Camera_Position());
  sound.Update_Listener(&camera.m[0][0]);
  sound.Update();
}

// A game is played by a profile: a start from the command line takes the
// current one, else the first there is (the manager makes a default one when
// there is none), as the profile screen's OK would. With the profile chosen
// the profile screen is passed, so the front end the game comes back to, or
// a level that fails to load returns to, is the main menu.
void Choose_A_Profile(Retail_front_end *const frontEnd) {
  CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
  if (profiles == nullptr) {
    return;
  }
  if (profiles->GetCurrentProfile() == nullptr) {
    CUserProfileManager::Iterator iterator;
    if (const User_Profile *const first = profiles->GetFirstProfile(iterator)) {
      profiles->SetCurrentProfile(first->Get_Name());
    }
  }
  if (frontEnd != nullptr && profiles->GetCurrentProfile() != nullptr && !frontEnd->Get_Menu_Stack().empty() &&
      frontEnd->Get_Menu_Stack().back() == frontEnd->Get_Profile_Selection()) {
    front_end_pop_menu(*frontEnd);
  }
}

// The window, the engine and the front end for one run; torn down in the
// reverse order whichever way the run ends.
class Shell {
 public:
  explicit Shell(const Program_Options &options) : options(options) {}
  ~Shell();
  Shell(const Shell &) = delete;
  Shell &operator=(const Shell &) = delete;

  int Run();

 private:
  int Run_Front_End();

  void Start_Sound();

  const Program_Options &options;
  Input_Script script;
  // Made before the application object and deleted last; the game reaches
  // it through Sound_Manager::Instance while it lives.
  std::unique_ptr<Game_Sound_Manager> sound;
  Ambient_Sounds ambient;
  CQvApp *app = nullptr;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Platform_services> services;
  std::unique_ptr<Game_interface> facade;
  // The whole world the game runs, installed for the run; its models are
  // the game sets' services.
  std::unique_ptr<Installed_World> world;
  Engine_Game_Set_Services *gameSetServices = nullptr;
  std::unique_ptr<Startup_Precache> precache;
  std::unique_ptr<CPwGameRenderer> renderer;
  // Plain controls by kind, for code that builds them without their classes.
  std::unique_ptr<CPwWidgetFactory> widgetFactory;
  // The player's part in a run without one, from the intro videos on.
  std::unique_ptr<Shell_Input> input;
  // What --unit-report and --command-move ask of a running game; null
  // without them.
  std::unique_ptr<Unit_Report> unitReport;
  std::unique_ptr<Command_Move_Option> commandMove;
};

int Shell::Run() {
  if (!Check_Machine()) {
    return EXIT_START_UP_CHECK;
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  if (!Mount_Data(options.dataFolder)) {
    return EXIT_MOUNT_FAILED;
  }
  if (Global_String_Table().Load("Languages\\Language") == CStringTable::LOAD_TEXT_ERROR) {
    return EXIT_LANGUAGE_FILE;
  }
  if (!Check_Data_Version()) {
    return EXIT_START_UP_CHECK;
  }
  const CQvRegistryObj &settings = CQvRegistryObj::Get();
  sound = std::make_unique<Game_Sound_Manager>(settings.fxVolume, settings.musicVolume);
  sound->Bind_3D_Switch(&settings.play3DSound);
  Sound_Manager::Install(sound.get());
  app = &CQvApp::GetApp();
  CPwSkinManager::Instance().Register<CQuellvaneSkin>();
  widgetFactory = std::make_unique<CPwWidgetFactory>();
  Command_Line_Options &commandLine = Process_Command_Line();
  const Command_Line_Error error = Parse_Command_Line(options.commandLine, commandLine);
  if (error != Command_Line_Error::None) {
    Show_Command_Line_Error(error);
    return EXIT_COMMAND_LINE;
  }
  Warn_Of_Ignored_Command_Line(commandLine);
  if (!options.script.empty() && !script.Load(options.script)) {
    std::fprintf(stderr, "quellvane: %s\n", script.Error().c_str());
    return EXIT_INPUT_FAILED;
  }

  // Asked to end before there is a window to close: nothing is open yet.
  if (Termination_Signalled()) {
    return EXIT_SUCCESS;
  }
  Engine_options &engineOptions = Engine_options::Instance();
  window = std::make_unique<platform::Window>(Build_Window_Title(L""), engineOptions.default_screen_width.Get(),
                                              engineOptions.default_screen_height.Get(), false);
  services = std::make_unique<Platform_services>(window.get());
  std::unique_ptr<platform::Render_System> system;
  if (window->Is_Valid()) {
    system = std::make_unique<platform::Gl_Render_System>(*window);
  }
  facade = std::make_unique<Game_interface>(engineOptions, *services, std::move(system));
  world = std::make_unique<Installed_World>(engineOptions.enable_high_quality_animations_v2.Get() != 0);
  if (const std::string missing = world->Missing(); !missing.empty()) {
    std::fprintf(stderr, "quellvane: the world cannot run: the service \"%s\" is not installed\n", missing.c_str());
    return EXIT_WORLD_INCOMPLETE;
  }
  gameSetServices = &world->Models();
  Game_World::Install_Last_Map_Name_Store(
      [](const std::wstring &fileName) { CQvRegistryObj::Get().WriteString("", "LastMapName", fileName); });
  gameSetServices->Set_Material_Cache(&facade->Display()->Materials());
  gameSetServices->Set_Game_Interface(facade.get());
  // Maps loaded from here on, by the server or the client, are drawn on it,
  // and the replicas' models with them.
  Landscape_display::Install(facade->Display());
  Mesh_draw::Install();
  if (!facade->Set_Display_Mode_From_Options()) {
    // A device that failed inside its own driver has told the player already.
    if (!facade->Display()->Fatal_Device_Error()) {
      Report_No_Graphics();
    }
    return EXIT_NO_GRAPHICS;
  }
  input = std::make_unique<Shell_Input>(*window, dynamic_cast<DirectX_8::Driver *>(facade->Driver()),
                                        options.script.empty() ? nullptr : &script);
  if (!options.screenshot.empty()) {
    input->Set_Screenshot(options.screenshot, options.screenshotAfterMs);
  }
  input->Set_Frame_Limit(options.frames);
  if (!options.noIntro) {
    Play_Intro_Videos(*window, options.dataFolder, [this] { input->Pass(); });
  }
  if (!commandLine.join && !commandLine.host) {
    precache = std::make_unique<Startup_Precache>(*facade, engineOptions, *gameSetServices);
    precache->Run();
    std::printf("pre-cached %zu animations and %zu sprites\n", precache->Animations_Held(), precache->Sprites_Held());
    std::fflush(stdout);
  }
  Set_Game_Set_Engine_Paths(engineOptions);
  return Run_Front_End();
}

// The device opens before the front end, whose first title track plays on
// it. A run that writes a WAV file mixes without a card; one without a card
// runs silent.
void Shell::Start_Sound() {
  Sound_Output output;
  output.loopback = !options.wavFile.empty();
  output.wavFile = options.wavFile;
  // Without a listed output the music still plays; only a manager that gave
  // up altogether is shut down.
  if (!sound->Initialise(output) && !sound->Is_Enabled()) {
    sound->Shutdown();
  }
}

int Shell::Run_Front_End() {
  renderer = std::make_unique<CPwGameRenderer>(*facade, window.get());
  Start_Sound();
  app->InitFrontEnd(renderer.get(), facade.get());
  app->SetMessageWindow(window.get());
  app->Set_Title_Window(window.get());
  app->SetFont(FONT, false);
  app->SetCursor(CURSOR);
  Set_Profile_Message_Box(
      [](const std::wstring &title, const std::wstring &text) { PwMessageBox(title, text, PW_MESSAGE_BOX_OK, true); });
  // Game sets loaded from here on keep the screen alive while they load,
  // with their progress at the foot of the screen.
  gameSetServices->Set_Redraw([this] { app->RedrawNow(); });
  gameSetServices->Set_Progress_Parent(app);
  if (options.unitReportSeconds > 0.0) {
    unitReport = std::make_unique<Unit_Report>(options.unitReportSeconds);
  }
  if (options.commandMove) {
    commandMove = std::make_unique<Command_Move_Option>(options.commandMoveX, options.commandMoveZ);
  }
  Client::Set_Quit_After_Level_Start(options.quitAfterStart);
  Client::Set_Schematics_For_All(options.associations);
  if (options.loadWaitSeconds > 0) {
    app->Set_Load_Silence_Limit(options.loadWaitSeconds * 1000);
  }
  input->Front_End_Starts();
  app->SetInputHook([this] {
    input->Pass();
    Update_Game_Sound(*app, *sound, ambient);
    if (unitReport != nullptr) {
      unitReport->Update();
    }
    if (commandMove != nullptr) {
      commandMove->Update();
    }
  });
  app->onGameStart = [](const std::wstring &path) {
    std::printf("game start %s\n", Printable_Utf8(path).c_str());
    std::fflush(stdout);
  };
  app->onGameBegun = [this] { input->Restart_Frame_Clock(); };
  app->onGameEnd = [] {
    std::printf("game end\n");
    std::fflush(stdout);
  };
  if (!options.startGame.empty()) {
    Choose_A_Profile(app->GetFrontEnd());
    Start_Single_Player_Game(Utf8_To_Wide(options.startGame));
  }
  app->Run(true);
  app->SetInputHook({});
  int status = input->Failed() ? EXIT_INPUT_FAILED : EXIT_SUCCESS;
  if (!options.saveOnExit.empty() && app->GetGameWindow() != nullptr) {
    std::string why;
    if (Save_Running_Game(*app, options.saveOnExit, why)) {
      std::printf("saved Save_Games\\%s.sav\n", options.saveOnExit.c_str());
    } else {
      std::printf("save failed: %s\n", why.c_str());
      status = EXIT_SAVE_FAILED;
    }
    std::fflush(stdout);
  }
  app->onGameStart = nullptr;
  app->onGameEnd = nullptr;
  return status;
}

Shell::~Shell() {
  if (sound != nullptr && sound->Is_Enabled()) {
    sound->Shutdown();
  }
  if (gameSetServices != nullptr) {
    gameSetServices->Set_Progress_Parent(nullptr);
  }
  if (app != nullptr) {
    app->Destroy();
  }
  widgetFactory.reset();
  CUserProfileManager::ReleaseInstance();
  Set_Profile_Message_Box(nullptr);
  renderer.reset();
  CPwSkinManager::Destroy_Instance();
  if (precache != nullptr) {
    precache->Release();
  }
  if (facade != nullptr) {
    Landscape_display::Install(nullptr);
    Renderable::meshDraw = nullptr;
    facade->Shutdown();
  }
  Game_World::Install_Last_Map_Name_Store(nullptr);
  gameSetServices = nullptr;
  world.reset();
  facade.reset();
  services.reset();
  window.reset();
  // Writes the engine's options back; the store is saved with them.
  Engine_options::Destroy_Instance();
  Delete_Game_File_Manager();
  if (sound != nullptr) {
    Sound_Manager::Install(nullptr);
    sound.reset();
  }
}

}  // namespace

int main(int argc, char **argv) {
  Install_Termination_Signal_Handler();
  Program_Options options;
  options.dataFolder = QV_DEFAULT_DATA_DIR;
  std::string why;
  if (!Parse_Program_Options(std::vector<std::string>(argv + 1, argv + argc), options, why)) {
    std::fprintf(stderr, "quellvane: %s\n", why.c_str());
    Print_Program_Usage(QV_DEFAULT_DATA_DIR);
    return EXIT_USAGE;
  }
  if (options.help) {
    Print_Program_Usage(QV_DEFAULT_DATA_DIR);
    return EXIT_SUCCESS;
  }
  Print_Version();
  if (options.version) {
    return EXIT_SUCCESS;
  }
  // The settings are read before anything else of the game.
  CQvRegistryObj::Get();
  Shell shell(options);
  return shell.Run();
}
