// Setting a field up from the current element (its cut, frames, planes, matrices, depth and the bar line
// distance), and the element's levels as the field's working list.
#include <algorithm>
#include <cmath>

#include "CSeznam.h"
#include "CallFunctions.h"
#include "DrawingHelpers.h"
#include "Ge/GeExtents3d.h"
#include "LevelParamRecord.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarField.h"
#include "TZBarLinearM.h"
#include "TzRegistry.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "win/text.h"

namespace {

// The default level names by cut type: the first and the second level.
constexpr int kDefaultNames[3][2] = {{5863, 5864}, {5867, 5868}, {5865, 5866}};

// The level dialog hands its levels back through an export without context: the field being refilled.
TZBarField* g_refilling = nullptr;

// The dialog's callback carries no object, so the record goes to the field that setLevel put into
// g_refilling; outside such a call it is ignored.
void takeLevel(void* record) {
  if (g_refilling) g_refilling->appendLevel(static_cast<const LevelParamRecord*>(record));
}

// Returns a new array of at most limit characters plus the terminator; a null text gives an empty
// string, not null.
char16_t* copyName(const char16_t* text, size_t limit) {
  size_t n = 0;
  if (text)
    while (n < limit && text[n]) ++n;
  char16_t* name = new char16_t[n + 1];
  std::copy(text, text + n, name);
  name[n] = u'\0';
  return name;
}

bool alongWorldAxis(const OdGeVector3d& normal) {
  return normal.isParallelTo(OdGeVector3d::kXAxis) || normal.isParallelTo(OdGeVector3d::kYAxis) ||
         normal.isParallelTo(OdGeVector3d::kZAxis);
}

// The length the default levels start at; no settings record gives one yet.
double defaultLevelValue() { return 0.0; }

// The alignment of one frame onto another, then scaled about the target origin.
OdGeMatrix3d alignScaled(const FieldFrame& from, const FieldFrame& to, double scale) {
  // The alignment acts first and the scaling second, about the target origin. The origin of one
  // frame therefore lands exactly on the other's, whatever the scale.
  OdGeMatrix3d align = OdGeMatrix3d::alignCoordSys(from.origin, from.x, from.y, from.z, to.origin, to.x, to.y, to.z);
  return OdGeMatrix3d::scaling(scale, to.origin) * align;
}

}  // namespace

