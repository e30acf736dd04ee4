#pragma once

#include "PelmWindows/CPwWidgetObserver.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwSkin;
class Draw_context;
struct Font_reference;

// A rectangle in fractions of the screen (0 the left or top edge, 1 the
// right or bottom one).
struct CPwRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// The base of every element of the user interface: a place in a tree of
// z-ordered children, a rectangle laid out from per-edge anchoring rules, a
// visible and an enabled flag, a name, a tooltip, a font, a colour and a
// skin. The application object calls its handlers; Accepts answers, per
// kind of interaction, whether the widget takes part.
//
// Widgets are made with new by their owner and ended with Destroy. The
// parent-child links do not own: destroying a parent leaves its children
// alive and parentless.
class CPwWidget : public CPwWidgetObserver {
 public:
  static constexpr uint32_t ID_LOW = 0x3C3041A3;
  static constexpr uint32_t ID_HIGH = 0x13C192EF;

  // Interaction kinds, the first argument of Accepts and of hit testing.
  static constexpr int32_t KIND_DRAW = 3;
  static constexpr int32_t KIND_TAKE_FOCUS = 4;
  static constexpr int32_t KIND_LOSE_FOCUS = 5;
  static constexpr int32_t KIND_KEY_DOWN = 7;
  static constexpr int32_t KIND_KEY_UP = 9;
  static constexpr int32_t KIND_MOUSE_MOVE = 10;
  static constexpr int32_t KIND_LEFT_DOWN = 11;
  static constexpr int32_t KIND_LEFT_UP = 12;
  static constexpr int32_t KIND_RIGHT_DOWN = 13;
  static constexpr int32_t KIND_RIGHT_UP = 14;
  static constexpr int32_t KIND_MOUSE_ENTER = 15;
  static constexpr int32_t KIND_MOUSE_LEAVE = 16;
  static constexpr int32_t KIND_WHEEL = 17;

  // How an edge value is read by Layout; any other number acts as fraction.
  static constexpr int32_t EDGE_FRACTION = 0;
  static constexpr int32_t EDGE_FROM_NEAR = 1;
  static constexpr int32_t EDGE_FROM_FAR = 2;
  static constexpr int32_t EDGE_FROM_CENTRE = 3;

  // Key flags of mouse handlers.
  static constexpr uint32_t KEY_FLAG_LEFT = 1;
  static constexpr uint32_t KEY_FLAG_RIGHT = 2;
  static constexpr uint32_t KEY_FLAG_SHIFT = 4;
  static constexpr uint32_t KEY_FLAG_CONTROL = 8;

  // Texts that FitTextToWidth works on hold at most this many characters.
  static constexpr size_t MAX_FIT_TEXT = 1023;

  CPwWidget();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // Destroyed: the sender is removed as child, unlinked, and forgotten as
  // parent.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;

