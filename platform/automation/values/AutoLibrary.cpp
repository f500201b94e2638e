// The library object: creates points, vectors, matrices and point collections, and does their arithmetic.
#include <cmath>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoValues.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"
#include "OdError.h"

using namespace ORVA_AUTOMATION;

namespace {

bool isTrue(VARIANT_BOOL b) { return b == VARIANT_TRUE; }

HRESULT readPoint(IOrvaPoint* p, double xyz[3]) {
  if (!p) return E_INVALIDARG;
  p->get_x(&xyz[0]), p->get_y(&xyz[1]), p->get_z(&xyz[2]);
  return S_OK;
}

HRESULT readVector(IOrvaVector* v, double xyz[3]) {
  if (!v) return E_INVALIDARG;
  v->get_x(&xyz[0]), v->get_y(&xyz[1]), v->get_z(&xyz[2]);
  return S_OK;
}

HRESULT readMatrix(IOrvaMatrix* m, double values[16]) {
  if (!m) return E_INVALIDARG;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      values[r * 4 + c] = 0;
      m->GetValue(r, c, &values[r * 4 + c]);
    }
  return S_OK;
}

void identity(double v[16]) {
  for (int i = 0; i < 16; ++i) v[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

// A one-dimensional array of doubles given directly or by reference; null otherwise.
SAFEARRAY* doublesOf(const VARIANT& v) { return autoVectorOf(v, VT_R8); }

// The elements of such an array in index order; an element that cannot be read is left out (`missing`).
HRESULT readDoubles(const VARIANT& v, std::vector<double>& out, std::vector<bool>& readable) {
  SAFEARRAY* a = doublesOf(v);
  if (!a || SafeArrayGetDim(a) != 1) return E_INVALIDARG;
  int32_t lo = 0, hi = 0;
  if (FAILED(SafeArrayGetLBound(a, 1, &lo)) || FAILED(SafeArrayGetUBound(a, 1, &hi))) return E_INVALIDARG;
  const int64_t n = int64_t(hi) - lo + 1;
  if (n < 0) return E_INVALIDARG;
  out.assign(size_t(n), 0.0);
  readable.assign(size_t(n), false);
  for (int64_t i = 0; i < n; ++i) {
    int32_t at = int32_t(lo + i);
    readable[size_t(i)] = SUCCEEDED(SafeArrayGetElement(a, &at, &out[size_t(i)]));
  }
  return S_OK;
}

// Exactly 3 elements (2 unless is3d; z is then 0); an element that cannot be read leaves its coordinate 0.
HRESULT readTriple(const VARIANT& array, VARIANT_BOOL is3d, double xyz[3]) {
  std::vector<double> values;
  std::vector<bool> ok;
  if (FAILED(readDoubles(array, values, ok))) return E_INVALIDARG;
  if (values.size() != (isTrue(is3d) ? 3u : 2u)) return E_INVALIDARG;
  xyz[0] = xyz[1] = xyz[2] = 0;
  for (size_t i = 0; i < values.size(); ++i)
    if (ok[i]) xyz[i] = values[i];
  return S_OK;
}

HRESULT doublesVariant(const double* values, ULONG n, VARIANT* pVal) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, n);
  if (!a) return E_OUTOFMEMORY;
  double* data = nullptr;
  SafeArrayAccessData(a, reinterpret_cast<void**>(&data));
  for (ULONG i = 0; i < n; ++i) data[i] = values[i];
  SafeArrayUnaccessData(a);
  // Whatever the variant held before is not cleared: the caller's to mind.
  pVal->vt = VT_ARRAY | VT_R8;
  pVal->parray = a;
  return S_OK;
}

}  // namespace

