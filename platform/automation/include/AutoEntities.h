// Wrappers of drawing-database objects: the database-item base, the entity base (also the generic wrapper
// of entities without a class of their own), the line, the factory from a kit object to its wrapper, and
// the entity containers (model space, paper space, blocks) with their enumerators.
#pragma once

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbResBuf.h"
#include "OrvaAuto.h"
#include "Orvalis.h"
#include "OvDoc.h"
#include "AutoDocLink.h"
#include "AutoEnumCursor.h"

class CAutoEntities;

// Client arrays of group codes and values to a new result-buffer chain (the head into chain, null for an
// empty array). Both arrays one-dimensional with the same bounds, each code and value converted to its
// kind's type; anything else E_INVALIDARG and no chain. Object references (VT_ARRAY | VT_I4) are the
// tokens _handitem gives, looked up in database.
ORVA_AUTO_API HRESULT XDataVariantsToResBuf(const VARIANT& types, const VARIANT& data, OdDbDatabase* database,
                                            OdResBufPtr& chain);
ORVA_AUTO_API HRESULT XDataPairToResBuf(const VARIANT& code, const VARIANT& value, OdDbDatabase* database,
                                        OdResBufPtr& buffer);

class ORVA_AUTO_API CAutoDbItem : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDbItem> {
public:
  CAutoDbItem() = default;
  virtual ~CAutoDbItem();

