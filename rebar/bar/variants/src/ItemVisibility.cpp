// Isolating, hiding and showing marks through the item manager's SetVisibilityIM.
#include "ItemVisibility.h"

#include "OvEd.h"
#include "OvHost.h"
#include "VariantsInternal.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcBarSummary.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "sds.h"

namespace {

// Set by the constructor and cleared by the destructor, without ownership. Since each command
// keeps its object on the stack, current() yields that object only while the command runs.
CItemVisibility* g_current = nullptr;

OdString Text(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

OdString Prompt(int32_t id) { return OdString(u"\n") + Text(id); }

// Texts are printed as they stand, never taken for a format.
void PrintText(int32_t id) { ovPrintf(u"%s", Prompt(id).c_str()); }

// The description plug-in is not linked (its class is found by name), so the sanitizer's type check, which
// needs the class's type information, is left out of this cast.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
void DescribedObjects(const OdDbObject* description, OdDbObjectIdArray& described) {
  // The cast is unchecked: the caller must already have matched the class by name, as DefinitionOf
  // does, because a wrong object would be read as a description.
  static_cast<const YlShDescription*>(description)->getDescObjects(described, true);
}

// Finds the definition behind any object the commands accept: cuts, bars and summaries name it
// themselves, a description leads to it through the first object it describes. A null id means
// that no definition was found, and MarkOfObject turns that into mark 0.
OdDbObjectId DefinitionOf(const OdDbObject* object) {
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getDefId();
  if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) return bar->getBarDefinitionId();
  if (IsKindOfNamed(object, u"YlShBarDescription")) {
    // Only a description whose first object is a bar cut carries a mark.
    OdDbObjectIdArray described;
    DescribedObjects(object, described);
    OdDbObjectPtr first;
    if (described.isEmpty() || described[0].isNull() || described[0].openObject(first, OdDb::kForRead) != eOk)
      return OdDbObjectId();
    const YlRcBarCut* cut = YlRcBarCut::cast(first).get();
    return cut ? cut->getDefId() : OdDbObjectId();
  }
  if (IsKindOfNamed(object, u"YlRcBarSummary")) return static_cast<const YlRcBarSummary*>(object)->getBarDefId();
  return OdDbObjectId();
}

}  // namespace

// Returns 0 whenever the way from object to definition to number breaks off, be it a null id, a
// failed open or a foreign class. hide() and isolate() read 0 as "no mark", so it must never stand
// for a real one.
int32_t MarkOfObject(OdDbObjectId id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return 0;
  const OdDbObjectId defId = DefinitionOf(object.get());
  object.release();
  OdDbObjectPtr opened;
  if (defId.isNull() || defId.openObject(opened, OdDb::kForRead) != eOk) return 0;
  YlRcBarDefinitionPtr def = YlRcBarDefinition::cast(opened);
  if (def.isNull()) return 0;
  // A yard definition counts with its base's mark.
  if (YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(def.get()).get()) {
    // If the base is null, cannot be opened or is no bar definition, control falls through to the
    // yard definition's own number at the end.
    const OdDbObjectId baseId = yard->resolvedBaseId();
    OdDbObjectPtr base;
    if (!baseId.isNull() && baseId.openObject(base, OdDb::kForRead) == eOk) {
      if (YlRcBarDefinition* baseDef = YlRcBarDefinition::cast(base).get()) {
        int32_t mark = 0;
        baseDef->getNrItem(&mark);
        return mark;
      }
    }
  }
  return def->getNrItemInt();
}

// False means that the last number could not be read; true with an empty list means that no mark
// is in use. With 5 as the last number and 3 and 4 free, the list is 1, 2, 5: ascending and
// without duplicates, which lets isolate() strike a mark off with a single remove.
bool UsedMarks(OdArray<int32_t>& marks) {
  marks.clear();
  YlRcBarItems items;
  int32_t last = 0;
  if (items.getLastItem(last) != 0) return false;
  for (int32_t i = 1; i <= last; ++i)
    if (items.isItem(i)) marks.append(i);
  return true;
}

// The function is looked up at run time, so the module may be absent. show(), hide() and isolate()
// test the pointer first and then do nothing.
CItemVisibility::CItemVisibility() {
  m_module = LoadLibraryW(u"PvReoItemManager.orx");
  if (m_module) m_setVisibility = reinterpret_cast<SetVisibilityFn>(GetProcAddress(m_module, "SetVisibilityIM"));
  g_current = this;
}