HRESULT CAutoLibrary::newPoint(double x, double y, double z, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoPoint>* p = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoint>::CreateInstance(&p))) return E_FAIL;
  p->Init(self(), nullptr, x, y, z);
  return p->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoLibrary::newVector(double x, double y, double z, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoVector>* v = nullptr;
  if (FAILED(ATL::CComObject<CAutoVector>::CreateInstance(&v))) return E_FAIL;
  v->Init(self(), x, y, z);
  return v->QueryInterface(ORVA_UUIDOF(IOrvaVector), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoLibrary::newMatrix(const double values[16], IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoMatrix>* m = nullptr;
  if (FAILED(ATL::CComObject<CAutoMatrix>::CreateInstance(&m))) return E_FAIL;
  m->Init(self());
  IOrvaMatrix* matrix = nullptr;
  if (FAILED(m->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(&matrix)))) return E_FAIL;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix->SetValue(r, c, values[r * 4 + c]);
  *pVal = matrix;
  return S_OK;
}

HRESULT CAutoLibrary::get_Application(IOrvaApplication** pVal) { return autoGetApplication(pVal); }

HRESULT CAutoLibrary::get_Parent(IOrvaApplication** pVal) {
  if (!pVal) return E_POINTER;
  return autoGetApplication(pVal);
}

HRESULT CAutoLibrary::CreatePoint(double x, double y, double z, IOrvaPoint** pVal) { return newPoint(x, y, z, pVal); }

HRESULT CAutoLibrary::CreateColor(int32_t color, IOrvaColor** pVal) {
  if (!pVal) return E_POINTER;
  return CAutoColor::create(color, pVal);
}

HRESULT CAutoLibrary::CreatePoints(IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  ATL::CComObject<CAutoPoints>* c = nullptr;
  if (FAILED(ATL::CComObject<CAutoPoints>::CreateInstance(&c))) return E_FAIL;
  c->Init(self());
  return c->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(pVal));
}

HRESULT CAutoLibrary::CalculateDistance(IOrvaPoint* p1, IOrvaPoint* p2, double* pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readPoint(p1, a)) || FAILED(readPoint(p2, b))) return E_INVALIDARG;
  *pVal = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2]));
  return S_OK;
}

HRESULT CAutoLibrary::CreateVector(double x2, double y2, double z2, double x1, double y1, double z1,
                                   IOrvaVector** pVal) {
  return newVector(x2 - x1, y2 - y1, z2 - z1, pVal);
}

HRESULT CAutoLibrary::AddVectors(IOrvaVector* v1, IOrvaVector* v2, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readVector(v1, a)) || FAILED(readVector(v2, b))) return E_INVALIDARG;
  return newVector(a[0] + b[0], a[1] + b[1], a[2] + b[2], pVal);
}

HRESULT CAutoLibrary::SubtractVectors(IOrvaVector* v1, IOrvaVector* v2, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readVector(v1, a)) || FAILED(readVector(v2, b))) return E_INVALIDARG;
  return newVector(b[0] - a[0], b[1] - a[1], b[2] - a[2], pVal);
}

HRESULT CAutoLibrary::VectorDotProduct(IOrvaVector* v1, IOrvaVector* v2, double* pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readVector(v1, a)) || FAILED(readVector(v2, b))) return E_INVALIDARG;
  *pVal = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return S_OK;
}

HRESULT CAutoLibrary::VectorCrossProduct(IOrvaVector* v1, IOrvaVector* v2, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readVector(v1, a)) || FAILED(readVector(v2, b))) return E_INVALIDARG;
  return newVector(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0], pVal);
}

HRESULT CAutoLibrary::VectorScalarMultiply(IOrvaVector* v, double scale, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double a[3];
  if (FAILED(readVector(v, a))) return E_INVALIDARG;
  return newVector(a[0] * scale, a[1] * scale, a[2] * scale, pVal);
}

HRESULT CAutoLibrary::VectorUnitize(IOrvaVector* v, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double length = 0;
  HRESULT hr = VectorLength(v, &length);
  if (FAILED(hr)) return hr;
  if (std::fabs(length) <= 1e-11) return E_FAIL;
  double a[3];
  readVector(v, a);
  return newVector(a[0] / length, a[1] / length, a[2] / length, pVal);
}

