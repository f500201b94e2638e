// MOVE, ROTATE, SCALE, COPY, MIRROR and ARRAY: the host's commands that carry a selection somewhere. Each transforms
// with the entity's own transformBy while CMDNAMES names it; COPY, MIRROR and ARRAY first make the copies
// with the kit's deep clone (context copy), so entities hear the clone as they would in a CAD host, and
// draw their selection at each drag sample before a point or distance. EXPLODE replaces entities by
// their pieces.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include "DbBody.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbIdMapping.h"
#include "DbRegion.h"
#include "DbSurface.h"
#include "Ge/GePlane.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvDrag.h"
#include "OvEd.h"
#include "sds.h"
#include "win/text.h"

namespace ovhost {

std::vector<OdDbObjectId> selectObjects() {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  sds_name set{0, 0};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, set);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"Nothing was selected."};
  std::vector<OdDbObjectId> ids = *selectionSetIds(set);
  sds_ssfree(set);
  return ids;
}

namespace {

// An array bigger than this is refused: the counts come from the user.
constexpr long kMaxArrayItems = 10000;

[[noreturn]] void cancelled() { throw OdEdCancel(); }

struct DragState {
  OdGiRecorder recorder;
  int samples = 0;
};

DragState& dragState() {
  static DragState state;
  return state;
}

struct Dragging {
  Dragging() { ++host().dragging; }
  ~Dragging() { --host().dragging; }
};

// The "drag" lines waiting before the next answer: at each, the selection draws itself as it is.
void dragSelection(const std::vector<OdDbObjectId>& selection) {
  ScriptLine line;
  while (scriptPeek(line) && win::toUpper(line.text).rfind(u"DRAG ", 0) == 0) {
    scriptNext(line);
    OdGePoint3d p;
    if (!parsePoint(line.text.substr(5), OdGePoint3d(), p)) {
      ovPrintf(u"Invalid sample: %s\n", line.text.substr(5).c_str());
      continue;
    }
    Dragging dragging;
    monitorPoint(p, true);
    DragState& state = dragState();
    ++state.samples;
    state.recorder.clear();
    for (const OdDbObjectId& id : selection) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull()) continue;
      state.recorder.setDatabase(id.database());
      state.recorder.draw(entity.get());
    }
  }
}

}  // namespace

int32_t dragGen(const sds_name set, const char16_t* prompt, int32_t (*sample)(sds_point, sds_matrix),
                sds_point result) {
  if (!result) return RTERROR;
  std::vector<OdDbObjectId> ids;
  int64_t length = 0;
  if (set && sds_sslength(set, &length) == RTNORM)
    for (int64_t i = 0; i < length; ++i) {
      sds_name name = {0, 0};
      if (sds_ssname(set, i, name) == RTNORM) ids.push_back(idFromName(name));
    }
  ScriptLine line;
  while (sample && scriptPeek(line) && win::toUpper(line.text).rfind(u"DRAG ", 0) == 0) {
    OdGePoint3d p;
    if (!parsePoint(line.text.substr(5), OdGePoint3d(), p)) break;
    dragSelection(ids);
    sds_point at = {p.x, p.y, p.z};
    sds_matrix identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    sample(at, identity);
  }
  dragSelection(ids);
  return sds_getpoint(nullptr, prompt, result);
}

namespace {

OdGePoint3d askPoint(const OdGePoint3d* base, const char16_t* prompt) {
  sds_point p{0, 0, 0}, from{0, 0, 0};
  if (base) {
    from[0] = base->x;
    from[1] = base->y;
    from[2] = base->z;
  }
  const int32_t rc = sds_getpoint(base ? from : nullptr, prompt, p);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No point was given."};
  sds_point w{0, 0, 0};
  ovdbUcs2Wcs(p, w, false);
  return OdGePoint3d(w[0], w[1], w[2]);
}

bool modelerEntity(const OdDbEntity* entity) {
  return entity->isKindOf(OdDb3dSolid::desc()) || entity->isKindOf(OdDbRegion::desc()) ||
         entity->isKindOf(OdDbBody::desc()) || entity->isKindOf(OdDbSurface::desc());
}

// `after` is told of each entity transformed.
void transformEach(const std::vector<OdDbObjectId>& ids, const OdGeMatrix3d& xform,
                   void (*after)(OdDbEntity*) = nullptr) {
  // Under a uniform shrink the modeler refuses an object only for its size: the user is told so, and how
  // much of the selection was scaled, since the drawing is then left at mixed scales.
  const bool shrinks = xform.isUniScaledOrtho() && xform.scale() < 1.0;
  int entities = 0, transformed = 0, tooSmall = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (entity.isNull()) continue;
    ++entities;
    const OdResult result = entity->transformBy(xform);
    if (result == eOk) {
      ++transformed;
      if (after) after(entity.get());
    } else if (result == eInvalidInput && shrinks && modelerEntity(entity.get())) {
      ++tooSmall;
      ovPrintf(u"%s not transformed: it would fall under the modeler's smallest size.\n",
               entity->isA()->name().c_str());
    } else {
      ovPrintf(u"%s not transformed: %d\n", entity->isA()->name().c_str(), int(result));
    }
  }
  if (tooSmall > 0) ovPrintf(u"%d of %d objects were scaled.\n", transformed, entities);
}