// Returns 0 on success or the status of the object that did not open. The order matters: the cut
// frame must be read before the depth, the levels, the matrices and the planes, which are all
// derived from it.
int TZBarField::initFromElement(OdDbObjectId viewId) {
  elementId = CallGetActualFormwork();
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return element.openStatus();
  OdGeExtents3d box;
  element.object()->getElementExtents(box);
  const OdGePoint3d upper = box.maxPoint(), lower = box.minPoint();
  extents.clear();
  // The upper corner goes first because insertInCover takes the first point as the face it
  // projects the bar line onto.
  extents.append(upper);
  extents.append(OdGePoint3d(lower.x, upper.y, lower.z));

  OdDbObjectId cutId;
  // In cutMode 1 the 3D cut comes from the picked 2D view, whose UCS is also set. Otherwise it is
  // the element's actual cut, and the present view and UCS are saved first, since setView is
  // called further down.
  if (cutMode == 1) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> view(viewId, OdDb::kForRead);
    if (view.openStatus() != eOk) return view.openStatus();
    view.object()->getCoordSys(startViewFrame.origin, startViewFrame.x, startViewFrame.y, startViewFrame.z);
    cutId = view.object()->get3dCut();
    view.object()->setUcs();
    startViewId = viewId;
  } else {
    cutId = element.object()->getActualCut();
    GetActiveViewportRecord(savedView.get());
    savedUcs = ovedSaveUCS();
  }
  layingCutId = elementCutId = cutId;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return cut.openStatus();
  cut.object()->getCoordSystem(cutFrame.origin, cutFrame.x, cutFrame.y, cutFrame.z);
  cutType = cut.object()->getType();
  if (cutMode == 0) cut.object()->setView(false);

  OdGePlane lowerPlane(lower, cutFrame.z);
  // The distance between the box corners along the cut normal only: a box of 4000 x 300 x 2800 cut
  // along Y has a depth of 300.
  elementDepth = std::fabs(lowerPlane.signedDistanceTo(upper));

  {
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(u"PvReoBarDefinition", nullptr)) {
      double stored = 0.0;
      if (registry.GetTzBin(u"DeltaY", &stored, sizeof stored)) deltaY = stored;
      registry.CloseTzKey();
      deltaY *= unitsAndInputs.getUnitFactor();
    }
  }
  // Has to follow the reading of DeltaY, because a current level replaces that value with its own
  // second value.
  loadLevels(cutFrame.z, cutType, elementId, currentLevel, deltaY, levels);

  // Outside cutMode 1 the view and the cut share one coordinate system, so both matrices stay
  // identity.
  viewToCut = cutToView = OdGeMatrix3d::kIdentity;
  if (cutMode == 1) {
    cutToView = alignScaled(cutFrame, startViewFrame, lengthFactor);
    // Undoes cutToView by the reciprocal scale. With a lengthFactor of 0.02 a point 1000 from the
    // cut origin lies 20 from the view origin, and the factor 50 brings it back to 1000; a zero
    // factor is replaced by 1.
    viewToCut = alignScaled(startViewFrame, cutFrame, lengthFactor != 0.0 ? 1.0 / lengthFactor : 1.0);
    startViewPlane.set(startViewFrame.origin, startViewFrame.z);
  }
  const FieldFrame world;
  cutToWorld = alignScaled(cutFrame, world, 1.0);
  worldToCut = alignScaled(world, cutFrame, 1.0);
  cutPlane.set(cutFrame.origin, cutFrame.z);
  const bool alongY = cutFrame.z.isParallelTo(OdGeVector3d::kYAxis);
  // For a cut along world Y the two corners change roles, so the near plane passes through the
  // upper corner there.
  nearPlane.set(alongY ? upper : lower, cutFrame.z);
  farPlane.set(alongY ? lower : upper, cutFrame.z);
  return 0;
}

// Appends the element's levels for this cut type to list. A normal off the world axes or a type
// outside 0 to 2 leaves all outputs as they were.
void TZBarField::loadLevels(const OdGeVector3d& normal, int32_t cutType, OdDbObjectId elementId, int32_t& current,
                            double& value, CDataSetLevel*& list) {
  if (!alongWorldAxis(normal) || cutType < 0 || cutType > 2) return;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return;
  YlRcFormworkLevelSet set;
  element.object()->getLevel(cutType, set);
  if (set.isEmpty()) {
    // The element was opened for reading, and adding the two default levels needs write access.
    element.object()->upgradeOpen();
    if (YlRcFormworkLevelSet* own = element.object()->getLevel(cutType)) {
      for (int i = 0; i < 2; ++i) {
        YlRcFormworkLevel level;
        OdString name;
        GetTextById(name, kDefaultNames[cutType][i]);
        level.setName(name.c_str());
        level.flag1 = i == 1;
        level.flag2 = true;
        level.value1 = defaultLevelValue();
        level.value2 = 0.0;
        own->append(level);
      }
      // Minus 1 means no current level; with the 1 added below, current becomes 0.
      own->setCurrent(-1);
    }
    // set was read while the element had no levels, so it is read again to pick up the defaults.
    element.object()->getLevel(cutType, set);
  }
  if (set.isEmpty()) return;
  // The element counts its current level from 0, the field from 1, which leaves 0 free for none.
  current = set.getCurrent() + 1;
  for (unsigned int i = 0; i < set.size(); ++i) {
    const YlRcFormworkLevel& level = set[i];
    CDataSetLevel* item = new CDataSetLevel;
    item->name = copyName(level.getName(), static_cast<size_t>(-1));
    item->firstFlag = level.flag1 ? 1 : 0;
    item->secondFlag = level.flag2 ? 1 : 0;
    item->firstValue = level.value1;
    item->secondValue = level.value2;
    if (current > 0 && static_cast<unsigned>(current) == i + 1) value = level.value2;
    // The list object is created only with the first level and serves as the holder, while each
    // level is an item of its own. A list that exists already is extended, not replaced.
    if (!list) list = new CDataSetLevel;
    list->addTail(item);
  }
}

