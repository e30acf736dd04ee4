#include "platform/Keyboard_Layout.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// The Linux input code of each key by the window library's scan code (the
// USB usage of the key's place), for keys X did not report itself.
struct Scan_Code_Pair {
  int32_t scanCode;
  uint32_t linuxCode;
};
constexpr uint8_t LETTER_CODES[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr Scan_Code_Pair OTHER_CODES[] = {
    {SDL_SCANCODE_0, 11},           {SDL_SCANCODE_RETURN, 28},       {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_BACKSPACE, 14},   {SDL_SCANCODE_TAB, 15},          {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_MINUS, 12},       {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_BACKSLASH, 43},   {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_SEMICOLON, 39},   {SDL_SCANCODE_APOSTROPHE, 40},   {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_COMMA, 51},       {SDL_SCANCODE_PERIOD, 52},       {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_CAPSLOCK, 58},    {SDL_SCANCODE_F11, 87},          {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_PRINTSCREEN, 99}, {SDL_SCANCODE_SCROLLLOCK, 70},   {SDL_SCANCODE_PAUSE, 119},
    {SDL_SCANCODE_INSERT, 110},     {SDL_SCANCODE_HOME, 102},        {SDL_SCANCODE_PAGEUP, 104},
    {SDL_SCANCODE_DELETE, 111},     {SDL_SCANCODE_END, 107},         {SDL_SCANCODE_PAGEDOWN, 109},
    {SDL_SCANCODE_RIGHT, 106},      {SDL_SCANCODE_LEFT, 105},        {SDL_SCANCODE_DOWN, 108},
    {SDL_SCANCODE_UP, 103},         {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_KP_DIVIDE, 98},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_KP_MINUS, 74},     {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_ENTER, 96},    {SDL_SCANCODE_KP_1, 79},         {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},        {SDL_SCANCODE_KP_4, 75},         {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},        {SDL_SCANCODE_KP_7, 71},         {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},        {SDL_SCANCODE_KP_0, 82},         {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_LALT, 56},        {SDL_SCANCODE_LGUI, 125},        {SDL_SCANCODE_RCTRL, 97},
    {SDL_SCANCODE_RSHIFT, 54},      {SDL_SCANCODE_RALT, 100},        {SDL_SCANCODE_RGUI, 126},
};

// X numbers a key 8 above its Linux input code.
uint32_t X_Keycode_Of(const int32_t scanCode) {
  if (scanCode >= SDL_SCANCODE_A && scanCode <= SDL_SCANCODE_Z) {
    return LETTER_CODES[scanCode - SDL_SCANCODE_A] + 8u;
  }
  if (scanCode >= SDL_SCANCODE_1 && scanCode <= SDL_SCANCODE_9) {
    return static_cast<uint32_t>(scanCode - SDL_SCANCODE_1) + 2u + 8u;
  }
  if (scanCode >= SDL_SCANCODE_F1 && scanCode <= SDL_SCANCODE_F10) {
    return static_cast<uint32_t>(scanCode - SDL_SCANCODE_F1) + 59u + 8u;
  }
  for (const Scan_Code_Pair &pair : OTHER_CODES) {
    if (pair.scanCode == scanCode) {
      return pair.linuxCode + 8u;
    }
  }
  return 0;
}

// The locale whose compose sequences the player's dead keys follow, as the
// C library would choose it.
const char *Compose_Locale() {
  for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *const value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      return value;
    }
  }
  return "C";
}

// X's modifier mask keeps the layout group in bits 13 and 14.
constexpr uint32_t GROUP_SHIFT = 13;

// The character a dead key types on its own (its spacing form), as desktop
// programs type it where the key after it does not combine; 0: none.
uint32_t Spacing_Character_Of(const uint32_t deadKeysym) {
  struct Dead_Key {
    uint32_t keysym;
    uint32_t character;
  };
  constexpr Dead_Key DEAD_KEYS[] = {
      {0xFE50, 0x60},  {0xFE51, 0xB4},  {0xFE52, 0x5E},  {0xFE53, 0x7E},  {0xFE54, 0xAF},
      {0xFE55, 0x2D8}, {0xFE56, 0x2D9}, {0xFE57, 0xA8},  {0xFE58, 0x2DA}, {0xFE59, 0x2DD},
      {0xFE5A, 0x2C7}, {0xFE5B, 0xB8},  {0xFE5C, 0x2DB}, {0xFE5D, 0x37A}, {0xFE5E, 0x309B},
      {0xFE5F, 0x309C},
  };
  for (const Dead_Key &key : DEAD_KEYS) {
    if (key.keysym == deadKeysym) {
      return key.character;
    }
  }
  return xkb_keysym_to_utf32(deadKeysym);
}

}  // namespace

