/*
 * Plays one clip over the screen: an animated model seen along a camera path, timed pictures, text
 * that scrolls, narration and music. OnCreate builds the controls and the scene, OnShow requests a
 * start, and Update does the rest frame by frame until it returns false. Button and key handlers
 * mostly set flags (restartRequested, finished) that the next Update acts on, so a clip starts and
 * ends there and not inside an event. Pictures, scroll repeat and the caption change all run on
 * clipClock, which Restart sets back together with the times measured against it. Title, text,
 * model, path and sound may each be absent, so the methods test the pointers they need. OnDestroy
 * gives everything back, users before the things they use.
 */
#include "interface/Clip_Viewer.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "PelmWindows/Destroy_Widget.h"
#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "interface/Clip_viewer_renderable.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Switches.h"
#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Camera_path_player.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Viewport.h"

#include <cstdio>

namespace {

constexpr const char *CLIP_BUTTON_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
constexpr const char *CLIP_TITLE_FONT = "Fonts\\Morpheus\\30\\Morpheus - 30";
constexpr const char *TEXT_FONT = "Fonts\\Morpheus\\20\\Morpheus - 20";
constexpr const char *BACKDROP = "Interface\\InGame\\Briefing Backdrop.tga";

// The dark blue behind the text, opaque enough on the left to read on.
constexpr uint32_t GRADIENT_LEFT = 0xC80A033Fu;
// The same colour as on the left with zero alpha, so the shade fades out across the width without
// changing its tint.
constexpr uint32_t GRADIENT_RIGHT = 0x000A033Fu;

// The model's animation stops a little before the path does, so that its
// last frame is the one the camera ends on.
constexpr uint32_t ANIMATION_END_MARGIN_MS = 2;

// One offset and one mode for each side of a widget. Two sides counted from the same edge fix a
// size: the Skip button's 150 and 20 from the far edge make it 130 wide, and its 50 and 20 make it
// 30 high.
struct Edges {
  int32_t left;
  int32_t leftMode;
  int32_t top;
  int32_t topMode;
  int32_t right;
  int32_t rightMode;
  int32_t bottom;
  int32_t bottomMode;
};

constexpr int32_t CLIP_NEAR = CPwWidget::EDGE_FROM_NEAR;
constexpr int32_t CLIP_FAR = CPwWidget::EDGE_FROM_FAR;

constexpr Edges SKIP_EDGES = {150, CLIP_FAR, 50, CLIP_FAR, 20, CLIP_FAR, 20, CLIP_FAR};
// Ends at 170 where the Skip button begins at 150, which leaves a gap of 20 between two buttons of
// equal width.
constexpr Edges REPEAT_EDGES = {300, CLIP_FAR, 50, CLIP_FAR, 170, CLIP_FAR, 20, CLIP_FAR};
constexpr Edges TITLE_EDGES = {10, CLIP_NEAR, 30, CLIP_NEAR, 240, CLIP_NEAR, 35, CLIP_NEAR};
constexpr Edges UP_EDGES = {70, CLIP_NEAR, 50, CLIP_FAR, 100, CLIP_NEAR, 20, CLIP_FAR};
constexpr Edges DOWN_EDGES = {140, CLIP_NEAR, 50, CLIP_FAR, 170, CLIP_NEAR, 20, CLIP_FAR};

void Clip_Place(CPwWidget &widget, const Edges &edges) {
  widget.SetLeft(edges.left, edges.leftMode);
  widget.SetTop(edges.top, edges.topMode);
  widget.SetRight(edges.right, edges.rightMode);
  widget.SetBottom(edges.bottom, edges.bottomMode);
}

CPwSkin *Clip_Game_Skin() { return CPwSkinManager::Instance().FindSkin(CQuellvaneSkin::ID); }

// The command stays the caller's: the button is handed a bare pointer, so the command has to
// outlive it. The scroll buttons are not made here because they use their own images in place of
// the skin and a caption.
CPwButton *Make_Button(CPwWidget &owner, const char *name, const wchar_t *key, CPwCommand *command) {
  CPwButton *const button = new CPwButton;
  button->SetName(name);
  button->SetText(Global_String_Table().Lookup(key));
  button->SetSkin(Clip_Game_Skin(), false);
  button->SetFont(CLIP_BUTTON_FONT, false);
  button->AddCommand(PW_EVENT_CLICK, command);
  button->Show(true);
  owner.AddChild(button);
  return button;
}

// The clip's music plays louder than the narration beside it; a narration
// at full volume leaves the music at -2500.
int32_t Clip_Music_Volume(const int32_t secondVolume) {
  // Zero needs its own case because scaling would leave it at zero. Other values are scaled and
  // cut towards zero: -1000 becomes -2150.
  return secondVolume == 0 ? -2500 : static_cast<int32_t>(2.15 * secondVolume);
}

}  // namespace

