// The UCS icons, drawn in icon units. The model-space one (16 units span 15 % of the viewport's smaller
// side): a wireframe of shafts, arrowheads and letters, or shaded prisms under hide and shade. The
// paper-space one (14 units span a tenth): two flat arrow outlines with their letters.
#include "OvGsUcsIcon.h"

#include <cmath>

#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbAbstractViewportData.h"
#include "GiViewportDraw.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvGsDrawingSurface.h"
#include "OvGsSystemManager.h"

namespace {
// Draws the UCS icon of a viewport whenever subViewportDraw runs. Both icons take the same path:
// they read the viewport's icon flags and UCS, build a matrix from icon units to the world scaled
// by the viewport's size, and shift it to the lower left corner if the icon does not fit or is not
// to stand at the origin. They then push that matrix and draw in icon units. The letters of the
// model-space icon go through drawLetter in eye coordinates instead, so that they face the viewer
// from any direction. That icon also depends on the active drawing surface and its system
// variables.
constexpr int32_t kRtNorm = 5100;

// One icon axis: its direction in icon units, whether it points along the line of sight, and its
// colour index. A parallel axis would shrink to a point, so both drawing modes skip it, letter
// included.
struct Axis {
  OdGeVector3d along;
  bool parallel = false;
  OdInt16 color = 0;
};

// Strokes X, Y or Z for axis 0, 1 or 2 around q, which must be in eye coordinates because
// polylineEye bypasses the pushed model transform. p is half the letter's width and s half its
// height, both in eye units, so callers scale them beforehand.
void drawLetter(OdGiViewportGeometry& g, int axis, const OdGePoint3d& q, double p, double s) {
  if (axis == 0) {
    const OdGePoint3d a[2] = {OdGePoint3d(q.x - p, q.y + s, q.z), OdGePoint3d(q.x + p, q.y - s, q.z)};
    const OdGePoint3d b[2] = {OdGePoint3d(q.x + p, q.y + s, q.z), OdGePoint3d(q.x - p, q.y - s, q.z)};
    g.polylineEye(2, a);
    g.polylineEye(2, b);
  } else if (axis == 1) {
    const OdGePoint3d a[3] = {OdGePoint3d(q.x - p, q.y + s, q.z), q, OdGePoint3d(q.x, q.y - s, q.z)};
    const OdGePoint3d b[2] = {OdGePoint3d(q.x + p, q.y + s, q.z), q};
    g.polylineEye(3, a);
    g.polylineEye(2, b);
  } else {
    const OdGePoint3d z[4] = {OdGePoint3d(q.x - p, q.y + s, q.z), OdGePoint3d(q.x + p, q.y + s, q.z),
                              OdGePoint3d(q.x - p, q.y - s, q.z), OdGePoint3d(q.x + p, q.y - s, q.z)};
    g.polylineEye(4, z);
  }
}
}  // namespace

OvGsModelSpaceUcsIconPtr OvGsModelSpaceUcsIcon::createObject() {
  // The attach flag hands the reference made by new to the smart pointer without adding another,
  // so the icon dies with its last holder.
  OvGsModelSpaceUcsIconPtr icon(new OvGsModelSpaceUcsIcon, kOdRxObjAttach);
  icon->setColor(0);
  return icon;
}

