/*
 * Keeps a tree of widgets and works out where each one lies. Edges are stored as a value and a
 * mode; Layout turns them into fractions of the screen, parent before children, and pixel sizes
 * are derived from those on demand. Children are kept sorted by z with the topmost last, an order
 * that hit testing walks backwards. Parent and child observe each other, so when either is
 * destroyed OnNotify clears the other's pointer to it.
 */
#include "PelmWindows/CPwWidget.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSkinManager.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>

namespace {

float Screen_Width() { return static_cast<float>(CPwApplication::Instance().GetScreenWidth()); }
float Screen_Height() { return static_cast<float>(CPwApplication::Instance().GetScreenHeight()); }

// One edge by its mode: near and far are the parent's edges on that axis,
// screen the screen's size in pixels on it.
float Edge_Position(const int32_t mode, const double value, const double nearEdge, const double farEdge,
                    const float extent, const double screen) {
  // With a parent from 0.2 to 0.6 on a 1000 pixel axis, a value of 50 gives 0.25 from the near
  // edge, 0.55 from the far edge and 0.45 from the centre. As a fraction, 0.5 gives 0.2 + 0.4 *
  // 0.5 = 0.4.
  switch (mode) {
    case CPwWidget::EDGE_FROM_NEAR: return static_cast<float>(nearEdge + value / screen);
    case CPwWidget::EDGE_FROM_FAR: return static_cast<float>(farEdge - value / screen);
    case CPwWidget::EDGE_FROM_CENTRE:
      return static_cast<float>(nearEdge + (value / screen + static_cast<double>(extent) * 0.5));
    default: return static_cast<float>(nearEdge + static_cast<double>(extent) * value);
  }
}

}  // namespace

CPwWidget::CPwWidget() = default;

CPwWidget::~CPwWidget() = default;

bool CPwWidget::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || (idLow == ROOT_ID_LOW && idHigh == ROOT_ID_HIGH);
}

int32_t CPwWidget::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event != EVENT_DESTROYED) {
    return 0;
  }
  // Only widgets are ever linked to a widget as children or parent.
  CPwWidget *const widget = static_cast<CPwWidget *>(sender);
  // The sender may be another kind of observer. For a widget that is not a child, RemoveChild does
  // nothing.
  if (sender->IsKindOf(ID_LOW, ID_HIGH)) {
    RemoveChild(widget);
  }
  Unobserve(sender);
  // A child outlives its destroyed parent and is then laid out as a root.
  if (parent == sender) {
    parent = nullptr;
  }
  return 0;
}

// A null child or one already present is ignored. The parent has to be set before the first
// Layout, which reads its rectangle; OnCreate can then rely on a placed widget, and the second
// Layout takes in whatever OnCreate added or moved.
void CPwWidget::AddChild(CPwWidget *const child) {
  if (child == nullptr || std::find(children.begin(), children.end(), child) != children.end()) {
    return;
  }
  children.push_back(child);
  child->z = static_cast<uint32_t>(nextZ);
  ++nextZ;
  child->parent = this;
  Observe(child);
  child->Observe(this);
  Sort_Children();
  child->Layout();
  child->OnCreate();
  child->Layout();
}

// Only unlinks the child; it is not destroyed.
void CPwWidget::RemoveChild(CPwWidget *const child) {
  const auto found = std::find(children.begin(), children.end(), child);
  if (found == children.end()) {
    return;
  }
  Unobserve(child);
  const size_t index = static_cast<size_t>(found - children.begin());
  children.erase(found);
  // The cursor is the index of the next child to return. With A, B and C and the cursor at 2,
  // removing A moves C to index 1; without the step back the walk would miss C.
  if (childCursorSet && childCursor > index) {
    --childCursor;
  }
  child->parent = nullptr;
}