Clip_Viewer::Clip_Viewer(const Clip_3D_Blueprint &clip, Game_interface *facade) : clip(clip), facade(facade) {}

Clip_Viewer::~Clip_Viewer() = default;

void Clip_Viewer::OnCreate() {
  // A second call would otherwise build a second set of controls and overwrite the pointers to the
  // first.
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  Create_Controls();
  Create_Scene();
  Preload_Sprites();
}

void Clip_Viewer::Create_Controls() {
  // The viewer owns the commands and the buttons refer to them, which is why OnDestroy resets them
  // after the buttons are gone.
  skipCommand = std::make_unique<TPwCommand<Clip_Viewer>>(this, &Clip_Viewer::Skip, this);
  repeatCommand = std::make_unique<TPwCommand<Clip_Viewer>>(this, &Clip_Viewer::Repeat, this);
  skipButton = Make_Button(*this, "Skip Button", L"BRIEFING_SKIP_BUTTON", skipCommand.get());
  Clip_Place(*skipButton, SKIP_EDGES);
  repeatButton = Make_Button(*this, "Repeat Button", L"BRIEFING_REPEAT_BUTTON", repeatCommand.get());
  Clip_Place(*repeatButton, REPEAT_EDGES);
  if (const std::wstring *const title = clip.Get_Title()) {
    titleLabel = new CPwLabel;
    titleLabel->SetName("Clip Title");
    titleLabel->text = *title;
    titleLabel->SetFont(CLIP_TITLE_FONT, false);
    titleLabel->SetColour(GOLD, false);
    titleLabel->Show(true);
    AddChild(titleLabel);
    Clip_Place(*titleLabel, TITLE_EDGES);
  }
  const std::wstring *const text = clip.Get_Text();
  // A clip without text gets no text block, scroll buttons or scroll commands. A non-null
  // textBlock therefore also tells the other methods that both scroll buttons exist.
  if (text == nullptr) {
    return;
  }
  textBlock = new CPwTextBlock;
  textBlock->SetText(*text);
  textBlock->SetFont(TEXT_FONT, false);
  textBlock->SetColour(GOLD, false);
  textBlock->Show(true);
  AddChild(textBlock);
  // The text takes a fixed share of the width, whatever the screen.
  textBlock->SetRectValues(0.0f, 0.0f, 0.35f, 0.0f);
  // These follow SetRectValues and replace its left, top and bottom, leaving the right side at
  // 0.35 of the width. The bottom offset of 55 keeps the text 5 clear of the scroll buttons, whose
  // tops are at 50.
  textBlock->SetLeft(10, CLIP_NEAR);
  textBlock->SetTop(60, CLIP_NEAR);
  textBlock->SetBottom(55, CLIP_FAR);
  upCommand = std::make_unique<TPwCommand<Clip_Viewer>>(this, &Clip_Viewer::Scroll_Up, this);
  downCommand = std::make_unique<TPwCommand<Clip_Viewer>>(this, &Clip_Viewer::Scroll_Down, this);
  upButton = new CPwButton;
  upButton->SetName("Up Button");
  upButton->SetImages("Interface\\InGame\\Map_Briefing_Scroll_Up.tga",
                      "Interface\\InGame\\Map_Briefing_Scroll_Up_Depressed.tga",
                      "Interface\\InGame\\Map_Briefing_Scroll_Up_Rollover.tga", nullptr);
  upButton->AddCommand(PW_EVENT_CLICK, upCommand.get());
  AddChild(upButton);
  Clip_Place(*upButton, UP_EDGES);
  downButton = new CPwButton;
  downButton->SetName("Down Button");
  downButton->SetImages("Interface\\InGame\\Map_Briefing_Scroll_Down.tga",
                        "Interface\\InGame\\Map_Briefing_Scroll_Down_Depressed.tga",
                        "Interface\\InGame\\Map_Briefing_Scroll_Down_Rollover.tga", nullptr);
  downButton->AddCommand(PW_EVENT_CLICK, downCommand.get());
  AddChild(downButton);
  Clip_Place(*downButton, DOWN_EDGES);
}

