/*
 * Provides the value controls of the quick-select dialog and the holder that chooses one by the
 * type code of a result buffer. Whichever control is made, its setValue() copies the offered value
 * into the shared currentValue(), and its change handler then updates that copy; the offered
 * buffers are only read. A caller therefore takes the answer from currentValue(), not from the
 * control. The holder owns one control at a time and must destroy it before it can build another.
 */
#include "QuickSelectControls.h"

#include "OvHostInterfaces.h"
#include "QuickSelectState.h"
#include "win/text.h"

using qselect::currentValue;

namespace {

// Windows counts the dropped list in a combo box's height, so a 20 high rectangle becomes 220;
// without the extra room the list would have no space to open.
constexpr int kDropDownRoom = 200;
// There is no CBS_SORT here: a row's index is used as a position in the buffer chain, and sorting
// would make a selection pick the wrong buffer.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_DROPDOWNLIST;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;

RECT taller(const RECT& rect) {
  RECT r = rect;
  r.bottom += kDropDownRoom;
  return r;
}

// The current value becomes a copy of a buffer (type code and data, not the link).
void copyIntoCurrent(const OdResBuf* value) {
  // A null buffer leaves the current value as it was.
  if (value) currentValue()->copyFrom(value);
}

int chainLength(const OdResBuf* chain) {
  int n = 0;
  for (const OdResBuf* rb = chain; rb; rb = rb->next().get()) ++n;
  return n;
}

// Decides both which control the holder builds and whether typed text may be stored as a string.
bool isTextClass(int code) {
  const OdDxfCode::Type t = OdDxfCode::_getType(code);
  return t == OdDxfCode::String || t == OdDxfCode::BinaryChunk || t == OdDxfCode::LayerName ||
         t == OdDxfCode::Handle;
}

std::u16string upper(const OdString& s) {
  std::u16string u = s.c_str();
  return win::toUpper(u);
}

}  // namespace

// ---- colour list
BEGIN_MESSAGE_MAP(PvQuickSelectColorCombo, CSimpleColorComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

bool PvQuickSelectColorCombo::create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value) {
  if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED | CBS_DROPDOWNLIST,
              taller(rect), parent, id))
    return false;
  return setValue(value);
}

bool PvQuickSelectColorCombo::setValue(OdResBuf* value) {
  fill();
  m_value = value;
  // The copy brings the type code; the colour of the first row then replaces the copied one, so
  // that the value agrees with what the list shows. The other way round the copy would undo it.
  copyIntoCurrent(value);
  SetCurSel(0);
  currentValue()->setColor(selectedColor());
  return true;
}

void PvQuickSelectColorCombo::OnSelChange() {
  // The last row is the one that asks for a colour through the host's dialog, so selectedColor()
  // runs here with the host's resource handle, and this module's handle is put back before
  // returning.
  if (GetCurSel() == GetCount() - 1) {
    // The host's colour dialog finds the host's resources.
    const HINSTANCE own = AfxGetResourceHandle();
    AfxSetResourceHandle(qselect::savedResourceHandle());
    currentValue()->setColor(selectedColor());
    AfxSetResourceHandle(own);
    return;
  }
  currentValue()->setColor(selectedColor());
}

