/*
 * Builds the right-click menu for selected reinforcement objects and sends the chosen command to
 * the host. The constructor loads a label and a command text for each entry. On a request,
 * menuForSelection checks that the selected classes go together, turns the first object into a
 * list of codes and builds the popup from it; runMenuCommand later maps the picked id back to its
 * command text. In the code list a positive code is an enabled item, its negative a greyed one,
 * and three small negative values mark submenus and separators.
 */
#include "YlRcEdUIContext.h"

#include <cstring>
#include <string>

#include "ClassByName.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "FormworkServices.h"
#include "FormworkText.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeTol.h"
#include "ProcAddress.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcKeywordArray.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/resource.h"

// ---- ContextStrings

ContextStrings::ContextStrings() = default;

ContextStrings::ContextStrings(const char16_t* label, const char16_t* command)
    : m_label(formwork::copyText(label)), m_command(formwork::copyText(command)) {}

// Each instance frees its own texts, so a copy needs its own buffers; sharing them would free them
// twice when the entry array copies its elements.
ContextStrings::ContextStrings(const ContextStrings& other)
    : m_label(formwork::copyText(other.m_label)), m_command(formwork::copyText(other.m_command)) {}

ContextStrings& ContextStrings::operator=(const ContextStrings& other) {
  // Without this test a self-assignment would free the texts it is about to copy.
  if (this == &other) return *this;
  std::free(m_label);
  std::free(m_command);
  m_label = formwork::copyText(other.m_label);
  m_command = formwork::copyText(other.m_command);
  return *this;
}

ContextStrings::~ContextStrings() {
  std::free(m_label);
  std::free(m_command);
  m_label = m_command = nullptr;
}

// ---- MenuCodeList

MenuCodeList::MenuCodeList() = default;
MenuCodeList::MenuCodeList(int32_t first) { m_codes.append(first); }
MenuCodeList::~MenuCodeList() = default;

// Returns the list itself so that calls can be chained.
MenuCodeList& MenuCodeList::append(int32_t code) {
  m_codes.append(code);
  return *this;
}

// ---- the handler

