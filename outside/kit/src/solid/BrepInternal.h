// The modeling kernel behind 3D solids, regions and bodies. Only the kit's sources include this header:
// no kernel type appears in a public header, and every kernel exception ends here as a kit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <BRepTools_History.hxx>
#include <Precision.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include "DbEntity.h"
#include "acis_kit.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdResult.h"

class OdGiWorldDraw;
class OdDbCurve;

namespace kitsolid {

std::string writeText(const TopoDS_Shape& s);
// SAT 7.0 text of the shape with the attribute records of its faces and edges (none: no attributes);
// false when the modelling kernel cannot write it.
bool writeSat(const TopoDS_Shape& s, const acis_kit::EntityRecords* records, std::string& text);

// Gives a 3D solid, region, body or surface read without a shape the first body of SAB bytes (what
// files of R2013 and later keep in section ACDSDATA), as though its own groups had held it as SAT text:
// eInvalidInput for bytes the kernel cannot take, eNotApplicable for another kind of entity.
OdResult takeSabOfFile(OdDbEntity* entity, const OdUInt8* data, std::size_t size);

// The B-rep one entity holds; a null shape is an empty entity. Two texts are kept with it: the kernel's
// text for copies and undo, and the text of drawing files and DXF. A text read is written back
// unchanged while the shape is unchanged, so that saving an unchanged entity again gives the same bytes
// (the kernel's text of a shape read back need not be the text it was read from).
struct Brep {
  TopoDS_Shape shape;
  bool isNull() const { return shape.IsNull(); }
  const std::string& text() const {
    if (!m_textOf.IsEqual(shape) || (m_text.empty() && !shape.IsNull())) {
      m_text = writeText(shape);
      m_textOf = shape;
    }
    return m_text;
  }
  // The stored form of drawing files and DXF: the text read from one while the shape is unchanged, in
  // its form (sat false: the kernel's text of drawings saved before SAT), else SAT of the shape and its
  // records.
  const std::string& fileText(bool& sat) const {
    if (!m_fileTextOf.IsEqual(shape) || (m_fileText.empty() && !shape.IsNull())) {
      // A shape the modelling kernel cannot take keeps the kernel's text rather than lose its data.
      m_fileSat = writeSat(shape, liveRecords(), m_fileText);
      if (!m_fileSat) m_fileText = text();
      m_fileTextOf = shape;
    }
    sat = m_fileSat;
    return m_fileText;
  }
  // Read by a copy or undo (the kernel's text).
  void setRead(const TopoDS_Shape& s, std::string text) {
    shape = s;
    m_textOf = s;
    m_text = std::move(text);
  }
  // Read from a drawing file or DXF.
  void setReadFromFile(const TopoDS_Shape& s, std::string text, bool sat) {
    shape = s;
    if (!sat) {
      m_textOf = s;
      m_text = text;
    }
    m_fileTextOf = s;
    m_fileText = std::move(text);
    m_fileSat = sat;
  }
  // The attribute records of the faces and edges of a kernel body, kept while the shape is the one they
  // were given with (a transform carries them over).
  acis_kit::EntityRecords records;
  TopoDS_Shape recordsOf;
  const acis_kit::EntityRecords* liveRecords() const {
    return !records.empty() && recordsOf.IsSame(shape) ? &records : nullptr;
  }

