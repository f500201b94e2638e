/*
 * Wraps the host's prompts, selections and view for commands that work over many objects. The
 * selection helpers all go through selectObjects and sort the host's status: a cancel is returned
 * as a value, while selectObjectsToCut and pickOneEntity turn a host error into an OdEdCancel
 * exception. Keywords are host state shared between prompts, so the helpers clear them around
 * their own. BatchFrame ties the view's display and the progress display to a scope, so an
 * exception restores them too.
 */
#include "SolidBatch.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvProgress.h"
#include "OvResbuf.h"
#include "SolidCommon.h"
#include "sds.h"

namespace solidcmd {

int32_t selectObjects(const OvString& prompt, const OdChar* mode, const OdChar* types, OvEdSelectionSetPtr& set,
                      bool firstFlag) {
  sds_resbuf* filter = nullptr;
  if (types) {
    OdResBufPtr kit = makeEntityTypeFilter(types);
    // The converted chain belongs to this function: it must outlive the ovedSSGet call and is
    // released right after it.
    filter = ConvertResbufOdToSDS(kit.get());
  }
  const int32_t rc = ovedSSGet(prompt.c_str(), mode, nullptr, filter, set, firstFlag, false, true, true, nullptr);
  if (filter) sds_relrb(filter);
  return rc;
}

int32_t selectObjectsToCut(const OvString& prompt, OvEdSelectionSetPtr& set) {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(prompt, nullptr, u"3DSOLID,BODY,REGION", set);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  // Other statuses are judged by the set alone, so kNone with an empty set also ends as kCancel
  // and callers need only test for kNorm.
  if (set.isNull() || set->numEntities() == 0) {
    ovPrintError(OvString::loadString(nullptr, 33857, u"No objects selected.", u"ORVA_RC2").c_str());
    return kCancel;
  }
  return kNorm;
}

int32_t pickOneEntity(const OvString& prompt, OdDbDatabase* database, OdDbObjectId& id) {
  ovSetKeywords(nullptr);
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database);
  const int32_t rc = selectObjects(prompt, u"#", nullptr, set);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  const std::vector<OdDbObjectId> ids = idsOf(set.get());
  // Returned, not thrown: a pick that passes this status on to pickTwo is asked again, since only
  // kCancel ends its loops.
  if (ids.empty()) return kError;
  id = ids.front();
  return kNorm;
}

bool pickTwo(const OvString& firstPrompt, const OvString& secondPrompt, const OvString& samePick,
             const std::function<int32_t(const OvString&, OdDbObjectId&, bool)>& pick, OdDbObjectId& first,
             OdDbObjectId& second) {
  for (;;) {
    const int32_t rc = pick(firstPrompt, first, false);
    if (rc == kCancel) return false;
    if (rc == kNorm) break;
  }
  for (;;) {
    const int32_t rc = pick(secondPrompt, second, true);
    // The first id is already written by now, so callers must go by the return value and not by
    // the ids.
    if (rc == kCancel) return false;
    if (rc != kNorm) continue;
    if (second != first) return true;
    ovPrintError(samePick);
  }
}

int32_t askKeyword(const OvString& keywords, const OvString& prompt, std::u16string& keyword) {
  ovSetKeywords(keywords.c_str());
  IOrvaIOManager* io = getIOManagerInterface(nullptr);
  const int32_t rc = io ? io->getKeyword(prompt.c_str(), keyword) : kError;
  ovSetKeywords(nullptr);
  if (!keyword.empty() && keyword[0] == u'_') keyword.erase(0, 1);
  return rc;
}

bool sameText(const std::u16string& a, const char16_t* b) { return OdString(a.c_str()).iCompare(b) == 0; }

std::vector<OdDbObjectId> idsOf(const OvEdSelectionSet* set) {
  std::vector<OdDbObjectId> ids;
  if (set)
    for (OvEdSelectionSetIteratorPtr it = set->newIterator(); !it->done(); it->next()) ids.push_back(it->objectId());
  return ids;
}

OdGePoint3d toWorld(const OdGePoint3d& ucs) {
  sds_point in = {ucs.x, ucs.y, ucs.z}, out;
  // When the conversion fails the point comes back unchanged, in UCS coordinates.
  if (!ovdbUcs2Wcs(in, out, false)) return ucs;
  return OdGePoint3d(out[0], out[1], out[2]);
}

bool enclosesArea(const OdDbEntity* profile) {
  OdDbRegionPtr region = OdDbRegion::cast(profile);
  if (region.isNull() && profile) {
    OdRxObjectPtrArray curves, regions;
    curves.push_back(const_cast<OdDbEntity*>(profile));
    if (OdDbRegion::createFromCurves(curves, regions) != eOk || regions.empty()) return false;
    region = OdDbRegion::cast(regions[0]);
  }
  OdGeExtents3d extents;
  double area = 0, perimeter = 0;
  // The null tests come first because the later calls in the chain go through the region; a failed
  // measurement counts as no area.
  if (region.isNull() || region->isNull() || region->getGeomExtents(extents) != eOk || region->getArea(area) != eOk ||
      region->getPerimeter(perimeter) != eOk)
    return false;
  // Against the perimeter's square, so that the size of the loop does not count: a long thin strip of a
  // millionth of its length still passes. Nor is less than the rounding of the points themselves an area:
  // at a coordinate c a point is only known to about c times the precision, so points meant on one line
  // at survey coordinates enclose up to about that times the perimeter.
  const OdGePoint3d &low = extents.minPoint(), &high = extents.maxPoint();
  const double reach = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(low.z), std::fabs(high.x),
                                 std::fabs(high.y), std::fabs(high.z)});
  // With coordinates up to 1e6 and a perimeter of 40, the first limit is 1.6e-11 and the second
  // about 3.6e-8, so the rounding limit decides; near the origin the perimeter's square does. The
  // absolute value makes the sign of the area irrelevant.
  return std::fabs(area) > std::max(1e-14 * perimeter * perimeter, 4 * DBL_EPSILON * reach * perimeter);
}

IOrvaViewInternal* activeView() {
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  return interfaces ? interfaces->getViewInternalInterface() : nullptr;
}

BatchFrame::BatchFrame(size_t count) : m_count(count), m_meter(count > 1000) {
  if (IOrvaViewInternal* view = activeView()) {
    m_saved = view->displayEnabled();
    view->setDisplayEnabled(false);
  }
  if (m_meter) OrvaProgressStart(true);
}

// Runs after the loop's transaction when the frame is declared before it, as in SliceCommand::run,
// so the single update shows the final state. The display setting must be back before that update.
BatchFrame::~BatchFrame() {
  if (IOrvaViewInternal* view = activeView()) {
    view->setDisplayEnabled(m_saved);
    view->update(0, true, 0);
  }
  if (m_meter) OrvaProgressStop(true);
}

void BatchFrame::step(size_t i) {
  // Object 2500 of 5000 gives 50. The m_meter test also keeps a count of 0 from being divided by.
  if (m_meter) OrvaSetProgressPercent(static_cast<int32_t>(i * 100 / m_count), true);
}

}  // namespace solidcmd