// Deep clones of the selection under the owner of its first entity; the ids of the primary copies: those
// of the selection in its order, then every other primary clone the copy placed under that owner (what an
// object copied along with the selection as its part), as a CAD host's copy commands move every one.
// The sources that refused their copy are added to `refused`; the caller tells the user once per command.
std::vector<OdDbObjectId> copiesOf(const std::vector<OdDbObjectId>& ids, std::unordered_set<OdDbStub*>& refused) {
  OdDbDatabase* db = ids.front().database();
  OdDbObjectPtr first = ids.front().openObject();
  if (!db || first.isNull()) throw CommandFailure{u"The selection cannot be copied."};
  OdDbObjectIdArray sources;
  for (const OdDbObjectId& id : ids) sources.append(id);
  OdDbIdMapping map(OdDb::kDcCopy);
  db->deepCloneObjects(sources, first->ownerId(), map);
  std::vector<OdDbObjectId> copies;
  for (const OdDbObjectId& id : ids) {
    OdDbIdPair pair(id);
    // A source that refused to be copied has no pair, or one without a value, or its copy went again
    // while the copy was made (a part of it could not be copied).
    if (map.compute(pair) && pair.isCloned() && !pair.value().isNull() && !pair.value().isErased())
      copies.push_back(pair.value());
    else
      refused.insert(id);
  }
  std::unordered_set<OdDbStub*> included;
  for (const OdDbObjectId& id : copies) included.insert(id);
  const OdDbObjectId owner = first->ownerId();
  OdDbIdMappingIterPtr it = map.newIterator();
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (!it->getMap(pair) || !pair.isCloned() || !pair.isPrimary() || pair.value().isNull() || pair.value().isErased())
      continue;
    if (!included.insert(pair.value()).second) continue;
    OdDbObjectPtr clone = pair.value().openObject();
    if (clone.isNull() || clone->ownerId() != owner || OdDbEntity::cast(clone).isNull()) continue;
    copies.push_back(pair.value());
  }
  return copies;
}

void reportRefused(const std::unordered_set<OdDbStub*>& refused, const std::vector<OdDbObjectId>& selection) {
  if (!refused.empty())
    ovPrintf(u"%d of %d objects could not be copied and were left as they are.\n", int(refused.size()),
             int(selection.size()));
}

void moveCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const OdGePoint3d base = askPoint(nullptr, u"Specify base point: ");
  const OdGePoint3d to = askPoint(&base, u"Specify second point: ");
  transformEach(selection, OdGeMatrix3d::translation(to - base));
}

// About the world Z axis through the base point, the angle counter-clockwise.
void rotateCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const OdGePoint3d base = askPoint(nullptr, u"Specify base point: ");
  dragSelection(selection);
  const sds_point from{base.x, base.y, base.z};
  double angle = 0.0;
  const int32_t rc = sds_getangle(from, u"Specify rotation angle: ", &angle);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No angle was given."};
  transformEach(selection, OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis, base));
}

// About the base point by a factor above 0.
void scaleCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const OdGePoint3d base = askPoint(nullptr, u"Specify base point: ");
  dragSelection(selection);
  double factor = 0.0;
  sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
  const int32_t rc = sds_getreal(u"Specify scale factor: ", &factor);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM || !(factor > 0.0)) throw CommandFailure{u"No scale factor was given."};
  transformEach(selection, OdGeMatrix3d::scaling(factor, base));
}

void copyCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const OdGePoint3d base = askPoint(nullptr, u"Specify base point: ");
  dragSelection(selection);
  const OdGePoint3d to = askPoint(&base, u"Specify second point: ");
  std::unordered_set<OdDbStub*> refused;
  transformEach(copiesOf(selection, refused), OdGeMatrix3d::translation(to - base));
  reportRefused(refused, selection);
}

void mirrorCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const OdGePoint3d a = askPoint(nullptr, u"Specify first point of mirror line: ");
  dragSelection(selection);
  const OdGePoint3d b = askPoint(&a, u"Specify second point of mirror line: ");
  OdGeVector3d normal = (b - a).crossProduct(OdGeVector3d::kZAxis);
  if (normal.isZeroLength()) throw CommandFailure{u"The mirror line has no length."};
  sds_initget(0, u"Yes No");
  char16_t answer[8] = u"";
  const int32_t rc = sds_getkword(u"Erase source objects? [Yes/No] <No>: ", answer, 8);
  if (rc == RTCAN) cancelled();
  const bool eraseSources = rc == RTNORM && answer[0] == u'Y';
  std::unordered_set<OdDbStub*> kept;
  // MIRRTEXT 0: the texts keep reading as they read, only their places mirror.
  OdDbDatabase* db = selection.front().database();
  transformEach(copiesOf(selection, kept), OdGeMatrix3d::mirroring(OdGePlane(a, normal.normal())),
                db && !db->getMIRRTEXT() ? keepTextReadable : nullptr);
  reportRefused(kept, selection);
  if (!eraseSources) return;
  // A source without its mirror image is kept: erased, it would be lost.
  for (const OdDbObjectId& id : selection) {
    if (kept.count(id)) continue;
    OdDbObjectPtr source = id.openObject(OdDb::kForWrite);
    if (!source.isNull()) source->erase();
  }
}

int32_t askCount(const char16_t* prompt) {
  int32_t n = 1;
  sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
  const int32_t rc = sds_getint(prompt, &n);
  if (rc == RTCAN) cancelled();
  return rc == RTNORM ? n : 1;
}

double askSpacing(const char16_t* prompt) {
  double d = 0.0;
  const int32_t rc = sds_getdist(nullptr, prompt, &d);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No distance was given."};
  return d;
}

// The rectangular array: rows along Y, columns along X; the selection itself is the first item.
void arrayCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  const int32_t rows = askCount(u"Enter the number of rows (---) <1>: ");
  const int32_t columns = askCount(u"Enter the number of columns (|||) <1>: ");
  if (static_cast<long>(rows) * columns > kMaxArrayItems) throw CommandFailure{u"Too many items in the array."};
  dragSelection(selection);
  const double rowSpacing = rows > 1 ? askSpacing(u"Enter the distance between rows: ") : 0.0;
  const double columnSpacing = columns > 1 ? askSpacing(u"Specify the distance between columns: ") : 0.0;
  // Each item refuses the same sources: they are counted once for the command.
  std::unordered_set<OdDbStub*> refused;
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      if (r == 0 && c == 0) continue;
      transformEach(copiesOf(selection, refused),
                    OdGeMatrix3d::translation(OdGeVector3d(c * columnSpacing, r * rowSpacing, 0)));
    }
  reportRefused(refused, selection);
}

// Each selected entity that explodes is replaced, in its own space, by its pieces; one that does not (an
// insert holding a piece that cannot take its scaling among them) stays as it is and is counted apart.
void explodeCommand(OdEdCommandContext*) {
  const std::vector<OdDbObjectId> selection = selectObjects();
  int exploded = 0, kept = 0;
  for (const OdDbObjectId& id : selection) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (entity.isNull()) continue;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(entity->ownerId().openObject(OdDb::kForWrite));
    if (space.isNull()) {
      ++kept;
      continue;
    }
    // Through the kit's explode into a block: the pieces of an insert that name one another name each
    // other's pieces there.
    if (entity->explodeToBlock(space.get()) != eOk) {
      ovPrintf(u"%s cannot be exploded.\n", entity->isA()->name().c_str());
      ++kept;
      continue;
    }
    entity->erase();
    ++exploded;
  }
  if (kept) ovPrintf(u"%d exploded, %d could not be exploded.\n", exploded, kept);
  else ovPrintf(u"%d exploded.\n", exploded);
}

}  // namespace

const std::vector<OdGiRecord>& dragRecords() { return dragState().recorder.records(); }
int dragSampleCount() { return dragState().samples; }

void registerTransformCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"MOVE", u"MOVE", OdEdCommand::kModal, moveCommand);
  odedRegCmds()->addCommand(group, u"ROTATE", u"ROTATE", OdEdCommand::kModal, rotateCommand);
  odedRegCmds()->addCommand(group, u"SCALE", u"SCALE", OdEdCommand::kModal, scaleCommand);
  odedRegCmds()->addCommand(group, u"COPY", u"COPY", OdEdCommand::kModal, copyCommand);
  odedRegCmds()->addCommand(group, u"MIRROR", u"MIRROR", OdEdCommand::kModal, mirrorCommand);
  odedRegCmds()->addCommand(group, u"ARRAY", u"ARRAY", OdEdCommand::kModal, arrayCommand);
  odedRegCmds()->addCommand(group, u"EXPLODE", u"EXPLODE", OdEdCommand::kModal, explodeCommand);
}

}  // namespace ovhost

int32_t sds_draggen(const sds_name set, const char16_t* prompt, int32_t, int32_t (*sample)(sds_point, sds_matrix),
                    sds_point result) {
  return ovhost::dragGen(set, prompt, sample, result);
}