void CPwWidget::RemoveAll() {
  while (!children.empty()) {
    const size_t before = children.size();
    RemoveChild(children.front());
    if (children.size() == before) {
      // An override that keeps the child would loop for ever.
      break;
    }
  }
}

const std::string &CPwWidget::GetName() const { return name; }

const std::wstring *CPwWidget::GetTooltipText() const { return tooltipText.empty() ? nullptr : &tooltipText; }

bool CPwWidget::WantsCapture() const { return false; }

bool CPwWidget::Takes_Release_Anywhere() const { return false; }

bool CPwWidget::TooltipFollowsCursor() const { return false; }

void CPwWidget::SetFont(const std::string &fontName, const bool recursive) {
  font = CPwApplication::Instance().LoadFont(fontName);
  if (recursive) {
    // By index: a child's SetFont may not change the list, but be safe.
    for (size_t i = 0; i < children.size(); ++i) {
      children[i]->SetFont(fontName, true);
    }
  }
  // Runs even when only the font changed, so that overrides whose placing depends on text size can
  // react.
  Layout();
}

// Null makes the widget draw with the skin manager's current skin again.
void CPwWidget::SetSkin(CPwSkin *const newSkin, const bool recursive) {
  skin = newSkin;
  if (recursive) {
    for (size_t i = 0; i < children.size(); ++i) {
      children[i]->SetSkin(newSkin, true);
    }
  }
}

void CPwWidget::SetColour(const uint32_t argb, const bool recursive) {
  colour = argb;
  if (recursive) {
    for (size_t i = 0; i < children.size(); ++i) {
      children[i]->SetColour(argb, true);
    }
  }
}

// The noFocus flag refuses just the focus kind; a widget that has it still accepts the others.
bool CPwWidget::Accepts(const int32_t kind) const { return kind != KIND_TAKE_FOCUS || !noFocus; }

void CPwWidget::OnCreate() {}

void CPwWidget::OnDestroy() {
  if (!CPwApplication::Exists()) {
    return;
  }
  CPwApplication &application = CPwApplication::Instance();
  // The widget is about to be deleted, so the application must not keep it as the focus. The
  // application is a widget too and skips this for itself. Overrides have to call this base
  // version.
  if (&application != this && application.GetFocus() == this) {
    application.SetFocus(nullptr);
  }
}

void CPwWidget::Draw(Draw_context &) {}
void CPwWidget::OnSetFocus(CPwWidget *) {}
void CPwWidget::OnKillFocus(CPwWidget *) {}

void CPwWidget::Layout() {
  if (parent == nullptr) {
    // A root's edge values are taken as screen fractions as they stand, whatever their modes.
    absoluteRect = edgeValues;
    relativeRect = absoluteRect;
  } else {
    const CPwRect &p = parent->absoluteRect;
    const float pw = p.right - p.left;
    const float ph = p.bottom - p.top;
    const double w = Screen_Width();
    const double h = Screen_Height();
    absoluteRect.left = Edge_Position(edgeModes[0], edgeValues.left, p.left, p.right, pw, w);
    absoluteRect.top = Edge_Position(edgeModes[1], edgeValues.top, p.top, p.bottom, ph, h);
    absoluteRect.right = Edge_Position(edgeModes[2], edgeValues.right, p.left, p.right, pw, w);
    absoluteRect.bottom = Edge_Position(edgeModes[3], edgeValues.bottom, p.top, p.bottom, ph, h);
    // Children of a root keep their absolute rectangle as the relative one; deeper widgets have
    // the parent's left and top taken off.
    if (parent->parent != nullptr) {
      relativeRect = {absoluteRect.left - p.left, absoluteRect.top - p.top, absoluteRect.right - p.left,
                      absoluteRect.bottom - p.top};
    } else {
      relativeRect = absoluteRect;
    }
  }
  // Comes last because each child reads the absolute rectangle computed above.
  for (size_t i = 0; i < children.size(); ++i) {
    children[i]->Layout();
  }
}