void OvGsModelSpaceUcsIcon::subViewportDraw(OdGiViewportDraw* vd) const {
  OdDbObjectPtr viewport = OdDbObjectId(vd->viewportObjectId()).openObject();
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(viewport.get());
  // The raw pointer stays valid because viewport holds the object until the method returns.
  const OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport.get()).get();
  if (data.isNull() || !record || !record->iconEnabled()) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  OvGsDrawingSurface* surface = manager->activeDrawingSurface();
  OdDbDatabase* db = surface ? surface->database() : nullptr;
  // Model views show only while the model tab is current.
  if (!db || !db->getTILEMODE()) return;

  const OdInt16 own = OdInt16(m_color & 0xFFFF);
  OdInt16 colors[3] = {own, own, own};
  IOrvaSysvarManager* vars = manager->sysVarMgr();
  // A viewport counts as active only if its view on this surface is the surface's active view. In
  // the others the three axes share the icon's own colour.
  const bool inactive = surface->viewForViewport(record->objectId()) != surface->activeView().get();
  if (!ownColor && !inactive && vars) {
    const char16_t* names[3] = {u"COLORX", u"COLORY", u"COLORZ"};
    for (int i = 0; i < 3; ++i) {
      int32_t value = 0;
      // Each axis falls back on its own: if COLORY cannot be read, Y alone takes the icon's
      // colour.
      colors[i] = vars->getInt(names[i], value) == kRtNorm ? OdInt16(value) : own;
    }
  }

  OdGiViewport& vp = vd->viewport();
  OdGiViewportGeometry& g = vd->geometry();
  OdGiSubEntityTraits& traits = vd->subEntityTraits();
  traits.setLineType(nullptr);
  const OdGeVector3d viewDir = vp.viewDir();
  const bool atOrigin = record->iconAtOrigin();
  OdGePoint3d origin;
  OdGeVector3d x, y;
  data->getUcs(record, origin, x, y);
  const OdGeVector3d z = x.crossProduct(y);

  OdGePoint2d lo, hi;
  vp.getViewportDcCorners(lo, hi);
  const double w = std::min(hi.x - lo.x, hi.y - lo.y);
  const double tol = OdGeContext::gTol.equalPoint();
  // One icon unit: 0.0625 is 1/16, so a viewport whose smaller side is 160 gives 160 * 0.15 / 16 =
  // 1.5 world units.
  const double s = w * 0.15 * 0.0625;
  // Written as negated comparisons so that a NaN size returns as well as a tiny one. A scale of
  // zero would leave the matrix inverted below without an inverse.
  if (!(w >= tol) || !(s >= tol)) return;

  const OdGeMatrix3d worldToEye = vp.getWorldToEyeTransform(), eyeToWorld = vp.getEyeToWorldTransform();
  // Applied from right to left: scale the icon units, turn them onto the UCS axes, then move them
  // to the UCS origin.
  OdGeMatrix3d a = OdGeMatrix3d::translation(origin.asVector()) *
                   OdGeMatrix3d().setCoordSystem(OdGePoint3d::kOrigin, x, y, z) * OdGeMatrix3d::scaling(s);
  // The icon box in eye coordinates; outside the viewport (or not at the origin) it moves to the corner.
  OdGeExtents3d box(OdGePoint3d(-3, -3, -3), OdGePoint3d(15, 15, 15));
  // The transformed box is again aligned with the eye axes, so for a turned UCS it is larger than
  // the icon and the fit test below errs towards the corner.
  box.transformBy(worldToEye * a);
  const OdGePoint3d bmin = box.minPoint(), bmax = box.maxPoint();
  if (bmin.x < lo.x || bmin.y < lo.y || bmax.x > hi.x || bmax.y > hi.y || !atOrigin) {
    // Brings the box's lower left to 1/64 of the smaller side inside the corner, 2.5 units for a
    // side of 160, and its lowest eye depth to zero. The shift is a vector, so eyeToWorld turns it
    // without adding a translation, and it is applied last, in the world.
    const OdGeVector3d shift(lo.x - bmin.x + w / 64, lo.y - bmin.y + w / 64, -bmin.z);
    a = OdGeMatrix3d::translation(eyeToWorld * shift) * a;
  }

  const OdUInt32 background = OrvaSharedGlobals::cachedBkgColor();
  for (OdInt16& c : colors) {
    OdCmEntityColor color;
    // Only the indices 1 to 255 are compared; values outside, such as 0, stay as they are.
    if (c < 1 || c > 255) continue;
    color.setColorIndex(c);
    const OdUInt32 rgb = (OdUInt32(color.red()) << 16) | (OdUInt32(color.green()) << 8) | color.blue();
    // An axis of exactly the background's colour would vanish, so it takes the inverse index. The
    // top byte of the background is masked off because rgb has only three channels.
    if (rgb == (background & 0xFFFFFF)) c = PvCommonUtils::getInverseColorIndex(c);
  }
  const bool world = origin.isEqualTo(OdGePoint3d::kOrigin) && x.isEqualTo(OdGeVector3d::kXAxis) &&
                     y.isEqualTo(OdGeVector3d::kYAxis);
  // The directions are in icon units, but the parallel test needs the UCS axes in the world, where
  // viewDir is given.
  Axis axes[3] = {{OdGeVector3d::kXAxis, x.isParallelTo(viewDir), colors[0]},
                  {OdGeVector3d::kYAxis, y.isParallelTo(viewDir), colors[1]},
                  {OdGeVector3d::kZAxis, z.isParallelTo(viewDir), colors[2]}};

  // The world-to-model factor cancels the transform already in force, so icon units pass through a
  // alone.
  g.pushModelTransform(g.getWorldToModelTransform() * a);
  const bool exact = OrvaSharedGlobals::getUseExactColorFlag();
  // The flag is global: the old value is put back at the end, and a return added before that would
  // leave it set for later drawing.
  OrvaSharedGlobals::setUseExactColorFlag(true);
  traits.setLineWeight(OdDb::kLnWt000);
  // m leads from icon units to the eye and n back. Points built in the eye must pass through n
  // before g draws them under the pushed transform.
  const OdGeMatrix3d m = worldToEye * a, n = m.inverse();
  const double p = 0.8 * s;
  const OdGiRegenType regen = vd->regenType();

  if (regen == kOdGiHideOrShadeCommand || regen == kOdGiRenderCommand) {
    // Six triangles, each a count of 3 and three vertex indices, two for each side of the prism.
    // The ends stay open.
    static const OdInt32 faces[24] = {3, 0, 3, 4, 3, 0, 4, 1, 3, 0, 2, 5, 3, 0, 5, 3, 3, 1, 4, 5, 3, 1, 5, 2};
    const double r = 1.0 / std::sqrt(2.0);
    for (int i = 0; i < 3; ++i) {
      if (axes[i].parallel) continue;
      traits.setColor(OdUInt16(axes[i].color));
      OdGePoint3d v[6];
      OdGeVector3d nv[6];
      if (i == 0) {
        v[0] = OdGePoint3d(0, -0.5, 0), v[1] = OdGePoint3d(0, 0.5, 0.5), v[2] = OdGePoint3d(0, 0.5, -0.5);
        nv[0] = OdGeVector3d(0, -1, 0), nv[1] = OdGeVector3d(0, r, r), nv[2] = OdGeVector3d(0, r, -r);
      } else if (i == 1) {
        v[0] = OdGePoint3d(-0.5, 0, 0), v[1] = OdGePoint3d(0.5, 0, 0.5), v[2] = OdGePoint3d(0.5, 0, -0.5);
        nv[0] = OdGeVector3d(-1, 0, 0), nv[1] = OdGeVector3d(r, 0, r), nv[2] = OdGeVector3d(r, 0, -r);
      } else {
        v[0] = OdGePoint3d(-0.5, 0, 0), v[1] = OdGePoint3d(0.5, 0.5, 0), v[2] = OdGePoint3d(0.5, -0.5, 0);
        nv[0] = OdGeVector3d(-1, 0, 0), nv[1] = OdGeVector3d(r, r, 0), nv[2] = OdGeVector3d(r, -r, 0);
      }
      for (int k = 0; k < 3; ++k) {
        // Vertices 3 to 5 repeat 0 to 2 nine units along the axis with the same normals; the face
        // list relies on this numbering.
        v[k + 3] = v[k] + axes[i].along * 9.0;
        nv[k + 3] = nv[k];
      }
      OdGiVertexData normals;
      normals.setNormals(nv);
      g.shell(6, v, 24, faces, nullptr, nullptr, &normals);
      // Three units beyond the prism's end. The letter keeps the axis colour here, whereas the
      // wireframe resets the colour to 0 first.
      drawLetter(g, i, m * OdGePoint3d(axes[i].along.x * 12, axes[i].along.y * 12, axes[i].along.z * 12), p, s);
    }
  } else {
    // The square around the origin, two units wide, marks a UCS that coincides with the world.
    if (world) {
      traits.setColor(OdUInt16(own));
      const OdGePoint3d square[5] = {OdGePoint3d(-1, -1, 0), OdGePoint3d(1, -1, 0), OdGePoint3d(1, 1, 0),
                                     OdGePoint3d(-1, 1, 0), OdGePoint3d(-1, -1, 0)};
      g.polyline(5, square);
    }
    for (int i = 0; i < 3; ++i) {
      if (axes[i].parallel) continue;
      const OdGeVector3d along = axes[i].along;
      traits.setColor(OdUInt16(axes[i].color));
      // The axis direction in the eye at unit length, so the lengths multiplied with it below must
      // already be scaled by s.
      const OdGeVector3d d = (m * along).normal();
      const OdGePoint3d tip = OdGePoint3d::kOrigin + along * 12.0, base = OdGePoint3d::kOrigin + along * 9.0;
      // A flat arrowhead where another axis looks at the viewer (checked in the icon's order), across the
      // third axis; else a cone seen from the side.
      static const int firstCheck[3] = {2, 0, 0}, secondCheck[3] = {1, 2, 1};
      const int flatBy = axes[firstCheck[i]].parallel ? firstCheck[i] : axes[secondCheck[i]].parallel ? secondCheck[i] : -1;
      if (flatBy >= 0) {
        // The axis indices add up to 3, so this is the remaining one. Seen along Z, the X arrow
        // has flatBy 2 and side 3 - 0 - 2 = 1, which gives the triangle (12, 0), (9, -1), (9, 1).
        const OdGeVector3d side = axes[3 - i - flatBy].along;
        const OdGePoint3d tri[4] = {tip, base - side, base + side, tip};
        g.polyline(4, tri);
      } else {
        const OdGePoint3d c = m * base;
        const OdGeVector3d rim = m * (along.perpVector());
        // A perpendicular unit vector taken through m gives the length of one icon unit in the
        // eye, the radius of the cone's base.
        const double radius = rim.length();
        // Perpendicular to both the axis and the eye's depth, so p1 and p2 are the base's
        // outermost points on the screen. The product cannot vanish, as axes along the line of
        // sight were skipped.
        const OdGeVector3d e = d.crossProduct(OdGeVector3d::kZAxis).normal();
        const OdGePoint3d p1 = c + e * radius, p2 = c - e * radius;
        if (viewDir.dotProduct(d) > 0) {
          const OdGePoint3d mid = c + d.crossProduct(e).normal() * radius;
          // Half the rim, from p1 over mid to p2; the other branch draws the whole circle.
          // Together with the two lines from the tip either one closes the cone's outline.
          g.circularArc(n * p1, n * mid, n * p2);
        } else {
          g.circle(base, 1.0, along);
        }
        const OdGePoint3d head[3] = {n * p1, tip, n * p2};
        g.polyline(3, head);
      }
      const OdGePoint3d shaft[2] = {OdGePoint3d::kOrigin, base};
      g.polyline(2, shaft);
      traits.setColor(0);
      // The letter's centre lies 15 units from the origin, the upper limit of the box used for the
      // fit test.
      drawLetter(g, i, m * tip + d * (3 * s), p, s);
    }
  }
  OrvaSharedGlobals::setUseExactColorFlag(exact);
  g.popModelTransform();
}