namespace {

// The code after this one is the submenu's title, not an item. The markers share the negative side
// with greyed codes and are told apart by size: -1 is a marker, -6500 a greyed item.
constexpr int32_t kSubmenu = -1;
constexpr int32_t kSubmenuEnd = -2;
constexpr int32_t kSeparator = -3;

const OdGeTol kTol(0.00001, 0.00001);

// Accepts the named class alone, not classes derived from it; a name with no registered class
// matches nothing.
bool isExactly(const OdDbObject* object, const char16_t* className) {
  OdRxClass* cls = ClassNamed(className);
  return cls && object->isA() == cls;
}

// The two lists of a bar cut: the bar seen along world Z gets the longer submenus.
void barCutCodes(MenuCodeList& c, int s, bool alongZ) {
  // Codes multiplied by s turn negative, hence grey, when s is -1; 6509, 6511 and 6512 carry no
  // factor and stay enabled on a locked layer.
  if (alongZ) {
    c.append(s * 6500).append(kSubmenu).append(s * 6525).append(s * 6501).append(s * 6502).append(s * 6503)
        .append(s * 6504).append(kSubmenuEnd).append(kSubmenu).append(s * 6526).append(s * 6505).append(s * 6506)
        .append(s * 6507).append(s * 6508).append(kSubmenuEnd).append(6509).append(s * 6510).append(6511).append(6512);
  } else {
    c.append(s * 6500).append(kSubmenu).append(s * 6525).append(s * 6502).append(s * 6503).append(kSubmenuEnd)
        .append(kSubmenu).append(s * 6526).append(s * 6506).append(s * 6507).append(kSubmenuEnd).append(6509)
        .append(s * 6510).append(6511).append(6512);
  }
}

// Chooses the codes by the direction of the row's first bar with a matrix, as seen in the cut.
// Without such a bar it returns false and no menu appears.
bool rowCutCodes(const YlRcBarRowCut* cut, MenuCodeList& c, int s) {
  OdArray<const OdGeMatrix3d*> matrices;
  cut->getTransMatrixArray(matrices);
  const OdGeMatrix3d* bar = nullptr;
  for (const OdGeMatrix3d* m : matrices)
    if (m) {
      bar = m;
      break;
    }
  if (!bar) return false;
  // The product applies the bar's matrix first and the cut's second, taking the bar's own Z axis
  // into the cut's view.
  const OdGeVector3d v = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(cut->getCutMatrix() * *bar);
  // A direction of (0,0,1) counts as along Z, (1,0,0) as across it, and (1,0,1) as neither, which
  // leaves out 6513 and 6523.
  if (v.isParallelTo(OdGeVector3d::kZAxis, kTol)) {
    barCutCodes(c, s, true);
  } else if (v.isPerpendicularTo(OdGeVector3d::kZAxis, kTol)) {
    c.append(s * 6500).append(s * 6513).append(6524).append(6523).append(kSubmenu).append(s * 6525).append(s * 6502)
        .append(s * 6503).append(kSubmenuEnd).append(kSubmenu).append(s * 6526).append(s * 6506).append(s * 6507)
        .append(kSubmenuEnd).append(s * 6510).append(6511).append(6512);
  } else {
    c.append(s * 6500).append(6524).append(kSubmenu).append(s * 6525).append(s * 6502).append(s * 6503)
        .append(kSubmenuEnd).append(kSubmenu).append(s * 6526).append(s * 6506).append(s * 6507).append(kSubmenuEnd)
        .append(s * 6510).append(6511).append(6512);
  }
  return true;
}

// True when the bars of the row run square to the current UCS's Z axis. A failed matrix or
// conversion gives false, so the caller falls back to the shorter list.
bool rowAcrossUcs(const YlRcBarRowReference* row) {
  OdGeMatrix3d frame;
  if (row->getMatrix(0, frame) != 0) return false;
  const OdGeVector3d b = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(frame);
  const sds_point ucsZ = {0, 0, 1};
  sds_point world = {0, 0, 1};
  // The last argument has the point converted as a direction, so the UCS origin does not shift it.
  if (!ovdbUcs2Wcs(ucsZ, world, true)) return false;
  return OdGeVector3d(world[0], world[1], world[2]).isPerpendicularTo(b, kTol);
}

void appendCodes(MenuCodeList& c, std::initializer_list<int32_t> codes) {
  for (int32_t code : codes) c.append(code);
}

}  // namespace

namespace {

// The resource library beside the plug-in (where the deliverables lie together), else by name. It stays
// loaded: its strings are read once, by the handler's constructor.
HMODULE concreteResources() {
  char16_t path[1024] = {};
  const DWORD n = GetModuleFileNameW(GetModuleHandleW(u"PvReoFormwork.orx"), path, 1024);
  // A returned length of 1024 means the path was cut short; it is then dropped and the library is
  // looked for by name alone.
  std::u16string folder(path, n < 1024 ? n : 0);
  const size_t cut = folder.find_last_of(u"\\/");
  if (cut != std::u16string::npos) {
    if (HMODULE beside = LoadLibraryW((folder.substr(0, cut + 1) + u"PvReoConcrete.tzr").c_str())) return beside;
  }
  return LoadLibraryW(u"PvReoConcrete.tzr");
}

}  // namespace

// Entry k pairs the label of id kFirstCommand + k with string 10600 + k, so entry 3 takes string
// 10603. An entry is appended even when its command is missing, because entries are found by
// position.
YlRcEdUIContext::YlRcEdUIContext() {
  HMODULE resources = concreteResources();
  for (int32_t k = 0; k < kEntryCount; ++k) {
    OdString label;
    GetTextById(label, kFirstCommand + k);
    char16_t command[512] = {};
    if (!resources || LoadStringW(resources, static_cast<UINT>(10600 + k), command, 512) <= 0) command[0] = 0;
    m_entries.append(ContextStrings(label.c_str(), command));
  }
}

YlRcEdUIContext::~YlRcEdUIContext() {
  if (m_menu) DestroyMenu(m_menu);
  m_menu = nullptr;
}