struct Keyboard_Layout::Xkb_State {
  xkb_context *context = nullptr;
  xkb_keymap *keymap = nullptr;
  xkb_state *state = nullptr;
  xkb_compose_table *composeTable = nullptr;
  xkb_compose_state *compose = nullptr;
  // The keys of the sequence under way.
  std::vector<uint32_t> sequence;
  // The X server reports most keys' modifiers; the rest are followed here.
  bool fromX = false;
  bool keymapChanged = false;
  bool haveXKey = false;
  bool xKeyPress = false;
  uint32_t xKeycode = 0;
  uint32_t xState = 0;

  ~Xkb_State() { Clear(); }

  void Clear() {
    xkb_compose_state_unref(compose);
    xkb_compose_table_unref(composeTable);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    compose = nullptr;
    composeTable = nullptr;
    state = nullptr;
    keymap = nullptr;
    context = nullptr;
  }

  bool Read_X_Keymap() {
    xcb_connection_t *const connection = xcb_connect(nullptr, nullptr);
    bool read = false;
    if (xcb_connection_has_error(connection) == 0 &&
        xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
                                    nullptr) != 0) {
      const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
      if (device >= 0) {
        xkb_keymap *const read_keymap =
            xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_state *const read_state =
            read_keymap != nullptr ? xkb_x11_state_new_from_device(read_keymap, connection, device) : nullptr;
        if (read_state != nullptr) {
          xkb_state_unref(state);
          xkb_keymap_unref(keymap);
          keymap = read_keymap;
          state = read_state;
          read = true;
        } else {
          xkb_keymap_unref(read_keymap);
        }
      }
    }
    xcb_disconnect(connection);
    return read;
  }

  void Open_Compose() {
    composeTable = xkb_compose_table_new_from_locale(context, Compose_Locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable == nullptr) {
      // A locale without sequences of its own ("C", a misspelt name) types
      // the dead keys as the common UTF-8 table has them.
      composeTable = xkb_compose_table_new_from_locale(context, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
    }
    if (composeTable != nullptr) {
      compose = xkb_compose_state_new(composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
    } else {
      std::fprintf(stderr, "keyboard: no compose sequences for the locale; dead keys type nothing\n");
    }
  }
};

Keyboard_Layout::Keyboard_Layout(std::unique_ptr<Xkb_State> state) : xkb(std::move(state)) {}

Keyboard_Layout::~Keyboard_Layout() = default;

std::unique_ptr<Keyboard_Layout> Keyboard_Layout::From_X_Display() {
  auto state = std::make_unique<Xkb_State>();
  state->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (state->context == nullptr || !state->Read_X_Keymap()) {
    return nullptr;
  }
  state->fromX = true;
  state->Open_Compose();
  return std::unique_ptr<Keyboard_Layout>(new Keyboard_Layout(std::move(state)));
}

std::unique_ptr<Keyboard_Layout> Keyboard_Layout::From_Names(const std::string &layout, const std::string &variant) {
  auto state = std::make_unique<Xkb_State>();
  state->context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (state->context == nullptr) {
    return nullptr;
  }
  xkb_rule_names names{};
  names.layout = layout.empty() ? nullptr : layout.c_str();
  names.variant = variant.empty() ? nullptr : variant.c_str();
  state->keymap = xkb_keymap_new_from_names(state->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (state->keymap == nullptr) {
    return nullptr;
  }
  state->state = xkb_state_new(state->keymap);
  if (state->state == nullptr) {
    return nullptr;
  }
  state->Open_Compose();
  return std::unique_ptr<Keyboard_Layout>(new Keyboard_Layout(std::move(state)));
}

void Keyboard_Layout::Note_System_Event(const void *const sdlSystemMessage) {
  const auto *const message = static_cast<const SDL_SysWMmsg *>(sdlSystemMessage);
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || !xkb->fromX) {
    return;
  }
  const XEvent &event = message->msg.x11.event;
  if (event.type == KeyPress || event.type == KeyRelease) {
    xkb->haveXKey = true;
    xkb->xKeyPress = event.type == KeyPress;
    xkb->xKeycode = event.xkey.keycode;
    xkb->xState = event.xkey.state;
  } else if (event.type == MappingNotify) {
    // The player switched layouts (or remapped keys): read it anew before
    // the next key.
    xkb->keymapChanged = true;
  }
}

Layout_Key Keyboard_Layout::Key(const int32_t sdlScanCode, const bool down) {
  Xkb_State &x = *xkb;
  if (x.keymapChanged) {
    x.keymapChanged = false;
    if (!x.Read_X_Keymap()) {
      std::fprintf(stderr, "keyboard: the display's new layout could not be read; keys type as before\n");
    }
  }
  Layout_Key key;
  const bool reported = x.fromX && x.haveXKey && x.xKeyPress == down;
  x.haveXKey = false;
  if (reported) {
    key.keycode = x.xKeycode;
    key.state = x.xState;
    // The modifiers X reported with this very key, whatever came between.
    xkb_state_update_mask(x.state, x.xState & 0xFFu, 0, 0, 0, 0, (x.xState >> GROUP_SHIFT) & 3u);
  } else {
    key.keycode = X_Keycode_Of(sdlScanCode);
    const xkb_layout_index_t group = xkb_state_serialize_layout(x.state, XKB_STATE_LAYOUT_EFFECTIVE);
    key.state = (xkb_state_serialize_mods(x.state, XKB_STATE_MODS_EFFECTIVE) & 0xFFu) | (group & 3u) << GROUP_SHIFT;
  }
  if (key.keycode == 0) {
    return key;
  }
  key.keysym = xkb_state_key_get_one_sym(x.state, key.keycode);
  const bool commanding = xkb_state_mod_name_is_active(x.state, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0 ||
                          xkb_state_mod_name_is_active(x.state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  const uint32_t character = xkb_state_key_get_utf32(x.state, key.keycode);
  key.character = commanding || character < 0x20 || (character >= 0x7F && character < 0xA0) ? 0 : character;
  // The key's own press or release changes what the keys after it type,
  // up to the next key X reports with its modifiers: the keys the window
  // library's X input method held back (a dead key and the key after it)
  // come without them.
  xkb_state_update_key(x.state, key.keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
  return key;
}

std::u32string Keyboard_Layout::Compose(const Layout_Key &key) {
  cancelled = false;
  const std::u32string typed = key.character != 0 ? std::u32string(1, static_cast<char32_t>(key.character)) : U"";
  xkb_compose_state *const compose = xkb->compose;
  if (compose == nullptr || key.keysym == 0 || (key.character == 0 && Character_Of(key.keysym) >= 0x20)) {
    // Without sequences, or a command (Ctrl or Alt held): nothing to compose.
    return typed;
  }
  if (xkb_compose_state_feed(compose, key.keysym) == XKB_COMPOSE_FEED_IGNORED) {
    return typed;
  }
  switch (xkb_compose_state_get_status(compose)) {
    case XKB_COMPOSE_NOTHING:
      xkb->sequence.clear();
      return typed;
    case XKB_COMPOSE_COMPOSING:
      xkb->sequence.push_back(key.keysym);
      return U"";
    case XKB_COMPOSE_COMPOSED: {
      xkb->sequence.clear();
      char utf8[64] = {};
      xkb_compose_state_get_utf8(compose, utf8, sizeof utf8);
      xkb_compose_state_reset(compose);
      std::u32string composed;
      char *const converted = SDL_iconv_string("UTF-32LE", "UTF-8", utf8, SDL_strlen(utf8) + 1);
      if (converted != nullptr) {
        for (const auto *bytes = reinterpret_cast<const uint8_t *>(converted);; bytes += 4) {
          const uint32_t codePoint = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                                     uint32_t{bytes[3]} << 24;
          if (codePoint == 0) {
            break;
          }
          composed.push_back(static_cast<char32_t>(codePoint));
        }
        SDL_free(converted);
      }
      return composed;
    }
    case XKB_COMPOSE_CANCELLED: {
      // A sequence the key does not complete: its keys type what each
      // types alone, as desktop programs type them (a dead key its spacing
      // form); a dead key that ends it begins the next.
      xkb_compose_state_reset(compose);
      cancelled = true;
      std::u32string alone;
      for (const uint32_t keysym : xkb->sequence) {
        if (const uint32_t character = Spacing_Character_Of(keysym); character != 0) {
          alone.push_back(static_cast<char32_t>(character));
        }
      }
      xkb->sequence.clear();
      if (typed.empty() && xkb_compose_state_feed(compose, key.keysym) == XKB_COMPOSE_FEED_ACCEPTED &&
          xkb_compose_state_get_status(compose) == XKB_COMPOSE_COMPOSING) {
        xkb->sequence.push_back(key.keysym);
        return alone;
      }
      xkb_compose_state_reset(compose);
      return alone + typed;
    }
  }
  return typed;
}

uint32_t Keyboard_Layout::Character_Of(const uint32_t keysym) { return xkb_keysym_to_utf32(keysym); }

}  // namespace platform