  virtual void AddChild(CPwWidget *child);
  virtual void RemoveChild(CPwWidget *child);
  virtual void RemoveAll();
  virtual const std::string &GetName() const;
  // Null when the widget has no tooltip.
  virtual const std::wstring *GetTooltipText() const;
  virtual bool WantsCapture() const;
  // A widget holding the capture that answers true is given the left
  // release of its press wherever the pointer stands: a drag that began on
  // it ends on it. Others (a button) get no release off themselves.
  virtual bool Takes_Release_Anywhere() const;
  virtual bool TooltipFollowsCursor() const;
  // The font of that name (the application's renderer loads it), then Layout.
  virtual void SetFont(const std::string &fontName, bool recursive);
  virtual void SetSkin(CPwSkin *skin, bool recursive);
  virtual void SetColour(uint32_t argb, bool recursive);
  // Every kind but taking the focus, which a no-focus widget refuses.
  virtual bool Accepts(int32_t kind) const;
  // Called by AddChild each time the widget joins a parent.
  virtual void OnCreate();
  // Gives the focus back to the application when this widget held it.
  virtual void OnDestroy();
  virtual void Draw(Draw_context &context);
  virtual void OnSetFocus(CPwWidget *previous);
  virtual void OnKillFocus(CPwWidget *next);
  virtual void Layout();
  virtual void OnShow();
  virtual void OnHide();
  // Win32 virtual-key codes and repeat counts.
  virtual void OnKeyDown(uint32_t virtualKey, uint32_t repeat);
  // One UTF-16 unit.
  virtual void OnChar(wchar_t character, uint32_t repeat);
  virtual void OnKeyUp(uint32_t virtualKey);
  // Positions are client pixels; key flags as KEY_FLAG_*.
  virtual void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags);
  virtual void OnMouseEnter(int32_t x, int32_t y);
  virtual void OnMouseLeave(int32_t x, int32_t y);
  // Multiples of 120 per wheel notch, positive away from the player.
  virtual void OnMouseWheel(int32_t delta);

  // Tells every linked object, unhooks from the parent, runs OnDestroy and
  // deletes the widget. The widget no longer exists afterwards.
  void Destroy();
  // Hiding tells linked objects first (event hidden). Children keep their
  // own flags; a hidden widget's subtree is neither drawn nor hit.
  void Show(bool visible);
  // True for this widget and every widget below it.
  bool IsDescendant(const CPwWidget *widget) const;

  // The absolute rectangle in pixels, not rounded.
  void GetScreenRect(float &left, float &top, float &right, float &bottom) const;
  float GetScreenLeft() const;
  float GetScreenTop() const;
  float GetScreenBottom() const;
  // Fractions for all four edges, then Layout.
  void SetRect(const CPwRect &rect);
  void SetRectValues(float left, float top, float right, float bottom);
  // Pixels (or 0 and 1 as fractions in the fraction mode) with an edge mode.
  void SetLeft(int32_t value, int32_t mode);
  void SetTop(int32_t value, int32_t mode);
  void SetRight(int32_t value, int32_t mode);
  void SetBottom(int32_t value, int32_t mode);

  // Raises the child above its siblings: drawn last, hit first.
  void BringChildToFront(CPwWidget *child);
  // Ascending z order through the widget's one cursor; null after the last
  // child, and the call after that starts again at the first.
  CPwWidget *GetFirstChild();
  CPwWidget *GetNextChild();
  const std::vector<CPwWidget *> &GetChildren() const { return children; }
  // The deepest visible child under the pixel that accepts the kind; never
  // this widget itself.
  CPwWidget *HitTestChildren(int32_t kind, int32_t x, int32_t y);
  // Whether the pixel lies in the widget's screen rectangle (a widget with
  // no size yet holds every pixel); a hit widget always holds the pixel.
  bool Contains_Pixel(int32_t x, int32_t y) const;
  // Cuts characters off the end until the text fits the width in pixels
  // with the context's font; true when something was cut.
  bool FitTextToWidth(std::wstring &text, float maximumWidth, Draw_context &context) const;

  // The skin that draws this widget: its own, else the manager's current one.
  CPwSkin *GetDrawingSkin() const;
  // The font texts are drawn with: its own, else the application's.
  Font_reference *GetDrawingFont() const;

  void SetName(const std::string &newName) { name = newName; }
  void SetTooltipText(const std::wstring &text) { tooltipText = text; }
  int32_t GetId() const { return id; }
  void SetId(int32_t newId) { id = newId; }
  int32_t GetTypeCode() const { return typeCode; }
  void SetTypeCode(int32_t code) { typeCode = code; }
  uint32_t GetZ() const { return z; }
  bool IsVisible() const { return visible; }
  bool IsEnabled() const { return enabled; }
  void Enable(bool on) { enabled = on; }
  bool IsNoFocus() const { return noFocus; }
  void SetNoFocus(bool on) { noFocus = on; }
  uint32_t GetColour() const { return colour; }
  Font_reference *GetFont() const { return font; }
  CPwSkin *GetSkin() const { return skin; }
  CPwWidget *GetParent() const { return parent; }
  const CPwRect &GetAbsoluteRect() const { return absoluteRect; }
  const CPwRect &GetRelativeRect() const { return relativeRect; }
  const CPwRect &GetEdgeValues() const { return edgeValues; }

 protected:
  // Only Destroy deletes a widget.
  ~CPwWidget() override;

  // For derived windows that move their edges as fractions (dragging).
  CPwRect &EdgeValues() { return edgeValues; }
  void Set_Font_Pointer(Font_reference *newFont) { font = newFont; }

 private:
  void Sort_Children();
  void Set_Edge(float &edgeValue, int32_t &edgeMode, int32_t value, int32_t mode);

  uint64_t nextZ = 0;
  int32_t typeCode = 0;
  std::string name;
  std::wstring tooltipText;
  uint32_t z = 0;
  int32_t id = 0;
  bool visible = false;
  bool enabled = true;
  bool noFocus = false;
  uint32_t colour = 0xFFFFFFFF;
  Font_reference *font = nullptr;
  CPwWidget *parent = nullptr;
  // Index of the next child GetNextChild returns; none when past the end.
  size_t childCursor = 0;
  bool childCursorSet = false;
  std::vector<CPwWidget *> children;
  CPwSkin *skin = nullptr;
  CPwRect relativeRect;
  CPwRect absoluteRect;
  CPwRect edgeValues{0.0f, 0.0f, 1.0f, 1.0f};
  int32_t edgeModes[4] = {0, 0, 0, 0};
};