// Each further object must have the first one's class, or one of the two must derive from the
// other; two siblings of a common base are refused. Objects that do not open are passed over,
// except the first, against which the rest are compared.
bool YlRcEdUIContext::isAccepted(const OdDbObjectIdArray& ids) {
  if (ids.isEmpty()) return false;
  // A single object is accepted unopened; codesFor opens it and refuses it if that fails.
  if (ids.size() == 1) return true;
  OdDbObjectPtr first;
  if (ids[0].openObject(first, OdDb::kForRead) != eOk) return false;
  OdRxClass* firstClass = first->isA();
  for (unsigned i = 1; i < ids.size(); ++i) {
    OdDbObjectPtr other;
    if (ids[i].openObject(other, OdDb::kForRead) != eOk) continue;
    OdRxClass* cls = other->isA();
    if (cls != firstClass && !cls->isDerivedFrom(firstClass) && !firstClass->isDerivedFrom(cls)) return false;
  }
  return true;
}

bool YlRcEdUIContext::codesFor(const OdDbObjectId& firstId, MenuCodeList& codes) {
  OdDbObjectPtr object;
  if (firstId.openObject(object, OdDb::kForRead) != eOk) return false;
  // The sign put on editing commands: on a locked layer 6500 becomes -6500 and shows grey. If the
  // layer cannot be read, the commands stay enabled.
  int s = 1;
  if (OdDbEntityPtr entity = OdDbEntity::cast(object); !entity.isNull()) {
    OdDbObjectPtr layerObject;
    if (entity->layerId().openObject(layerObject, OdDb::kForRead) == eOk) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerObject);
      if (!layer.isNull() && layer->isLocked()) s = -1;
    }
  }
  const OdDbObject* o = object.get();
  // Exact classes and kinds are mixed in this chain, so its order matters: an object takes the
  // first branch that matches. A new class must go before any kind test that would also accept it.
  if (isExactly(o, u"YlRcBarRowCut")) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(o);
    return !cut.isNull() && rowCutCodes(cut.get(), codes, s);
  }
  if (IsKindOfNamed(o, u"YlRcBarCut")) {
    YlRcBarCutPtr cut = YlRcBarCut::cast(o);
    if (cut.isNull()) return false;
    const OdGeVector3d v = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(cut->getTransMatrix());
    barCutCodes(codes, s, v.isParallelTo(OdGeVector3d::kZAxis, kTol));
    return true;
  }
  if (isExactly(o, u"YlRcBarReference")) {
    appendCodes(codes, {s * 6500, 6512});
  } else if (isExactly(o, u"YlRcBarRowReference")) {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(o);
    if (!row.isNull() && rowAcrossUcs(row.get())) appendCodes(codes, {s * 6500, s * 6513, 6512});
    else appendCodes(codes, {s * 6500, 6512});
  } else if (isExactly(o, u"YlRcFormworkCut") || isExactly(o, u"YlRcFormworkCut2d") ||
             isExactly(o, u"YlRcFormwork")) {
    appendCodes(codes, {s * 6500});
  } else if (IsKindOfNamed(o, u"YlRcBarSummary")) {
    appendCodes(codes, {6518, s * 6500, s * 6519, s * 6520, s * 6521, s * 6527});
  } else if (IsKindOfNamed(o, u"YlShTable")) {
    appendCodes(codes, {6522, s * 6500});
  } else if (isExactly(o, u"YlRcCutView")) {
    appendCodes(codes, {s * 6500, s * 6528});
  } else if (IsKindOfNamed(o, u"YlShBarRowDimension")) {
    appendCodes(codes, {s * 6516, s * 6500, s * 6517});
  } else if (IsKindOfNamed(o, u"YlShDescription")) {
    appendCodes(codes, {s * 6515, s * 6500, s * 6514});
  } else {
    return false;
  }
  return true;
}

namespace {

// Drops the sign and checks the range that entry() is called with, which also keeps the three
// markers from being taken for items.
bool isItem(int32_t code) {
  const int32_t c = code < 0 ? -code : code;
  return c >= YlRcEdUIContext::kFirstCommand && c < YlRcEdUIContext::kFirstCommand + YlRcEdUIContext::kEntryCount;
}

}  // namespace

