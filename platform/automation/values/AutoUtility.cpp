// The utility object: user requests on the command line, conversions, coordinates and temporary lines.
#include "AutoUtility.h"

#include <cmath>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbAbstractViewPE.h"
#include "OvApp.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "../entities/EntityUtil.h"

using namespace ORVA_AUTOMATION;

// Relative comparison when b is larger than the tolerance, absolute otherwise, so the division is
// not reached with b at zero. The second argument sets the scale: with b = 200 and tolerance 0.01,
// a = 201 passes, since 201 / 200 - 1 = 0.005. With b = 0 the test is just |a| <= tolerance, which
// is how the checks against zero below use it.
bool IsEqualWithTolerance(double a, double b, double tolerance) {
  return std::fabs(b) > tolerance ? std::fabs(a / b - 1) <= tolerance : std::fabs(a) <= tolerance;
}

namespace {
// A null BSTR is a valid empty string in COM, so it becomes an empty text here. The length comes
// from the BSTR's own prefix, not from a terminator, so embedded zero characters are kept.
std::u16string text(BSTR s) { return s ? std::u16string(s, SysStringLen(s)) : std::u16string(); }
// The result is a new allocation that passes to the caller, who frees it with SysFreeString.
BSTR bstr(const std::u16string& s) { return SysAllocStringLen(s.data(), UINT(s.size())); }

// The point a request starts from; the answer as a free point.
HRESULT pointAnswer(int32_t, const sds_point answer, IOrvaPoint** pVal) {
  return autoent::newPoint(OdGePoint3d(answer[0], answer[1], answer[2]), pVal);
}

// The wrapper of a picked entity: -5001 for no object or no entity; the highlight the pick left removed.
HRESULT pickedEntity(COrvaDoc* document, const OdDbObjectId& id, IDispatch** object) {
  // A null or invalid id is turned away before the open, so callers can pass on an id that no pick
  // has filled in.
  if (id.isNull() || !id.isValid()) return RTERROR;
  // The open, the wrapper's creation and the final query run inside the guard, whose result
  // becomes this function's result.
  return autoent::guarded([&]() -> HRESULT {
    OdDbObjectPtr o = id.safeOpenObject(OdDb::kForRead);
    if (!OdDbEntity::cast(o)) return RTERROR;
    // The host picks in the current drawing, which need not be this utility's: the wrapper is bound to
    // the drawing that holds the entity, so that its members look names up there.
    if (OvApDocManager* manager = ovDocManagerPtr())
      if (COrvaDoc* holder = CastToOrvaDoc(manager->document(o->database()))) document = holder;
    // Done before the wrapper is created, so the highlight goes even when the creation then fails.
    // It uses the document chosen above, the one that holds the entity.
    if (document) document->redrawEntity(id, 4);
    IDispatch* wrapper = nullptr;
    const HRESULT hr = CreateAutoObject(document, nullptr, o, &wrapper);
    if (FAILED(hr)) return hr;
    // The query gives the caller a reference of its own; the creation reference is dropped right
    // after it, so exactly one is handed out on success and none is kept on failure.
    const HRESULT q = wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(object));
    wrapper->Release();
    return q;
  });
}

// The world-to-eye transformation of the active drawing's active viewport (identity without one).
OdGeMatrix3d worldToEye() {
  // Without a current document or database the matrix is returned as constructed, the identity.
  // The same holds when the viewport table cannot be opened or the view has no view extension,
  // because m is assigned in one place only, after those checks.
  OvApDocument* doc = curDoc();
  OdDbDatabase* db = doc ? doc->database() : nullptr;
  OdGeMatrix3d m;
  if (!db) return m;
  autoent::guarded([&] {
    OdDbSymbolTablePtr table = db->getViewportTableId().openObject(OdDb::kForRead);
    if (table.isNull()) return S_OK;
    OdDbObjectPtr view = table->getAt(OdString(u"*Active"), OdDb::kForRead);
    OdAbstractViewPEPtr pe = OdAbstractViewPE::cast(view.get());
    if (!pe.isNull()) m = pe->worldToEye(view.get());
    return S_OK;
  });
  return m;
}
}  // namespace

HRESULT CAutoUtility::InterfaceSupportsErrorInfo(REFIID riid) {
  return riid == ORVA_UUIDOF(IOrvaUtility) ? S_OK : S_FALSE;
}

