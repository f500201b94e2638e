// Free value objects of the object model: points, vectors, matrices, point collections and their
// enumerator, and the library object that makes them and does their arithmetic.
#pragma once

#include <memory>
#include <vector>

#include "AutoEnumCursor.h"
#include "OrvaAuto.h"
#include "Orvalis.h"

// Keeps geometric values as plain doubles behind COM interfaces, apart from any drawing. The
// library object makes points, vectors and matrices through its private helpers, and each value
// keeps a pointer to a library, which Init takes. A collection holds its points in order, while a
// point names its collection by an uncounted pointer paired with a weak token, so the two do not
// keep each other alive in a cycle. The enumerator sees a collection only as IDispatch and keeps
// its position in a cursor of its own.
class ORVA_AUTO_API CAutoPoint : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                 public ATL::CComCoClass<CAutoPoint, &ORVA_AUTOMATION::CLSID_Point>,
                                 public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaPoint> {
public:
  // CComObject creates the object without arguments, so it starts at (0, 0, 0) with no library and
  // no collection; Init has to follow to bind it.
  CAutoPoint() = default;
  // Written out because a memberwise copy would duplicate the raw library pointer without touching
  // its reference count. The assignment has the same concern, and also the pointer it overwrites.
  CAutoPoint(const CAutoPoint& other);
  CAutoPoint& operator=(const CAutoPoint& other);
  virtual ~CAutoPoint();

  BEGIN_COM_MAP(CAutoPoint)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaPoint)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaPoint)
  END_COM_MAP()

  void Init(ORVA_AUTOMATION::IOrvaLibrary* library, ORVA_AUTOMATION::IOrvaPoints* owner, double x, double y,
            double z);
  // Here the coordinates come first and the library after them, the reverse of the other overload.
  // The bound in the parameter is not enforced: xyz is a bare pointer that must lead to three
  // doubles.
  void Init(const double xyz[3], ORVA_AUTOMATION::IOrvaLibrary* library, ORVA_AUTOMATION::IOrvaPoints* owner);
  // Points into this object: it is valid only while the object lives and shows later changes of
  // the coordinates. getPoint fills an array of the caller instead, which stays as it was.
  const double* point() const { return m_xyz; }
  void getPoint(double xyz[3]) const;
  void setPoint(const double xyz[3]);

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  // The parent is the library even for a point in a collection; the collection has its own
  // property, get_PointsCollection.
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaLibrary** pVal) override;
  HRESULT STDMETHODCALLTYPE get_PointsCollection(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE get_x(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_x(double x) override;
  HRESULT STDMETHODCALLTYPE get_y(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_y(double y) override;
  HRESULT STDMETHODCALLTYPE get_z(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_z(double z) override;

private:
  // The pointer and its token have to change together: an address paired with the token of another
  // collection would be judged by the wrong lifetime.
  void setOwner(ORVA_AUTOMATION::IOrvaPoints* owner);
  ORVA_AUTOMATION::IOrvaLibrary* m_library = nullptr;
  // Not counted: the collection does not live because of its points. The weak link says whether it
  // still lives.
  ORVA_AUTOMATION::IOrvaPoints* m_owner = nullptr;
  // Expires when the last shared_ptr to the collection's token is gone. If a client releases the
  // collection but keeps a point, m_owner still holds the old address, and only this link tells
  // that it must not be followed.
  std::weak_ptr<void> m_ownerAlive;
  double m_xyz[3] = {0, 0, 0};
};

// Same shape as the point but without an owner, as no collection of vectors exists here. Its Init
// reports an HRESULT where the point's returns nothing, so a caller has a result to check.
class ORVA_AUTO_API CAutoVector : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::CComCoClass<CAutoVector, &ORVA_AUTOMATION::CLSID_Vector>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaVector> {
public:
  CAutoVector() = default;
  // As with the point, the raw m_library is the reason for explicit copying: the language would
  // copy the address and count nothing.
  CAutoVector(const CAutoVector& other);
  CAutoVector& operator=(const CAutoVector& other);
  virtual ~CAutoVector();

  BEGIN_COM_MAP(CAutoVector)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaVector)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaVector)
  END_COM_MAP()

  HRESULT Init(ORVA_AUTOMATION::IOrvaLibrary* library, double x, double y, double z);

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaLibrary** pVal) override;
  HRESULT STDMETHODCALLTYPE get_x(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_x(double x) override;
  HRESULT STDMETHODCALLTYPE get_y(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_y(double y) override;
  HRESULT STDMETHODCALLTYPE get_z(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_z(double z) override;

private:
  // A raw pointer, which no destructor releases by itself; whatever sets, copies or drops it has
  // to do the counting in code.
  ORVA_AUTOMATION::IOrvaLibrary* m_library = nullptr;
  double m_xyz[3] = {0, 0, 0};
};

// Sixteen doubles that start as zeros, which is not the identity: a matrix with no values set
// would send every point to zero. The values are public, so C++ code can reach them without the
// index checks of a COM member.
class ORVA_AUTO_API CAutoMatrix : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::CComCoClass<CAutoMatrix, &ORVA_AUTOMATION::CLSID_Matrix>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaMatrix> {
public:
  CAutoMatrix() = default;
  CAutoMatrix(const CAutoMatrix& other);
  CAutoMatrix& operator=(const CAutoMatrix& other);
  virtual ~CAutoMatrix();

  BEGIN_COM_MAP(CAutoMatrix)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaMatrix)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaMatrix)
  END_COM_MAP()

  void Init(ORVA_AUTOMATION::IOrvaLibrary* library);
  // Row order: element (row, column) is value row * 4 + column.
  double m_values[16] = {};

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaLibrary** pVal) override;
  // With the row order of m_values, (1, 3) is value 1 * 4 + 3 = 7 and (3, 3) is the last, 15. Row
  // and column each have to be within 0 to 3: (0, 4) also gives a valid place, 4, but that is the
  // element (1, 0).
  HRESULT STDMETHODCALLTYPE GetValue(int32_t Row, int32_t Column, double* pVal) override;
  HRESULT STDMETHODCALLTYPE SetValue(int32_t Row, int32_t Column, double Value) override;

private:
  ORVA_AUTOMATION::IOrvaLibrary* m_library = nullptr;
};