// ---- list of names
BEGIN_MESSAGE_MAP(PvQuickSelectStringCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(PvQuickSelectStringCombo::Field, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

bool PvQuickSelectStringCombo::create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value) {
  const int length = chainLength(value);
  // A single empty string offers nothing to choose from, so a plain edit field takes the place of
  // the list. The length test comes first and also keeps a null value from being read.
  if (length == 1 && value->getString().isEmpty()) {
    if (!m_edit.Create(kEditStyle, rect, parent, id)) return false;
    m_value = value;
    copyIntoCurrent(value);
    return true;
  }
  if (!Create(kListStyle, length > 1 ? taller(rect) : rect, parent, id)) return false;
  return setValue(value);
}

bool PvQuickSelectStringCombo::setValue(OdResBuf* value) {
  ResetContent();
  m_value = value;
  if (!value) return false;
  // In a chain of several buffers the first is a head and is not listed. With head, BYLAYER, Red
  // the rows are text 4023 and Red, and the current value starts as the BYLAYER buffer. Only the
  // shown text is replaced; the buffer keeps its own string.
  if (!value->next().isNull()) {
    copyIntoCurrent(value->next());
    for (OdResBufPtr rb = value->next(); !rb.isNull(); rb = rb->next()) {
      const std::u16string u = upper(rb->getString());
      std::u16string shown = rb->getString().c_str();
      if (u == u"BYBLOCK") shown = qselect::text(4024);
      else if (u == u"BYLAYER") shown = qselect::text(4023);
      else if (u == u"BYLWDEFAULT") shown = qselect::text(4025);
      AddString(shown.c_str());
    }
  } else {
    // A buffer on its own is itself the single row.
    copyIntoCurrent(value);
    const std::u16string s = value->getString().c_str();
    AddString((s == u"ByColor" ? qselect::text(4026) : s == u"ByLayer" ? qselect::text(4023) : s).c_str());
  }
  SetCurSel(0);
  return true;
}

void PvQuickSelectStringCombo::OnSelChange() {
  const int at = GetCurSel();
  if (at < 0 || m_value.isNull()) return;
  // Starts at the buffer behind row 0, the same choice as in setValue(), and walks one link per
  // row. In head, A, B row 1 takes one step from A to B. The buffer is found by position because
  // the shown text may be a translation.
  OdResBufPtr rb = m_value->next().isNull() ? m_value : m_value->next();
  for (int i = 0; i < at && !rb.isNull(); ++i) rb = rb->next();
  copyIntoCurrent(rb);
}

void PvQuickSelectStringCombo::Field::OnChange() {
  CString typed;
  GetWindowText(typed);
  try {
    if (isTextClass(currentValue()->restype())) currentValue()->setString(OdString(typed.GetString()));
  } catch (const OdError&) {
    // A binary value takes no text.
  }
}

// ---- true/false list
BEGIN_MESSAGE_MAP(PvQuickSelectBoolCombo, CComboBox)
ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

bool PvQuickSelectBoolCombo::create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value) {
  // With any other type code no window is created and the holder's build() returns false.
  if (!value || value->restype() != 290) return false;
  if (!Create(kListStyle, taller(rect), parent, id)) return false;
  return setValue(value);
}

bool PvQuickSelectBoolCombo::setValue(OdResBuf* value) {
  ResetContent();
  AddString(qselect::text(4015).c_str());
  AddString(qselect::text(4016).c_str());
  SetCurSel(0);
  m_value = value;
  copyIntoCurrent(value);
  // Row 0 is selected and stands for false, so the value starts as false whatever was offered.
  currentValue()->setBool(false);
  return true;
}

void PvQuickSelectBoolCombo::OnSelChange() { currentValue()->setBool(GetCurSel() == 1); }

// ---- edit field
BEGIN_MESSAGE_MAP(PvQuickSelectEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

bool PvQuickSelectEdit::create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value) {
  if (!Create(kEditStyle, rect, parent, id)) return false;
  return setValue(value);
}

bool PvQuickSelectEdit::setValue(OdResBuf* value) {
  m_value = value;
  // The field itself stays empty; until something is typed the current value is the offered one.
  copyIntoCurrent(value);
  return true;
}