// A newer object may have taken over g_current, so only the object's own entry is cleared. Freeing
// the module ends the use of m_setVisibility, which points into it.
CItemVisibility::~CItemVisibility() {
  if (g_current == this) g_current = nullptr;
  if (m_module) FreeLibrary(m_module);
}

CItemVisibility* CItemVisibility::current() { return g_current; }

void CItemVisibility::show() {
  if (!m_setVisibility) return;
  OdArray<int32_t> marks;
  if (!UsedMarks(marks)) return;
  m_setVisibility(marks.asArrayPtr(), static_cast<int32_t>(marks.length()), 1);
}

void CItemVisibility::hide() {
  if (!m_setVisibility) return;
  const OdString prompt = Prompt(5312);
  // Each pick is hidden at once and the prompt returns. Any status other than RTNORM and RTERROR,
  // such as a cancel, ends the command.
  for (;;) {
    sds_initget(0, nullptr);
    sds_name name;
    sds_point point = {0, 0, 0};
    const int32_t status = sds_entsel(prompt.c_str(), name, point);
    if (status == RTERROR) {
      sds_resbuf error{};
      // ERRNO tells the failed picks apart: 52 ends the command, any other value prints a text and
      // asks again.
      if (sds_getvar(u"ERRNO", &error) == RTNORM && error.restype == RTSHORT && error.resval.rint == 52) return;
      PrintText(5313);
      continue;
    }
    if (status != RTNORM) return;
    OdDbObjectId id;
    const int32_t mark = ovdbGetObjectId(id, name) == eOk ? MarkOfObject(id) : 0;
    if (mark == 0) {
      PrintText(5317);
      continue;
    }
    m_setVisibility(&mark, 1, 0);
  }
}

// Works by subtraction: it starts from all used marks, strikes off the selected ones and hides the
// rest. With marks 1 to 4 in use and 2 and 4 selected, 1 and 3 are hidden. Nothing is sent for the
// selected marks themselves.
void CItemVisibility::isolate() {
  if (!m_setVisibility) return;
  PrintText(5318);
  OdArray<int32_t> marks;
  if (!UsedMarks(marks) || marks.isEmpty()) return;
  const OdString select = Prompt(5222), remove = Prompt(5517);
  // The ":$" mode takes two prompts, for adding and for removing objects. The array only points
  // into the two strings, so they must outlive the sds_ssget call.
  const char16_t* prompts[2] = {select.c_str(), remove.c_str()};
  // These classes mirror the cases of DefinitionOf; a new kind of object has to be entered in both
  // places to be selectable and to yield a mark.
  sds_resbuf* filter = sds_buildlist(RTDXF0, u"YLRCBARCUT,YLRCBARCUTRING,YLRCBARROWCUT,YLRCBARREFERENCE,"
                                        u"YLRCBARROWREFERENCE,YLRCBARROWVARREFERENCE,YLSHBARDESCRIPTION,YLRCBARSUMMARY",
                                     0);
  sds_name set;
  const int32_t status = sds_ssget(u"_:$", prompts, nullptr, filter, set);
  sds_relrb(filter);
  if (status != RTNORM) return;
  int64_t length = 0;
  if (sds_sslength(set, &length) != RTNORM) {
    sds_ssfree(set);
    return;
  }
  for (int64_t i = 0; i < length; ++i) {
    sds_name member;
    OdDbObjectId id;
    if (sds_ssname(set, i, member) != RTNORM || ovdbGetObjectId(id, member) != eOk) continue;
    const int32_t mark = MarkOfObject(id);
    if (mark == 0) continue;
    marks.remove(mark);  // once, however many selected objects carry it
  }
  sds_ssfree(set);
  // Without the length test an empty selection would hide every used mark.
  if (length > 0) m_setVisibility(marks.asArrayPtr(), static_cast<int32_t>(marks.length()), 0);
}

extern "C" void ItemIso_cmd() {
  CItemVisibility visibility;
  visibility.isolate();
}

extern "C" void ItemOff_cmd() {
  CItemVisibility visibility;
  visibility.hide();
}

extern "C" void ItemOn_cmd() {
  CItemVisibility visibility;
  visibility.show();
}