  BEGIN_COM_MAP(CAutoDbItem)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDbItem)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDbItem)
  END_COM_MAP()

  // The binding common to all wrappers: the document, and the parent swapped in (counted).
  virtual HRESULT SetOwner(COrvaDoc* document, IDispatch* parent);
  // Holds the object (counted) without a class test: the generic wrappers.
  void setObject(const OdDbObjectPtr& object) { m_object = object; }

  COrvaDoc* document() const { return m_document; }
  IDispatch* parent() const { return m_parent; }
  const OdDbObjectPtr& object() const { return m_object; }
  // The document is closing: every wrapper bound to it lets go of its object and the document, and each
  // member answers its error from then on.
  static void detachDocument(COrvaDoc* document);

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Document(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Handle(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE _handitem(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE GetXData(BSTR AppName, VARIANT* TypeArray, VARIANT* DataArray) override;
  HRESULT STDMETHODCALLTYPE SetXData(VARIANT TypeArray, VARIANT DataArray) override;
  HRESULT STDMETHODCALLTYPE Delete() override;
  HRESULT STDMETHODCALLTYPE get_HasExtensionDictionary(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE GetExtensionDictionary(ORVA_AUTOMATION::IOrvaDictionary** pVal) override;

protected:
  // The binding of a concrete wrapper: SetOwner, then the object when it is of the class (else
  // E_INVALIDARG, the held object unchanged), or a new object of the class when none is given.
  HRESULT bind(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object, OdRxClass* kitClass);

  COrvaDoc* m_document = nullptr;  // not counted: the document outlives its wrappers
  IDispatch* m_parent = nullptr;
  OdDbObjectPtr m_object;
};

// The IOrvaDbItem members of a wrapper further down, on the base's bodies.
#define AUTO_DBITEM_FORWARDERS(Base)                                                                         \
  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** p) override {                \
    return Base::get_Application(p);                                                                          \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE get_Document(ORVA_AUTOMATION::IOrvaDocument** p) override {                      \
    return Base::get_Document(p);                                                                             \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** p) override { return Base::get_Parent(p); }               \
  HRESULT STDMETHODCALLTYPE get_Handle(BSTR* p) override { return Base::get_Handle(p); }                     \
  HRESULT STDMETHODCALLTYPE _handitem(int32_t* p) override { return Base::_handitem(p); }                    \
  HRESULT STDMETHODCALLTYPE GetXData(BSTR a, VARIANT* t, VARIANT* d) override { return Base::GetXData(a, t, d); } \
  HRESULT STDMETHODCALLTYPE SetXData(VARIANT t, VARIANT d) override { return Base::SetXData(t, d); }         \
  HRESULT STDMETHODCALLTYPE Delete() override { return Base::Delete(); }                                     \
  HRESULT STDMETHODCALLTYPE get_HasExtensionDictionary(VARIANT_BOOL* p) override {                           \
    return Base::get_HasExtensionDictionary(p);                                                               \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE GetExtensionDictionary(ORVA_AUTOMATION::IOrvaDictionary** p) override {          \
    return Base::GetExtensionDictionary(p);                                                                   \
  }

// The classification of EntityType (kit classes tested by registered name, so classes the kit does not
// have yet simply never match).
ORVA_AUTO_API ORVA_AUTOMATION::EntityType autoEntityType(const OdDbObject* object);
// The object id of the entry of that name in the drawing's plot-style name dictionary, or a null id.
ORVA_AUTO_API OdDbObjectId FindPlotStyleNameId(const OdString& name, OdDbDatabase* database);

class ORVA_AUTO_API CAutoEntity : public CAutoDbItem, public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaEntity> {
public:
  CAutoEntity() = default;
  ~CAutoEntity() override;

  BEGIN_COM_MAP(CAutoEntity)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaEntity)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaEntity)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)

  OdDbEntity* entity() const;

  HRESULT STDMETHODCALLTYPE get_color(ORVA_AUTOMATION::IOrvaColor** pVal) override;
  HRESULT STDMETHODCALLTYPE put_color(ORVA_AUTOMATION::IOrvaColor* color) override;
  HRESULT STDMETHODCALLTYPE get_EntityName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_EntityType(ORVA_AUTOMATION::EntityType* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Layer(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Layer(BSTR Layer) override;
  HRESULT STDMETHODCALLTYPE get_Linetype(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Linetype(BSTR Linetype) override;
  HRESULT STDMETHODCALLTYPE get_LinetypeScale(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_LinetypeScale(double LinetypeScale) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Visible) override;
  HRESULT STDMETHODCALLTYPE ArrayPolar(int32_t NumberOfObjects, double IncludedAngle,
                                       ORVA_AUTOMATION::IOrvaPoint* CenterPoint,
                                       ORVA_AUTOMATION::IOrvaPoint* PointOnAxis, VARIANT_BOOL RotateObjects,
                                       ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE ArrayRectangular(int32_t NumberOfRows, int32_t NumberOfColumns,
                                             int32_t NumberOfLevels, double DistBetweenRows,
                                             double DistBetweenColumns, double DistBetweenLevels,
                                             ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE Copy(ORVA_AUTOMATION::IOrvaEntity** pVal) override;
  HRESULT STDMETHODCALLTYPE Erase() override;
  HRESULT STDMETHODCALLTYPE GetBoundingBox(ORVA_AUTOMATION::IOrvaPoint** MinPoint,
                                           ORVA_AUTOMATION::IOrvaPoint** MaxPoint) override;
  HRESULT STDMETHODCALLTYPE Highlight(VARIANT_BOOL HighlightFlag) override;
  HRESULT STDMETHODCALLTYPE IntersectWith(IDispatch* IntersectObject, ORVA_AUTOMATION::IntersectOptions Option,
                                          ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE Mirror(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2,
                                   VARIANT_BOOL MakeCopy, ORVA_AUTOMATION::IOrvaEntity** pVal) override;
  HRESULT STDMETHODCALLTYPE Mirror3D(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2,
                                     ORVA_AUTOMATION::IOrvaPoint* Point3, VARIANT_BOOL MakeCopy,
                                     ORVA_AUTOMATION::IOrvaEntity** pVal) override;
  HRESULT STDMETHODCALLTYPE Move(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2) override;
  HRESULT STDMETHODCALLTYPE Rotate(ORVA_AUTOMATION::IOrvaPoint* BasePoint, double RotationAngle) override;
  HRESULT STDMETHODCALLTYPE Rotate3D(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2,
                                     double RotationAngle) override;
  HRESULT STDMETHODCALLTYPE ScaleEntity(ORVA_AUTOMATION::IOrvaPoint* BasePoint, double ScaleFactor) override;
  HRESULT STDMETHODCALLTYPE TransformBy(ORVA_AUTOMATION::IOrvaMatrix* Matrix) override;
  HRESULT STDMETHODCALLTYPE Update() override;
  HRESULT STDMETHODCALLTYPE get_Lineweight(ORVA_AUTOMATION::OvLineWeight* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Lineweight(ORVA_AUTOMATION::OvLineWeight Lineweight) override;
  HRESULT STDMETHODCALLTYPE get_PlotStyleName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PlotStyleName(BSTR PlotStyleName) override;

private:
  HRESULT mirrorBy(const class OdGeMatrix3d& xform, VARIANT_BOOL makeCopy, ORVA_AUTOMATION::IOrvaEntity** pVal);
  HRESULT transform(const OdGeMatrix3d& xform);
};

#define AUTO_ENTITY_FORWARDERS(Base)                                                                          \
  AUTO_DBITEM_FORWARDERS(Base)                                                                                \
  HRESULT STDMETHODCALLTYPE get_color(ORVA_AUTOMATION::IOrvaColor** p) override { return Base::get_color(p); } \
  HRESULT STDMETHODCALLTYPE put_color(ORVA_AUTOMATION::IOrvaColor* c) override { return Base::put_color(c); }  \
  HRESULT STDMETHODCALLTYPE get_EntityName(BSTR* p) override { return Base::get_EntityName(p); }              \
  HRESULT STDMETHODCALLTYPE get_EntityType(ORVA_AUTOMATION::EntityType* p) override {                         \
    return Base::get_EntityType(p);                                                                           \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE get_Layer(BSTR* p) override { return Base::get_Layer(p); }                        \
  HRESULT STDMETHODCALLTYPE put_Layer(BSTR v) override { return Base::put_Layer(v); }                         \
  HRESULT STDMETHODCALLTYPE get_Linetype(BSTR* p) override { return Base::get_Linetype(p); }                  \
  HRESULT STDMETHODCALLTYPE put_Linetype(BSTR v) override { return Base::put_Linetype(v); }                   \
  HRESULT STDMETHODCALLTYPE get_LinetypeScale(double* p) override { return Base::get_LinetypeScale(p); }      \
  HRESULT STDMETHODCALLTYPE put_LinetypeScale(double v) override { return Base::put_LinetypeScale(v); }       \
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* p) override { return Base::get_Visible(p); }            \
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL v) override { return Base::put_Visible(v); }             \
  HRESULT STDMETHODCALLTYPE ArrayPolar(int32_t n, double a, ORVA_AUTOMATION::IOrvaPoint* c,                   \
                                       ORVA_AUTOMATION::IOrvaPoint* ax, VARIANT_BOOL r,                        \
                                       ORVA_AUTOMATION::IOrvaSelectionSet** p) override {                      \
    return Base::ArrayPolar(n, a, c, ax, r, p);                                                               \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE ArrayRectangular(int32_t r, int32_t c, int32_t l, double dr, double dc, double dl, \
                                             ORVA_AUTOMATION::IOrvaSelectionSet** p) override {                \
    return Base::ArrayRectangular(r, c, l, dr, dc, dl, p);                                                    \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Copy(ORVA_AUTOMATION::IOrvaEntity** p) override { return Base::Copy(p); }         \
  HRESULT STDMETHODCALLTYPE Erase() override { return Base::Erase(); }                                       \
  HRESULT STDMETHODCALLTYPE GetBoundingBox(ORVA_AUTOMATION::IOrvaPoint** a, ORVA_AUTOMATION::IOrvaPoint** b) override { \
    return Base::GetBoundingBox(a, b);                                                                        \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Highlight(VARIANT_BOOL f) override { return Base::Highlight(f); }                 \
  HRESULT STDMETHODCALLTYPE IntersectWith(IDispatch* o, ORVA_AUTOMATION::IntersectOptions x,                  \
                                          ORVA_AUTOMATION::IOrvaPoints** p) override {                         \
    return Base::IntersectWith(o, x, p);                                                                      \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Mirror(ORVA_AUTOMATION::IOrvaPoint* a, ORVA_AUTOMATION::IOrvaPoint* b,            \
                                   VARIANT_BOOL c, ORVA_AUTOMATION::IOrvaEntity** p) override {                \
    return Base::Mirror(a, b, c, p);                                                                          \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Mirror3D(ORVA_AUTOMATION::IOrvaPoint* a, ORVA_AUTOMATION::IOrvaPoint* b,          \
                                     ORVA_AUTOMATION::IOrvaPoint* c, VARIANT_BOOL m,                           \
                                     ORVA_AUTOMATION::IOrvaEntity** p) override {                              \
    return Base::Mirror3D(a, b, c, m, p);                                                                     \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Move(ORVA_AUTOMATION::IOrvaPoint* a, ORVA_AUTOMATION::IOrvaPoint* b) override {   \
    return Base::Move(a, b);                                                                                  \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE Rotate(ORVA_AUTOMATION::IOrvaPoint* a, double r) override { return Base::Rotate(a, r); } \
  HRESULT STDMETHODCALLTYPE Rotate3D(ORVA_AUTOMATION::IOrvaPoint* a, ORVA_AUTOMATION::IOrvaPoint* b, double r) override { \
    return Base::Rotate3D(a, b, r);                                                                           \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE ScaleEntity(ORVA_AUTOMATION::IOrvaPoint* a, double s) override {                  \
    return Base::ScaleEntity(a, s);                                                                           \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE TransformBy(ORVA_AUTOMATION::IOrvaMatrix* m) override { return Base::TransformBy(m); } \
  HRESULT STDMETHODCALLTYPE Update() override { return Base::Update(); }                                     \
  HRESULT STDMETHODCALLTYPE get_Lineweight(ORVA_AUTOMATION::OvLineWeight* p) override {                       \
    return Base::get_Lineweight(p);                                                                           \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE put_Lineweight(ORVA_AUTOMATION::OvLineWeight v) override {                        \
    return Base::put_Lineweight(v);                                                                           \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE get_PlotStyleName(BSTR* p) override { return Base::get_PlotStyleName(p); }        \
  HRESULT STDMETHODCALLTYPE put_PlotStyleName(BSTR v) override { return Base::put_PlotStyleName(v); }

class ORVA_AUTO_API CAutoLine : public CAutoEntity,
                                public ATL::CComCoClass<CAutoLine, &ORVA_AUTOMATION::CLSID_Line>,
                                public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaLine> {
public:
  BEGIN_COM_MAP(CAutoLine)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaLine)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaLine)
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntity)
  END_COM_MAP()

  AUTO_ENTITY_FORWARDERS(CAutoEntity)

  // OdDbLine; none given: a new line, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_EndPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE put_EndPoint(ORVA_AUTOMATION::IOrvaPoint* EndPoint) override;
  HRESULT STDMETHODCALLTYPE get_Normal(ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Normal(ORVA_AUTOMATION::IOrvaVector* Normal) override;
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;
  HRESULT STDMETHODCALLTYPE get_StartPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE put_StartPoint(ORVA_AUTOMATION::IOrvaPoint* StartPoint) override;
  HRESULT STDMETHODCALLTYPE get_Thickness(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Thickness(double Thickness) override;
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override;
};

// The one body of the members not built (every curve's Offset, the document's EvaluateLispExpression):
// E_POINTER for a null out, else E_NOTIMPL; nothing is written.
ORVA_AUTO_API HRESULT AutoNotImplemented(const void* out);

// A concrete wrapper over one kit class: the COM map of its interface chained to the entity's.
#define AUTO_WRAPPER_CLASS(Class, Interface, Coclass)                                                    \
  class ORVA_AUTO_API Class : public CAutoEntity,                                                         \
                              public ATL::CComCoClass<Class, &ORVA_AUTOMATION::CLSID_##Coclass>,          \
                              public ATL::IDispatchImpl<ORVA_AUTOMATION::Interface>

#define AUTO_WRAPPER_MAP(Class, Interface)                    \
  BEGIN_COM_MAP(Class)                                        \
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::Interface)             \
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::Interface) \
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntity)                      \
  END_COM_MAP()                                               \
  AUTO_ENTITY_FORWARDERS(CAutoEntity)

#define AUTO_POINT_PROPERTY(Name)                                                 \
  HRESULT STDMETHODCALLTYPE get_##Name(ORVA_AUTOMATION::IOrvaPoint** pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(ORVA_AUTOMATION::IOrvaPoint* Name) override;
#define AUTO_VECTOR_PROPERTY(Name)                                                  \
  HRESULT STDMETHODCALLTYPE get_##Name(ORVA_AUTOMATION::IOrvaVector** pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(ORVA_AUTOMATION::IOrvaVector* Name) override;
#define AUTO_REAL_PROPERTY(Name)                                  \
  HRESULT STDMETHODCALLTYPE get_##Name(double* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(double Name) override;

// The hatch (OdDbHatch): pattern, style, normal, and ApplyHatch, whose boundary the host's document makes.
AUTO_WRAPPER_CLASS(CAutoHatch, IOrvaHatch, Hatch) {
public:
  AUTO_WRAPPER_MAP(CAutoHatch, IOrvaHatch)
  // OdDbHatch; none given: a new hatch, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_AssociativeHatch(VARIANT_BOOL* pVal) override;
  AUTO_VECTOR_PROPERTY(Normal)
  HRESULT STDMETHODCALLTYPE get_HatchStyle(ORVA_AUTOMATION::HatchStyle* pVal) override;
  HRESULT STDMETHODCALLTYPE put_HatchStyle(ORVA_AUTOMATION::HatchStyle HatchStyle) override;
  AUTO_REAL_PROPERTY(PatternAngle)
  HRESULT STDMETHODCALLTYPE get_PatternDouble(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PatternDouble(VARIANT_BOOL PatternDouble) override;
  HRESULT STDMETHODCALLTYPE get_PatternName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PatternName(BSTR PatternName) override;
  AUTO_REAL_PROPERTY(PatternScale)
  AUTO_REAL_PROPERTY(PatternSpace)
  HRESULT STDMETHODCALLTYPE get_PatternType(ORVA_AUTOMATION::HatchType* pVal) override;
  HRESULT STDMETHODCALLTYPE put_PatternType(ORVA_AUTOMATION::HatchType PatternType) override;
  HRESULT STDMETHODCALLTYPE SetPattern(ORVA_AUTOMATION::HatchType Type, BSTR PatternName) override;
  HRESULT STDMETHODCALLTYPE ApplyHatch(ORVA_AUTOMATION::IOrvaSelectionSet* ObjectsToHatch,
                                       ORVA_AUTOMATION::IOrvaPoints* SeedPoints) override;
};

// The circular arc (OdDbArc).
AUTO_WRAPPER_CLASS(CAutoArc, IOrvaArc, Arc) {
public:
  AUTO_WRAPPER_MAP(CAutoArc, IOrvaArc)
  // OdDbArc; none given: a new arc, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override;
  AUTO_POINT_PROPERTY(Center)
  AUTO_REAL_PROPERTY(EndAngle)
  HRESULT STDMETHODCALLTYPE get_EndPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  AUTO_VECTOR_PROPERTY(Normal)
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;
  AUTO_REAL_PROPERTY(Radius)
  AUTO_REAL_PROPERTY(StartAngle)
  HRESULT STDMETHODCALLTYPE get_StartPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  AUTO_REAL_PROPERTY(Thickness)
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override { return AutoNotImplemented(pVal); }
};

// The circle (OdDbCircle).
AUTO_WRAPPER_CLASS(CAutoCircle, IOrvaCircle, Circle) {
public:
  AUTO_WRAPPER_MAP(CAutoCircle, IOrvaCircle)
  // OdDbCircle; none given: a new circle, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Circumference(double* pVal) override;
  AUTO_POINT_PROPERTY(Center)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_REAL_PROPERTY(Radius)
  AUTO_REAL_PROPERTY(Thickness)
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override { return AutoNotImplemented(pVal); }
};

// The ellipse or elliptical arc (OdDbEllipse).
AUTO_WRAPPER_CLASS(CAutoEllipse, IOrvaEllipse, Ellipse) {
public:
  AUTO_WRAPPER_MAP(CAutoEllipse, IOrvaEllipse)
  // OdDbEllipse; none given: a new ellipse, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;
  AUTO_POINT_PROPERTY(Center)
  AUTO_REAL_PROPERTY(EndAngle)
  AUTO_REAL_PROPERTY(EndParameter)
  HRESULT STDMETHODCALLTYPE get_EndPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_VECTOR_PROPERTY(MajorAxis)
  HRESULT STDMETHODCALLTYPE get_MinorAxis(ORVA_AUTOMATION::IOrvaVector** pVal) override;
  AUTO_REAL_PROPERTY(RadiusRatio)
  AUTO_REAL_PROPERTY(StartAngle)
  AUTO_REAL_PROPERTY(StartParameter)
  HRESULT STDMETHODCALLTYPE get_StartPoint(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override { return AutoNotImplemented(pVal); }
};

// The construction line (OdDbXline).
AUTO_WRAPPER_CLASS(CAutoInfLine, IOrvaInfiniteLine, InfiniteLine) {
public:
  AUTO_WRAPPER_MAP(CAutoInfLine, IOrvaInfiniteLine)
  // OdDbXline; none given: a new line, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(BasePoint)
  AUTO_VECTOR_PROPERTY(DirectionVector)
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override { return AutoNotImplemented(pVal); }
};

// The 3D face (OdDbFace): its four corners and the visibility of its four edges.
AUTO_WRAPPER_CLASS(CAuto3DFace, IOrva3DFace, Face3D) {
public:
  AUTO_WRAPPER_MAP(CAuto3DFace, IOrva3DFace)
  // OdDbFace; none given: a new face, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

#define AUTO_FACE_EDGE(N)                                                       \
  HRESULT STDMETHODCALLTYPE get_VisibilityEdge##N(VARIANT_BOOL* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_VisibilityEdge##N(VARIANT_BOOL VisibilityEdge##N) override;
  AUTO_FACE_EDGE(1)
  AUTO_FACE_EDGE(2)
  AUTO_FACE_EDGE(3)
  AUTO_FACE_EDGE(4)
#undef AUTO_FACE_EDGE
  HRESULT STDMETHODCALLTYPE get_Coordinates(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Coordinates(ORVA_AUTOMATION::IOrvaPoints* Coordinates) override;
  HRESULT STDMETHODCALLTYPE GetInvisibleEdge(int32_t Index, VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE SetInvisibleEdge(int32_t Index, VARIANT_BOOL State) override;
};

// The raster image (OdDbRasterImage): its file (kept on its definition), visibility, placement and size.
AUTO_WRAPPER_CLASS(CAutoImage, IOrvaImage, Image) {
public:
  AUTO_WRAPPER_MAP(CAutoImage, IOrvaImage)
  // OdDbRasterImage; none given: a new image without a definition, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_ImageFile(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ImageFile(BSTR ImageFile) override;
  HRESULT STDMETHODCALLTYPE get_ImageVisibility(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ImageVisibility(VARIANT_BOOL ImageVisibility) override;
  AUTO_POINT_PROPERTY(Origin)
  AUTO_REAL_PROPERTY(ImageHeight)
  AUTO_REAL_PROPERTY(ImageWidth)
  HRESULT STDMETHODCALLTYPE get_Height(double* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Width(double* pVal) override;
};

// The leader (OdDbLeader): its vertices, shape, dimension style and block annotation.
AUTO_WRAPPER_CLASS(CAutoLeader, IOrvaLeader, Leader) {
public:
  AUTO_WRAPPER_MAP(CAutoLeader, IOrvaLeader)
  // OdDbLeader; none given: a new leader without vertices, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Annotation(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Annotation(BSTR Annotation) override;
  HRESULT STDMETHODCALLTYPE get_Coordinates(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Coordinates(ORVA_AUTOMATION::IOrvaPoints* Coordinates) override;
  AUTO_VECTOR_PROPERTY(Normal)
  HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_StyleName(BSTR StyleName) override;
  HRESULT STDMETHODCALLTYPE get_Type(ORVA_AUTOMATION::LeaderType* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Type(ORVA_AUTOMATION::LeaderType Type) override;
};

// The one body of Explode: the entity exploded into the block that owns it (the entity stays as it is),
// its pieces wrapped into a new selection set "_INTERNAL" in the kit's order. E_FAIL for an entity in no
// block, an explode the kit refuses, or a piece that cannot be wrapped (the pieces stay in the drawing).
ORVA_AUTO_API HRESULT explodeEntity(COrvaDoc* document, const OdDbObjectPtr& entity,
                                    ORVA_AUTOMATION::IOrvaSelectionSet** out);

// The 3D polyline (OdDb3dPolyline): its simple and control vertices are its points; fit vertices are the
// kit's, never listed nor moved.
AUTO_WRAPPER_CLASS(CAuto3DPolyline, IOrva3DPoly, Polyline3D) {
public:
  AUTO_WRAPPER_MAP(CAuto3DPolyline, IOrva3DPoly)
  // OdDb3dPolyline; none given: a new empty polyline, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Closed(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Closed(VARIANT_BOOL Closed) override;
  HRESULT STDMETHODCALLTYPE get_Coordinates(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Coordinates(ORVA_AUTOMATION::IOrvaPoints* Coordinates) override;
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;
  HRESULT STDMETHODCALLTYPE AppendVertex(ORVA_AUTOMATION::IOrvaPoint* Vertex) override;
  HRESULT STDMETHODCALLTYPE Explode(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return explodeEntity(m_document, m_object, pVal);
  }
};

#define AUTO_BOOL_PROPERTY(Name)                                      \
  HRESULT STDMETHODCALLTYPE get_##Name(VARIANT_BOOL* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(VARIANT_BOOL Name) override;
#define AUTO_STRING_PROPERTY(Name)                              \
  HRESULT STDMETHODCALLTYPE get_##Name(BSTR* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(BSTR Name) override;
#define AUTO_POINTS_PROPERTY(Name)                                                   \
  HRESULT STDMETHODCALLTYPE get_##Name(ORVA_AUTOMATION::IOrvaPoints** pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(ORVA_AUTOMATION::IOrvaPoints* Name) override;
#define AUTO_TYPED_PROPERTY(Name, Type)                                           \
  HRESULT STDMETHODCALLTYPE get_##Name(ORVA_AUTOMATION::Type* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(ORVA_AUTOMATION::Type Name) override;
#define AUTO_LONG_PROPERTY(Name)                                  \
  HRESULT STDMETHODCALLTYPE get_##Name(int32_t* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(int32_t Name) override;

// The members both polylines have: measures, closure, points, normal, thickness; then bulges and widths
// by vertex, explode and the unbuilt offset.
#define AUTO_POLYLINE_SHAPE_MEMBERS                                  \
  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override;       \
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;     \
  AUTO_BOOL_PROPERTY(Closed)                                        \
  AUTO_POINTS_PROPERTY(Coordinates)                                 \
  AUTO_VECTOR_PROPERTY(Normal)                                      \
  AUTO_REAL_PROPERTY(Thickness)
#define AUTO_POLYLINE_VERTEX_MEMBERS                                                                    \
  HRESULT STDMETHODCALLTYPE Explode(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {            \
    return explodeEntity(m_document, m_object, pVal);                                                 \
  }                                                                                                   \
  HRESULT STDMETHODCALLTYPE GetBulge(int32_t Index, double* pVal) override;                          \
  HRESULT STDMETHODCALLTYPE GetWidth(int32_t Index, double* StartWidth, double* EndWidth) override;  \
  HRESULT STDMETHODCALLTYPE Offset(double Offset, VARIANT* pVal) override { return AutoNotImplemented(pVal); } \
  HRESULT STDMETHODCALLTYPE SetBulge(int32_t Index, double Bulge) override;                          \
  HRESULT STDMETHODCALLTYPE SetWidth(int32_t SegmentIndex, double StartWidth, double EndWidth) override;

// The lightweight polyline (OdDbPolyline): its vertices in the polyline's plane, read as world points.
AUTO_WRAPPER_CLASS(CAutoLWPolyline, IOrvaLightWeightPolyline, LWPolyline) {
public:
  AUTO_WRAPPER_MAP(CAutoLWPolyline, IOrvaLightWeightPolyline)
  // OdDbPolyline; none given: a new polyline without vertices, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POLYLINE_SHAPE_MEMBERS
  HRESULT STDMETHODCALLTYPE AddVertex(int32_t Index, ORVA_AUTOMATION::IOrvaPoint* Point) override;
  AUTO_POLYLINE_VERTEX_MEMBERS
};

// The paragraph text (OdDbMText).
AUTO_WRAPPER_CLASS(CAutoMText, IOrvaMText, MText) {
public:
  AUTO_WRAPPER_MAP(CAutoMText, IOrvaMText)
  // OdDbMText; none given: a new text, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_TYPED_PROPERTY(AttachmentPoint, AttachmentPoint)
  AUTO_TYPED_PROPERTY(DrawingDirection, DrawingDirection)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_REAL_PROPERTY(Height)
  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_REAL_PROPERTY(Rotation)
  AUTO_STRING_PROPERTY(StyleName)
  AUTO_STRING_PROPERTY(TextString)
  AUTO_REAL_PROPERTY(Width)
  HRESULT STDMETHODCALLTYPE Explode(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return explodeEntity(m_document, m_object, pVal);
  }
};

// The point entity (OdDbPoint): its position travels as a collection of exactly one point.
AUTO_WRAPPER_CLASS(CAutoPointEnt, IOrvaPointEntity, PointEntity) {
public:
  AUTO_WRAPPER_MAP(CAutoPointEnt, IOrvaPointEntity)
  // OdDbPoint; none given: a new point, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINTS_PROPERTY(Coordinates)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_REAL_PROPERTY(Thickness)
};

// The 2D polyline with vertex objects (OdDb2dPolyline): positions in its plane, the elevation as z.
AUTO_WRAPPER_CLASS(CAutoPolyline, IOrvaPolyline, Polyline) {
public:
  AUTO_WRAPPER_MAP(CAutoPolyline, IOrvaPolyline)
  // OdDb2dPolyline; none given: a new polyline without vertices, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POLYLINE_SHAPE_MEMBERS
  AUTO_TYPED_PROPERTY(Type, PolylineType)
  HRESULT STDMETHODCALLTYPE AppendVertex(ORVA_AUTOMATION::IOrvaPoint* Vertex) override;
  AUTO_POLYLINE_VERTEX_MEMBERS
};

// The polyface mesh (OdDbPolyFaceMesh): its vertices (the face records are passed over).
AUTO_WRAPPER_CLASS(CAutoPolyfaceMesh, IOrvaPolyfaceMesh, PolyfaceMesh) {
public:
  AUTO_WRAPPER_MAP(CAutoPolyfaceMesh, IOrvaPolyfaceMesh)
  // OdDbPolyFaceMesh; none given: a new empty mesh, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINTS_PROPERTY(Coordinates)
  HRESULT STDMETHODCALLTYPE get_NumberOfVertices(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_NumberOfFaces(int32_t* pVal) override;
};

// The polygon mesh (OdDbPolygonMesh): the M by N grid, its closings, densities and surface type.
AUTO_WRAPPER_CLASS(CAutoPolygonMesh, IOrvaPolygonMesh, PolygonMesh) {
public:
  AUTO_WRAPPER_MAP(CAutoPolygonMesh, IOrvaPolygonMesh)
  // OdDbPolygonMesh; none given: a new empty mesh, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINTS_PROPERTY(Coordinates)
  AUTO_BOOL_PROPERTY(MClose)
  AUTO_LONG_PROPERTY(MDensity)
  HRESULT STDMETHODCALLTYPE get_MVertexCount(int32_t* pVal) override;
  AUTO_BOOL_PROPERTY(NClose)
  AUTO_LONG_PROPERTY(NDensity)
  HRESULT STDMETHODCALLTYPE get_NVertexCount(int32_t* pVal) override;
  AUTO_TYPED_PROPERTY(Type, PolygonMeshType)
  HRESULT STDMETHODCALLTYPE AppendVertex(ORVA_AUTOMATION::IOrvaPoints* Vertices) override;
  HRESULT STDMETHODCALLTYPE Explode(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return explodeEntity(m_document, m_object, pVal);
  }
};

// The paper-space viewport (OdDbViewport). The binding takes any object; a member on an object that is no
// viewport answers E_INVALIDARG.
AUTO_WRAPPER_CLASS(CAutoPViewport, IOrvaPViewport, PViewport) {
public:
  AUTO_WRAPPER_MAP(CAutoPViewport, IOrvaPViewport)
  // Holds the object as given; none given: a new viewport, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(Center)
  AUTO_VECTOR_PROPERTY(Direction)
  AUTO_BOOL_PROPERTY(GridOn)
  AUTO_REAL_PROPERTY(Height)
  AUTO_REAL_PROPERTY(LensLength)
  AUTO_BOOL_PROPERTY(RemoveHiddenLines)
  AUTO_POINT_PROPERTY(SnapBasePoint)
  AUTO_BOOL_PROPERTY(SnapOn)
  AUTO_REAL_PROPERTY(SnapRotationAngle)
  AUTO_POINT_PROPERTY(Target)
  AUTO_REAL_PROPERTY(TwistAngle)
  AUTO_BOOL_PROPERTY(UCSIconAtOrigin)
  AUTO_BOOL_PROPERTY(UCSIconOn)
  HRESULT STDMETHODCALLTYPE get__ViewportID(int32_t* pVal) override;
  AUTO_REAL_PROPERTY(Width)
  HRESULT STDMETHODCALLTYPE Display(VARIANT_BOOL Status) override;
  HRESULT STDMETHODCALLTYPE GetGridSpacing(double* Xspacing, double* Yspacing) override;
  HRESULT STDMETHODCALLTYPE GetSnapSpacing(double* Xspacing, double* Yspacing) override;
  HRESULT STDMETHODCALLTYPE SetGridSpacing(double Xspacing, double Yspacing) override;
  HRESULT STDMETHODCALLTYPE SetSnapSpacing(double Xspacing, double Yspacing) override;
};

// The single-line text (OdDbText).
AUTO_WRAPPER_CLASS(CAutoText, IOrvaText, Text) {
public:
  AUTO_WRAPPER_MAP(CAutoText, IOrvaText)
  // OdDbText; none given: a new text, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(TextAlignmentPoint)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_TYPED_PROPERTY(TextGenerationFlag, TextFlag)
  AUTO_REAL_PROPERTY(Height)
  AUTO_TYPED_PROPERTY(HorizontalAlignment, HorizontalAlignment)
  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_REAL_PROPERTY(ObliqueAngle)
  AUTO_REAL_PROPERTY(Rotation)
  AUTO_REAL_PROPERTY(ScaleFactor)
  AUTO_STRING_PROPERTY(StyleName)
  AUTO_STRING_PROPERTY(TextString)
  AUTO_REAL_PROPERTY(Thickness)
  AUTO_TYPED_PROPERTY(VerticalAlignment, VerticalAlignment)
};

// The spline (OdDbSpline): control points and weights, and the fit data where it has some.
AUTO_WRAPPER_CLASS(CAutoSpline, IOrvaSpline, Spline) {
public:
  AUTO_WRAPPER_MAP(CAutoSpline, IOrvaSpline)
  // OdDbSpline; none given: a new empty spline, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Length(double* pVal) override;
  AUTO_BOOL_PROPERTY(Closed)
  HRESULT STDMETHODCALLTYPE get_Degree(int32_t* pVal) override;
  AUTO_VECTOR_PROPERTY(EndTangent)
  AUTO_REAL_PROPERTY(FitTolerance)
  HRESULT STDMETHODCALLTYPE get_IsRational(VARIANT_BOOL* pVal) override;
  AUTO_VECTOR_PROPERTY(StartTangent)
  HRESULT STDMETHODCALLTYPE get_NumberOfControlPoints(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_NumberOfFitPoints(int32_t* pVal) override;
  AUTO_POINTS_PROPERTY(ControlPoints)
  AUTO_POINTS_PROPERTY(FitPoints)
  HRESULT STDMETHODCALLTYPE AddFitPoint(int32_t Index, ORVA_AUTOMATION::IOrvaPoint* FitPoint) override;
  HRESULT STDMETHODCALLTYPE DeleteFitPoint(int32_t Index) override;
  HRESULT STDMETHODCALLTYPE ElevateOrder(int32_t) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlPoint(int32_t Index, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE GetFitPoint(int32_t Index, ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE GetWeight(int32_t Index, double* pVal) override;
  HRESULT STDMETHODCALLTYPE Offset(double, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return AutoNotImplemented(pVal);
  }
  HRESULT STDMETHODCALLTYPE PurgeFitData() override;
  HRESULT STDMETHODCALLTYPE Reverse() override;
  HRESULT STDMETHODCALLTYPE SetControlPoint(int32_t Index, ORVA_AUTOMATION::IOrvaPoint* ControlPoint) override;
  HRESULT STDMETHODCALLTYPE SetFitPoint(int32_t Index, ORVA_AUTOMATION::IOrvaPoint* FitPoint) override;
  HRESULT STDMETHODCALLTYPE SetWeight(int32_t Index, double Weight) override;
};

// The ray (OdDbRay).
AUTO_WRAPPER_CLASS(CAutoRay, IOrvaRay, Ray) {
public:
  AUTO_WRAPPER_MAP(CAutoRay, IOrvaRay)
  // OdDbRay; none given: a new ray, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(BasePoint)
  AUTO_VECTOR_PROPERTY(DirectionVector)
  HRESULT STDMETHODCALLTYPE Offset(double, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return AutoNotImplemented(pVal);
  }
};

// The filled quadrilaterals (OdDbSolid, OdDbTrace): one design on two kit classes.
#define AUTO_QUAD_WRAPPER(Class, Interface, Coclass, Kit)                                  \
  AUTO_WRAPPER_CLASS(Class, Interface, Coclass) {                                          \
  public:                                                                                  \
    AUTO_WRAPPER_MAP(Class, Interface)                                                     \
    /* Kit; none given: a new one, not in a drawing. */                                    \
    virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object); \
    AUTO_POINTS_PROPERTY(Coordinates)                                                      \
    AUTO_VECTOR_PROPERTY(Normal)                                                           \
    AUTO_REAL_PROPERTY(Thickness)                                                          \
  };
AUTO_QUAD_WRAPPER(CAutoSolid, IOrvaSolid, Solid, OdDbSolid)
AUTO_QUAD_WRAPPER(CAutoTrace, IOrvaTrace, Trace, OdDbTrace)

// The region (OdDbRegion): only Explode is built; the mass properties and Boolean are not.
AUTO_WRAPPER_CLASS(CAutoRegion, IOrvaRegion, Region) {
public:
  AUTO_WRAPPER_MAP(CAutoRegion, IOrvaRegion)
  // OdDbRegion; none given: a new empty region, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  HRESULT STDMETHODCALLTYPE get_Area(double* pVal) override { return AutoNotImplemented(pVal); }
  HRESULT STDMETHODCALLTYPE get_Centroid(ORVA_AUTOMATION::IOrvaPoint** pVal) override { return AutoNotImplemented(pVal); }
  HRESULT STDMETHODCALLTYPE get_MomentOfInertia(ORVA_AUTOMATION::IOrvaPoint** pVal) override {
    return AutoNotImplemented(pVal);
  }
  HRESULT STDMETHODCALLTYPE get_Normal(ORVA_AUTOMATION::IOrvaPoint** pVal) override { return AutoNotImplemented(pVal); }
  HRESULT STDMETHODCALLTYPE get_Perimeter(double* pVal) override { return AutoNotImplemented(pVal); }
  HRESULT STDMETHODCALLTYPE get_PrincipalDirections(ORVA_AUTOMATION::IOrvaPoints** pVal) override {
    return AutoNotImplemented(pVal);
  }
  HRESULT STDMETHODCALLTYPE get_PrincipalMoments(ORVA_AUTOMATION::IOrvaPoint** pVal) override {
    return AutoNotImplemented(pVal);
  }
  HRESULT STDMETHODCALLTYPE get_ProductOfInertia(double* pVal) override { return AutoNotImplemented(pVal); }
  HRESULT STDMETHODCALLTYPE get_RadiiOfGyration(ORVA_AUTOMATION::IOrvaPoint** pVal) override {
    return AutoNotImplemented(pVal);
  }
  HRESULT STDMETHODCALLTYPE Boolean(ORVA_AUTOMATION::OvBooleanType, ORVA_AUTOMATION::IOrvaRegion*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Explode(VARIANT* pArrayObjs) override;
};

// The shape (OdDbShape): one symbol of a shape file.
AUTO_WRAPPER_CLASS(CAutoShape, IOrvaShape, Shape) {
public:
  AUTO_WRAPPER_MAP(CAutoShape, IOrvaShape)
  // OdDbShape; none given: a new shape with the drawing's defaults (layer, colour, ...), not in it.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_STRING_PROPERTY(Name)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_REAL_PROPERTY(Rotation)
  AUTO_REAL_PROPERTY(Height)
  AUTO_REAL_PROPERTY(ScaleFactor)
  AUTO_REAL_PROPERTY(ObliqueAngle)
  AUTO_REAL_PROPERTY(Thickness)
};

// The geometric tolerance (OdDbFcf): its orientation's two halves as two properties.
AUTO_WRAPPER_CLASS(CAutoTolerance, IOrvaTolerance, Tolerance) {
public:
  AUTO_WRAPPER_MAP(CAutoTolerance, IOrvaTolerance)
  // OdDbFcf; none given: a new frame, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_VECTOR_PROPERTY(DirectionVector)
  AUTO_VECTOR_PROPERTY(Normal)
  AUTO_REAL_PROPERTY(TextHeight)
  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_STRING_PROPERTY(StyleName)
  AUTO_STRING_PROPERTY(TextString)
};

// The members a block reference's wrapper shares with the block insert's (one body each): the held object
// is an OdDbBlockReference. Null outs are E_POINTER, a scale factor of 0 or below (or not finite)
// E_INVALIDARG, nothing changed. axis 0, 1, 2 is x, y, z.
ORVA_AUTO_API HRESULT autoInsertPutInsertionPoint(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaPoint* point);
ORVA_AUTO_API HRESULT autoInsertGetNormal(const OdDbObjectPtr& object, ORVA_AUTOMATION::IOrvaVector** pVal);
ORVA_AUTO_API HRESULT autoInsertGetRotation(const OdDbObjectPtr& object, double* pVal);
ORVA_AUTO_API HRESULT autoInsertPutRotation(const OdDbObjectPtr& object, double rotation);
ORVA_AUTO_API HRESULT autoInsertGetScale(const OdDbObjectPtr& object, int axis, double* pVal);
ORVA_AUTO_API HRESULT autoInsertPutScale(const OdDbObjectPtr& object, int axis, double factor);
// A new attribute collection on the reference held by the wrapper self (its parent); E_OUTOFMEMORY
// when the collection cannot be made.
ORVA_AUTO_API HRESULT autoInsertGetAttributes(CAutoDbItem* self, IDispatch* selfDispatch,
                                              ORVA_AUTOMATION::IOrvaAttributes** pVal);

// The reference of an attached drawing (OdDbBlockReference): the reference's placement, and the name and
// path of the block it names, which every reference to that drawing shares.
AUTO_WRAPPER_CLASS(CAutoExternalReference, IOrvaExternalReference, ExternalReference) {
public:
  AUTO_WRAPPER_MAP(CAutoExternalReference, IOrvaExternalReference)
  // OdDbBlockReference (its block not tested); none given: a new reference, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_STRING_PROPERTY(Name)
  AUTO_VECTOR_PROPERTY(Normal)
  HRESULT STDMETHODCALLTYPE get_HasAttributes(VARIANT_BOOL* pVal) override;
  AUTO_STRING_PROPERTY(Path)
  AUTO_REAL_PROPERTY(Rotation)
  AUTO_REAL_PROPERTY(XScaleFactor)
  AUTO_REAL_PROPERTY(YScaleFactor)
  AUTO_REAL_PROPERTY(ZScaleFactor)
  HRESULT STDMETHODCALLTYPE GetAttributes(ORVA_AUTOMATION::IOrvaAttributes** pVal) override {
    return autoInsertGetAttributes(this, static_cast<ORVA_AUTOMATION::IOrvaExternalReference*>(this), pVal);
  }
};

// The insert of a block definition (OdDbBlockReference, or the multiple insert OdDbMInsertBlock).
AUTO_WRAPPER_CLASS(CAutoBlockInsert, IOrvaBlockInsert, BlockInsert) {
public:
  AUTO_WRAPPER_MAP(CAutoBlockInsert, IOrvaBlockInsert)
  // OdDbMInsertBlock or OdDbBlockReference; none given: a new multiple insert, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_POINT_PROPERTY(InsertionPoint)
  AUTO_STRING_PROPERTY(Name)
  AUTO_VECTOR_PROPERTY(Normal)
  HRESULT STDMETHODCALLTYPE get_HasAttributes(VARIANT_BOOL* pVal) override;
  AUTO_REAL_PROPERTY(Rotation)
  AUTO_REAL_PROPERTY(XScaleFactor)
  AUTO_REAL_PROPERTY(YScaleFactor)
  AUTO_REAL_PROPERTY(ZScaleFactor)
  HRESULT STDMETHODCALLTYPE Explode(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override {
    return explodeEntity(m_document, m_object, pVal);
  }
  HRESULT STDMETHODCALLTYPE GetAttributes(ORVA_AUTOMATION::IOrvaAttributes** pVal) override {
    return autoInsertGetAttributes(this, static_cast<ORVA_AUTOMATION::IOrvaBlockInsert*>(this), pVal);
  }
};

// The members the attribute and its definition share with the single-line text, and their own ones.
#define AUTO_ATTRIBUTE_FIRST_MEMBERS                                                   \
  AUTO_VECTOR_PROPERTY(Normal)                                                         \
  AUTO_LONG_PROPERTY(FieldLength)                                                      \
  AUTO_REAL_PROPERTY(Height)                                                           \
  AUTO_TYPED_PROPERTY(HorizontalAlignment, HorizontalAlignment)                        \
  AUTO_POINT_PROPERTY(InsertionPoint)
#define AUTO_ATTRIBUTE_FLAG_MEMBERS                                                    \
  AUTO_BOOL_PROPERTY(Constant)                                                         \
  AUTO_BOOL_PROPERTY(Invisible)                                                        \
  AUTO_BOOL_PROPERTY(Preset)                                                           \
  AUTO_BOOL_PROPERTY(Verify)                                                           \
  AUTO_REAL_PROPERTY(ObliqueAngle)
#define AUTO_ATTRIBUTE_LAST_MEMBERS                                                    \
  AUTO_REAL_PROPERTY(Rotation)                                                         \
  AUTO_REAL_PROPERTY(ScaleFactor)                                                      \
  AUTO_STRING_PROPERTY(StyleName)                                                      \
  AUTO_STRING_PROPERTY(TagString)                                                      \
  AUTO_REAL_PROPERTY(Thickness)                                                        \
  AUTO_POINT_PROPERTY(TextAlignmentPoint)                                              \
  AUTO_TYPED_PROPERTY(TextGenerationFlag, TextFlag)                                    \
  AUTO_STRING_PROPERTY(TextString)                                                     \
  AUTO_TYPED_PROPERTY(VerticalAlignment, VerticalAlignment)

// An insert's attribute (OdDbAttribute). Its constant, preset and verify flags are the definition's:
// their puts are E_NOINTERFACE.
AUTO_WRAPPER_CLASS(CAutoAttribute, IOrvaAttribute, Attribute) {
public:
  AUTO_WRAPPER_MAP(CAutoAttribute, IOrvaAttribute)
  // OdDbAttribute (E_INVALIDARG for another class); none given: E_FAIL, an attribute is never made here.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_ATTRIBUTE_FIRST_MEMBERS
  AUTO_ATTRIBUTE_FLAG_MEMBERS
  AUTO_ATTRIBUTE_LAST_MEMBERS
};

// An attribute definition of a block (OdDbAttributeDefinition).
AUTO_WRAPPER_CLASS(CAutoAttributeDef, IOrvaAttributeDef, AttributeDef) {
public:
  AUTO_WRAPPER_MAP(CAutoAttributeDef, IOrvaAttributeDef)
  // OdDbAttributeDefinition; none given: a new empty definition, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_ATTRIBUTE_FIRST_MEMBERS
  AUTO_TYPED_PROPERTY(Mode, AttributeMode)
  AUTO_ATTRIBUTE_FLAG_MEMBERS
  AUTO_STRING_PROPERTY(PromptString)
  AUTO_ATTRIBUTE_LAST_MEMBERS
};

// The 3D solid (OdDb3dSolid): the entity members only, for now.
AUTO_WRAPPER_CLASS(CAuto3DSolid, IOrva3DSolid, Solid3D) {
public:
  AUTO_WRAPPER_MAP(CAuto3DSolid, IOrva3DSolid)
  // OdDb3dSolid; none given: a new empty solid, not in a drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);
};

// The attributes of one block reference, read afresh at every call (the reference's attribute iterator,
// in its order). Every Item is a new wrapper on the attribute opened for write.
class ORVA_AUTO_API CAutoAttributes : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                      public ATL::CComCoClass<CAutoAttributes, &ORVA_AUTOMATION::CLSID_Attributes>,
                                      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaAttributes> {
public:
  BEGIN_COM_MAP(CAutoAttributes)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaAttributes)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaAttributes)
  END_COM_MAP()

  CAutoAttributes();
  virtual ~CAutoAttributes();
  // The insert's document, the insert (counted parent) and its block reference (counted); S_OK.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& reference);

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  // A 0-based number (any numeric type, converted to VT_I4); a string is E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, ORVA_AUTOMATION::IOrvaAttribute** pVal) override;

private:
  AutoDocLink m_document;  // not owned: null once the drawing closes, and the reference let go
  IDispatch* m_parent = nullptr;
  OdDbObjectPtr m_reference;
};

// The enumerator of an attribute collection: a position and the collection (counted).
class ORVA_AUTO_API CAutoEnumAttributes : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>, public IEnumVARIANT {
public:
  BEGIN_COM_MAP(CAutoEnumAttributes)
  COM_INTERFACE_ENTRY(IEnumVARIANT)
  END_COM_MAP()

  virtual ~CAutoEnumAttributes();
  // Keeps the collection (the reference swapped) at position 0.
  HRESULT init(ORVA_AUTOMATION::IOrvaAttributes* collection);
  // Fills from the position; an Item that fails part-way ends the call with S_FALSE, keeping and
  // counting what was filled.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
  HRESULT STDMETHODCALLTYPE Reset() override;
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** pVal) override;

private:
  AutoEnumCursor m_cursor;
  ORVA_AUTOMATION::IOrvaAttributes* m_collection = nullptr;
};

// The wrapper of a kit object's class, bound to the document and parent, into out as IOrvaEntity with one
// reference. The caller's pointer comes back empty in every case.
ORVA_AUTO_API HRESULT CreateAutoObject(COrvaDoc* document, IDispatch* parent, OdDbObjectPtr& object,
                                       IDispatch** out);

// Where a walk of a block record stands, so that ascending positions go on from the last place while the
// record and the drawing's erasures are unchanged: the same entities in the same order as a walk from
// the first, without starting over for each.
// The block definition of that name in the block table, else the dynamic block whose true name (its
// "AcDbDynamicBlockTrueName" or "...2" extended data) it is, else a null id.
ORVA_AUTO_API OdDbObjectId FindDynamicBlockByTrueName(const OdDbObjectId& blockTableId, const OdString& name);
// The block to insert into the drawing for a name argument: a block name, a drawing file path, or
// name=path; a file is read and inserted as a new block of that name (INSNAME set). The drawing is the
// container's, which need not be the current one. S_OK with the name, or E_INVALIDARG when neither the
// block table nor the file search gives a source (E_FAIL without a drawing).
ORVA_AUTO_API HRESULT ResolveInsertBlockSource(void* commandContext, OdDbDatabase* database, const OdString& argument,
                                               OdString& name);

class ORVA_AUTO_API AutoEntityCursor {
public:
  // The id of the entity at position index (erased ones not counted), a null id past the end.
  OdDbObjectId at(COrvaDoc* document, const OdDbObjectId& record, int32_t index);
  // The number of entities of the record (a full walk).
  static int32_t count(const OdDbObjectId& record);
  // The same, counted once and then kept while the drawing's erasures are unchanged, with the entities
  // appended since added (a full walk on every call without a document).
  int32_t count(COrvaDoc* document, const OdDbObjectId& record);
  // How many walks it began from the first entity: each costs a step per entity before the one asked for.
  uint64_t walks() const { return m_walks; }
  // The first live entity after the entity's place in the record's list (it may be erased itself), a null
  // id at the end or when it is not in the list. A step on when the walk stands on it (at or after left it
  // there), whatever was erased since; else a walk from the first entity.
  OdDbObjectId after(const OdDbObjectId& record, const OdDbObjectId& entity);

private:
  // A new walk of the record standing on its first live entity; false when it is no block record.
  bool walkFromFirst(const OdDbObjectId& record);

  OdDbObjectId m_record;
  OdDbObjectPtr m_recordObject;
  OdDbObjectIteratorPtr m_iterator;
  int32_t m_position = -1;  // the live entities before where the walk stands; -1 when not counted
  uint64_t m_changes = 0;
  uint64_t m_walks = 0;
  // What count found last: the record, the drawing's erasures then, the record's last entity then.
  OdDbObjectId m_countRecord;
  uint64_t m_countChanges = 0;
  OdDbObjectId m_countTail;
  int32_t m_count = -1;
};

// The 47 creating members of IOrvaEntities in slot order: X(name, parameters, arguments).
#define AUTO_ENTITIES_CREATORS(X) \
  X(Add3DFace, (ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaPoint* Point3, ORVA_AUTOMATION::IOrvaPoint* Point4, ORVA_AUTOMATION::IOrva3DFace** pVal), (Point1, Point2, Point3, Point4, pVal)) \
  X(Add3DMesh, (int32_t M, int32_t N, ORVA_AUTOMATION::IOrvaPoints* Vertices, ORVA_AUTOMATION::IOrvaPolygonMesh** pVal), (M, N, Vertices, pVal)) \
  X(Add3DPoly, (ORVA_AUTOMATION::IOrvaPoints* Vertices, ORVA_AUTOMATION::IOrva3DPoly** pVal), (Vertices, pVal)) \
  X(AddArc, (ORVA_AUTOMATION::IOrvaPoint* Center, double Radius, double StartAngle, double EndAngle, ORVA_AUTOMATION::IOrvaArc** pVal), (Center, Radius, StartAngle, EndAngle, pVal)) \
  X(AddArc3pt, (ORVA_AUTOMATION::IOrvaPoint* BeginPoint, ORVA_AUTOMATION::IOrvaPoint* MidPoint, ORVA_AUTOMATION::IOrvaPoint* EndPoint, ORVA_AUTOMATION::IOrvaArc** pVal), (BeginPoint, MidPoint, EndPoint, pVal)) \
  X(AddAttributeDef, (double Height, ORVA_AUTOMATION::AttributeMode Mode, BSTR Prompt, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, BSTR Tag, BSTR Value, ORVA_AUTOMATION::IOrvaAttributeDef** pVal), (Height, Mode, Prompt, InsertionPoint, Tag, Value, pVal)) \
  X(AddCircle, (ORVA_AUTOMATION::IOrvaPoint* Center, double Radius, ORVA_AUTOMATION::IOrvaCircle** pVal), (Center, Radius, pVal)) \
  X(AddCircle3pt, (ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaPoint* Point3, ORVA_AUTOMATION::IOrvaCircle** pVal), (Point1, Point2, Point3, pVal)) \
  X(AddInfiniteLine, (ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaInfiniteLine** pVal), (Point1, Point2, pVal)) \
  X(AddLightWeightPolyline, (ORVA_AUTOMATION::IOrvaPoints* Vertices, ORVA_AUTOMATION::IOrvaLightWeightPolyline** pVal), (Vertices, pVal)) \
  X(AddLine, (ORVA_AUTOMATION::IOrvaPoint* StartPoint, ORVA_AUTOMATION::IOrvaPoint* EndPoint, ORVA_AUTOMATION::IOrvaLine** pVal), (StartPoint, EndPoint, pVal)) \
  X(AddMText, (ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double Width, BSTR Text, ORVA_AUTOMATION::IOrvaMText** pVal), (InsertionPoint, Width, Text, pVal)) \
  X(AddPointEntity, (ORVA_AUTOMATION::IOrvaPoint* Point, ORVA_AUTOMATION::IOrvaPointEntity** pVal), (Point, pVal)) \
  X(AddPolyline, (ORVA_AUTOMATION::IOrvaPoints* Vertices, ORVA_AUTOMATION::IOrvaPolyline** pVal), (Vertices, pVal)) \
  X(AddPolyfaceMesh, (ORVA_AUTOMATION::IOrvaPoints* Vertices, VARIANT ListOfFaceIndices, ORVA_AUTOMATION::IOrvaPolyfaceMesh** pVal), (Vertices, ListOfFaceIndices, pVal)) \
  X(AddRay, (ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaRay** pVal), (Point1, Point2, pVal)) \
  X(AddShape, (BSTR Name, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double Height, double Rotation, ORVA_AUTOMATION::IOrvaShape** pVal), (Name, InsertionPoint, Height, Rotation, pVal)) \
  X(AddSolid, (ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaPoint* Point3, ORVA_AUTOMATION::IOrvaPoint* Point4, ORVA_AUTOMATION::IOrvaSolid** pVal), (Point1, Point2, Point3, Point4, pVal)) \
  X(AddSpline, (ORVA_AUTOMATION::IOrvaPoints* Points, ORVA_AUTOMATION::IOrvaVector* StartTangent, ORVA_AUTOMATION::IOrvaVector* EndTangent, ORVA_AUTOMATION::IOrvaSpline** pVal), (Points, StartTangent, EndTangent, pVal)) \
  X(AddText, (BSTR TextString, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double Height, ORVA_AUTOMATION::IOrvaText** pVal), (TextString, InsertionPoint, Height, pVal)) \
  X(AddTolerance, (BSTR Text, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, ORVA_AUTOMATION::IOrvaVector* Direction, ORVA_AUTOMATION::IOrvaTolerance** pVal), (Text, InsertionPoint, Direction, pVal)) \
  X(AddTrace, (ORVA_AUTOMATION::IOrvaPoints* Points, ORVA_AUTOMATION::IOrvaTrace** pVal), (Points, pVal)) \
  X(AddBox, (ORVA_AUTOMATION::IOrvaPoint* Origin, double Length, double Width, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Origin, Length, Width, Height, pVal)) \
  X(AddCone, (ORVA_AUTOMATION::IOrvaPoint* Center, double BaseRadius, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Center, BaseRadius, Height, pVal)) \
  X(AddCylinder, (ORVA_AUTOMATION::IOrvaPoint* Center, double Radius, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Center, Radius, Height, pVal)) \
  X(AddEllipticalCone, (ORVA_AUTOMATION::IOrvaPoint* pCenter, double MajorRadius, double MinorRadius, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (pCenter, MajorRadius, MinorRadius, Height, pVal)) \
  X(AddEllipticalCylinder, (ORVA_AUTOMATION::IOrvaPoint* pCenter, double MajorRadius, double MinorRadius, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (pCenter, MajorRadius, MinorRadius, Height, pVal)) \
  X(AddSphere, (ORVA_AUTOMATION::IOrvaPoint* Center, double Radius, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Center, Radius, pVal)) \
  X(AddTorus, (ORVA_AUTOMATION::IOrvaPoint* Center, double TorusRadius, double TubeRadius, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Center, TorusRadius, TubeRadius, pVal)) \
  X(AddWedge, (ORVA_AUTOMATION::IOrvaPoint* Origin, double Length, double Width, double Height, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Origin, Length, Width, Height, pVal)) \
  X(AddExtrudedSolid, (ORVA_AUTOMATION::IOrvaRegion* Profile, double Height, double TaperAngle, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Profile, Height, TaperAngle, pVal)) \
  X(AddExtrudedSolidAlongPath, (ORVA_AUTOMATION::IOrvaRegion* Profile, IDispatch* Path, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Profile, Path, pVal)) \
  X(AddRevolvedSolid, (ORVA_AUTOMATION::IOrvaRegion* Profile, ORVA_AUTOMATION::IOrvaPoint* pAxisPoint, ORVA_AUTOMATION::IOrvaVector* pAxisDir, double Angle, ORVA_AUTOMATION::IOrva3DSolid** pVal), (Profile, pAxisPoint, pAxisDir, Angle, pVal)) \
  X(AddRegion, (VARIANT ObjectList, VARIANT* pVal), (ObjectList, pVal)) \
  X(AddEllipse, (ORVA_AUTOMATION::IOrvaPoint* Center, ORVA_AUTOMATION::IOrvaVector* MajorAxis, double RadiusRatio, ORVA_AUTOMATION::IOrvaEllipse** pVal), (Center, MajorAxis, RadiusRatio, pVal)) \
  X(AddDim3PointAngular, (ORVA_AUTOMATION::IOrvaPoint* AngleVertex, ORVA_AUTOMATION::IOrvaPoint* FirstEndPoint, ORVA_AUTOMATION::IOrvaPoint* SecondEndPoint, ORVA_AUTOMATION::IOrvaPoint* TextLocation, ORVA_AUTOMATION::IOrvaDim3PointAngular** pVal), (AngleVertex, FirstEndPoint, SecondEndPoint, TextLocation, pVal)) \
  X(AddDimAligned, (ORVA_AUTOMATION::IOrvaPoint* ExtPoint1, ORVA_AUTOMATION::IOrvaPoint* ExtPoint2, ORVA_AUTOMATION::IOrvaPoint* TextLocation, ORVA_AUTOMATION::IOrvaDimAligned** pVal), (ExtPoint1, ExtPoint2, TextLocation, pVal)) \
  X(AddDimAngular, (ORVA_AUTOMATION::IOrvaPoint* AngleVertex, ORVA_AUTOMATION::IOrvaPoint* FirstEndPoint, ORVA_AUTOMATION::IOrvaPoint* SecondEndPoint, ORVA_AUTOMATION::IOrvaPoint* TextLocation, ORVA_AUTOMATION::IOrvaDimAngular** pVal), (AngleVertex, FirstEndPoint, SecondEndPoint, TextLocation, pVal)) \
  X(AddDimDiametric, (ORVA_AUTOMATION::IOrvaPoint* ChordPoint, ORVA_AUTOMATION::IOrvaPoint* FarChordPoint, double LeaderLength, ORVA_AUTOMATION::IOrvaDimDiametric** pVal), (ChordPoint, FarChordPoint, LeaderLength, pVal)) \
  X(AddDimOrdinate, (ORVA_AUTOMATION::IOrvaPoint* DefintionPoint, ORVA_AUTOMATION::IOrvaPoint* LeaderEndPoint, VARIANT_BOOL UseXAxis, ORVA_AUTOMATION::IOrvaDimOrdinate** pVal), (DefintionPoint, LeaderEndPoint, UseXAxis, pVal)) \
  X(AddDimRadial, (ORVA_AUTOMATION::IOrvaPoint* Center, ORVA_AUTOMATION::IOrvaPoint* ChordPoint, double LeaderLength, ORVA_AUTOMATION::IOrvaDimRadial** pVal), (Center, ChordPoint, LeaderLength, pVal)) \
  X(AddDimRotated, (ORVA_AUTOMATION::IOrvaPoint* ExtPoint1, ORVA_AUTOMATION::IOrvaPoint* ExtPoint2, ORVA_AUTOMATION::IOrvaPoint* DimLineLocation, double Rotation, ORVA_AUTOMATION::IOrvaDimRotated** pVal), (ExtPoint1, ExtPoint2, DimLineLocation, Rotation, pVal)) \
  X(AddLeader, (ORVA_AUTOMATION::IOrvaPoints* Points, BSTR Annotation, ORVA_AUTOMATION::LeaderType Type, ORVA_AUTOMATION::IOrvaLeader** pVal), (Points, Annotation, Type, pVal)) \
  X(AddHatch, (ORVA_AUTOMATION::HatchType PatternType, BSTR PatternName, VARIANT_BOOL Associativity, VARIANT HatchObjectType, ORVA_AUTOMATION::IOrvaHatch** pVal), (PatternType, PatternName, Associativity, HatchObjectType, pVal)) \
  X(AddImage, (BSTR ImageFile, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double ScaleFactor, double RotationAngle, ORVA_AUTOMATION::IOrvaImage** pVal), (ImageFile, InsertionPoint, ScaleFactor, RotationAngle, pVal)) \
  X(AttachExternalReference, (BSTR PathName, BSTR Name, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double XScale, double YScale, double ZScale, double Rotation, VARIANT_BOOL bOverlay, ORVA_AUTOMATION::IOrvaExternalReference** pVal), (PathName, Name, InsertionPoint, XScale, YScale, ZScale, Rotation, bOverlay, pVal)) \
  X(InsertBlock, (ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, BSTR BlockName, double XScale, double YScale, double ZScale, double Rotation, ORVA_AUTOMATION::IOrvaBlockInsert** pVal), (InsertionPoint, BlockName, XScale, YScale, ZScale, Rotation, pVal))

// The one implementation of IOrvaEntities behind model space, paper space and blocks.
class ORVA_AUTO_API CAutoEntities : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                    public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaEntities> {
public:
  CAutoEntities();
  virtual ~CAutoEntities();

  BEGIN_COM_MAP(CAutoEntities)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaEntities)
  END_COM_MAP()

  // Container operations.
  virtual HRESULT AppendEntity(OdDbEntity* entity);
  virtual COrvaDoc* GetDocument() const { return m_document; }
  // The container's own IDispatch, counted.
  virtual IDispatch* GetDispatch() = 0;
  virtual bool IsModelSpace() const { return false; }
  virtual bool IsPaperSpace() const { return false; }
  virtual bool IsBlock() const { return false; }
  virtual OdDbObjectId GetBlockRecordId() const = 0;
  // CreateAutoObject with this container as parent; E_INVALIDARG without an entity. object comes back empty.
  virtual HRESULT WrapEntity(OdDbObjectPtr& object, IDispatch** out);

  void setDocument(COrvaDoc* document) { m_document = document; }
  // True once the container's drawing has closed: every member answers E_FAIL then.
  bool closed() const { return m_document.closed(); }
  // The entity at a position (opened for write), null past the end; walks on from the last Item.
  OdDbObjectId entityAt(int32_t index) { return m_cursor.at(m_document, GetBlockRecordId(), index); }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE Item(int32_t Index, IDispatch** pVal) override;
#define AUTO_ENTITIES_DECLARE(Name, Params, Args) HRESULT STDMETHODCALLTYPE Name Params override;
  AUTO_ENTITIES_CREATORS(AUTO_ENTITIES_DECLARE)
#undef AUTO_ENTITIES_DECLARE

  // The block record of the layout whose tab is current (model space on the model tab), opened for write:
  // where the kit-first members put their entities whichever container they are called on.
  OdDbBlockTableRecordPtr activeLayoutBlock() const;

protected:
  // The drawing closed: let go of its objects (the link is null already).
  virtual void documentClosed();

  AutoDocLink m_document;  // not counted
  AutoEntityCursor m_cursor;
};

#define AUTO_ENTITIES_FORWARDERS(Base)                                                                        \
  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** p) override {                \
    return Base::get_Application(p);                                                                          \
  }                                                                                                           \
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* p) override { return Base::get_Count(p); }                    \
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** p) override { return Base::get_Parent(p); } \
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** p) override { return newEnum(p); }                       \
  HRESULT STDMETHODCALLTYPE Item(int32_t i, IDispatch** p) override { return Base::Item(i, p); }              \
  AUTO_ENTITIES_CREATORS(AUTO_ENTITIES_FORWARD)
#define AUTO_ENTITIES_FORWARD(Name, Params, Args) \
  HRESULT STDMETHODCALLTYPE Name Params override { return CAutoEntities::Name Args; }

// An enumerator of a container's entities: the count taken when bound, a counted reference to the
// container, a position and its own cursor.
template <class Self>
class CAutoEnumEntsT : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>, public IEnumVARIANT {
public:
  BEGIN_COM_MAP(Self)
  COM_INTERFACE_ENTRY(IEnumVARIANT)
  END_COM_MAP()

  virtual ~CAutoEnumEntsT() {
    if (m_hold) m_hold->Release();
  }
  // Binds to the container (counted) at a position; the total is the container's Count now.
  void Init(CAutoEntities* container, int32_t position) {
    m_container = container;
    m_hold = container->GetDispatch();
    m_position = position;
    int32_t n = 0;
    m_total = SUCCEEDED(container->get_Count(&n)) ? n : 0;
  }
  // Consecutive entities from the position, each opened for read and wrapped; S_FALSE when fewer than
  // asked were left (also when erasures ended the walk before the count).
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    if (count && !items) return E_POINTER;
    for (ULONG i = 0; i < count; ++i) VariantInit(&items[i]);
    ULONG filled = 0;
    while (m_position < m_total && filled < count) {
      OdDbObjectId id = following();
      if (id.isNull()) break;
      OdDbObjectPtr entity = id.openObject(OdDb::kForRead);
      IDispatch* wrapper = nullptr;
      HRESULT hr = m_container->WrapEntity(entity, &wrapper);
      if (SUCCEEDED(hr)) {
        IDispatch* entityInterface = wrapper;
        hr = entityInterface->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&wrapper));
        entityInterface->Release();
      }
      if (FAILED(hr)) {
        for (ULONG k = 0; k < count; ++k) VariantClear(&items[k]);
        return hr;
      }
      items[filled].vt = VT_DISPATCH;
      items[filled].pdispVal = wrapper;
      m_handed = id;
      ++filled;
      ++m_position;
    }
    if (filled < count) m_position = m_total;  // the walk ended early
    if (fetched) *fetched = filled;
    return filled == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    for (ULONG i = 0; i < count; ++i) {
      const OdDbObjectId id = m_position < m_total ? following() : OdDbObjectId();
      if (id.isNull()) {
        m_position = m_total;
        return S_FALSE;
      }
      m_handed = id;
      ++m_position;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    m_position = 0;
    m_handed = OdDbObjectId();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    ATL::CComObject<Self>* copy = nullptr;
    if (FAILED(ATL::CComObject<Self>::CreateInstance(&copy))) return E_FAIL;
    copy->Init(m_container, m_position);
    copy->m_total = m_total;
    copy->m_handed = m_handed;
    return copy->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(pVal));
  }
  // The walk, for what it cost.
  const AutoEntityCursor& cursor() const { return m_cursor; }

protected:
  // The entity to hand out next: the first live one after the one handed out last, wherever the loop's
  // body left the list (a deleted entity keeps its place, flagged), so a step each whatever the body
  // deletes; the first one by position.
  OdDbObjectId following() {
    const OdDbObjectId record = m_container->GetBlockRecordId();
    return m_handed.isNull() ? m_cursor.at(m_container->GetDocument(), record, m_position)
                             : m_cursor.after(record, m_handed);
  }

  // The walk hands out at most the count taken when bound, less what it handed out or skipped: what the
  // loop appends comes after the entities it began with, so that a loop that copies as it deletes ends.
  int32_t m_total = 0;
  int32_t m_position = 0;
  CAutoEntities* m_container = nullptr;
  IDispatch* m_hold = nullptr;  // the counted reference that keeps the container
  AutoEntityCursor m_cursor;
  OdDbObjectId m_handed;  // the entity handed out (or skipped) last
};

class ORVA_AUTO_API CAutoEnumBlockEnts : public CAutoEnumEntsT<CAutoEnumBlockEnts> {};
class ORVA_AUTO_API CAutoEnumMSpaceEnts : public CAutoEnumEntsT<CAutoEnumMSpaceEnts> {};
class ORVA_AUTO_API CAutoEnumPSpaceEnts : public CAutoEnumEntsT<CAutoEnumPSpaceEnts> {};

class ORVA_AUTO_API CAutoMSpace : public CAutoEntities,
                                  public ATL::CComCoClass<CAutoMSpace, &ORVA_AUTOMATION::CLSID_ModelSpace>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaModelSpace> {
public:
  // A new object with no reference, made in the server (whose type library it answers with).
  static HRESULT create(ATL::CComObject<CAutoMSpace>** out);

  BEGIN_COM_MAP(CAutoMSpace)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaModelSpace)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaModelSpace)
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntities)
  END_COM_MAP()

  AUTO_ENTITIES_FORWARDERS(CAutoEntities)
  IDispatch* GetDispatch() override;
  bool IsModelSpace() const override { return true; }
  OdDbObjectId GetBlockRecordId() const override;
  HRESULT STDMETHODCALLTYPE get_Layout(ORVA_AUTOMATION::IOrvaLayout** pVal) override;

private:
  HRESULT newEnum(IUnknown** pVal);
};

class ORVA_AUTO_API CAutoPSpace : public CAutoEntities,
                                  public ATL::CComCoClass<CAutoPSpace, &ORVA_AUTOMATION::CLSID_PaperSpace>,
                                  public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaPaperSpace> {
public:
  // A new object with no reference, made in the server (whose type library it answers with).
  static HRESULT create(ATL::CComObject<CAutoPSpace>** out);

  BEGIN_COM_MAP(CAutoPSpace)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaPaperSpace)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaPaperSpace)
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntities)
  END_COM_MAP()

  AUTO_ENTITIES_FORWARDERS(CAutoEntities)
  IDispatch* GetDispatch() override;
  bool IsPaperSpace() const override { return true; }
  OdDbObjectId GetBlockRecordId() const override;
  HRESULT STDMETHODCALLTYPE get_Layout(ORVA_AUTOMATION::IOrvaLayout** pVal) override;

private:
  HRESULT newEnum(IUnknown** pVal);
};

class ORVA_AUTO_API CAutoBlock : public CAutoEntities,
                                 public ATL::CComCoClass<CAutoBlock, &ORVA_AUTOMATION::CLSID_Block>,
                                 public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaBlock> {
public:
  ~CAutoBlock() override;
  // A new object with no reference, made in the server (whose type library it answers with).
  static HRESULT create(ATL::CComObject<CAutoBlock>** out);

  BEGIN_COM_MAP(CAutoBlock)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaBlock)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaBlock)
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntities)
  END_COM_MAP()

  AUTO_ENTITIES_FORWARDERS(CAutoEntities)
  // Holds the record (counted); none given: a new record in no drawing. E_FAIL when none is held.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& record);
  IDispatch* GetDispatch() override;
  bool IsBlock() const override { return true; }
  OdDbObjectId GetBlockRecordId() const override;
  HRESULT AppendEntity(OdDbEntity* entity) override;

  HRESULT STDMETHODCALLTYPE get_Origin(ORVA_AUTOMATION::IOrvaPoint** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Origin(ORVA_AUTOMATION::IOrvaPoint* Origin) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
  HRESULT STDMETHODCALLTYPE get_IsXRef(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE AddItems(ORVA_AUTOMATION::IOrvaSelectionSet* Entities, VARIANT_BOOL DeleteOriginals) override;
  HRESULT STDMETHODCALLTYPE GetXData(BSTR AppName, VARIANT* TypeArray, VARIANT* DataArray) override;
  HRESULT STDMETHODCALLTYPE SetXData(VARIANT TypeArray, VARIANT DataArray) override;
  HRESULT STDMETHODCALLTYPE Delete() override;
  HRESULT STDMETHODCALLTYPE Bind() override;
  HRESULT STDMETHODCALLTYPE Detach() override;
  HRESULT STDMETHODCALLTYPE Unload() override;
  HRESULT STDMETHODCALLTYPE Reload() override;
  HRESULT STDMETHODCALLTYPE WBlock(BSTR FileName) override;
  HRESULT STDMETHODCALLTYPE get_IsLayout(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Layout(ORVA_AUTOMATION::IOrvaLayout** pVal) override;
  const OdDbObjectPtr& record() const { return m_record; }

private:
  HRESULT newEnum(IUnknown** pVal);
  void documentClosed() override {
    CAutoEntities::documentClosed();
    m_record.release();
  }
  IDispatch* m_parent = nullptr;
  OdDbObjectPtr m_record;
};