  // The faces and edges in the records' order, worked out once per shape (sub-entity ids index them).
  const std::vector<TopoDS_Shape>& countedFaces() const { return counted().first; }
  const std::vector<TopoDS_Shape>& countedEdges() const { return counted().second; }
  // The position of an edge among countedEdges, -1 for none.
  long edgePosition(const TopoDS_Shape& edge) const;

private:
  const std::pair<std::vector<TopoDS_Shape>, std::vector<TopoDS_Shape>>& counted() const;
  mutable TopoDS_Shape m_countedOf;
  mutable bool m_countedValid = false;
  mutable std::pair<std::vector<TopoDS_Shape>, std::vector<TopoDS_Shape>> m_counted;
  mutable TopTools_IndexedMapOfShape m_edgeIndex;
  mutable TopoDS_Shape m_textOf, m_fileTextOf;
  mutable std::string m_text, m_fileText;
  mutable bool m_fileSat = true;
};

// The shortest edge a solid or sheet may be given: the kernel's resolution is a fixed length (1e-7), and
// pieces under ten times it are merged or lost by Booleans that still succeed.
inline double shortestEdgeAllowed() { return 100 * Precision::Confusion(); }

// Runs a kernel call: the kernel's exceptions (and the kit's, and allocation failures) become failure.
template <class F>
OdResult guarded(F&& f, OdResult failure = eGeneralModelingFailure) noexcept {
  try {
    return f();
  } catch (const OdError& e) {
    return e.code();
  } catch (...) {
    return failure;
  }
}

// Registers the classes of the three entities (on first use, or when the library loads).
void ensureClasses();

// Primitives, centred on the origin as the kit places them.
OdResult makeBox(double x, double y, double z, TopoDS_Shape& out);
OdResult makeFrustum(double height, double xRadius, double yRadius, double topXRadius, TopoDS_Shape& out);
OdResult makeSphere(double radius, TopoDS_Shape& out);
OdResult makeTorus(double majorRadius, double minorRadius, TopoDS_Shape& out);
OdResult makeWedge(double x, double y, double z, TopoDS_Shape& out);
OdResult makePyramid(double height, int sides, double radius, double topRadius, TopoDS_Shape& out);
// Sweeps of a region (its faces).
OdResult extrude(const TopoDS_Shape& region, double height, double taper, TopoDS_Shape& out);
OdResult extrudeAlongPath(const TopoDS_Shape& region, const OdDbCurve* path, double taper, TopoDS_Shape& out);
OdResult revolve(const TopoDS_Shape& region, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir, double angle,
                 TopoDS_Shape& out);

// An open sheet: the wire turned about the axis by the start angle, then swept by the angle.
OdResult revolveSheet(const TopoDS_Wire& profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                      double angle, double start, TopoDS_Shape& out);
// An open sheet: the wire swept along the vector by its length.
OdResult extrudeSheet(const TopoDS_Wire& profile, const OdGeVector3d& direction, TopoDS_Shape& out);
// A solid of a sheet made thick along its normal by t (both: by t to each side).
OdResult thicken(const TopoDS_Shape& sheet, double t, bool both, TopoDS_Shape& out);

// 0 union, 1 intersection, 2 subtraction (a minus b). Faces of one plane merge into one. Given rout,
// the operands' face and edge records (ra, rb; either may be null) follow the kernel's history into it.
OdResult boolean(int operation, const TopoDS_Shape& a, const TopoDS_Shape& b, TopoDS_Shape& out,
                 const acis_kit::EntityRecords* ra = nullptr, const acis_kit::EntityRecords* rb = nullptr,
                 acis_kit::EntityRecords* rout = nullptr);
// The faces where the plane cuts the solid; a null shape when it misses.
OdResult section(const TopoDS_Shape& solid, const OdGePlane& plane, TopoDS_Shape& out);
// The part on the side of the plane's normal and the other part (null shapes where nothing is left).
// Given the solid's face and edge records, each part gets those of what it kept.
OdResult slice(const TopoDS_Shape& solid, const OdGePlane& plane, TopoDS_Shape& positive, TopoDS_Shape& negative,
               const acis_kit::EntityRecords* records = nullptr, acis_kit::EntityRecords* positiveRecords = nullptr,
               acis_kit::EntityRecords* negativeRecords = nullptr);
// The solid split by a sheet: the pieces on the side of the sheet's normal and the others (null shapes
// where nothing is there; a sheet that cuts nothing leaves all on one side). Records as for slice.
OdResult sliceBySheet(const TopoDS_Shape& solid, const TopoDS_Shape& sheet, TopoDS_Shape& positive,
                      TopoDS_Shape& negative, const acis_kit::EntityRecords* records = nullptr,
                      acis_kit::EntityRecords* positiveRecords = nullptr,
                      acis_kit::EntityRecords* negativeRecords = nullptr);
// The common volume; interferes is false for solids that only touch.
OdResult interference(const TopoDS_Shape& a, const TopoDS_Shape& b, bool& interferes, TopoDS_Shape& common);

// What an edit made of one face or edge of its input: the pieces it became, none when it is gone.
using EditHistory = std::function<TopTools_ListOfShape(const TopoDS_Shape&)>;
// The history of a kernel operation (modified pieces, else the shape itself unless deleted).
template <class Op>
EditHistory historyOf(Op& op) {
  return [&op](const TopoDS_Shape& s) {
    TopTools_ListOfShape out;
    const TopTools_ListOfShape& m = op.Modified(s);
    if (!m.IsEmpty()) out = m;
    else if (!op.IsDeleted(s)) out.Append(s);
    return out;
  };
}
// The history of an operation that keeps every face and edge as it was.
inline TopTools_ListOfShape unchanged(const TopoDS_Shape& s) {
  TopTools_ListOfShape out;
  out.Append(s);
  return out;
}
// The records of the input's faces and edges carried through an edit and then through the merging of
// faces of one surface (merged may be null) to the faces and edges of the result; none without records.
acis_kit::EntityRecords carriedRecords(const TopoDS_Shape& input, const acis_kit::EntityRecords* records,
                                       const EditHistory& edit, const Handle(BRepTools_History)& merged,
                                       const TopoDS_Shape& result);

// Edits in place of a solid's faces (of the shape) and of its body; out is the edited copy, the shape
// stays as it is. Records (where given) follow the faces and edges into the result.
OdResult extrudeFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, double height, double taper,
                      TopoDS_Shape& out, const acis_kit::EntityRecords* records = nullptr,
                      acis_kit::EntityRecords* outRecords = nullptr);