HRESULT CAutoUtility::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoUtility::get_Parent(IOrvaDocument** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  // The automation object exists apart from the core document, so both are checked. The query
  // below adds the reference that the caller must release.
  if (!m_document || !m_document->m_pAutoDoc) return E_FAIL;
  return m_document->m_pAutoDoc->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoUtility::Alert(BSTR message) {
  COrvaApp* app = orvaApp();
  if (!app || !app->m_pAutoApp) return E_FAIL;
  // The copy lives in a local because the message box reads its characters for as long as it is
  // open.
  const std::u16string t = text(message);
  MessageBoxW(app->mainWindow(), t.c_str(), u"Orvalis", MB_OK);
  return S_OK;
}

// Angle in radians of the direction from point1 to point2. With both points on the xy plane it is
// signed round z and brought into 0 to 2π; otherwise it is the plain angle between the direction
// and the x axis, 0 to π. Coinciding points have no direction and give E_INVALIDARG.
HRESULT CAutoUtility::AngleFromXAxis(IOrvaPoint* point1, IOrvaPoint* point2, double* pVal) {
  if (!pVal) return E_POINTER;
  if (!point1 || !point2) return E_INVALIDARG;
  const OdGePoint3d a = autoent::readPoint(point1), b = autoent::readPoint(point2);
  // Relative test for coordinates away from zero, absolute for those near it, so large coordinates
  // that differ by rounding alone count as equal.
  auto same = [](double x, double y) { return std::fabs(y) > 1e-10 ? std::fabs(x / y - 1) < 1e-10 : std::fabs(x) <= 1e-10; };
  if (same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z)) return E_INVALIDARG;
  const OdGeVector3d d = b - a;
  // Both z values must be zero within 1e-11 for the planar case. Two points at an equal but
  // nonzero height take the branch below and lose the sign of y.
  if (IsEqualWithTolerance(a.z, 0, 1e-11) && IsEqualWithTolerance(b.z, 0, 1e-11)) {
    if (IsEqualWithTolerance(d.x, 0, 1e-11) && IsEqualWithTolerance(d.y, 0, 1e-11)) return E_INVALIDARG;
    double angle = std::atan2(d.y, d.x);
    // atan2 answers from -π to π. From (0,0,0) to (0,-1,0) it gives -π/2, which becomes 3π/2 here.
    if (angle < 0) angle += 2 * M_PI;
    *pVal = angle;
    return S_OK;
  }
  // Off the xy plane: the unsigned angle to the x axis; points too close for a direction give π/2.
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Example: from (0,0,0) to (1,0,1) the length is √2, the cosine about 0.707 and the angle π/4.
  // The clamp in the next line keeps a quotient rounded just past 1 from turning acos into NaN.
  const double cosine = length > 1e-11 ? d.x / length : 0;
  *pVal = std::acos(std::max(-1.0, std::min(1.0, cosine)));
  return S_OK;
}

HRESULT CAutoUtility::AngleToReal(BSTR angle, AngleUnits unit, double* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = 0;
  // The output is zeroed beforehand, so it reads 0 if the service leaves it unwritten. The unit
  // goes through as its plain integer value.
  getServicesManagerInterface(nullptr)->angleToReal(text(angle).c_str(), int32_t(unit), pVal);
  return S_OK;
}

HRESULT CAutoUtility::DistanceToReal(BSTR distance, DistanceUnits unit, double* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = 0;
  getServicesManagerInterface(nullptr)->distanceToReal(text(distance).c_str(), int32_t(unit), pVal);
  return S_OK;
}

HRESULT CAutoUtility::RealToString(double value, DistanceUnits unit, int32_t precision, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = bstr(getServicesManagerInterface(nullptr)->realToString(value, int32_t(unit), precision));
  // The string was allocated by bstr and belongs to the caller from here on.
  return S_OK;
}

HRESULT CAutoUtility::AngleToString(double angle, AngleUnits unit, int32_t precision, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = bstr(getServicesManagerInterface(nullptr)->angleToString(angle, int32_t(unit), precision));
  return S_OK;
}

HRESULT CAutoUtility::Prompt(BSTR textString) {
  const std::u16string t = text(textString);
  // Null and empty messages are treated alike, since text turns both into an empty string.
  if (t.empty()) return E_INVALIDARG;
  sds_prompt(t.c_str());
  return S_OK;
}