HRESULT CAutoLibrary::VectorLength(IOrvaVector* v, double* pVal) {
  if (!pVal) return E_POINTER;
  double a[3];
  if (FAILED(readVector(v, a))) return E_INVALIDARG;
  *pVal = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return S_OK;
}

HRESULT CAutoLibrary::DistanceBetweenVectors(IOrvaVector* v1, IOrvaVector* v2, double* pVal) {
  if (!pVal) return E_POINTER;
  double a[3], b[3];
  if (FAILED(readVector(v1, a)) || FAILED(readVector(v2, b))) return E_INVALIDARG;
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += (c[i] * (b[i] - a[i])) * (c[i] * (b[i] - a[i]));
  *pVal = std::sqrt(sum);
  return S_OK;
}

HRESULT CAutoLibrary::CreateIdentityMatrix(IOrvaMatrix** pVal) {
  double v[16];
  identity(v);
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::CreateRotationMatrix(double angle, IOrvaPoint* axisEnd, IOrvaPoint* axisStart,
                                           IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  double end[3], start[3] = {0, 0, 0};
  if (FAILED(readPoint(axisEnd, end))) return E_INVALIDARG;
  if (axisStart) readPoint(axisStart, start);
  const OdGeVector3d axis(end[0] - start[0], end[1] - start[1], end[2] - start[2]);
  if (axis.isZeroLength(OdGeContext::gTol)) return E_INVALIDARG;
  OdGeMatrix3d m;
  m.setToRotation(angle, axis, OdGePoint3d(start[0], start[1], start[2]));
  double v[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v[r * 4 + c] = m.entry[r][c];
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::CreateTranslationMatrix(double x, double y, double z, IOrvaMatrix** pVal) {
  double v[16];
  identity(v);
  v[3] = x, v[7] = y, v[11] = z;
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::CreateScaleMatrix(double x, double y, double z, IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  if (x <= 0 || y <= 0 || z <= 0) return E_INVALIDARG;
  double v[16];
  identity(v);
  v[0] = x, v[5] = y, v[10] = z;
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::CreateMirrorMatrix(VARIANT_BOOL mx, VARIANT_BOOL my, VARIANT_BOOL mz, IOrvaMatrix** pVal) {
  double v[16];
  identity(v);
  if (isTrue(mx)) v[0] = -1.0;
  if (isTrue(my)) v[5] = -1.0;
  if (isTrue(mz)) v[10] = -1.0;
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::ComposeMatrix(IOrvaMatrix* m1, IOrvaMatrix* m2, IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  double a[16], b[16], v[16];
  if (FAILED(readMatrix(m1, a)) || FAILED(readMatrix(m2, b))) return E_INVALIDARG;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
      v[r * 4 + c] = s;
    }
  v[12] = v[13] = v[14] = 0, v[15] = 1;
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::ApplyMatrix(IOrvaMatrix* matrix, IOrvaPoint* point, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  double m[16], p[3];
  if (FAILED(readMatrix(matrix, m)) || FAILED(readPoint(point, p))) return E_INVALIDARG;
  double out[3];
  for (int r = 0; r < 3; ++r) out[r] = m[r * 4] * p[0] + m[r * 4 + 1] * p[1] + m[r * 4 + 2] * p[2] + m[r * 4 + 3];
  return newPoint(out[0], out[1], out[2], pVal);
}

HRESULT CAutoLibrary::InvertMatrix(IOrvaMatrix* matrix, IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  double m[16];
  if (FAILED(readMatrix(matrix, m))) return E_INVALIDARG;
  OdGeMatrix3d k;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) k.entry[r][c] = m[r * 4 + c];
  try {
    k.invert();
  } catch (const OdError&) {
    return E_INVALIDARG;  // a singular matrix has no inverse
  }
  double v[16];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v[r * 4 + c] = k.entry[r][c];
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::ConvertArrayToPoint(VARIANT array, VARIANT_BOOL is3d, IOrvaPoint** pVal) {
  if (!pVal) return E_POINTER;
  double xyz[3];
  if (FAILED(readTriple(array, is3d, xyz))) return E_INVALIDARG;
  return newPoint(xyz[0], xyz[1], xyz[2], pVal);
}

HRESULT CAutoLibrary::ConvertArrayToVector(VARIANT array, VARIANT_BOOL is3d, IOrvaVector** pVal) {
  if (!pVal) return E_POINTER;
  double xyz[3];
  if (FAILED(readTriple(array, is3d, xyz))) return E_INVALIDARG;
  return newVector(xyz[0], xyz[1], xyz[2], pVal);
}

HRESULT CAutoLibrary::ConvertArrayToPoints(VARIANT array, VARIANT_BOOL is3d, IOrvaPoints** pVal) {
  if (!pVal) return E_POINTER;
  *pVal = nullptr;
  std::vector<double> values;
  std::vector<bool> ok;
  if (FAILED(readDoubles(array, values, ok))) return E_INVALIDARG;
  const size_t group = isTrue(is3d) ? 3 : 2;
  if (values.size() % group) return E_INVALIDARG;
  IOrvaPoints* points = nullptr;
  if (FAILED(CreatePoints(&points))) return E_FAIL;
  double xyz[3] = {0, 0, 0};
  size_t filled = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!ok[i]) continue;  // an unreadable element uses up no coordinate
    xyz[filled++] = values[i];
    if (filled == group) {
      IOrvaPoint* p = nullptr;
      points->Add(xyz[0], xyz[1], xyz[2], 0, &p);
      if (!p) {
        points->Release();
        return E_OUTOFMEMORY;
      }
      p->Release();
      xyz[0] = xyz[1] = xyz[2] = 0;
      filled = 0;
    }
  }
  *pVal = points;
  return S_OK;
}

HRESULT CAutoLibrary::ConvertArrayToMatrix(VARIANT array, IOrvaMatrix** pVal) {
  if (!pVal) return E_POINTER;
  std::vector<double> values;
  std::vector<bool> ok;
  if (FAILED(readDoubles(array, values, ok)) || values.size() != 16) return E_INVALIDARG;
  double v[16];
  for (int i = 0; i < 16; ++i) v[i] = ok[size_t(i)] ? values[size_t(i)] : 0.0;
  return newMatrix(v, pVal);
}

HRESULT CAutoLibrary::ConvertPointToArray(IOrvaPoint* point, VARIANT_BOOL is3d, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  double p[3];
  if (FAILED(readPoint(point, p))) return E_INVALIDARG;
  return doublesVariant(p, isTrue(is3d) ? 3 : 2, pVal);
}

HRESULT CAutoLibrary::ConvertVectorToArray(IOrvaVector* vector, VARIANT_BOOL is3d, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  double p[3];
  if (FAILED(readVector(vector, p))) return E_INVALIDARG;
  return doublesVariant(p, isTrue(is3d) ? 3 : 2, pVal);
}

HRESULT CAutoLibrary::ConvertPointsToArray(IOrvaPoints* points, VARIANT_BOOL is3d, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  if (!points) return E_INVALIDARG;
  int32_t n = 0;
  points->get_Count(&n);
  const size_t group = isTrue(is3d) ? 3 : 2;
  std::vector<double> values(size_t(n > 0 ? n : 0) * group, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    IOrvaPoint* p = nullptr;
    if (FAILED(points->Item(i, &p)) || !p) continue;
    double xyz[3];
    readPoint(p, xyz);
    p->Release();
    for (size_t k = 0; k < group; ++k) values[size_t(i) * group + k] = xyz[k];
  }
  return doublesVariant(values.data(), ULONG(values.size()), pVal);
}

HRESULT CAutoLibrary::ConvertMatrixToArray(IOrvaMatrix* matrix, VARIANT* pVal) {
  if (!pVal) return E_POINTER;
  double v[16];
  if (FAILED(readMatrix(matrix, v))) return E_INVALIDARG;
  return doublesVariant(v, 16, pVal);
}
