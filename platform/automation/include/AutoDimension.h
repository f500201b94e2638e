// Dimension wrappers: CAutoDimension (IOrvaDimension, the members every dimension has) and its seven
// kinds, each with the shared members of the dimension variables its interface carries; the table-item
// base CAutoTableItem (Name); the dimension style CAutoDimensionStyle and the drawing's styles
// CAutoDimensionStyles with their enumerator.
#pragma once

#include "AutoDoc.h"
#include "AutoEntities.h"

class OdDbDimension;
enum class OdDbDimVar : OdUInt8;

// The members of each interface in slot order: X(Name, type of the property).
#define AUTO_DIMENSION_MEMBERS(X) \
  X(ArrowheadSize, double) \
  X(DecimalSeparator, BSTR) \
  X(ExtensionLineOffset, double) \
  X(Normal, ORVA_AUTOMATION::IOrvaVector*) \
  X(Rotation, double) \
  X(ScaleFactor, double) \
  X(StyleName, BSTR) \
  X(SuppressLeadingZeroes, VARIANT_BOOL) \
  X(SuppressTrailingZeroes, VARIANT_BOOL) \
  X(TextColor, ORVA_AUTOMATION::Colors) \
  X(TextGap, double) \
  X(TextHeight, double) \
  X(TextMovement, ORVA_AUTOMATION::DimTextMovement) \
  X(TextPosition, ORVA_AUTOMATION::IOrvaPoint*) \
  X(TextOverride, BSTR) \
  X(TextPrefix, BSTR) \
  X(TextString, BSTR) \
  X(TextRotation, double) \
  X(TextStyle, BSTR) \
  X(TextSuffix, BSTR) \
  X(ToleranceDisplay, ORVA_AUTOMATION::DimToleranceMethod) \
  X(ToleranceHeightScale, double) \
  X(ToleranceJustification, ORVA_AUTOMATION::DimToleranceJustify) \
  X(ToleranceLowerLimit, double) \
  X(ToleranceSuppressLeadingZeroes, VARIANT_BOOL) \
  X(ToleranceSuppressTrailingZeroes, VARIANT_BOOL) \
  X(ToleranceSuppressZeroInches, VARIANT_BOOL) \
  X(ToleranceSuppressZeroFeet, VARIANT_BOOL) \
  X(ToleranceUpperLimit, double) \
  X(TolerancePrecision, ORVA_AUTOMATION::DimPrecision) \
  X(UnitsFormat, ORVA_AUTOMATION::DimLUnits) \
  X(VerticalTextPosition, ORVA_AUTOMATION::DimVerticalJustification)

#define AUTO_DIM_ALT_MEMBERS(X) \
  X(AltRoundDistance, double) \
  X(AltSuppressLeadingZeroes, VARIANT_BOOL) \
  X(AltSuppressTrailingZeroes, VARIANT_BOOL) \
  X(AltSuppressZeroInches, VARIANT_BOOL) \
  X(AltSuppressZeroFeet, VARIANT_BOOL) \
  X(AltTextPrefix, BSTR) \
  X(AltTextSuffix, BSTR) \
  X(AltTolerancePrecision, ORVA_AUTOMATION::DimPrecision) \
  X(AltToleranceSuppressLeadingZeroes, VARIANT_BOOL) \
  X(AltToleranceSuppressTrailingZeroes, VARIANT_BOOL) \
  X(AltToleranceSuppressZeroInches, VARIANT_BOOL) \
  X(AltToleranceSuppressZeroFeet, VARIANT_BOOL) \
  X(AltUnits, VARIANT_BOOL) \
  X(AltUnitsFormat, ORVA_AUTOMATION::DimLUnits) \
  X(AltUnitsPrecision, ORVA_AUTOMATION::DimPrecision) \
  X(AltUnitsScale, double)

#define AUTO_DIM_ARROWS_MEMBERS(X) \
  X(Arrowhead1Block, BSTR) \
  X(Arrowhead1Type, ORVA_AUTOMATION::DimArrowheadType) \
  X(Arrowhead2Block, BSTR) \
  X(Arrowhead2Type, ORVA_AUTOMATION::DimArrowheadType)