HRESULT CAutoUtility::ConvertUnit(double value, BSTR from, BSTR to, double* pVal) {
  if (!pVal) return E_POINTER;
  if (!m_document) return E_FAIL;
  // The document does the conversion; the unit names are passed as given, a null one as an empty
  // text.
  return m_document->convertUnit(value, text(from), text(to), pVal);
}

// The headless host has no object snap: the input point comes back.
HRESULT CAutoUtility::EntitySnap(IOrvaPoint* inputPoint, ObjectSnapMode, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!inputPoint) return E_INVALIDARG;
  return autoent::newPoint(autoent::readPoint(inputPoint), pVal);
}

HRESULT CAutoUtility::FindFile(BSTR name, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  char16_t found[1024] = u"";
  // A failed search clears the buffer, so the caller receives an empty string with S_OK rather
  // than an error. Testing the text is the way to tell that nothing was found.
  if (sds_findfile(text(name).c_str(), found, 1024) != RTNORM) found[0] = 0;
  *pVal = SysAllocString(found);
  return S_OK;
}

namespace {
// A request for a number from a base point; the host writes the answer straight into the result.
HRESULT fromBase(int32_t (*request)(const sds_point, const char16_t*, sds_real*), IOrvaPoint* point, BSTR prompt,
                 double* pVal) {
  if (!pVal) return E_POINTER;
  if (!point) return E_INVALIDARG;
  // The base is read as a point and copied into the host's own array type, the form the three
  // request functions take. They share one signature, which lets the angle, distance and
  // orientation methods differ in a function pointer alone.
  const OdGePoint3d b = autoent::readPoint(point);
  const sds_point base = {b.x, b.y, b.z};
  request(base, text(prompt).c_str(), pVal);
  return S_OK;
}
}  // namespace

HRESULT CAutoUtility::GetAngle(IOrvaPoint* point, BSTR prompt, double* pVal) {
  return fromBase(sds_getangle, point, prompt, pVal);
}
HRESULT CAutoUtility::GetDistance(IOrvaPoint* point, BSTR prompt, double* pVal) {
  return fromBase(sds_getdist, point, prompt, pVal);
}
HRESULT CAutoUtility::GetOrientation(IOrvaPoint* point, BSTR prompt, double* pVal) {
  return fromBase(sds_getorient, point, prompt, pVal);
}

HRESULT CAutoUtility::GetPoint(IOrvaPoint* point, BSTR prompt, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!point) return E_INVALIDARG;
  const OdGePoint3d b = autoent::readPoint(point);
  const sds_point base = {b.x, b.y, b.z};
  sds_point answer = {0, 0, 0};
  const int32_t rc = sds_getpoint(base, text(prompt).c_str(), answer);
  return pointAnswer(rc, answer, pVal);
}

// Same request as GetPoint, base point included; nothing here makes the host draw a rectangle.
HRESULT CAutoUtility::GetCorner(IOrvaPoint* point, BSTR prompt, IOrvaPoint** pVal) { return GetPoint(point, prompt, pVal); }

HRESULT CAutoUtility::GetEntity(IDispatch** object, IOrvaPoint** pickedPoint, BSTR prompt) {
  // Both outputs are required and are cleared before the request, so an early exit leaves no stale
  // pointers behind.
  if (!object || !pickedPoint) return E_POINTER;
  *object = nullptr;
  *pickedPoint = nullptr;
  sds_name name = {0, 0};
  sds_point at = {0, 0, 0};
  ovedEntSel(text(prompt).c_str(), name, at);
  // The point is created before the entity is resolved, so pickedPoint is already set when
  // pickedEntity ends with -5001.
  if (FAILED(autoent::newPoint(OdGePoint3d(at[0], at[1], at[2]), pickedPoint))) return E_FAIL;
  OdDbObjectId id;
  ovdbGetObjectId(id, name);
  return pickedEntity(m_document, id, object);
}