// Without the model the clip still plays: text, pictures, sound and
// buttons. Without the engine (tools, tests) the model and its path are
// loaded and timed, and nothing is drawn of them.
void Clip_Viewer::Create_Scene() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  // Leaving here also skips the camera path, so a clip without an animation has no path either,
  // and its Skip caption does not change in Update.
  if (services == nullptr || clip.Get_Animation_File().empty()) {
    return;
  }
  animation = services->Load_Animation(clip.Get_Animation_File(), Game_Set::Get_Root_Folder() + "Textures\\");
  if (animation == nullptr) {
    std::fprintf(stderr, "warning: clip \"%s\": its animation does not load; no scene is shown\n",
                 clip.Get_Name().c_str());
    return;
  }
  // These objects are made together, so a non-null renderable implies a scene and a view. The view
  // is built from the scene, the screen rectangle and the camera, which must exist first.
  if (facade != nullptr) {
    renderable = std::make_unique<Clip_viewer_renderable>();
    scene = std::make_unique<Scene_manager>(facade->Options(), 1);
    scene->Set_Owner(facade);
    // The clip has no sky or ground to cover the screen: without a picture
    // behind it each frame would be drawn over the last.
    scene->Load_Backdrop(BACKDROP, nullptr, 0);
    screenRect = std::make_unique<Screen_rect>(Screen_rect::Full_Screen());
    camera = std::make_unique<Camera_path_player>(facade->Options(), &cameraClock);
    view = std::make_unique<Game_view>(*facade, *scene, *screenRect, *camera, false);
    // The view stays off from creation until OnShow, so nothing of the scene is drawn before the
    // clip is shown.
    view->Get_Viewport().Set_Enabled(false);
    scene->Add_Renderable(*renderable);
  }
  if (clip.Get_Camera_Path_File().empty()) {
    return;
  }
  cameraPath = std::make_unique<Camera_path>();
  bool ok = true;
  cameraPath->Read(Utf8_To_Wide(clip.Get_Camera_Path_File()), ok);
  if (!ok) {
    std::fprintf(stderr, "warning: clip \"%s\": %s\n", clip.Get_Name().c_str(), cameraPath->Error().c_str());
    // A path that fails to read is dropped whole. The rest of the code then treats the clip as one
    // without a path: no camera movement, no cap on the model's time and no caption change.
    cameraPath.reset();
  }
}

// Loads the pictures ahead of their start times and holds the handles until OnDestroy frees them.
// One that does not load is left out, so the list holds no null; Show_Due_Sprites works from the
// clip's own entries and not from this list.
void Clip_Viewer::Preload_Sprites() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (services == nullptr) {
    return;
  }
  for (const Clip_3D_Blueprint::Sprite_Entry &sprite : clip.Get_Sprites()) {
    if (Sprite *const handle = services->Load_Sprite(sprite.file)) {
      preloaded.push_back(handle);
    }
  }
}

void Clip_Viewer::OnShow() {
  if (facade != nullptr) {
    facade->Particle_manager().Release_All();
  }
  if (view != nullptr) {
    view->Get_Viewport().Set_Enabled(true);
  }
  // The start is left to the next Update, so the clip's time counts from being shown and not from
  // being created. Showing the window again plays it from the beginning.
  restartRequested = true;
  CPwWindow::OnShow();
}

void Clip_Viewer::OnKeyDown(const uint32_t virtualKey, uint32_t) {
  if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_SPACE) {
    finished = true;
  }
}

// Only the shade behind the text: the scene is the engine's to draw, and
// no frame may hide it.
void Clip_Viewer::Draw(Draw_context &context) {
  if (textBlock == nullptr) {
    return;
  }
  // The rectangle is in fractions of the screen, so it is scaled to pixels: a right side of 0.5 on
  // a screen 1024 wide gives 512.
  const CPwRect &rect = GetAbsoluteRect();
  const float width = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float height = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  const Colour left(GRADIENT_LEFT);
  const Colour right(GRADIENT_RIGHT);
  context.Fill_Rect(rect.left * width, rect.top * height, rect.right * width, rect.bottom * height, left, right, left,
                    right);
}

int32_t Clip_Viewer::Skip(CPwWidget *) {
  finished = true;
  return 1;
}

int32_t Clip_Viewer::Repeat(CPwWidget *) {
  restartRequested = true;
  // The caption may have been changed at the end of the path. The next Update restarts the clock
  // and returns before its own caption check, so this text is not overwritten by the old time.
  skipButton->SetText(Global_String_Table().Lookup(L"BRIEFING_SKIP_BUTTON"));
  return 1;
}