#define AUTO_DIM_PRIMARY_MEMBERS(X) \
  X(LinearScaleFactor, double) \
  X(PrimaryUnitsPrecision, ORVA_AUTOMATION::DimPrecision) \
  X(RoundDistance, double) \
  X(SuppressZeroInches, VARIANT_BOOL) \
  X(SuppressZeroFeet, VARIANT_BOOL)

#define AUTO_DIM_PLACEMENT_MEMBERS(X) \
  X(TextInside, VARIANT_BOOL) \
  X(TextInsideAlign, VARIANT_BOOL) \
  X(TextOutsideAlign, VARIANT_BOOL) \
  X(TextPrecision, ORVA_AUTOMATION::DimPrecision)

// The angular kinds: the same list, the 3-point kind with its vertex second.

#define AUTO_DIM_ANGULAR_REST(X) \
  AUTO_DIM_ARROWS_MEMBERS(X) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimLine1Suppress, VARIANT_BOOL) \
  X(DimLine2Suppress, VARIANT_BOOL) \
  X(DimLineInside, VARIANT_BOOL) \
  X(ExtensionLineColor, ORVA_AUTOMATION::Colors) \
  X(ExtensionLineExtend, double) \
  X(ExtLine1StartPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1EndPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1Suppress, VARIANT_BOOL) \
  X(ExtLine2EndPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2StartPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2Suppress, VARIANT_BOOL) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  AUTO_DIM_PLACEMENT_MEMBERS(X)

#define AUTO_DIM_3POINTANGULAR_MEMBERS(X) \
  X(AngleFormat, ORVA_AUTOMATION::AngleUnits) \
  X(AngleVertex, ORVA_AUTOMATION::IOrvaPoint*) \
  AUTO_DIM_ANGULAR_REST(X)

#define AUTO_DIM_ANGULAR_MEMBERS(X) \
  X(AngleFormat, ORVA_AUTOMATION::AngleUnits) \
  AUTO_DIM_ANGULAR_REST(X)

#define AUTO_DIM_ALIGNED_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  AUTO_DIM_ARROWS_MEMBERS(X) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimensionLineExtend, double) \
  X(DimLine1Suppress, VARIANT_BOOL) \
  X(DimLine2Suppress, VARIANT_BOOL) \
  X(DimLineInside, VARIANT_BOOL) \
  X(ExtensionLineColor, ORVA_AUTOMATION::Colors) \
  X(ExtensionLineExtend, double) \
  X(ExtLine1Point, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1Suppress, VARIANT_BOOL) \
  X(ExtLine2Point, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2Suppress, VARIANT_BOOL) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  AUTO_DIM_PRIMARY_MEMBERS(X) \
  AUTO_DIM_PLACEMENT_MEMBERS(X)

#define AUTO_DIM_ROTATED_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  AUTO_DIM_ARROWS_MEMBERS(X) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimensionLineExtend, double) \
  X(DimLine1Suppress, VARIANT_BOOL) \
  X(DimLine2Suppress, VARIANT_BOOL) \
  X(DimLineInside, VARIANT_BOOL) \
  X(ExtensionLineColor, ORVA_AUTOMATION::Colors) \
  X(ExtensionLineExtend, double) \
  X(ExtLine1Suppress, VARIANT_BOOL) \
  X(ExtLine2Suppress, VARIANT_BOOL) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  AUTO_DIM_PRIMARY_MEMBERS(X) \
  AUTO_DIM_PLACEMENT_MEMBERS(X)

#define AUTO_DIM_DIAMETRIC_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  AUTO_DIM_ARROWS_MEMBERS(X) \
  X(CenterMarkSize, double) \
  X(CenterType, ORVA_AUTOMATION::DimCenterType) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimLine1Suppress, VARIANT_BOOL) \
  X(DimLine2Suppress, VARIANT_BOOL) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  X(LeaderLength, double) \
  AUTO_DIM_PRIMARY_MEMBERS(X) \
  AUTO_DIM_PLACEMENT_MEMBERS(X)

#define AUTO_DIM_RADIAL_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  X(ArrowheadBlock, BSTR) \
  X(ArrowheadType, ORVA_AUTOMATION::DimArrowheadType) \
  X(CenterMarkSize, double) \
  X(CenterType, ORVA_AUTOMATION::DimCenterType) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimLineSuppress, VARIANT_BOOL) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  X(LeaderLength, double) \
  AUTO_DIM_PRIMARY_MEMBERS(X) \
  AUTO_DIM_PLACEMENT_MEMBERS(X)