// ---------------------------------------------------------------- paper space

OvGsPaperSpaceUcsIconPtr OvGsPaperSpaceUcsIcon::createObject() {
  OvGsPaperSpaceUcsIconPtr icon(new OvGsPaperSpaceUcsIcon, kOdRxObjAttach);
  icon->setColor(0);
  return icon;
}

void OvGsPaperSpaceUcsIcon::subViewportDraw(OdGiViewportDraw* vd) const {
  OdDbObjectPtr viewport = OdDbObjectId(vd->viewportObjectId()).openObject();
  OdDbAbstractViewportDataPtr data = OdDbAbstractViewportData::cast(viewport.get());
  if (data.isNull()) return;
  // Stays false if the object is neither a viewport entity nor a viewport record, and then nothing
  // is drawn.
  bool visible = false, atOrigin = false;
  if (const OdDbViewport* entity = OdDbViewport::cast(viewport.get()).get()) {
    visible = entity->isUcsIconVisible();
    atOrigin = entity->isUcsIconAtOrigin();
  } else if (const OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport.get()).get()) {
    visible = record->iconEnabled();
    atOrigin = record->iconAtOrigin();
  }
  if (!visible) return;

  OdGiViewport& vp = vd->viewport();
  OdGiViewportGeometry& g = vd->geometry();
  OdGiSubEntityTraits& traits = vd->subEntityTraits();
  traits.setLineType(nullptr);
  OdGePoint3d origin;
  OdGeVector3d x, y;
  data->getUcs(viewport.get(), origin, x, y);
  const OdGeVector3d z = x.crossProduct(y);

  OdGePoint2d lo, hi;
  vp.getViewportDcCorners(lo, hi);
  const double w = std::min(hi.x - lo.x, hi.y - lo.y);
  // The box below runs from -3 to 11, 14 units. A smaller side of 280 gives 2 world units each, so
  // the icon spans 28, a tenth.
  const double t = w * 0.1 / 14;
  const OdGeMatrix3d worldToEye = vp.getWorldToEyeTransform(), eyeToWorld = vp.getEyeToWorldTransform();
  OdGeMatrix3d a = OdGeMatrix3d::translation(origin.asVector()) *
                   OdGeMatrix3d().setCoordSystem(OdGePoint3d::kOrigin, x, y, z) * OdGeMatrix3d::scaling(t);
  OdGeExtents3d box(OdGePoint3d(-3, -3, 0), OdGePoint3d(11, 11, 0));
  box.transformBy(worldToEye * a);
  const OdGePoint3d bmin = box.minPoint(), bmax = box.maxPoint();
  if (bmin.x < lo.x || bmin.y < lo.y || bmax.x > hi.x || bmax.y > hi.y || !atOrigin) {
    const OdGeVector3d shift(lo.x - bmin.x + w / 64, lo.y - bmin.y + w / 64, -bmin.z);
    a = OdGeMatrix3d::translation(eyeToWorld * shift) * a;
  }

  traits.setColor(OdUInt16(m_color & 0xFFFF));
  traits.setLineTypeScale(0.0);
  traits.setLineWeight(OdDb::kLnWt000);
  // Both outlines are open and start at (-2, -2). Each ends on an edge of the other, so their feet
  // share a closed square of four units. The letters lie in the icon's plane and turn with it.
  static const OdGePoint3d yArrow[7] = {{-2, -2, 0}, {-2, 8, 0}, {-3, 8, 0}, {0, 11, 0}, {3, 8, 0}, {2, 8, 0}, {2, -2, 0}};
  static const OdGePoint3d xArrow[7] = {{-2, -2, 0}, {8, -2, 0}, {8, -3, 0}, {11, 0, 0}, {8, 3, 0}, {8, 2, 0}, {-2, 2, 0}};
  static const OdGePoint3d yArms[3] = {{-1, 9, 0}, {0, 8, 0}, {1, 9, 0}};
  static const OdGePoint3d yStem[2] = {{0, 8, 0}, {0, 7, 0}};
  static const OdGePoint3d xFirst[2] = {{5, 1, 0}, {7, -1, 0}};
  static const OdGePoint3d xSecond[2] = {{5, -1, 0}, {7, 1, 0}};
  g.pushModelTransform(g.getWorldToModelTransform() * a);
  g.polyline(7, yArrow);
  g.polyline(7, xArrow);
  g.polyline(3, yArms);
  g.polyline(2, yStem);
  g.polyline(2, xFirst);
  g.polyline(2, xSecond);
  g.popModelTransform();
}