int32_t Clip_Viewer::Scroll_Up(CPwWidget *) {
  if (textBlock != nullptr && textBlock->firstLine > 0) {
    --textBlock->firstLine;
  }
  // The time is noted even when the text could not move. Update_Scroll_Buttons measures its repeat
  // delay from here, so a click also holds off the first repeat.
  lastUpScroll = clipClock.Current_Time();
  return 1;
}

int32_t Clip_Viewer::Scroll_Down(CPwWidget *) {
  if (textBlock != nullptr && !textBlock->IsAllShown()) {
    ++textBlock->firstLine;
  }
  lastDownScroll = clipClock.Current_Time();
  return 1;
}

// Reading the time this way also updates the clip clock; Update and the scroll handlers read the
// clock without doing so.
uint32_t Clip_Viewer::Get_Clip_Time() {
  clipClock.Update();
  return clipClock.Current_Milliseconds();
}

void Clip_Viewer::Restart() {
  if (textBlock != nullptr) {
    textBlock->firstLine = 0;
  }
  clipClock.Reset();
  // These times must go back with the clock. A scroll time of 40 s kept over a reset would make
  // the difference in Update_Scroll_Buttons negative, and holding a button would not repeat until
  // the new clock had passed 40 s.
  lastClipTime = 0.0f;
  lastUpScroll = 0.0f;
  lastDownScroll = 0.0f;
  Destroy_Displayed_Sprites();
  if (cameraPath != nullptr && camera != nullptr) {
    camera->stop();
    camera->play(*cameraPath, &cameraClock, 0);
  }
  // With a path of 5000 ms the model's time is capped at 4998. A path of 2 ms or less counts as no
  // path here, which keeps the subtraction from going below zero.
  if (renderable != nullptr) {
    renderable->Set_Model_Flagged(animation, 0);
    // Without a path the model plays on for the length of the clip.
    renderable->Set_Time_Cap(cameraPath != nullptr && cameraPath->Duration() > ANIMATION_END_MARGIN_MS
                                 ? cameraPath->Duration() - ANIMATION_END_MARGIN_MS
                                 : Clip_viewer_renderable::NO_CAP);
  }
  Start_Sound();
}

void Clip_Viewer::Start_Sound() {
  Sound_Manager *const sound = Sound_Manager::Instance();
  if (sound == nullptr) {
    return;
  }
  if (Sound_Switches::Sound_On()) {
    // Stopped even when the clip has no narration, and before a new start, so that a repeat in the
    // middle of the narration begins it again.
    sound->Stop_Second_Player();
    if (!clip.Get_Narration_File().empty()) {
      sound->Play_On_Second_Player(clip.Get_Narration_File());
    }
  }
  // Saved once: a repeat would otherwise keep the clip's own volume as the
  // one the game gets back.
  if (!musicVolumeSaved) {
    savedMusicVolume = sound->Get_Music_Volume();
    musicVolumeSaved = true;
  }
  sound->Set_Music_Volume(Clip_Music_Volume(sound->Second_Volume()));
  // On the first start this fades whatever the game was playing; on a repeat it fades the clip's
  // own music. Update_Music starts the clip's file once nothing plays any more.
  if (sound->Is_Music_Playing()) {
    sound->Fade_Out_Music();
  }
}

// Returns true while the clip goes on and false once it is finished. A pending restart is handled
// first and takes up the whole call, so a finish requested in the same frame takes effect on the
// next one.
bool Clip_Viewer::Update() {
  if (restartRequested) {
    restartRequested = false;
    Restart();
    return true;
  }
  if (finished) {
    return false;
  }
  // One reading serves the whole frame and becomes the start of the next interval, so the
  // intervals meet without gap or overlap and a picture is not added twice.
  const float now = clipClock.Current_Time();
  Update_Scroll_Buttons();
  Show_Due_Sprites(lastClipTime, now);
  // Dropping comes after showing: if a slow frame runs from 1.9 to 2.5, a picture due from 2.0 to
  // 2.1 is created and destroyed within the same call and does not linger.
  Drop_Ended_Sprites(now);
  lastClipTime = now;
  // The end of the path changes the caption but does not end the clip, which runs on until Skip or
  // one of the closing keys.
  if (cameraPath != nullptr && clipClock.Current_Milliseconds() > cameraPath->Duration()) {
    skipButton->SetText(Global_String_Table().Lookup(L"BUTTON_ASS"));
  }
  Update_Music();
  return true;
}