HRESULT CAutoUtility::GetSubEntity(IDispatch** object, IOrvaPoint** pickedPoint, IOrvaMatrix** transMatrix,
                                   VARIANT*, BSTR prompt) {
  if (!object || !pickedPoint) return E_POINTER;
  *object = nullptr;
  *pickedPoint = nullptr;
  // The matrix is optional: a caller that passes null for it still gets the entity and the point.
  if (transMatrix) *transMatrix = nullptr;
  if (!m_document) return E_FAIL;
  const std::u16string p = text(prompt);
  OdDbObjectId id;
  double at[3] = {0, 0, 0}, rows[4][3] = {};
  // An empty prompt is passed as null, unlike in the other requests here, which pass an empty
  // text.
  const HRESULT hr = m_document->nestedSelection(p.empty() ? nullptr : p.c_str(), id, at, rows);
  if (FAILED(hr)) {
    // E_INVALIDARG from the selection means that a keyword was typed. The caller gets E_FAIL
    // either way, and the error description is what tells the two apart.
    if (hr == E_INVALIDARG) autoent::setErrorInfo(ORVA_UUIDOF(IOrvaUtility), u"User input is a keyword");
    return E_FAIL;
  }
  if (transMatrix) {
    ATL::CComObject<CAutoMatrix>* m = nullptr;
    if (FAILED(ATL::CComObject<CAutoMatrix>::CreateInstance(&m))) return E_FAIL;
    // The selection gives four rows of three, the matrix object stores rows of four, so the values
    // are transposed on the way. rows[3] ends up in the fourth column: rows[3][0] goes to
    // m_values[3], rows[3][1] to m_values[7] and rows[3][2] to m_values[11].
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m->m_values[r * 4 + c] = rows[c][r];
    m->m_values[15] = 1;
    // CreateInstance leaves the reference count at zero; this query takes the first reference, the
    // caller's.
    if (FAILED(m->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(transMatrix)))) return E_FAIL;
  }
  if (FAILED(autoent::newPoint(OdGePoint3d(at[0], at[1], at[2]), pickedPoint))) return E_FAIL;
  return pickedEntity(m_document, id, object);
}

HRESULT CAutoUtility::GetInput(BSTR* pVal) {
  if (!pVal) return E_POINTER;
  char16_t answer[512] = u"";
  sds_getinput(answer, 512);
  *pVal = SysAllocString(answer);
  return S_OK;
}

HRESULT CAutoUtility::GetInteger(BSTR prompt, int32_t* pVal) {
  if (!pVal) return E_POINTER;
  sds_getint(text(prompt).c_str(), pVal);
  return S_OK;
}

HRESULT CAutoUtility::GetReal(BSTR prompt, double* pVal) {
  if (!pVal) return E_POINTER;
  sds_getreal(text(prompt).c_str(), pVal);
  return S_OK;
}

HRESULT CAutoUtility::GetString(VARIANT_BOOL hasSpaces, BSTR prompt, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  char16_t answer[512] = u"";
  // Only VARIANT_TRUE, which is -1, allows spaces; a caller that passes 1 gets the request without
  // them.
  sds_getstring(hasSpaces == VARIANT_TRUE ? 1 : 0, text(prompt).c_str(), answer, 512);
  *pVal = SysAllocString(answer);
  return S_OK;
}

HRESULT CAutoUtility::GetKeyword(BSTR prompt, BSTR* pVal) {
  if (!pVal) return E_POINTER;
  char16_t answer[512] = u"";
  sds_getkword(text(prompt).c_str(), answer, 512);
  *pVal = SysAllocString(answer);
  return S_OK;
}

// World and UCS by the coordinate system the host keeps for this utility's drawing, current or not (the
// current drawing's for a drawing the host has no document of; E_FAIL once the drawing closed); the display
// system through the current view's world-to-eye matrix, the paper-space display system as the world.
HRESULT CAutoUtility::TranslateCoordinates(IOrvaPoint* origin, CoordinateSystemTypes from, CoordinateSystemTypes to,
                                           VARIANT_BOOL disp, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!origin) return E_INVALIDARG;
  // The flag marks the input as a displacement, which is rotated and scaled but not shifted.
  const bool vector = disp == VARIANT_TRUE;
  OdGePoint3d p = autoent::readPoint(origin);
  OdGeMatrix3d ucsToWorld;
  if (!m_document) return E_FAIL;
  OdDbDatabase* db = m_document->database();
  if (!db || !ovedGetUCSOf(db, ucsToWorld)) ovedGetCurrentUCS(ucsToWorld);
  auto apply = [&](const OdGeMatrix3d& m) {
    // A vector ignores the matrix's translation. With a UCS whose origin is at (10,0,0) and whose
    // axes match the world's, (1,0,0) becomes (11,0,0) as a point and stays (1,0,0) as a vector.
    p = vector ? OdGePoint3d::kOrigin + (p - OdGePoint3d::kOrigin).transformBy(m) : p.transformBy(m);
  };
  // Conversions go through the world system: first out of the source, then into the target, so two
  // helpers cover the pairs. A system that neither helper names is taken as the world and leaves p
  // alone.
  auto toWorld = [&](CoordinateSystemTypes system) {
    if (system == vovUCS) apply(ucsToWorld);
    else if (system == vovDisplayDCS) apply(worldToEye().inverse());
  };
  auto fromWorld = [&](CoordinateSystemTypes system) {
    if (system == vovUCS) apply(ucsToWorld.inverse());
    else if (system == vovDisplayDCS) apply(worldToEye());
  };
  // Equal systems skip both steps, which returns the input without the rounding of a matrix and
  // its inverse.
  if (from != to) {
    toWorld(from);
    fromWorld(to);
  }
  return autoent::newPoint(p, pVal);
}