#define AUTO_DIM_ORDINATE_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  X(ExtensionLineColor, ORVA_AUTOMATION::Colors) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  AUTO_DIM_PRIMARY_MEMBERS(X)

// Every member of the kinds once, for the shared bodies.
#define AUTO_DIM_SHARED_MEMBERS(X) \
  AUTO_DIM_ALT_MEMBERS(X) \
  AUTO_DIM_ARROWS_MEMBERS(X) \
  AUTO_DIM_PRIMARY_MEMBERS(X) \
  AUTO_DIM_PLACEMENT_MEMBERS(X) \
  X(AngleFormat, ORVA_AUTOMATION::AngleUnits) \
  X(AngleVertex, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ArrowheadBlock, BSTR) \
  X(ArrowheadType, ORVA_AUTOMATION::DimArrowheadType) \
  X(CenterMarkSize, double) \
  X(CenterType, ORVA_AUTOMATION::DimCenterType) \
  X(DimLine1Suppress, VARIANT_BOOL) \
  X(DimLine2Suppress, VARIANT_BOOL) \
  X(DimLineInside, VARIANT_BOOL) \
  X(DimLineSuppress, VARIANT_BOOL) \
  X(DimensionLineColor, ORVA_AUTOMATION::Colors) \
  X(DimensionLineExtend, double) \
  X(ExtLine1EndPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1Point, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1StartPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine1Suppress, VARIANT_BOOL) \
  X(ExtLine2EndPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2Point, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2StartPoint, ORVA_AUTOMATION::IOrvaPoint*) \
  X(ExtLine2Suppress, VARIANT_BOOL) \
  X(ExtensionLineColor, ORVA_AUTOMATION::Colors) \
  X(ExtensionLineExtend, double) \
  X(Fit, ORVA_AUTOMATION::DimFit) \
  X(ForceLineInside, VARIANT_BOOL) \
  X(FractionFormat, ORVA_AUTOMATION::DimFractionType) \
  X(HorizontalTextPosition, ORVA_AUTOMATION::DimHorizontalJustification) \
  X(LeaderLength, double)

#define AUTO_DIMSTYLE_MEMBERS(X) \
  X(DimPost, BSTR) \
  X(DimApost, BSTR) \
  X(DimBlk, BSTR) \
  X(DimBlk1, BSTR) \
  X(DimBlk2, BSTR) \
  X(DimScale, double) \
  X(DimAsz, double) \
  X(DimExo, double) \
  X(DimDli, double) \
  X(DimExe, double) \
  X(DimRnd, double) \
  X(DimDle, double) \
  X(DimTp, double) \
  X(DimTm, double) \
  X(DimTol, int32_t) \
  X(DimLim, int32_t) \
  X(DimTih, int32_t) \
  X(DimToh, int32_t) \
  X(DimSe1, int32_t) \
  X(DimSe2, int32_t) \
  X(DimTad, int32_t) \
  X(DimZin, int32_t) \
  X(DimTxt, double) \
  X(DimCen, double) \
  X(DimTsz, double) \
  X(DimAltf, double) \
  X(DimLfac, double) \
  X(DimTvp, double) \
  X(DimTfac, double) \
  X(DimGap, double) \
  X(DimAlt, int32_t) \
  X(DimAltd, int32_t) \
  X(DimTofl, int32_t) \
  X(DimSah, int32_t) \
  X(DimTix, int32_t) \
  X(DimSohd, int32_t) \
  X(DimClrd, int32_t) \
  X(DimClre, int32_t) \
  X(DimClrt, int32_t) \
  X(DimUnit, int32_t) \
  X(DimDec, int32_t) \
  X(DimTdec, int32_t) \
  X(DimAltu, int32_t) \
  X(DimAlttd, int32_t) \
  X(DimAunit, int32_t) \
  X(DimJust, int32_t) \
  X(DimSd1, int32_t) \
  X(DimSd2, int32_t) \
  X(DimTolj, int32_t) \
  X(DimTzin, int32_t) \
  X(DimAltz, int32_t) \
  X(DimAlttz, int32_t) \
  X(DimFit, int32_t) \
  X(DimUpt, int32_t) \
  X(DimTxSty, BSTR)