void Clip_Viewer::Update_Scroll_Buttons() {
  if (textBlock == nullptr) {
    return;
  }
  const float now = clipClock.Current_Time();
  downButton->Show(!textBlock->IsAllShown());
  upButton->Show(textBlock->firstLine > 0);
  // Holding the button scrolls one line each time more than SCROLL_REPEAT_S has passed, since the
  // handler called here renews the time. Visibility is tested because the button may just have
  // been hidden on reaching the first line.
  if (upButton->IsVisible() && upButton->IsPressed() && now - lastUpScroll > SCROLL_REPEAT_S) {
    Scroll_Up(upButton);
  }
  if (downButton->IsVisible() && downButton->IsPressed() && now - lastDownScroll > SCROLL_REPEAT_S) {
    Scroll_Down(downButton);
  }
}

// A picture is due in the frame that reaches its start: a frame falling
// exactly on the start must not leave it out for good.
void Clip_Viewer::Show_Due_Sprites(const float previous, const float now) {
  for (const Clip_3D_Blueprint::Sprite_Entry &sprite : clip.Get_Sprites()) {
    if (!(previous < sprite.start && sprite.start <= now)) {
      continue;
    }
    CPwBitmap *const picture = new CPwBitmap;
    picture->SetName("Sprite Displayed");
    picture->SetImage(sprite.file.c_str());
    picture->Show(true);
    AddChild(picture);
    picture->SetRectValues(sprite.left, sprite.top, sprite.right, sprite.bottom);
    displayed.push_back({sprite.end, picture});
  }
}

void Clip_Viewer::Drop_Ended_Sprites(const float now) {
  // The predicate also destroys the picture, which works because it is applied exactly once to
  // each element. A picture whose end equals the present time stays for this frame.
  std::erase_if(displayed, [now](const Displayed_Sprite &shown) {
    if (shown.end >= now) {
      return false;
    }
    shown.picture->Destroy();
    return true;
  });
}

void Clip_Viewer::Destroy_Displayed_Sprites() {
  for (const Displayed_Sprite &shown : displayed) {
    shown.picture->Destroy();
  }
  displayed.clear();
}

// The clip's music starts once the game's has faded, and again whenever
// it ends.
void Clip_Viewer::Update_Music() {
  Sound_Manager *const sound = Sound_Manager::Instance();
  if (sound == nullptr || !Sound_Switches::Music_On() || clip.Get_Music_File().empty()) {
    return;
  }
  if (sound->Is_Music_Playing()) {
    // The update keeps running while music plays, and that includes the fade begun in Start_Sound.
    sound->Update_Music();
  } else {
    sound->Play_Music_File(clip.Get_Music_File(), 0);
  }
}

void Clip_Viewer::OnDestroy() {
  if (facade != nullptr) {
    facade->Particle_manager().Release_All();
  }
  // The pictures on screen go before the preloaded sprites are freed, as they show the same files.
  Destroy_Displayed_Sprites();
  if (Game_Set_Services *const services = Game_Set::Get_Services()) {
    for (Sprite *const sprite : preloaded) {
      services->Free_Sprite(sprite);
    }
  }
  preloaded.clear();
  if (renderable != nullptr) {
    // The scene, and the view if there is one, must let go of the renderable before it is freed.
    // The renderable in turn goes before the animation that Restart gave it.
    scene->Remove_Renderable(*renderable);
    if (view != nullptr) {
      view->Forget_Renderable(*renderable);
    }
    renderable.reset();
  }
  if (animation != nullptr) {
    if (Game_Set_Services *const services = Game_Set::Get_Services()) {
      services->Release_Animation(animation);
    }
    animation = nullptr;
  }
  // The view was built on the scene, the screen rectangle and the camera, so it goes before them.
  view.reset();
  scene.reset();
  screenRect.reset();
  cameraPath.reset();
  camera.reset();
  if (Sound_Manager *const sound = Sound_Manager::Instance()) {
    if (Sound_Switches::Sound_On()) {
      sound->Stop_Second_Player();
    }
    if (Sound_Switches::Music_On() && sound->Is_Music_Playing()) {
      sound->Fade_Out_Music();
    }
    // The volume is put back only if Start_Sound saved one; a viewer destroyed before its first
    // Update has nothing to restore.
    if (musicVolumeSaved) {
      sound->Set_Music_Volume(savedMusicVolume);
    }
  }
  // The toolkit's parents do not own their children: the controls go here.
  Destroy_Widget(skipButton);
  Destroy_Widget(repeatButton);
  Destroy_Widget(titleLabel);
  Destroy_Widget(textBlock);
  Destroy_Widget(upButton);
  Destroy_Widget(downButton);
  CPwWindow::OnDestroy();
  // The commands go last, when the buttons that point to them have been destroyed.
  skipCommand.reset();
  repeatCommand.reset();
  upCommand.reset();
  downCommand.reset();
}
