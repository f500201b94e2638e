// REGION, UNION, SUBTRACT, INTERSECT and INTERFERE: commands over a selection of curves or solids as a whole.
#include <algorithm>
#include <set>
#include <vector>

#include "Db3dSolid.h"
#include "DbCmColor.h"
#include "DbSurface.h"
#include "OdError.h"
#include "OvDb3dSolidPE.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

namespace {
void highlight(const OvEdSelectionSet* set, int32_t mode) {
  if (IOrvaViewInternal* view = activeView()) view->highlight(set, mode);
}
}  // namespace

// ---- REGION

RegionCommand::~RegionCommand() {
  m_context.release();
  m_selection.release();
}

int32_t RegionCommand::selectCurves() {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(solidText(4525, u"\nSelect objects: "), nullptr,
                                   u"LWPOLYLINE,ARC,CIRCLE,ELLIPSE,LINE,POLYLINE,SPLINE", m_selection, false);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  if (m_selection.isNull() || m_selection->numEntities() == 0) {
    ovPrintError(solidText(4526, u"None found.").c_str());
    return kError;
  }
  return kNorm;
}

void RegionCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_selection = OvEdSelectionSet::createObject(database);
  struct EndOfRun {
    RegionCommand& c;
    ~EndOfRun() {
      c.m_selection.release();
      c.m_context.release();
    }
  } endOfRun{*this};
  const int32_t rc = selectCurves();
  if (rc == kCancel) return;
  if (rc != kNorm) throw OdEdCancel();
  int32_t delobj = 0;
  ovedGetVar(u"DELOBJ", delobj, database);

  OdRxObjectPtrArray curves, regions, used;
  for (const OdDbObjectId& id : idsOf(m_selection.get())) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbCurvePtr curve = OdDbCurve::cast(object);
    if (curve.isNull()) throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDbCurve::desc());
    curves.push_back(curve);
  }
  const bool made = OdDbRegion::createFromCurves(curves, regions, used) == eOk;
  // Regions of no area (a loop on one line, one crossing itself so that its lobes cancel) are not made;
  // which curves went into them is not known, so then no curve is erased. A loop whose lobes do not cancel
  // gives the kit's region of their net area.
  const size_t loops = regions.size();
  regions.erase(std::remove_if(regions.begin(), regions.end(),
                               [](const OdRxObjectPtr& r) { return !enclosesArea(OdDbRegion::cast(r).get()); }),
                regions.end());
  if (regions.size() != loops) used.clear();
  if (!made || regions.empty()) {
    ovPrintError(solidText(4527, u"\nUnable to create region(s)").c_str());
    return;
  }
  OvString report;
  report.format(solidText(4529, u"\n%d region(s) have been created").c_str(), int(regions.size()));
  ovPrintError(report.c_str());
  for (const OdRxObjectPtr& r : regions) {
    OdDbRegionPtr region = OdDbRegion::cast(r);
    region->setDatabaseDefaults(database);
    ovCommitToDB(region.get(), database);
  }
  if (delobj == 0) return;
  for (const OdRxObjectPtr& u : used) {
    OdDbEntityPtr entity = OdDbEntity::cast(u);
    if (!entity.isNull() && !entity->isErased()) entity->erase(true);
  }
}

// ---- UNION

namespace {
void unhighlight(const OdDbObjectId& id) {
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject());
  if (!e.isNull()) e->unhighlight();
}

// Solids and regions by their exact class; surfaces of every class are one kind, as the selection's
// "SURFACE" takes them all.
enum class Kind { solid, region, surface, other };
Kind kindOf(const OdDbEntity* e) {
  if (e->isA() == OdDb3dSolid::desc()) return Kind::solid;
  if (e->isA() == OdDbRegion::desc()) return Kind::region;
  if (e->isKindOf(OdDbSurface::desc())) return Kind::surface;
  return Kind::other;
}
}  // namespace

void UnionCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  OvEdSelectionSetPtr set;
  for (int selections = 0;;) {
    ovSetKeywords(nullptr);
    set = OvEdSelectionSet::createObject(database);
    const int32_t rc = selectObjects(solidText(4031, u"\nSelect objects to union: "), nullptr,
                                     u"3DSOLID,REGION,SURFACE", set);
    if (rc != kNorm) {
      for (const OdDbObjectId& id : idsOf(set.get())) unhighlight(id);
      return;
    }
    if (++selections == 5) {
      ovPrintError(solidText(4033, u"\nError: the objects have not been selected.").c_str());
      throw OdError(static_cast<OdResult>(144));
    }
    if (set->numEntities() >= 2) break;
    ovPrintError(solidText(4032, u"\nAt least 2 solids or coplanar regions must be selected.").c_str());
  }
  const std::vector<OdDbObjectId> ids = idsOf(set.get());
  set = OvEdSelectionSet::createObject(database);
  for (const OdDbObjectId& id : ids)
    if (!id.isErased()) unhighlight(id);

  PvCommonUtils::startUndoRecording(database);
  database->startTransaction();
  try {
    OdDbEntityPtr base;
    for (const OdDbObjectId& id : ids) {
      if (id.isErased()) continue;
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (entity.isNull()) continue;
      if (base.isNull()) {
        base = entity;
        continue;
      }
      // The first entity's class is the kind of the whole union.
      const Kind kind = kindOf(base);
      if (kindOf(entity) != kind || (kind == Kind::other && entity->isA() != base->isA())) break;
      OdResult r = eInvalidInput;
      if (kind == Kind::solid) {
        r = OdDb3dSolid::cast(base)->booleanOper(OdDb::kBoolUnite, OdDb3dSolid::cast(entity).get());
      } else if (kind == Kind::region) {
        r = OdDbRegion::cast(base)->booleanOper(OdDb::kBoolUnite, OdDbRegion::cast(entity).get());
      } else if (kind == Kind::surface) {
        // The union is a new surface; it takes the old base's place.
        OdDbSurfacePtr united;
        r = OdDbSurface::cast(base)->booleanUnion(OdDbSurface::cast(entity).get(), united);
        if (r == eOk && united.isNull()) r = eGeneralModelingFailure;
        if (r == eOk) {
          if (base->isDBRO()) base->erase(true);
          base = united;
        }
      }
      if (r != eOk) throw OdError(r);
      entity->erase(true);
      entity->downgradeOpen();
    }
    if (!base.isNull() && !base->isDBRO()) ovCommitToDB(base.get(), database);
    database->endTransaction();
  } catch (const OdError&) {
    database->abortTransaction();
    throw OdError(static_cast<OdResult>(144));
  }
}

// ---- SUBTRACT

void SubtractCommand::colourSubentities(OdDb3dSolidPtr solid) {
  if (solid.isNull()) return;
  // The scratch copy keeps the old colours while the solid's own change.
  OdDb3dSolidPtr copy = OdDb3dSolid::cast(solid->clone());
  if (copy.isNull()) return;
  const OdCmColor colour = solid->color();
  copy->setColor(colour);
  solid->setColor(OdCmColor(OdCmEntityColor::kByLayer), true);
  OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(solid), copyPe = OvDb3dSolidPE::cast(copy);
  if (pe.isNull() || copyPe.isNull()) return;
  // Faces and edges of the two pair by position.
  auto transfer = [&](const OdArray<OdDbSubentId>& own, const OdArray<OdDbSubentId>& old, size_t i) {
    if (i >= own.size() || i >= old.size()) return;
    OdCmColor was;
    if (copy->getSubentColor(old[i], was) != eOk) return;
    if (was != colour && (was.isByLayer() || was.isByBlock())) solid->setSubentColor(own[i], colour);
  };
  OdArray<OdDbSubentId> faces, copyFaces, edges, copyEdges, of;
  pe->getAllFaces(solid, faces);
  copyPe->getAllFaces(copy, copyFaces);
  for (const OdDbSubentId& f : faces)
    if (pe->getEdgesOfFace(solid, f, of) == eOk) edges.append(of);
  for (const OdDbSubentId& f : copyFaces)
    if (copyPe->getEdgesOfFace(copy, f, of) == eOk) copyEdges.append(of);
  for (size_t i = 0; i < edges.size(); ++i) transfer(edges, copyEdges, i);
  for (size_t i = 0; i < faces.size(); ++i)
    if (!pe->isPlanarFace(solid, faces[i])) transfer(faces, copyFaces, i);
  pe->getAllEdges(solid, edges);
  copyPe->getAllEdges(copy, copyEdges);
  for (size_t i = 0; i < edges.size(); ++i) transfer(edges, copyEdges, i);
}