HRESULT CAutoUtility::InitializeUserInput(int32_t bits, VARIANT keywords) {
  // The cast to unsigned makes a negative value huge, so one comparison rejects both negative bits
  // and those above 256. Among the values in range, 16 on its own is refused, while a sum such as
  // 17 passes.
  if (bits == 16 || uint32_t(bits) > 256) return E_INVALIDARG;
  std::u16string words;
  if (keywords.vt == VT_BSTR) {
    words = text(keywords.bstrVal);
  } else if (keywords.vt == (VT_ARRAY | VT_BSTR)) {
    SAFEARRAY* array = autoVectorOf(keywords, VT_BSTR);
    // The bounds start as an empty range. The array's own lower bound is used, so arrays based at
    // 0 and at 1 both work.
    int32_t lo = 0, hi = -1;
    if (!array || FAILED(SafeArrayGetLBound(array, 1, &lo)) || FAILED(SafeArrayGetUBound(array, 1, &hi)))
      return E_INVALIDARG;
    for (int32_t i = lo; i <= hi; ++i) {
      BSTR w = nullptr;
      if (FAILED(SafeArrayGetElement(array, &i, &w))) continue;
      // Keywords are joined with a space after each: "Yes" and "No" become "Yes No ".
      // SafeArrayGetElement hands out a copy of the string, hence the free below.
      words += text(w) + u" ";
      SysFreeString(w);
    }
  }
  // A variant of another type, such as an omitted argument, arrives here with an empty word list
  // and sets the bits alone.
  sds_initget(bits, words.c_str());
  return S_OK;
}

HRESULT CAutoUtility::PolarPoint(IOrvaPoint* point, double angle, double distance, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  if (!point) return E_INVALIDARG;
  const OdGePoint3d p = autoent::readPoint(point);
  // The angle is in radians, measured in the xy plane, and z is carried over. From (1,2,3) with
  // angle 0 and distance 5 the result is (6,2,3).
  return autoent::newPoint(OdGePoint3d(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle), p.z), pVal);
}

HRESULT CAutoUtility::PaintLine(IOrvaPoint* start, IOrvaPoint* end, IOrvaColor* colour, VARIANT_BOOL highlight) {
  if (!start || !end || !colour) return E_INVALIDARG;
  const OdGePoint3d a = autoent::readPoint(start), b = autoent::readPoint(end);
  int32_t value = 0;
  colour->get_EntityColor(&value);
  const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  // The colour goes to the host as the integer that get_EntityColor wrote, and a host result other
  // than RTNORM becomes E_FAIL.
  return ovedGrDraw(from, to, value, highlight == VARIANT_TRUE ? 1 : 0) == RTNORM ? S_OK : E_FAIL;
}

HRESULT CAutoUtility::ShowGraphicScreen() {
  getServicesManagerInterface(nullptr)->showGraphicsScreen();
  return S_OK;
}

HRESULT CAutoUtility::ShowTextScreen() {
  getServicesManagerInterface(nullptr)->showTextScreen();
  return S_OK;
}

// Whole texts compared without regard to case; no wildcard is read.
HRESULT CAutoUtility::WildCardMatch(BSTR pattern, BSTR string, VARIANT_BOOL* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = win::compareNoCase(text(pattern), text(string)) == 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}