// An ordered list of points by interface pointer, with a token whose life stands for that of the
// list. Points refer back through the token, so a client may hold a point longer than the list.
class ORVA_AUTO_API CAutoPoints : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::CComCoClass<CAutoPoints, &ORVA_AUTOMATION::CLSID_Points>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaPoints> {
public:
  // Not defaulted as in the other value classes: m_alive has no initializer, and a weak link taken
  // from an empty shared_ptr counts as expired from the start, so points would see a living
  // collection as gone.
  CAutoPoints();
  // A memberwise copy would hold the same point pointers without counting them and share the
  // token, which would then outlive the first collection and make its points take a dead owner for
  // a living one.
  CAutoPoints(const CAutoPoints& other);
  CAutoPoints& operator=(const CAutoPoints& other);
  virtual ~CAutoPoints();

  BEGIN_COM_MAP(CAutoPoints)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaPoints)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaPoints)
  END_COM_MAP()

  void Init(ORVA_AUTOMATION::IOrvaLibrary* library);
  // Whether the collection still lives, for the points that name it.
  std::weak_ptr<void> aliveToken() const { return m_alive; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaLibrary** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  // Handed out as IUnknown, as automation clients expect of _NewEnum; a For Each loop then queries
  // it for IEnumVARIANT.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE Add(double x, double y, double z, int32_t Index,
                                ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  // The client releases what it gets, so the pointer handed out needs a reference beside the one
  // the list relies on.
  HRESULT STDMETHODCALLTYPE Item(int32_t Index, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  // The point is handed out as it leaves the list, so it can live on without it. Positions after
  // it move down: with three points, removing position 1 brings the former position 2 to 1, so a
  // loop that removes by index should run from the end.
  HRESULT STDMETHODCALLTYPE Remove(int32_t Index, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE RemoveAll() override;

private:
  ORVA_AUTOMATION::IOrvaLibrary* m_library = nullptr;
  // The vector destroys only the pointers, not the points: clearing or erasing releases nothing by
  // itself.
  std::vector<ORVA_AUTOMATION::IOrvaPoint*> m_items;
  // The char carries no information; aliveToken hands it out as void, and only whether it still
  // exists matters.
  std::shared_ptr<char> m_alive;
};

// The enumerator shared by the collections that walk their Count and Item.
class ORVA_AUTO_API CAutoEnumPoints : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                      public IEnumVARIANT {
public:
  CAutoEnumPoints() = default;
  virtual ~CAutoEnumPoints();

  // Only IEnumVARIANT is offered: the enumerator is no automation object itself and has no
  // IDispatch.
  BEGIN_COM_MAP(CAutoEnumPoints)
  COM_INTERFACE_ENTRY(IEnumVARIANT)
  END_COM_MAP()

  void Init(IDispatch* collection, int32_t position = 0);

  // Each element filled in belongs to the caller, who clears it. By the interface's convention
  // S_FALSE means fewer than count were delivered, and fetched may be null only when count is 1.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  // By the rule of autoEnumSkip, at position 3 of a collection of 5, skipping 4 stops at 5 and
  // answers S_FALSE.
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  // Init takes a start position, which lets a copy begin where this enumerator stands; afterwards
  // the two advance separately.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** pVal) override;

private:
  AutoEnumCursor m_cursor;
  // Kept as IDispatch rather than IOrvaPoints, so that other collections with Count and Item can
  // use the same enumerator.
  IDispatch* m_collection = nullptr;
};

// The one-dimensional array a variant holds (by reference too) when its elements are of the type element;
// null otherwise. The variant's type is the client's word: an element read as another type than the array
// holds would be written past its place.
inline SAFEARRAY* autoVectorOf(const VARIANT& v, VARTYPE element) {
  // VT_BYREF is masked out so both forms pass: for VT_R8, 0x6005 and 0x2005 both compare as
  // 0x2005. An array of variants (0x200C) is refused even if each of them holds a double.
  if ((v.vt & ~VT_BYREF) != (VT_ARRAY | element)) return nullptr;
  // By reference the variant holds the address of the client's array pointer, so there are two
  // levels that can be null. The array stays the variant's: the caller must not destroy it.
  SAFEARRAY* a = (v.vt & VT_BYREF) ? (v.pparray ? *v.pparray : nullptr) : v.parray;
  VARTYPE held = VT_EMPTY;
  // The null test comes first so that the later calls get a real array. The stored type is then
  // compared as well: ten VT_I4 elements take 40 bytes, but read as VT_R8 they would span 80.
  // Bounds are not checked here; a caller has to ask for them, as the lower one need not be 0.
  if (!a || SafeArrayGetDim(a) != 1 || FAILED(SafeArrayGetVartype(a, &held)) || held != element) return nullptr;
  return a;
}

// Skip of the collection enumerators: the position moves by n and stops at the collection's Count
// (S_FALSE when it had to).
ORVA_AUTO_API HRESULT autoEnumSkip(IDispatch* collection, AutoEnumCursor& cursor, ULONG count);
// Next of the collection enumerators: Item of each position from the collection (its default member), as
// VT_DISPATCH, on the cursor's walk.
ORVA_AUTO_API HRESULT autoEnumNext(IDispatch* collection, AutoEnumCursor& cursor, ULONG count, VARIANT* items,
                                   ULONG* fetched);

// Has no data fields: a result depends on the arguments, and the objects made are bound to this
// library as their parent. Several members take two arguments of one type, so the compiler does
// not notice when they are swapped.
class ORVA_AUTO_API CAutoLibrary : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                   public ATL::CComCoClass<CAutoLibrary, &ORVA_AUTOMATION::CLSID_Library>,
                                   public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaLibrary> {
public:
  BEGIN_COM_MAP(CAutoLibrary)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaLibrary)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaLibrary)
  END_COM_MAP()

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE CreatePoint(double X1, double Y1, double Z1, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE CreateColor(int32_t color, ORVA_AUTOMATION::IOrvaColor** pVal) override;
  HRESULT STDMETHODCALLTYPE CreatePoints(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE CalculateDistance(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2,
                                              double* pVal) override;
  // The coordinates numbered 2 come before those numbered 1. All six are doubles, so triples given
  // in the wrong order compile without a warning.
  HRESULT STDMETHODCALLTYPE CreateVector(double X2, double Y2, double Z2, double X1, double Y1, double Z1,
                                         ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE AddVectors(ORVA_AUTOMATION::IOrvaVector* Vector1, ORVA_AUTOMATION::IOrvaVector* Vector2,
                                       ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE SubtractVectors(ORVA_AUTOMATION::IOrvaVector* Vector1,
                                            ORVA_AUTOMATION::IOrvaVector* Vector2,
                                            ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE VectorDotProduct(ORVA_AUTOMATION::IOrvaVector* Vector1,
                                             ORVA_AUTOMATION::IOrvaVector* Vector2, double* pVal) override;
  // The order of the arguments matters: (1, 0, 0) by (0, 1, 0) is (0, 0, 1), and swapped it is (0,
  // 0, -1).
  HRESULT STDMETHODCALLTYPE VectorCrossProduct(ORVA_AUTOMATION::IOrvaVector* Vector1,
                                               ORVA_AUTOMATION::IOrvaVector* Vector2,
                                               ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE VectorScalarMultiply(ORVA_AUTOMATION::IOrvaVector* Vector, double Scale,
                                                 ORVA_AUTOMATION::IOrvaVector** pVal) override;
  // A vector of length 0 has no direction, so no unit vector exists for it; dividing by its length
  // would give no usable numbers.
  HRESULT STDMETHODCALLTYPE VectorUnitize(ORVA_AUTOMATION::IOrvaVector* Vector,
                                          ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE VectorLength(ORVA_AUTOMATION::IOrvaVector* Vector, double* pVal) override;
  HRESULT STDMETHODCALLTYPE DistanceBetweenVectors(ORVA_AUTOMATION::IOrvaVector* Vector1,
                                                   ORVA_AUTOMATION::IOrvaVector* Vector2, double* pVal) override;
  HRESULT STDMETHODCALLTYPE CreateIdentityMatrix(ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  // The end of the axis comes before its start. Swapping the two reverses the axis and with it the
  // sense of the rotation.
  HRESULT STDMETHODCALLTYPE CreateRotationMatrix(double Angle, ORVA_AUTOMATION::IOrvaPoint* AxisEnd,
                                                 ORVA_AUTOMATION::IOrvaPoint* AxisStart,
                                                 ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  HRESULT STDMETHODCALLTYPE CreateTranslationMatrix(double x, double y, double z,
                                                    ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  HRESULT STDMETHODCALLTYPE CreateScaleMatrix(double x, double y, double z, ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  HRESULT STDMETHODCALLTYPE CreateMirrorMatrix(VARIANT_BOOL MirrorX, VARIANT_BOOL MirrorY, VARIANT_BOOL MirrorZ,
                                               ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  // Composition depends on order: for x = 1, scaling by 2 and then moving by 1 gives 3, while
  // moving first and then scaling gives 4.
  HRESULT STDMETHODCALLTYPE ComposeMatrix(ORVA_AUTOMATION::IOrvaMatrix* Matrix1, ORVA_AUTOMATION::IOrvaMatrix* Matrix2,
                                          ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  HRESULT STDMETHODCALLTYPE ApplyMatrix(ORVA_AUTOMATION::IOrvaMatrix* Matrix, ORVA_AUTOMATION::IOrvaPoint* Point,
                                        ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  // Not every matrix has an inverse: a scale with a factor of 0 flattens an axis, and nothing can
  // restore it.
  HRESULT STDMETHODCALLTYPE InvertMatrix(ORVA_AUTOMATION::IOrvaMatrix* Matrix,
                                         ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertArrayToPoint(VARIANT ArrayOfDoubles, VARIANT_BOOL Is3DPoint,
                                                ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  // The flag is needed because a flat array does not tell its own grouping: six doubles can be two
  // points of three coordinates or three points of two.
  HRESULT STDMETHODCALLTYPE ConvertArrayToPoints(VARIANT ArrayOfDoubles, VARIANT_BOOL Is3DPoint,
                                                 ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertArrayToVector(VARIANT ArrayOfDoubles, VARIANT_BOOL Is3DPoint,
                                                 ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertArrayToMatrix(VARIANT ArrayOf16Doubles, ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
  // The array goes out inside the variant and belongs to the client, who frees it with
  // VariantClear.
  HRESULT STDMETHODCALLTYPE ConvertPointToArray(ORVA_AUTOMATION::IOrvaPoint* Point, VARIANT_BOOL Is3DPoint,
                                                VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertPointsToArray(ORVA_AUTOMATION::IOrvaPoints* Points, VARIANT_BOOL Is3DPoint,
                                                 VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertVectorToArray(ORVA_AUTOMATION::IOrvaVector* Vector, VARIANT_BOOL Is3DPoint,
                                                 VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE ConvertMatrixToArray(ORVA_AUTOMATION::IOrvaMatrix* Matrix, VARIANT* pVal) override;

private:
  HRESULT newPoint(double x, double y, double z, ORVA_AUTOMATION::IOrvaPoint** pVal);
  HRESULT newVector(double x, double y, double z, ORVA_AUTOMATION::IOrvaVector** pVal);
  // The 16 is not enforced, as the parameter is a bare pointer; a shorter array would be read past
  // its end.
  HRESULT newMatrix(const double values[16], ORVA_AUTOMATION::IOrvaMatrix** pVal);
  // Names the interface that a new value's Init takes as its library. No reference is added here,
  // so whoever keeps the pointer has to count it.
  ORVA_AUTOMATION::IOrvaLibrary* self() { return static_cast<ORVA_AUTOMATION::IOrvaLibrary*>(this); }
};