namespace {
// One of SUBTRACT's selections: 5100 with the set's ids; otherwise the command ends (a cancelled or
// ended prompt quietly, an empty set with its message).
int32_t selectOperands(const OvString& prompt, OdDbDatabase* database, std::vector<OdDbObjectId>& ids) {
  ovSetKeywords(nullptr);
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database);
  const int32_t rc = selectObjects(prompt, nullptr, u"3DSOLID,REGION,SURFACE", set);
  ids = idsOf(set.get());
  if (rc != kNorm) {
    for (const OdDbObjectId& id : ids) unhighlight(id);
    return kCancel;
  }
  if (ids.empty()) {
    ovPrintError(solidText(4043, u"\nNo solids or regions selected.").c_str());
    return kCancel;
  }
  return kNorm;
}

// Booleans of one class made one after another on copies: the first object's copy takes each step (made on
// a copy of its own, so a step that fails leaves it and its operand as they were; `prepare` readies both
// copies). The objects themselves change only in `commit`, once the whole command knows that no step left
// nothing: the first is then given the result and the others are erased.
template <class Entity>
class BooleanChain {
public:
  bool started() const { return !m_result.isNull(); }
  bool empty() const { return m_empty; }
  bool holds(const OdDbObjectId& id) const { return id == m_base || m_taken.count(id) != 0; }

  void start(Entity* first) {
    m_base = first->objectId();
    m_result = Entity::cast(first->clone());
  }

  template <class Prepare>
  void step(Entity* other, OdDb::BoolOperType op, Prepare prepare) {
    OdSmartPtr<Entity> next = Entity::cast(m_result->clone()), tool = Entity::cast(other->clone());
    if (next.isNull() || tool.isNull()) return;
    prepare(next.get(), tool.get());
    if (next->booleanOper(op, tool) != eOk) return;
    if (next->isNull()) m_empty = true;
    m_result = next;
    m_used.push_back(other->objectId());
    m_taken.insert(other->objectId());
  }

  void commit() const {
    if (m_used.empty() || m_empty) return;
    OdSmartPtr<Entity> base = Entity::cast(m_base.safeOpenObject(OdDb::kForWrite));
    base->copyFrom(m_result);
    for (const OdDbObjectId& id : m_used) id.safeOpenObject(OdDb::kForWrite)->erase(true);
  }

private:
  OdDbObjectId m_base;
  OdSmartPtr<Entity> m_result;
  std::vector<OdDbObjectId> m_used;
  std::set<OdDbObjectId> m_taken;
  bool m_empty = false;
};

void plainStep(OdDbEntity*, OdDbEntity*) {}

// A solid's Boolean with the other one, each coloured first as SUBTRACT does.
void solidStep(BooleanChain<OdDb3dSolid>& chain, OdDb3dSolid* other, OdDb::BoolOperType op) {
  chain.step(other, op, [other](OdDb3dSolid* result, OdDb3dSolid* tool) {
    if (!other->color().isByLayer()) tool->setColor(other->color());
    if (!result->color().isByLayer()) SubtractCommand::colourSubentities(result);
    if (!tool->color().isByLayer()) SubtractCommand::colourSubentities(tool);
  });
}

// The end of SUBTRACT or INTERSECT: an empty result anywhere (an intersection of objects apart, a
// subtraction of all there was) is said and every operand stays as it was; otherwise each chain is given
// to its objects.
void commitChains(const BooleanChain<OdDb3dSolid>& solids, const BooleanChain<OdDbRegion>& regions) {
  if (solids.empty() || regions.empty()) {
    ovPrintError(solidText(4044, u"\nThe result would be empty: the objects are kept as they were.").c_str());
    return;
  }
  solids.commit();
  regions.commit();
}
}  // namespace

void SubtractCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  std::vector<OdDbObjectId> sources, tools;
  if (selectOperands(solidText(4041, u"\nSelect solids and regions to subtract from .."), database, sources) != kNorm)
    return;
  for (const OdDbObjectId& id : sources) unhighlight(id);
  if (selectOperands(solidText(4042, u"\nSelect solids and regions to subtract .."), database, tools) != kNorm)
    return;

  BatchFrame frame(0);
  database->startTransaction();
  try {
    BooleanChain<OdDb3dSolid> solids;
    BooleanChain<OdDbRegion> regions;
    auto walk = [&](const std::vector<OdDbObjectId>& ids, OdDb::BoolOperType op) {
      for (const OdDbObjectId& id : ids) {
        if (solids.empty() || regions.empty()) return;
        // An object met again (one in both selections) is passed over.
        if (id.isErased() || solids.holds(id) || regions.holds(id)) continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull()) continue;
        // Exact classes; surfaces and other kinds are passed over.
        if (entity->isA() == OdDb3dSolid::desc()) {
          OdDb3dSolid* solid = OdDb3dSolid::cast(entity).get();
          if (op == OdDb::kBoolUnite && !solids.started()) solids.start(solid);
          // A tool with no solid to subtract it from is left as it is.
          else if (solids.started()) solidStep(solids, solid, op);
        } else if (entity->isA() == OdDbRegion::desc()) {
          OdDbRegion* region = OdDbRegion::cast(entity).get();
          if (op == OdDb::kBoolUnite && !regions.started()) regions.start(region);
          else if (regions.started()) regions.step(region, op, plainStep);
        }
      }
    };
    walk(sources, OdDb::kBoolUnite);
    walk(tools, OdDb::kBoolSubtract);
    commitChains(solids, regions);
    database->endTransaction();
  } catch (const OdError&) {
    database->abortTransaction();
    throw OdError(static_cast<OdResult>(144));
  }
}

// ---- INTERSECT

IntersectCommand::~IntersectCommand() { m_selection.release(); }

int32_t IntersectCommand::selectObjectsToIntersect() {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(solidText(4581, u"\nSelect ACIS objects to intersect: "), nullptr,
                                   u"REGION,3DSOLID,BODY", m_selection);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  return kNorm;
}

void IntersectCommand::run(OdDbCommandContext*, OdDbDatabase* database) {
  m_selection = OvEdSelectionSet::createObject(database);
  struct EndOfRun {
    IntersectCommand& c;
    ~EndOfRun() { c.m_selection.release(); }
  } endOfRun{*this};
  for (;;) {
    if (selectObjectsToIntersect() == kCancel) return;
    if (!m_selection.isNull() && m_selection->numEntities() > 1) break;
    ovPrintError(solidText(4582, u"\nYou must select at least 2 objects to intersect").c_str());
    m_selection = OvEdSelectionSet::createObject(database);
  }
  PvCommonUtils::startUndoRecording(database);
  database->startTransaction();
  try {
    BooleanChain<OdDb3dSolid> solids;
    BooleanChain<OdDbRegion> regions;
    for (const OdDbObjectId& id : idsOf(m_selection.get())) {
      if (solids.empty() || regions.empty()) break;
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull() || entity->isErased()) continue;
      // Only the classes themselves: a class derived from either is left alone.
      if (entity->isA() == OdDb3dSolid::desc()) {
        OdDb3dSolid* solid = OdDb3dSolid::cast(entity).get();
        if (!solids.started()) solids.start(solid);
        else solids.step(solid, OdDb::kBoolIntersect, plainStep);
      } else if (entity->isA() == OdDbRegion::desc()) {
        OdDbRegion* region = OdDbRegion::cast(entity).get();
        if (!regions.started()) regions.start(region);
        else regions.step(region, OdDb::kBoolIntersect, plainStep);
      }
    }
    commitChains(solids, regions);
    database->endTransaction();
  } catch (const OdError&) {
    database->abortTransaction();
    throw OdError(static_cast<OdResult>(144));
  }
}

