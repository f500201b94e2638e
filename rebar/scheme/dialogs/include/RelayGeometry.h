// The geometry behind the relaying of bars: the list of the marks that may replace the changed one, the
// switches of the preview's pickable vertices and zoom factor, the transforms that show the two bars and the
// placement handed back, and the reference point built on a line from the picked one. No window is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"

// One candidate of the new mark: 0 a plain bar; 1, 2, 3 the views A, B, C of a spatial bar; 4 to 6 the same
// views once the point query has switched them.
struct RelayItemEntry {
  int32_t kind = 0;
  std::u16string displayText;
  std::u16string itemName;
  std::u16string partnerName;
};

// The mark's number; a mark that does not start with digits counts as 0.
int32_t relayItemNumber(const std::u16string& name);

// Adds a mark of the drawing to the candidates, kept in ascending order of the numbers: the changed mark
// and a mark listed already are skipped, a spatial bar gives its three views in place. False when skipped.
bool addRelayCandidate(std::vector<RelayItemEntry>& entries, const std::u16string& changedItem,
                       const std::u16string& name, bool spatial);

// Which vertices the preview offers: 0 the bar's main vertices, 1 the segment ends, 2 both.
int32_t relayDisplayStatus(bool mainVertices, bool segmentVertices);
// A click toggles its box; clearing it while the other is clear checks the other, so one stays checked.
void toggleRelayVertexBox(bool& clicked, bool& other);
// The boxes a stored status opens with (anything unknown opens as 0).
void relayVertexBoxes(int32_t status, bool& mainVertices, bool& segmentVertices);

// A typed zoom factor is taken only strictly between 0.01 and 1000 and when it differs by more than 0.01.
bool acceptRelayScale(double typed, double& scale);

// How a page frames its bar: zoom centres the reference point, scaling about the view centre follows.
struct RelayView {
  bool zoomOn = false;
  double scale = 1.0;
  OdGePoint3d viewCentre;
};

// The view extents of a page: least and greatest x and y over the points added (the first sets all four),
// the view centre halfway between them with z 0. Empty until a point comes.
struct RelayExtents {
  bool empty = true;
  double minimumX = 0.0, maximumX = 0.0, minimumY = 0.0, maximumY = 0.0;
  void add(const std::vector<OdGePoint3d>& points, const OdGeMatrix3d& transform = OdGeMatrix3d());
  OdGePoint3d centre() const;
};

// The changed bar on either page: reference point onto the view centre while zoomed, then the scaling.
OdGeMatrix3d relayOldDisplayTransform(const RelayView& view, const OdGePoint3d& reference, bool withScaling);

// The new bar's turn: mirrors about the ZX and the YZ plane, then the rotation about Z through the origin.
struct RelayTurn {
  bool mirrorZX = false;
  bool mirrorYZ = false;
  double rotation = 0.0;
};
OdGeMatrix3d relayTurnMatrix(const RelayTurn& turn);

// The new bar on its page: turned, its reference point moved onto the view centre while zoomed or else onto
// the changed bar's reference point, then scaled.
OdGeMatrix3d relayNewDisplayTransform(const RelayView& view, const RelayTurn& turn, const OdGePoint3d& newReference,
                                      const OdGePoint3d& oldReference, bool withScaling);

// The axes of a spatial bar's view (identity for the plain bar and view A).
OdGeMatrix3d relayViewSystem(int32_t kind);

// The placement handed back: turned, the new reference point onto the changed one, no zoom, then the view.
OdGeMatrix3d relayResultMatrix(const RelayTurn& turn, const OdGePoint3d& newReference,
                               const OdGePoint3d& oldReference, const RelayItemEntry* selected);

// The point under construction, the last of the list, from the base point along the direction (degrees):
// by the distance, or by the picked point projected onto the line. False, list untouched, when it is empty.
bool constructRelayPoint(std::vector<OdGePoint3d>& referencePoints, const OdGePoint3d& base, double angleDegrees,
                         bool byDistance, double distance, const OdGePoint3d& picked);

// A pick of the preview (1 bar points, 2 segment points, 3 reference points) at an index gives the point;
// any other kind or an index outside its array keeps the point and answers false.
bool refreshRelayReference(int32_t kind, int32_t index, const std::vector<OdGePoint3d>& barPoints,
                           const std::vector<OdGePoint3d>& segmentPoints,
                           const std::vector<OdGePoint3d>& referencePoints, OdGePoint3d& point);
