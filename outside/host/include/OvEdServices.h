// The editor services of the host core that the solid, mesh and render modules call: prompts that keep
// their value on an empty answer, keyword lists in the modules' own form, system variables by type, the
// UCS as a matrix, committing new entities, the cursor of point prompts, and the body protocol extension
// that makes dishes and domes.
//
// Statuses are the host's: RTNORM 5100, RTNONE 5000 (empty answer), RTKWORD -5005, RTCAN -5002, RTERROR
// -5001.
//
// Keyword lists come as one text: the local keywords, then the global ones each as "~_Name", paired by
// position ("Center ~_Center", "Edge Sides ~_Edge ~_Sides"). A local entry "Shown|Key" is typed as Key
// (its shown part may hold blanks inside parentheses: "2Point (Two Points)|2Points"). The answer of a
// keyword prompt is the global name.
#pragma once

#include <cstdint>

#include "DbBody.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OvHost.h"
#include "OvString.h"

class OdGsView;

namespace ovhost {
// A keyword list of the modules' form in the host's own ("L1 L2 _ G1 G2"); other lists as they are.
ORVA_HOST_API std::u16string hostKeywordList(const char16_t* list);
}  // namespace ovhost

// ---- prompts: the value passed in stays on RTNONE (a default the caller preset); `base` may be null.
// Distances: the landed ovedGetDist (OvEd.h).
ORVA_HOST_API int32_t ovedGetPoint(const OdGePoint3d* base, const OdChar* prompt, OdGePoint3d& point);
// Angles in radians: ovedGetAngle from ANGBASE in the sense of ANGDIR, ovedGetOrient from the X axis.
ORVA_HOST_API int32_t ovedGetAngle(const OdGePoint3d* base, const OdChar* prompt, double& angle);
ORVA_HOST_API int32_t ovedGetOrient(const OdGePoint3d* base, const OdChar* prompt, double& angle);
ORVA_HOST_API int32_t ovedGetInt(const OdChar* prompt, int32_t& value);
// The keywords of the next prompt (the list's form above; null or empty: none). RTNORM.
ORVA_HOST_API int32_t ovSetKeywords(const OdChar* keywords);
// After RTKWORD: the global name of the keyword answered. RTNORM.
ORVA_HOST_API int32_t ovGetKeyword(OvString& keyword);
// A line on the command line: the text, then the end of the line.
ORVA_HOST_API void ovPrintError(const OdChar* text);

// ---- system variables by type (RTNORM on success; the value is untouched otherwise). Points and vectors
// as the host keeps them (UCSXDIR, UCSYDIR and UCSORG in world coordinates, LASTPOINT in the UCS); a
// colour from the drawing (CECOLOR: the database's, else the current drawing's).
ORVA_HOST_API int32_t ovedGetVar(const OdChar* name, int32_t& value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedGetVar(const OdChar* name, double& value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedGetVar(const OdChar* name, OdGePoint3d& value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedGetVar(const OdChar* name, OdGeVector3d& value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedGetVar(const OdChar* name, OdCmColor& value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedSetVar(const OdChar* name, int32_t value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedSetVar(const OdChar* name, double value, OdDbDatabase* database = nullptr);
ORVA_HOST_API int32_t ovedSetVar(const OdChar* name, const OdGePoint3d& value, OdDbDatabase* database = nullptr);

// ---- coordinates
// The current UCS to world coordinates.
ORVA_HOST_API OdGeMatrix3d OvUcsToWcsTransform();
ORVA_HOST_API bool ovdbUcs2WcsMatrix(OdGeMatrix3d& ucsToWcs);
// A view's display coordinates (DCS): its eye plane in drawing units, the target at the origin. A world
// point to them (its depth dropped), and a display point of the eye plane to the current UCS. Without a
// view the display plane is the world's XY plane.
ORVA_HOST_API OdGePoint2d OvWcsToDcs(const OdGePoint3d& wcsPoint, const OdGsView* view);
ORVA_HOST_API OdGePoint3d OvDcsToUcs(const OdGePoint2d& dcsPoint, const OdGsView* view);

// ---- drawing
// Appends a new entity to the current space of the database (null: the current drawing's), or to the
// block record `owner` when it is given, and answers its id; the null id when it could not be added.
ORVA_HOST_API OdDbObjectId ovCommitToDB(OdDbEntity* entity, OdDbDatabase* database = nullptr,
                                        const OdDbObjectId* owner = nullptr);

namespace PvCommonUtils {
// Opens an undo step of the database (null: the current drawing's).
ORVA_HOST_API void startUndoRecording(OdDbDatabase* database = nullptr);
// The index colour that stands out most against an index colour: white (7) on a dark one, black (250)
// on a light one; an index outside 1..255 is given back as it is.
ORVA_HOST_API OdInt16 getInverseColorIndex(OdInt16 index);
}  // namespace PvCommonUtils

// The cross-hair cursor of point prompts for the life of the object; the headless host counts them.
class ORVA_HOST_API AskPointCursor {
public:
  AskPointCursor();
  ~AskPointCursor();
  AskPointCursor(const AskPointCursor&) = delete;
  AskPointCursor& operator=(const AskPointCursor&) = delete;
  // How many are held now.
  static int32_t held();
};

// The picking cursor of sub-entity selection (faces and edges of a solid) for the life of the object;
// the headless host counts them.
class ORVA_HOST_API SelectionCursor {
public:
  SelectionCursor();
  ~SelectionCursor();
  SelectionCursor(const SelectionCursor&) = delete;
  SelectionCursor& operator=(const SelectionCursor&) = delete;
  // How many are held now.
  static int32_t held();
};

// ---- the body protocol extension of the host's database library: dishes, domes and edge surfaces.
class ORVA_HOST_API OvDbBodyPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OvDbBodyPE);

public:
  // cast: the extension of a body (null for anything else); every body class carries it.
  // The half sphere below the origin (dish) or above it (dome), an open sheet of that radius, into the
  // body. 0 on success; the kit's status otherwise (the body is then unchanged).
  virtual int32_t dish(OdDbBody* body, double radius);
  virtual int32_t dome(OdDbBody* body, double radius);
  // The surface bounded by four open curves meeting end to end in this order, into the body. 0 on
  // success; the kit's status otherwise (the body is then unchanged).
  virtual int32_t edgeSurface(OdDbBody* body, const OdDbCurve* first, const OdDbCurve* second,
                              const OdDbCurve* third, const OdDbCurve* last);
};
typedef OdSmartPtr<OvDbBodyPE> OvDbBodyPEPtr;