// The typed text into the current value by its type code; text the host cannot convert leaves it.
static void convertTyped(const std::u16string& t) {
  OdResBuf* v = currentValue();
  IOrvaServicesManager* services = qselect::servicesManager();
  const int code = v->restype();
  auto integer = [&] { return win::parseLong(t.c_str(), nullptr, 0); };
  // Points are recognised by the buffer's own type code, ahead of the switch over DXF types.
  if (code == OdResBufType::kRtPoint || code == OdResBufType::kRt3dPoint) {
    OdGePoint3d p;
    // 5100 is the host's answer for a successful conversion; with any other, or without the
    // services manager, the old value stays.
    if (!services || services->stringToPoint(t.c_str(), p) != 5100) return;
    // A 2D point keeps the z it had: typing 3,4 over (1, 2, 7) gives (3, 4, 7).
    if (code == OdResBufType::kRtPoint) p.z = v->getPoint3d().z;
    v->setPoint3d(p);
    return;
  }
  switch (OdDxfCode::_getType(code)) {
    case OdDxfCode::String: case OdDxfCode::BinaryChunk: case OdDxfCode::LayerName: case OdDxfCode::Handle:
      if (isTextClass(code)) v->setString(OdString(t));
      break;
    case OdDxfCode::Integer8: v->setInt8(static_cast<OdInt8>(integer())); break;
    case OdDxfCode::Integer16: v->setInt16(static_cast<OdInt16>(integer())); break;
    case OdDxfCode::Integer32: v->setInt32(integer()); break;
    case OdDxfCode::Double: {
      double d = 0;
      if (services && services->distanceToReal(t.c_str(), 2, &d) == 5100) v->setDouble(d);
      break;
    }
    case OdDxfCode::Angle: {
      double d = 0;
      if (services && services->angleToReal(t.c_str(), 0, &d) == 5100) v->setDouble(d);
      break;
    }
    case OdDxfCode::Integer64: v->setInt64(win::parseInt64(t.c_str(), nullptr, 0)); break;
    default: break;
  }
}

// Runs at every change of the text, so typing 12 into an integer field stores 1 first and then 12.
void PvQuickSelectEdit::OnChange() {
  CString typed;
  GetWindowText(typed);
  try {
    convertTyped(typed.GetString());
  } catch (const OdError&) {
    // A binary value takes no text: the current value stays.
  }
}

// ---- holder
bool PvQuickSelectControlHolder::build(const RECT& rect, CWnd* dialog, OdResBuf* value) {
  // A control that stands is kept and the new value is not looked at; call destroy() first to show
  // another value. The destroy() below clears what a failed build left, since the control object
  // is kept even when its window was not made.
  if (created) return true;
  destroy();
  if (!value) return false;
  bool made = false;
  if (value->restype() == 5011) {
    auto c = std::make_unique<PvQuickSelectColorCombo>();
    // The kinds can share one control id because the holder has only one of them at a time.
    made = c->create(rect, dialog, 4016, value);
    control = std::move(c);
  } else if (isTextClass(value->restype())) {
    auto c = std::make_unique<PvQuickSelectStringCombo>();
    made = c->create(rect, dialog, 4016, value);
    control = std::move(c);
  } else if (OdDxfCode::_getType(value->restype()) == OdDxfCode::Bool) {
    auto c = std::make_unique<PvQuickSelectBoolCombo>();
    made = c->create(rect, dialog, 4016, value);
    control = std::move(c);
  } else {
    // Every remaining type, numbers, angles and points among them, is typed as text.
    auto c = std::make_unique<PvQuickSelectEdit>();
    made = c->create(rect, dialog, 4016, value);
    control = std::move(c);
  }
  created = made;
  if (control) control->setFont(dialog->GetFont());
  return made;
}

void PvQuickSelectControlHolder::destroy() {
  if (!control) return;
  // In edit form the string control's window is its inner field and the combo box itself was never
  // created, so the field is destroyed here. The next line deals with the other controls and skips
  // those without a window.
  if (auto* string = dynamic_cast<PvQuickSelectStringCombo*>(control.get()); string && string->isEditField())
    string->window()->DestroyWindow();
  if (auto* w = dynamic_cast<CWnd*>(control.get()); w && w->GetSafeHwnd()) w->DestroyWindow();
  control.reset();
  created = false;
}