void CPwWidget::OnShow() {}
void CPwWidget::OnHide() {}
void CPwWidget::OnKeyDown(uint32_t, uint32_t) {}
void CPwWidget::OnChar(wchar_t, uint32_t) {}
void CPwWidget::OnKeyUp(uint32_t) {}
void CPwWidget::OnMouseMove(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnLButtonDown(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnLButtonUp(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnLButtonDblClk(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnRButtonDown(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnRButtonUp(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnRButtonDblClk(int32_t, int32_t, uint32_t) {}
void CPwWidget::OnMouseEnter(int32_t, int32_t) {}
void CPwWidget::OnMouseLeave(int32_t, int32_t) {}
void CPwWidget::OnMouseWheel(int32_t) {}

// The widget must come from new and must not be touched after this call. Observers are told first,
// while the object is still whole. Children are not destroyed here, so a class that makes its own
// has to end them in OnDestroy.
void CPwWidget::Destroy() {
  Notify(this, EVENT_DESTROYED);
  // The parent's OnNotify may already have removed this widget and cleared the pointer; this
  // covers a parent that still holds it.
  if (parent != nullptr) {
    CPwWidget *const oldParent = parent;
    oldParent->Unobserve(this);
    oldParent->RemoveChild(this);
    parent = nullptr;
  }
  OnDestroy();
  delete this;
}

// The former state is not checked, so showing a visible widget runs OnShow again. The flag changes
// first, so the handlers see the new state.
void CPwWidget::Show(const bool show) {
  visible = show;
  if (show) {
    OnShow();
  } else {
    Notify(this, EVENT_HIDDEN);
    OnHide();
  }
}

// A widget counts as its own descendant; null gives false.
bool CPwWidget::IsDescendant(const CPwWidget *const widget) const {
  for (const CPwWidget *w = widget; w != nullptr; w = w->parent) {
    if (w == this) {
      return true;
    }
  }
  return false;
}

void CPwWidget::GetScreenRect(float &left, float &top, float &right, float &bottom) const {
  const float w = Screen_Width();
  const float h = Screen_Height();
  left = absoluteRect.left * w;
  top = absoluteRect.top * h;
  right = absoluteRect.right * w;
  bottom = absoluteRect.bottom * h;
}

float CPwWidget::GetScreenLeft() const { return absoluteRect.left * Screen_Width(); }
float CPwWidget::GetScreenTop() const { return absoluteRect.top * Screen_Height(); }
float CPwWidget::GetScreenBottom() const { return absoluteRect.bottom * Screen_Height(); }

void CPwWidget::SetRect(const CPwRect &rect) { SetRectValues(rect.left, rect.top, rect.right, rect.bottom); }

void CPwWidget::SetRectValues(const float left, const float top, const float right, const float bottom) {
  edgeValues = {left, top, right, bottom};
  // Drops pixel modes set earlier by SetLeft and its siblings.
  std::fill(std::begin(edgeModes), std::end(edgeModes), EDGE_FRACTION);
  Layout();
}

// Touches one edge only, so a widget can mix modes. Each call lays the widget out, and between
// calls the rectangle combines new and old edges.
void CPwWidget::Set_Edge(float &edgeValue, int32_t &edgeMode, const int32_t value, const int32_t mode) {
  edgeValue = static_cast<float>(value);
  edgeMode = mode;
  Layout();
}

void CPwWidget::SetLeft(const int32_t value, const int32_t mode) { Set_Edge(edgeValues.left, edgeModes[0], value, mode); }
void CPwWidget::SetTop(const int32_t value, const int32_t mode) { Set_Edge(edgeValues.top, edgeModes[1], value, mode); }
void CPwWidget::SetRight(const int32_t value, const int32_t mode) {
  Set_Edge(edgeValues.right, edgeModes[2], value, mode);
}
void CPwWidget::SetBottom(const int32_t value, const int32_t mode) {
  Set_Edge(edgeValues.bottom, edgeModes[3], value, mode);
}

void CPwWidget::BringChildToFront(CPwWidget *const child) {
  if (child == nullptr) {
    return;
  }
  // The child is raised among its real siblings, even when this widget is not its parent.
  CPwWidget *const owner = child->parent != nullptr ? child->parent : this;
  // With children at z 4, 5 and 6 and nextZ at 7, raising the first gives 5, 6 and 7, with the
  // raised one last and so on top.
  child->z = static_cast<uint32_t>(owner->nextZ);
  ++owner->nextZ;
  owner->Sort_Children();
}

CPwWidget *CPwWidget::GetFirstChild() {
  childCursorSet = false;
  return GetNextChild();
}

// There is one cursor per widget, so two walks over the same children cannot be nested. After the
// null that ends a walk, the next call starts from the first child again.
CPwWidget *CPwWidget::GetNextChild() {
  if (!childCursorSet) {
    childCursorSet = true;
    childCursor = 0;
  }
  if (childCursor >= children.size()) {
    childCursorSet = false;
    return nullptr;
  }
  return children[childCursor++];
}

bool CPwWidget::Contains_Pixel(const int32_t x, const int32_t y) const {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // A rectangle whose right and bottom are zero counts as covering everything, so children of a
  // container without a size can still be hit.
  if (right == 0.0f && bottom == 0.0f) {
    return true;
  }
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  // Right and bottom are exclusive: of two widgets that meet at x = 160, only the right one
  // contains that pixel.
  return left <= fx && fx < right && top <= fy && fy < bottom;
}

CPwWidget *CPwWidget::HitTestChildren(const int32_t kind, const int32_t x, const int32_t y) {
  // Walks from the topmost child down. A hidden child, or one that does not contain the pixel,
  // rules out its whole subtree.
  for (size_t i = children.size(); i-- > 0;) {
    CPwWidget *const child = children[i];
    if (!child->visible || !child->Contains_Pixel(x, y)) {
      continue;
    }
    if (CPwWidget *const deeper = child->HitTestChildren(kind, x, y)) {
      return deeper;
    }
    // A child that refuses the kind does not block the search, which goes on to the siblings
    // behind it.
    if (child->Accepts(kind)) {
      return child;
    }
  }
  return nullptr;
}

// Shortens the text from its end until it fits and returns whether anything was cut. The caller
// has to set the context's font first. If not even one character fits, the text ends up empty.
bool CPwWidget::FitTextToWidth(std::wstring &text, const float maximumWidth, Draw_context &context) const {
  bool cut = false;
  // Bounds the loop below, which measures the whole text again for each character it drops.
  if (text.size() > MAX_FIT_TEXT) {
    text.resize(MAX_FIT_TEXT);
    cut = true;
  }
  const int32_t maximum = static_cast<int32_t>(maximumWidth);
  const float w = Screen_Width();
  while (!text.empty()) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, text);
    // The width is cut to whole pixels before comparing, so 100.9 still fits into 100.
    if (static_cast<int32_t>(width * w) <= maximum) {
      break;
    }
    text.pop_back();
    cut = true;
  }
  return cut;
}

// The fallback is looked up on each call, so a change of the current skin reaches widgets without
// one of their own.
CPwSkin *CPwWidget::GetDrawingSkin() const {
  return skin != nullptr ? skin : CPwSkinManager::Instance().GetCurrentSkin();
}

Font_reference *CPwWidget::GetDrawingFont() const {
  return font != nullptr ? font : CPwApplication::Instance().GetFont();
}

// Has to run after each change of z, since hit testing takes the last child as the topmost.
// Children with equal z keep their order.
void CPwWidget::Sort_Children() {
  std::stable_sort(children.begin(), children.end(),
                   [](const CPwWidget *a, const CPwWidget *b) { return a->z < b->z; });
}