OdResult extrudeFacesAlongPath(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdDbCurve* path,
                               TopoDS_Shape& out, const acis_kit::EntityRecords* records = nullptr,
                               acis_kit::EntityRecords* outRecords = nullptr);
// Each face moved along its outward normal by its distance; the neighbours keep their surfaces.
OdResult offsetFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces,
                     const std::vector<double>& distances, TopoDS_Shape& out,
                     const acis_kit::EntityRecords* records = nullptr, acis_kit::EntityRecords* outRecords = nullptr);
// The faces leaned about the plane through base normal to the direction (a positive angle inwards).
OdResult taperFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdGePoint3d& base,
                    const OdGeVector3d& direction, double angle, TopoDS_Shape& out,
                    const acis_kit::EntityRecords* records = nullptr, acis_kit::EntityRecords* outRecords = nullptr);
// Plane faces put where a rigid motion turning about a line takes them; the neighbours keep their
// surfaces. eInvalidInput for a face that is not plane or a motion that shifts a face's plane along itself.
OdResult rotateFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, const OdGeMatrix3d& motion,
                     TopoDS_Shape& out, const acis_kit::EntityRecords* records = nullptr,
                     acis_kit::EntityRecords* outRecords = nullptr);
// Failure where the neighbours cannot close the gap.
OdResult removeFaces(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& faces, TopoDS_Shape& out,
                     const acis_kit::EntityRecords* records = nullptr, acis_kit::EntityRecords* outRecords = nullptr);
// The faces split by the curves (edges) or by where a body meets the solid; eInvalidInput when nothing
// meets a face.
OdResult imprint(const TopoDS_Shape& solid, const TopoDS_Shape& tool, TopoDS_Shape& out,
                 const acis_kit::EntityRecords* records = nullptr, acis_kit::EntityRecords* outRecords = nullptr);
// A shell of the thickness (positive inwards) over the kept faces; the others are left open.
OdResult shell(const TopoDS_Shape& solid, const std::vector<TopoDS_Shape>& keptFaces, double thickness,
               TopoDS_Shape& out, const acis_kit::EntityRecords* records = nullptr,
               acis_kit::EntityRecords* outRecords = nullptr);
// Faces and edges of one surface or curve merged; failure for a shape the kernel finds invalid.
OdResult clean(const TopoDS_Shape& solid, TopoDS_Shape& out, const acis_kit::EntityRecords* records = nullptr,
               acis_kit::EntityRecords* outRecords = nullptr);
// The solids (lumps) of the shape.
OdResult lumps(const TopoDS_Shape& solid, std::vector<TopoDS_Shape>& out);

// Picks along a line: the faces it crosses, or the edges within the aperture of it, nearest to the
// viewer (along towardsViewer) first; depth is the position along towardsViewer.
struct LineHit {
  TopoDS_Shape shape;
  OdGePoint3d point;
  double depth;
};
OdResult lineHits(const TopoDS_Shape& s, const OdGePoint3d& p, const OdGeVector3d& towardsViewer,
                  std::vector<LineHit>& hits);
OdResult edgesNearLine(const TopoDS_Shape& s, const OdGePoint3d& p, const OdGeVector3d& towardsViewer,
                       double aperture, std::vector<LineHit>& hits);
// The points where two shapes meet (where the boundaries cross, else where they touch).
OdResult meetingPoints(const TopoDS_Shape& a, const TopoDS_Shape& b, OdGePoint3dArray& points);
// The edge aperture of picks in the kit, which knows no pick box: a hundredth of the shape's size.
double pickAperture(const TopoDS_Shape& s);