void YlRcEdUIContext::buildMenu(const MenuCodeList& codes) {
  m_menu = CreatePopupMenu();
  AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
  HMENU target = m_menu;
  HMENU submenu = nullptr;
  const char16_t* submenuTitle = nullptr;
  for (unsigned i = 0; i < codes.length(); ++i) {
    const int32_t c = codes.at(i);
    if (c == kSeparator) {
      AppendMenuW(target, MF_SEPARATOR, 0, nullptr);
    } else if (c == kSubmenu && i + 1 < codes.length() && isItem(codes.at(i + 1))) {
      // Stepping i here consumes the title, so it is not added again as an item. A submenu marker
      // with no item after it matches no branch and is skipped.
      const int32_t title = codes.at(++i);
      // The title's sign is ignored: on a locked layer the submenu still opens and shows its
      // greyed items.
      submenuTitle = entry(title < 0 ? -title : title).label();
      submenu = CreatePopupMenu();
      target = submenu;
    } else if (c == kSubmenuEnd && submenu) {
      // The submenu joins the menu only when it closes, and from then on is destroyed together
      // with it.
      AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), submenuTitle ? submenuTitle : u"");
      submenu = nullptr;
      target = m_menu;
    } else if (isItem(c)) {
      const int32_t id = c < 0 ? -c : c;
      const char16_t* label = entry(id).label();
      AppendMenuW(target, MF_STRING | (c > 0 ? MF_ENABLED : MF_GRAYED), static_cast<UINT_PTR>(id),
                  label ? label : u"");
    }
  }
  // A submenu the list leaves open still belongs to the menu.
  if (submenu) AppendMenuW(m_menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), submenuTitle ? submenuTitle : u"");
}

void* YlRcEdUIContext::menuForSelection(const OdRxClass*, const OdDbObjectIdArray& ids) {
  // The previous menu lives until the next request, since the caller was given the address of
  // m_menu. Clearing it first means a refused selection leaves no stale menu behind.
  if (m_menu) DestroyMenu(m_menu);
  m_menu = nullptr;
  if (!isAccepted(ids)) return nullptr;
  MenuCodeList codes;
  // The first object alone decides the codes and the greying, whatever layers the others lie on.
  if (!codesFor(ids[0], codes)) return nullptr;
  buildMenu(codes);
  // Pictures are optional: without the library or its export the menu stays plain text.
  if (HMODULE pictures = BitmapMenuLibrary()) {
    using BitmapedMenuFn = int32_t (*)(HMENU);
    if (BitmapedMenuFn decorate = GetProcAs<BitmapedMenuFn>(pictures, "bitmapedMenu")) decorate(m_menu);
  }
  return &m_menu;
}

void YlRcEdUIContext::runMenuCommand(uint32_t commandId) {
  // Ids outside the entry range are ignored, which also keeps entry() within its array.
  if (commandId < static_cast<uint32_t>(kFirstCommand) ||
      commandId >= static_cast<uint32_t>(kFirstCommand + kEntryCount))
    return;
  const char16_t* command = entry(static_cast<int32_t>(commandId)).command();
  if (!command) return;
  char16_t line[kCommandLineSize];
  commandLine(command, line);
  SendStringToExecute(nullptr, line, 0, 0);
}

// The command line holds the text, its line feed and the end: a longer text is cut to fit.
void YlRcEdUIContext::commandLine(const char16_t* command, char16_t* line) {
  // The buffer must hold kCommandLineSize characters; the last two places are kept for the line
  // feed and the zero. A null command gives a line feed alone.
  size_t n = 0;
  while (command && command[n] && n < kCommandLineSize - 2) {
    line[n] = command[n];
    ++n;
  }
  line[n] = u'\n';
  line[n + 1] = 0;
}

// Nothing is refreshed here, as menuForSelection builds the menu anew on each request.
void YlRcEdUIContext::updateMenu() {}
