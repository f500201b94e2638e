/*
 * Builds bar rows and straight bar definitions for the row tests and turns a row back into plain
 * values to compare. A row refers to its definition by id, which exists once the definition has
 * been added to a drawing. Rows made here belong to no drawing until a test appends them.
 */
#include "row_env.h"

YlRcBarRowReferencePtr makeRow(OdDbObjectId definition, std::initializer_list<PathVertex> path, double first,
                               std::initializer_list<std::pair<double, double>> groups, double last) {
  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  row->barDefinitionId = definition;
  row->angleInsert = -1.0;  // the bars follow the path
  OdGePoint3dArray points;
  OdGeDoubleArray bulges;
  for (const PathVertex& v : path) {
    points.append(OdGePoint3d(v.x, v.y, 0.0));
    bulges.append(v.bulge);
  }
  // An empty path makes no polyline, and pathOf then gives an empty list.
  if (!points.isEmpty()) row->createPoly(points, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  for (const auto& g : groups) row->appendDist(g.first, g.second);
  row->prvOds = row->prvOdsBase = first;
  row->posOds = row->posOdsBase = last;
  return row;
}

std::vector<std::pair<double, double>> groupsOf(const YlRcBarRowReference* row) {
  std::vector<std::pair<double, double>> out;
  // The list is flat, so group g starts at 2 * g: 2, 150, 3, 200 gives (2, 150) and (3, 200).
  for (uint32_t g = 0; row->distArray && g < row->lengthVarDist(); ++g)
    out.emplace_back((*row->distArray)[2 * g], (*row->distArray)[2 * g + 1]);
  return out;
}

std::vector<PathVertex> pathOf(const YlRcBarRowReference* row) {
  std::vector<PathVertex> out;
  if (row->poly.isNull()) return out;
  for (unsigned i = 0; i < row->poly->numVerts(); ++i) {
    OdGePoint3d p;
    row->poly->getPointAt(i, p);
    out.push_back({p.x, p.y, row->poly->getBulgeAt(i)});
  }
  return out;
}

OdDbObjectId addFreeStraightBar(OdDbDatabase* db) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  d->barFreeLengthItem = true;
  d->appendDistVec(new YlRcDistVector(d->vertices));
  auto* longer = new YlRcDistVector(d->vertices);
  // Moves the end vertex one more unit along X, from 1 to 2.
  longer->vectors[1] = OdGeVector3d(1, 0, 0);
  d->appendDistVec(longer);
  return db->addOdDbObject(d.get());
}

OdDbObjectId addStraightBar(OdDbDatabase* db) { return db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get()); }

ODRX_DXF_DEFINE_MEMBERS(RecordingDefinition, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 1, 0, u"RECORDINGDEFINITION",
                        u"Tests")

void registerRecordingDefinition() {
  static bool registered = false;
  if (registered) return;
  RecordingDefinition::rxInit();
  registered = true;
}