// Measures.
double volume(const TopoDS_Shape& s);
double area(const TopoDS_Shape& s);
// Of the boundary edges of every face (an edge between two faces counts twice).
double perimeter(const TopoDS_Shape& s);
OdGePoint3d volumeCentroid(const TopoDS_Shape& s);
// Moments and products of inertia about the world axes, principal moments and axes.
void inertia(const TopoDS_Shape& s, double moments[3], double products[3], double principal[3],
             OdGeVector3d axes[3]);
// volume, volumeCentroid and inertia from one integration: a free-form face makes each an adaptive one.
void massProps(const TopoDS_Shape& s, double& volume, OdGePoint3d& centroid, double moments[3],
               double products[3], double principal[3], OdGeVector3d axes[3]);
// Area properties of a planar shape in a frame of its plane (origin, unit x and y axes at right angles):
// area, centroid, second moments about the frame's x and y axes (x: the integral of y squared), the
// product of inertia, principal moments and axes about the centroid, the extents; all in the frame.
struct AreaProps {
  double area = 0, centroid[2] = {}, moments[2] = {}, product = 0, principal[2] = {}, axes[2][2] = {}, low[2] = {},
         high[2] = {};
};
OdResult areaProps(const TopoDS_Shape& s, const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& y,
                   AreaProps& out);
// The normal of a planar shape (all faces in one plane), oriented like its first face.
bool planeNormal(const TopoDS_Shape& s, OdGeVector3d& normal);
OdResult extents(const TopoDS_Shape& s, OdGeExtents3d& ext);
OdResult transform(TopoDS_Shape& s, const OdGeMatrix3d& m);
// Vertices, and for snapping the middle of straight edges and centres of circular ones.
void vertices(const TopoDS_Shape& s, OdGePoint3dArray& points);
void edgeSnaps(const TopoDS_Shape& s, int mode, OdGePoint3dArray& points);

// Drawing: the faces as shells of their triangulation, the edges as polylines.
void draw(const TopoDS_Shape& s, OdGiWorldDraw* worldDraw);

// Curves and regions.
// The edges of a kit curve, joined into one wire.
OdResult curveWire(const OdDbCurve* curve, TopoDS_Wire& wire);
// Planar regions from closed curves and chains meeting end to end; used gets, for each region, the
// indices of the curves that went into it.
OdResult regionsFromCurves(const OdRxObjectPtrArray& curves, std::vector<TopoDS_Shape>& regions,
                           std::vector<std::vector<unsigned int>>& used);
// The boundary edges of a shape as kit curves (lines, arcs, circles, ellipses, splines).
OdResult edgesToCurves(const TopoDS_Shape& s, const OdDbEntity* like, OdRxObjectPtrArray& curves);
// The faces of a shape; planar is true for a plane face.
void faces(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& faces, std::vector<bool>& planar);
// The shape a solid, region or body holds; false for another entity or an empty one.
bool entityShape(const OdDbEntity* entity, TopoDS_Shape& shape);
// Kinds of shapes the entities keep.
bool hasSolid(const TopoDS_Shape& s);
bool isPlanarRegion(const TopoDS_Shape& s);

// The kernel's text form or SAT (told apart by the first line: SAT starts with its version number).
// read answers eInvalidInput for a text that is not a whole B-rep; a trusted text (one this process
// wrote: copies, undo) skips the reading in a child process. SAT gives the records of its faces and
// edges too.
bool isSatText(const char* text, std::size_t size);
OdResult readText(const char* text, std::size_t size, TopoDS_Shape& out, bool trusted = false,
                  acis_kit::EntityRecords* records = nullptr);
// Reads a text and does with the shape what the kit will (extents, measures, tessellation): true when
// all of it ends well. Only for trusted texts or in a child process.
bool readAndUse(const char* text, std::size_t size);
// Reads a text in a child process as readText does before trusting it: true when the child ended well;
// definite is false when no child ran or its end was lost.
bool trialInChild(const char* text, std::size_t size, bool& definite);
// The same trial made by the checking program beside the kit (a small process that forks the children),
// which spares this process a fork; none when that program cannot be reached.
enum class CheckerVerdict { survives, fails, none };
CheckerVerdict trialByChecker(const char* text, std::size_t size);
// The checking program's loop: texts (a 64-bit length, then the bytes) come on fd and each is answered
// with one byte, 'y' (survives), 'n' (does not) or 'u' (no child ran); ends when fd closes.
int serveChecks(int fd);
// The data-group form of DXF modeler entities: the text lines ciphered as the format does.
void cipherLines(const std::string& text, std::vector<std::string>& lines);
std::string decipherLines(const std::vector<std::string>& lines);

}  // namespace kitsolid
