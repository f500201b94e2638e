// Object requests of the 3D preview: a plain C call with an integer kind first and one variable-argument
// slot per argument. Integers (counts, colours, masks, codes; byte values too) travel as 32-bit int,
// points and vectors as pointers to three doubles, arrays by pointer; everything pointed to belongs to the
// sender for the length of the call.
//
// Two conventions share the kinds:
// - faceting (PvReoFacetObj.orx to its callback, and the viewer's own factory): kind, group code, the
//   kind's arguments;
// - relay (ReadObjects of PvReoViewEx.orx to a dialog library's factory): kind, the kind's arguments, no
//   group code; besides the primitives, -2 (x, y, z axis of the preview) and -1 (label, object code, extra
//   value) announce the view and each object.
#pragma once

#include <cstddef>
#include <cstdint>

// Kinds and their arguments after the kind (and after the group code in the faceting convention).
enum GlRequestKind : int32_t {
    kGlViewAxes = -2,  // relay only: x axis, y axis, z axis
    kGlObjectMark = -1,  // relay only: label (pointer-sized), object code, extra value
    kGlPlaceholder = 0,  // the viewer's own: the placeholder scene
    kGlLine = 1,  // start, end, colour
    kGlTriangle = 2,  // three corners, colour, edge mask
    kGlQuad = 3,  // four corners in outline order, colour, edge mask
    kGlShell = 4,  // index count, indices (four per face), vertex count, vertices, normals or null, colour
    kGlPolygonArray = 5,  // as a shell
    kGlMesh = 6,  // rows, columns, vertices row after row, normals or null, colour
};

// Group codes of the faceting convention: the scene layer the receiving factory files an object into.
enum GlRequestGroup : int32_t { kGlGroupLines = 2, kGlGroupSurfaces = 3 };

// Edge mask with every edge of a face drawn (bit i: the edge from corner i to the next).
constexpr int32_t kGlAllEdges = 15;

// The faceting callback (SetNewFunct) and every factory bound by name. The result is not read.
typedef intptr_t (*NewGLObjFunct)(int32_t kind, ...);
// The relay's factories as the dialog libraries export them (the result is not read either).
typedef void (*RelayGLObjFunct)(int32_t kind, ...);

// One face of a shell handed to the caller of FacetObject in place of the object requests. The caller
// owns the record; the faceting reuses it for every face.
#pragma pack(push, 1)
struct FacetFace {
    int32_t corners;  // 3 or 4
    int32_t flags;  // the faceting ORs 15 in once per shell; other bits are the caller's
    double red, green, blue;  // 0 to 1
    double corner[4][3];  // the fourth is written for quadrilaterals only
};
#pragma pack(pop)
static_assert(sizeof(FacetFace) == 128, "FacetFace is 128 bytes");
static_assert(offsetof(FacetFace, flags) == 4 && offsetof(FacetFace, red) == 8 &&
                  offsetof(FacetFace, corner) == 32 && offsetof(FacetFace, corner[3]) == 104,
              "FacetFace offsets");

typedef void (*FacetFaceFunct)(FacetFace* face);

// The view of the drawing as the viewer command hands it to the 3D viewer and the viewer hands its camera
// back. Points and vectors are world x, y, z; lengths in drawing units. A new record is all zero.
struct ViewCameraRecord {
    double viewCentre[3];  // VIEWCTR: the target of a parallel view
    double centrePoint[3];  // display coordinates, x and y used
    double target[3];
    double viewDirection[3];  // from the target towards the viewer, not normalised
    double xAxis[3], yAxis[3], zAxis[3];
    double databasePoint1[3], databasePoint2[3];
    uint8_t perspective;  // 0 or 1
    uint8_t paperSpace;  // 0 or 1
    double lensLength;  // millimetres of a 35 mm camera
    double height;
    double width;
    double twist;  // radians
};
static_assert(sizeof(ViewCameraRecord) == 256, "ViewCameraRecord is 256 bytes");
static_assert(offsetof(ViewCameraRecord, perspective) == 216 && offsetof(ViewCameraRecord, lensLength) == 224,
              "ViewCameraRecord offsets");
