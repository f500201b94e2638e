/*
 * Registers the binder and spatial definitions with their yard forms and gives them what sets them
 * apart from their bases: the listing text and, for the spatial ones, the axis. Rounding a spatial
 * bar puts the axis on the entered points and rebuilds the segment lengths.
 */
#include "YlRcBarDefinitionBinder.h"

#include "BarListing.h"
#include "OvHost.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarDefinitionBinder, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 8, 0,
                        u"YLRCBARDEFINITIONBINDER", u"YlRcBarDefinitionBinder | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarDefinitionSpatial, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 8, 0,
                        u"YLRCBARDEFINITIONSPATIAL", u"YlRcBarDefinitionSpatial | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardDefinitionBinder, YlRcBarYardDefinition, DBOBJECT_CONSTR, 31, 0, 0,
                        u"YLRCBARYARDDEFINITIONBINDER", u"YlRcBarYardDefinitionBinder | Description: MOBREL+ RC")
ODRX_DXF_DEFINE_MEMBERS(YlRcBarYardDefinitionSpatial, YlRcBarYardDefinition, DBOBJECT_CONSTR, 31, 0, 0,
                        u"YLRCBARYARDDEFINITIONSPATIAL", u"YlRcBarYardDefinitionSpatial | Description: MOBREL+ RC")

namespace {

// One entry on the command line; a free-length item of the first kind lists its mark with ".X".
void listKind(const YlRcBarDefinition& d, const char16_t* type, const char16_t* freeType) {
  d.assertReadEnabled();
  const bool free = d.barFreeLengthItem;
  PrintBarListing(d.nrItem, free, free ? freeType : type, d.name, d.getBarDiameter(), d.getLength(true, true, false, 0));
}

// The spatial axis is the entered polyline: every axis point on its point, one length per segment.
Orva::ErrorStatus spatialAxis(YlRcBarDefinition& d) {
  YlRcBarVertexArray& v = *d.vertices;
  const int n = v.length();
  int32_t segment = 0;
  for (int i = 0; i < n; ++i) {
    v.getAt(i)->axisPoint = v.getAt(i)->point;
    // The vertex after an arc start lies inside the arc and opens no segment, nor does the last
    // one. With five vertices and an arc starting at index 1, indexes 0, 1 and 3 append segments
    // 0, 1 and 2.
    const bool arcMiddle = i > 0 && v.getAt(i - 1)->arcStart;
    if (!arcMiddle && i != n - 1) d.segLengths.append(d.getSegLength(segment++, false, -1));
  }
  return 0;
}

}  // namespace

void YlRcBarDefinitionBinder::listBar() const { listKind(*this, u"Binder Bar", u"Binder Bar - Variable Length"); }
void YlRcBarYardDefinitionBinder::listBar() const { listKind(*this, u"Binder Bar", u"Binder Bar - Variable Length"); }
void YlRcBarDefinitionSpatial::listBar() const { listKind(*this, u"Spatial Bar", u"Spatial Bar - Variable Length"); }
void YlRcBarYardDefinitionSpatial::listBar() const {
  listKind(*this, u"Spatial Bar", u"Spatial Bar - Variable Length");
}

Orva::ErrorStatus YlRcBarDefinitionSpatial::roundBar(bool) {
  if (vertices->length() < 2) return 35;
  // spatialAxis only appends, so without this each further rounding would add a second set of
  // lengths. The test for two vertices comes first and leaves the old lengths in place.
  segLengths.clear();
  YlRcBarDefinition::roundBar(false);
  // Runs after the base rounding, so the axis points end on the entered points whatever the base
  // made of them.
  return spatialAxis(*this);
}

Orva::ErrorStatus YlRcBarYardDefinitionSpatial::roundBar(bool) {
  if (vertices->length() < 2) return 35;
  segLengths.clear();
  return spatialAxis(*this);
}