// ---- INTERFERE

InterfereCommand::~InterfereCommand() {
  m_context.release();
  m_first.release();
  m_second.release();
  m_interferences.clear();
}

int32_t InterfereCommand::selectAcisSet(const OvString& prompt, OvEdSelectionSetPtr& set) {
  ovSetKeywords(nullptr);
  const int32_t rc = selectObjects(prompt, nullptr, u"REGION,3DSOLID,BODY", set);
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  return !set.isNull() && set->numEntities() > 0 ? kNorm : kError;
}

void InterfereCommand::findInterferences() {
  // Regions and bodies pass the selection; only 3D solids take part in the pairs.
  auto solidsOf = [](const OvEdSelectionSet* set) {
    std::vector<OdDb3dSolidPtr> out;
    for (const OdDbObjectId& id : idsOf(set))
      if (OdDb3dSolidPtr s = OdDb3dSolid::cast(id.openObject()); !s.isNull()) out.push_back(s);
    return out;
  };
  const std::vector<OdDb3dSolidPtr> first = solidsOf(m_first.get()), second = solidsOf(m_second.get());
  for (const OdDb3dSolidPtr& a : first)
    for (const OdDb3dSolidPtr& b : second) {
      bool interfere = false;
      OdDb3dSolidPtr common;
      if (a->checkInterference(b, true, interfere, common) == eOk && interfere && !common.isNull())
        m_interferences.push_back(common);
    }
}

bool InterfereCommand::askYesNo(const OvString& question) {
  std::u16string answer;
  const OvString prompt = OvString((question + solidText(4550, u" Yes/<No>: ")).c_str());
  const int32_t rc = askKeyword(solidText(4549, u"Yes No ~_Yes ~_No"), prompt, answer);
  if (rc == kCancel || rc == kError) throw OdEdCancel();
  return rc == kNorm && sameText(answer, u"YES");
}

void InterfereCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  struct EndOfRun {
    InterfereCommand& c;
    ~EndOfRun() {
      c.m_first.release();
      c.m_second.release();
      c.m_context.release();
    }
  } endOfRun{*this};
  for (;;) {
    m_first = OvEdSelectionSet::createObject(database);
    int32_t rc = selectAcisSet(solidText(4541, u"\nSelect first set of Acis objects: "), m_first);
    if (rc == kCancel) return;
    if (rc != kNorm) throw OdEdCancel();
    highlight(m_first.get(), 3);
    m_second = OvEdSelectionSet::createObject(database);
    rc = selectAcisSet(solidText(4542, u"\nSelect second set of Acis objects: "), m_second);
    if (rc == kCancel) return;
    if (rc != kNorm) throw OdEdCancel();
    highlight(m_second.get(), 3);
    ovPrintf(solidText(4543, u"\nComparing %d solids against %d solids.").c_str(), int(m_first->numEntities()),
             int(m_second->numEntities()));
    m_interferences.clear();
    findInterferences();
    ovPrintf(solidText(4544, u"\nInterfering pairs: %d").c_str(), int(m_interferences.size()));
    if (m_interferences.empty()) return;
    if (askYesNo(solidText(4545, u"\nCreate interference solids?"))) {
      for (const OdDb3dSolidPtr& s : m_interferences) {
        ovCommitToDB(s.get(), database);
        highlight(m_first.get(), 2);
      }
    }
    if (askYesNo(solidText(4546, u"\nHighlight pairs of interfering solids?"))) {
      highlight(m_first.get(), 2);
      highlight(m_second.get(), 2);
    }
    std::u16string option;
    rc = askKeyword(solidText(4547, u"Next eXit ~_Next ~_eXit"), solidText(4548, u"\nEnter an option: <Next pair>/eXit: "),
                    option);
    if (rc == kCancel) return;
    if (rc == kError) throw OdEdCancel();
    if (rc == kNorm && sameText(option, u"EXIT")) {
      m_interferences.clear();
      return;
    }
  }
}