void TZBarField::storeLevels(const CDataSetLevel* list, int32_t cutType, OdDbObjectId elementId, int32_t current,
                             char16_t* name, size_t capacity) {
  if (name && capacity) name[0] = u'\0';
  // Only the plan, front and side cut types keep levels: another type would overwrite the plan's.
  if (!list || cutType < 0 || cutType > 2) return;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
  if (element.openStatus() != eOk) return;
  YlRcFormworkLevelSet* own = element.object()->getLevel(cutType);
  if (!own) return;
  // The element's levels are rebuilt from the list, so one deleted in the list disappears here
  // too.
  own->clear();
  int32_t count = 0;
  for (const CSeznam* node = list->getHead(); node; node = CSeznam::getNext(node)) {
    const CDataSetLevel* item = static_cast<const CDataSetLevel*>(node);
    ++count;
    YlRcFormworkLevel level;
    level.setName(item->name);
    level.flag1 = item->firstFlag != 0;
    level.flag2 = item->secondFlag != 0;
    level.value1 = item->firstValue;
    level.value2 = item->secondValue;
    own->append(level);
    // Only the current level's name is handed out, cut to capacity - 1 characters: a buffer of 256
    // takes 255 and the terminator.
    if (current > 0 && current == count && name && capacity && item->name) {
      size_t n = 0;
      for (; n + 1 < capacity && item->name[n]; ++n) name[n] = item->name[n];
      name[n] = u'\0';
    }
  }
  own->setCurrent(current - 1);
}

// The record lives only during one callback, so a receiver must copy what it wants to keep.
// Without a list the result is still true, but current is not written.
bool TZBarField::enumLevels(void (*callback)(LevelParamRecord*), int32_t* current) const {
  if (!levels) return true;
  for (const CSeznam* node = levels->getHead(); node; node = CSeznam::getNext(node)) {
    const CDataSetLevel* item = static_cast<const CDataSetLevel*>(node);
    LevelParamRecord record;
    item->toRecord(record);
    if (callback) callback(&record);
  }
  if (current) *current = currentLevel;
  return true;
}

void TZBarField::appendLevel(const LevelParamRecord* record) {
  if (!record) return;
  if (!levels) levels = new CDataSetLevel;
  levels->addTail(new CDataSetLevel(*record));
}

// With openDialog 1 the list is emptied and filled again by the dialog through takeLevel. If the
// dialog function is not found, the old list and the current level both remain.
bool TZBarField::setLevel(int32_t index, int32_t openDialog) {
  if (openDialog == 1) {
    typedef int32_t (*LevelDialog)(void (*)(void*));
    LevelDialog dialog = barDll ? GetProcAs<LevelDialog>(barDll, "GetLevelParamDlg") : nullptr;
    if (!dialog) return false;
    delete levels;
    levels = new CDataSetLevel;
    // The previous field is kept and put back, so a nested call does not leave the outer one
    // without its target.
    TZBarField* const outer = g_refilling;
    g_refilling = this;
    dialog(&takeLevel);
    g_refilling = outer;
  }
  currentLevel = index;
  return true;
}

// Returns 1 when the name is free, 0 when a level of one of the other two cut types has it, and -1
// without an element or a text. Levels of the field's own type are not compared.
int32_t TZBarField::checkLevelName(char16_t* text) const {
  int32_t others[2] = {1, 2};
  if (cutType == 1) others[0] = 0;
  else if (cutType == 2) others[0] = 0, others[1] = 1;
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk || !text) return -1;
  // The caller's buffer itself becomes upper case; the stored names are raised only for the
  // comparison, which therefore ignores case.
  for (char16_t* c = text; *c; ++c) *c = win::toUpper(*c);
  const std::u16string wanted(text);
  for (int32_t type : others) {
    YlRcFormworkLevelSet set;
    element.object()->getLevel(type, set);
    for (const YlRcFormworkLevel& level : set)
      if (level.getName() && win::toUpper(std::u16string_view(level.getName())) == wanted) return 0;
  }
  return 1;
}