#define AUTO_DIM_DECLARE(Name, T)                          \
  HRESULT STDMETHODCALLTYPE get_##Name(T* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(T Name) override;
#define AUTO_DIM_DECLARE_SHARED(Name, T) \
  HRESULT dimGet_##Name(T* pVal);        \
  HRESULT dimPut_##Name(T Name);
#define AUTO_DIM_FORWARD(Name, T)                                                                        \
  HRESULT STDMETHODCALLTYPE get_##Name(T* p) override { return CAutoDimension::get_##Name(p); }          \
  HRESULT STDMETHODCALLTYPE put_##Name(T v) override { return CAutoDimension::put_##Name(v); }
#define AUTO_DIM_SHARED(Name, T)                                                      \
  HRESULT STDMETHODCALLTYPE get_##Name(T* p) override { return dimGet_##Name(p); }   \
  HRESULT STDMETHODCALLTYPE put_##Name(T v) override { return dimPut_##Name(v); }

// The base of the kinds: the IOrvaDimension members, once for every kind, and the bodies of the kinds'
// shared members. The held object is a kit dimension (OdDbDimension); a member reads the value in force
// and writes an override on this dimension only. An error the kit raises is E_FAIL, nothing changed.
class ORVA_AUTO_API CAutoDimension : public CAutoEntity,
                                     public ATL::CComCoClass<CAutoDimension, &ORVA_AUTOMATION::CLSID_Dimension>,
                                     public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDimension> {
public:
  BEGIN_COM_MAP(CAutoDimension)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDimension)
  COM_INTERFACE_ENTRY_CHAIN(CAutoEntity)
  END_COM_MAP()

  AUTO_ENTITY_FORWARDERS(CAutoEntity)

  AUTO_DIMENSION_MEMBERS(AUTO_DIM_DECLARE)
  HRESULT STDMETHODCALLTYPE get_Measurement(double* pVal) override;

  AUTO_DIM_SHARED_MEMBERS(AUTO_DIM_DECLARE_SHARED)

  OdDbDimension* dimension() const;
};

// One kind: its coclass and interface, the IOrvaDimension members on the base's bodies, its own members
// on the shared bodies, and its Init (the binding of the database items with its kit class).
#define AUTO_DIM_KIND(Class, Interface, Coclass, Members)                                                \
  class ORVA_AUTO_API Class : public CAutoDimension,                                                     \
                              public ATL::CComCoClass<Class, &ORVA_AUTOMATION::CLSID_##Coclass>,         \
                              public ATL::IDispatchImpl<ORVA_AUTOMATION::Interface> {                    \
  public:                                                                                                \
    BEGIN_COM_MAP(Class)                                                                                 \
    COM_INTERFACE_ENTRY(ORVA_AUTOMATION::Interface)                                                      \
    COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::Interface)                                          \
    COM_INTERFACE_ENTRY_CHAIN(CAutoDimension)                                                            \
    END_COM_MAP()                                                                                        \
    AUTO_ENTITY_FORWARDERS(CAutoDimension)                                                               \
    AUTO_DIMENSION_MEMBERS(AUTO_DIM_FORWARD)                                                             \
    HRESULT STDMETHODCALLTYPE get_Measurement(double* p) override { return CAutoDimension::get_Measurement(p); } \
    Members(AUTO_DIM_SHARED)                                                                             \
    virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);           \
  };

AUTO_DIM_KIND(CAutoDim3PointAngular, IOrvaDim3PointAngular, Dim3PointAngular, AUTO_DIM_3POINTANGULAR_MEMBERS)
AUTO_DIM_KIND(CAutoDimAngular, IOrvaDimAngular, DimAngular, AUTO_DIM_ANGULAR_MEMBERS)
AUTO_DIM_KIND(CAutoDimAligned, IOrvaDimAligned, DimAligned, AUTO_DIM_ALIGNED_MEMBERS)
AUTO_DIM_KIND(CAutoDimRotated, IOrvaDimRotated, DimRotated, AUTO_DIM_ROTATED_MEMBERS)
AUTO_DIM_KIND(CAutoDimDiametric, IOrvaDimDiametric, DimDiametric, AUTO_DIM_DIAMETRIC_MEMBERS)
AUTO_DIM_KIND(CAutoDimRadial, IOrvaDimRadial, DimRadial, AUTO_DIM_RADIAL_MEMBERS)
AUTO_DIM_KIND(CAutoDimOrdinate, IOrvaDimOrdinate, DimOrdinate, AUTO_DIM_ORDINATE_MEMBERS)

