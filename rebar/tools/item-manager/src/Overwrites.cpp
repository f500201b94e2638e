// Hand-overwritten bar counts of a mark per formwork element, and the definition's overwrite flag.
#include <cmath>
#include <limits>

#include "ItemManagerInternal.h"
#include "ModelSpaceIterator.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormwork.h"
#include "win/text.h"

// Reads and writes the bar counts that formworks keep for a mark, next to a separate flag on the
// mark's definition. The functions behind the exports start by collecting the formwork ids in
// model space order, and SetOverwritesForItem matches its values to formworks by position in that
// order. OverwriteState needs both the flag and a count above 0, while OverwritePossible looks at
// the counts alone. The two setters end by redrawing the mark's descriptions.
bool CollectFormworks(std::vector<OdDbObjectId>& formworks) {
  formworks.clear();
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    if (id.isNull()) continue;
    // The typed open is the filter: an entity of another class fails it and is passed over.
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForNotify);
    if (formwork.openStatus() == eOk) formworks.push_back(id);
  }
  return true;
}

bool OverwritePossibleIn(int32_t mark, const std::vector<OdDbObjectId>& formworks) {
  // Counts are looked up under the mark's decimal text, so mark 12 is asked for as "12".
  const std::u16string text = win::format(u"%d", mark);
  for (const OdDbObjectId& id : formworks) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForRead);
    // One count above 0 settles the answer and ends the search; a count of 0 is the same as none
    // here.
    if (formwork.openStatus() == eOk && formwork.object()->GetCountOverWrite(text.c_str()) > 0) return true;
  }
  return false;
}

bool OverwriteStateIn(int32_t mark, const std::vector<OdDbObjectId>& formworks) {
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return false;
  PvReoDbObjectPointer<YlRcBarDefinition> opened(id, OdDb::kForRead);
  YlRcBarDefinitionPtr definition = opened.object();
  const int status = opened.openStatus();
  // A definition that is already open refuses the read open with one of these statuses, so it is
  // reached by a notify open instead of being reported as having no overwrite.
  if (status == eWasOpenForWrite || status == eWasOpenForUndo || status == eWasOpenForNotify) {
    PvReoDbObjectPointer<YlRcBarDefinition> notify(id, OdDb::kForNotify);
    if (notify.openStatus() != eOk) return false;
    definition = notify.object();
  } else if (status != eOk) {
    return false;
  }
  // The flag is tested first, so the formworks are opened only for a definition that has it set. A
  // set flag with no count above 0 still gives false.
  return definition->getCountOverwrite() && OverwritePossibleIn(mark, formworks);
}

static bool overwriteStateBody(int32_t mark) {
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  return OverwriteStateIn(mark, formworks);
}

static bool overwritePossibleBody(int32_t mark) {
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  return OverwritePossibleIn(mark, formworks);
}

static void getOverwritesForItemBody(int32_t mark, OverwriteCallback callback) {
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  const std::u16string text = win::format(u"%d", mark);
  for (const OdDbObjectId& id : formworks) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForRead);
    if (formwork.openStatus() != eOk) continue;
    const char16_t* name = formwork.object()->getName();
    // Formworks without a count are reported too, and one without a name is reported with an empty
    // text.
    if (callback) callback(name ? name : u"", formwork.object()->GetCountOverWrite(text.c_str()));
  }
}

// A value that is no count of the Int32 range (a long run of typed digits) is not written: that formwork
// keeps its count.
static void setOverwritesForItemBody(int32_t mark, const double* values, int32_t count) {
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  const OdDbObjectId definition = DefinitionOfMark(mark);
  if (definition.isNull()) return;
  // The shorter list sets the limit: five values for three formworks write three, and two values
  // leave the third formwork as it is. A null array writes nothing.
  for (int32_t i = 0; values && i < count && i < int32_t(formworks.size()); ++i) {
    // The fraction is dropped before the range test, so -2.7 is written as -2 and 2147483647.9
    // still fits. The test has to come before the cast, because converting a double outside the
    // Int32 range is undefined; NaN and infinity stop at isfinite.
    const double value = std::trunc(values[i]);
    if (!std::isfinite(value) || value < double(std::numeric_limits<int32_t>::min()) ||
        value > double(std::numeric_limits<int32_t>::max()))
      continue;
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworks[size_t(i)], OdDb::kForWrite);
    // Writing takes the definition's id, whereas reading takes the mark's text.
    if (formwork.openStatus() == eOk) formwork.object()->SetCountOverWrite(definition, int32_t(value));
  }
  RedrawDescriptions(static_cast<OdDbStub*>(definition));
}

static void setOverwriteBody(int32_t mark, bool flag) {
  std::vector<OdDbObjectId> formworks;
  CollectFormworks(formworks);
  const OdDbObjectId id = DefinitionOfMark(mark);
  if (id.isNull()) return;
  {
    // The scope ends the write open before RedrawDescriptions opens the same definition for read.
    PvReoDbObjectPointer<YlRcBarDefinition> definition(id, OdDb::kForWrite);
    if (definition.openStatus() != eOk) return;
    definition.object()->setCountOverwrite(flag);
  }
  RedrawDescriptions(static_cast<OdDbStub*>(id));
}

// ---- the exports: nothing thrown leaves the module

bool OverwriteState(int32_t mark) {
  try {
    return overwriteStateBody(mark);
  } catch (...) {
    return false;
  }
}

bool OverwritePossible(int32_t mark) {
  try {
    return overwritePossibleBody(mark);
  } catch (...) {
    return false;
  }
}

void GetOverwritesForItem(int32_t mark, OverwriteCallback callback) {
  try {
    getOverwritesForItemBody(mark, callback);
  } catch (...) {
  }
}

void SetOverwritesForItem(int32_t mark, const double* values, int32_t count) {
  try {
    setOverwritesForItemBody(mark, values, count);
  } catch (...) {
  }
}

void SetOverwrite(int32_t mark, bool flag) {
  try {
    setOverwriteBody(mark, flag);
  } catch (...) {
  }
}