// Whether a real dimension variable refuses a value, for a style's variable as for a dimension's override:
// any value that is no finite number, and one below 0 for the sizes (DIMSCALE, DIMASZ, DIMEXO, DIMDLI,
// DIMEXE, DIMRND, DIMDLE, DIMTXT, DIMTSZ, DIMALTF, DIMTFAC).
ORVA_AUTO_API bool autoDimRealRefused(OdDbDimVar var, double value);

// The arrow name of each DimArrowheadType value (0 the empty name of the default arrow; 20, the user's
// block, has none: null).
ORVA_AUTO_API const char16_t* ArrowheadBlockName(int32_t type);

// The base of the symbol-table record wrappers: Name of the record (dimension style, layer, linetype,
// registered application, text style, UCS, view or viewport record, tried in this order).
class ORVA_AUTO_API CAutoTableItem : public CAutoDbItem, public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaTableItem> {
public:
  BEGIN_COM_MAP(CAutoTableItem)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaTableItem)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  // A name the kit refuses is E_INVALIDARG, the record unchanged.
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
};

// The rename of a symbol-table record (the body of Name put): a name the kit refuses is E_INVALIDARG;
// an object that is no record is left as it is (S_OK).
ORVA_AUTO_API HRESULT putRecordName(const OdDbObjectPtr& object, BSTR Name);

#define AUTO_TABLEITEM_FORWARDERS(Base)                                                  \
  AUTO_DBITEM_FORWARDERS(Base)                                                           \
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { return Base::get_Name(p); }    \
  HRESULT STDMETHODCALLTYPE put_Name(BSTR v) override { return Base::put_Name(v); }

#define AUTO_DIMSTYLE_DECLARE(Name, T)                      \
  HRESULT STDMETHODCALLTYPE get_##Name(T* pVal) override; \
  HRESULT STDMETHODCALLTYPE put_##Name(T value) override;

// One dimension style record (OdDbDimStyleTableRecord): its 55 variables, read and written on the record
// itself. A held object of another class is E_INVALIDARG, any other kit refusal E_FAIL, nothing changed.
class ORVA_AUTO_API CAutoDimensionStyle
    : public CAutoTableItem,
      public ATL::CComCoClass<CAutoDimensionStyle, &ORVA_AUTOMATION::CLSID_DimensionStyle>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDimensionStyle> {
public:
  BEGIN_COM_MAP(CAutoDimensionStyle)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDimensionStyle)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDimensionStyle)
  COM_INTERFACE_ENTRY_CHAIN(CAutoTableItem)
  END_COM_MAP()

  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)

  // Holds the given record without a class test; none: E_INVALIDARG (document and parent set).
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_DIMSTYLE_MEMBERS(AUTO_DIMSTYLE_DECLARE)
};

// The drawing's dimension styles: a live view of its dimension-style table.
class ORVA_AUTO_API CAutoDimensionStyles
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoDimensionStyles, &ORVA_AUTOMATION::CLSID_DimensionStyles>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDimensionStyles> {
public:
  BEGIN_COM_MAP(CAutoDimensionStyles)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDimensionStyles)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDimensionStyles)
  END_COM_MAP()

  COrvaDoc* document() const { return m_document; }
  void setDocument(COrvaDoc* document) { m_document = document; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaDimensionStyle** pVal) override;
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, ORVA_AUTOMATION::IOrvaDimensionStyle** pVal) override;

private:
  AutoDocLink m_document;  // not owned: null once the drawing closes
};

class ORVA_AUTO_API CAutoEnumDimensionStyles
    : public CAutoEnumCollectionT<CAutoEnumDimensionStyles, ORVA_AUTOMATION::IOrvaDimensionStyles> {
public:
  // Item of a VT_I4 position queried for IDispatch; a failing Item ends the walk, keeping what was filled.
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaDimensionStyles* styles, int32_t position, IDispatch** item, bool& end);
};
