// The symbol-table collections of a drawing (blocks, views, viewports, layers, linetypes, text styles,
// coordinate systems, registered applications) with their enumerators, and the record wrappers they hand
// out. A collection holds only its host document and opens the table anew in every member; every Item or
// Add makes a new wrapper.
#pragma once

#include "AutoApp.h"
#include "AutoDimension.h"
#include "AutoDoc.h"
#include "AutoEntities.h"
#include "DbSymbolTable.h"
#include "../entities/EntityUtil.h"

namespace autotab {
using TableIdOf = OdDbObjectId (OdDbDatabase::*)() const;

// The number of records the table's iterator visits, erased ones skipped. E_FAIL without a drawing.
// The document's walk of the dictionary or group of that id; own when the document has no automation
// object (a walk of the caller's, made anew each time).
ORVA_AUTO_API AutoEntryWalk& entryWalkOf(COrvaDoc* document, const OdDbObjectId& source, AutoEntryWalk& own);
ORVA_AUTO_API HRESULT countRecords(COrvaDoc* document, TableIdOf table, int32_t* pVal);
// The key Index gives: a text is a name; else a value that converts to an integer a position; else one
// that converts to a text a name. False when it is neither.
ORVA_AUTO_API bool classifyIndex(const VARIANT& index, bool& byName, OdString& name, int32_t& position);
// The record Index names: a text is a name; else a value that converts to an integer a position in
// table order (E_INVALIDARG outside); else one that converts to a text a name. A name no record has, or
// no key at all: E_FAIL.
ORVA_AUTO_API HRESULT findRecord(COrvaDoc* document, TableIdOf table, const VARIANT& index, OdDbObjectId& id);
// Adds the record to the table, which gives its id. A name the table refuses (empty, in use) is
// E_INVALIDARG and nothing is added; any other kit refusal E_FAIL.
ORVA_AUTO_API HRESULT addRecord(COrvaDoc* document, TableIdOf table, OdDbSymbolTableRecord* record, OdDbObjectId& id);
// The collection's Parent: the document's automation object.
ORVA_AUTO_API HRESULT parentOf(COrvaDoc* document, ORVA_AUTOMATION::IOrvaDocument** pVal);
// Whether a client may give a record the name: one the host's commands take (at most 255 characters,
// none of <>/\":;?*|,=` , no blank at either end), also after a leading "*" (an anonymous block, "*U12")
// unless it would pass for a space ("*Model_Space", "*Paper_Space3", in any case). A "|" is refused as
// the host refuses it: the kit takes such a record for an external reference's, which detaching or
// reloading one of that name erases or renames.
ORVA_AUTO_API bool isRecordName(const OdString& name);
// Whether a record named current may take the name: its own unchanged, else one isRecordName takes.
ORVA_AUTO_API bool isRecordRename(const OdString& current, const OdString& name);

// A new wrapper W over the record of the id opened in mode, bound to document and parent, asked for I.
// A binding that fails answers bindFailure (or its own result when bindFailure is S_OK).
template <class W, class I>
HRESULT wrapRecord(COrvaDoc* document, IDispatch* parent, const OdDbObjectId& id, OdDb::OpenMode mode,
                   HRESULT bindFailure, I** pVal) {
  ATL::CComObject<W>* w = nullptr;
  if (FAILED(ATL::CComObject<W>::CreateInstance(&w)) || !w) return E_FAIL;
  w->AddRef();
  HRESULT hr = autoent::guarded([&]() -> HRESULT {
    OdDbObjectPtr record = id.safeOpenObject(mode);
    const HRESULT bound = w->Init(document, parent, record);
    return FAILED(bound) ? (bindFailure == S_OK ? bound : bindFailure) : S_OK;
  });
  if (SUCCEEDED(hr)) hr = w->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(pVal));
  w->Release();
  return hr;
}
}  // namespace autotab

// The enumerator of a table collection: Next, Skip, Reset and Clone of the family; an element is the
// collection's Item at a VT_I4 position asked for IDispatch.
template <class Self, class Collection, class Element>
class CAutoEnumTableT : public CAutoEnumCollectionT<Self, Collection> {
public:
  static HRESULT fetch(Collection* collection, int32_t position, IDispatch** item, bool& end) {
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = position;
    Element* element = nullptr;
    if (FAILED(collection->Item(index, &element)) || !element) {
      end = true;
      return E_FAIL;
    }
    const HRESULT hr = element->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(item));
    element->Release();
    return hr;
  }
};

// What every collection of a document's objects shares: the host document, Application, Parent and
// _NewEnum (an Enum bound to the collection's own interface at the first position).
template <class Self, class Interface, const CLSID* Clsid, class Enum>
class CAutoDocCollectionT : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                            public ATL::CComCoClass<Self, Clsid>,
                            public ATL::IDispatchImpl<Interface> {
public:
  BEGIN_COM_MAP(Self)
  COM_INTERFACE_ENTRY(Interface)
  COM_INTERFACE_ENTRY2(IDispatch, Interface)
  END_COM_MAP()

  COrvaDoc* document() const { return m_document; }
  void setDocument(COrvaDoc* document) { m_document = document; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override {
    return autoGetApplication(pVal);
  }
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override {
    return autotab::parentOf(m_document, pVal);
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    ATL::CComObject<Enum>* e = nullptr;
    if (FAILED(ATL::CComObject<Enum>::CreateInstance(&e)) || !e) return E_FAIL;
    e->AddRef();
    e->Init(static_cast<Interface*>(this), 0);
    const HRESULT hr = e->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(pVal));
    e->Release();
    return hr;
  }

protected:
  AutoDocLink m_document;  // not owned: null once the drawing closes (a client may hold the collection on)
};

// The members every table collection shares: Count and Item over the table of Traits (tableId, Wrapper,
// Enum), with the document collection's.
template <class Self, class Interface, const CLSID* Clsid, class Element, class Traits>
class CAutoTableCollectionT : public CAutoDocCollectionT<Self, Interface, Clsid, typename Traits::Enum> {
public:
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override {
    return autotab::countRecords(this->m_document, Traits::tableId(), pVal);
  }
  // Opened for write; a binding that fails is E_FAIL.
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, Element** pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    OdDbObjectId id;
    const HRESULT hr = autotab::findRecord(this->m_document, Traits::tableId(), Index, id);
    if (FAILED(hr)) return hr;
    return autotab::wrapRecord<typename Traits::Wrapper>(this->m_document, static_cast<Interface*>(this), id,
                                                         OdDb::kForWrite, E_FAIL, pVal);
  }

protected:
  // A new record of the name added to the table, handed out opened for read; a failing binding answers
  // its own result.
  template <class Record>
  HRESULT addNamed(BSTR Name, Element** pVal, OdSmartPtr<Record> record = OdSmartPtr<Record>()) {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    OdDbObjectId id;
    const OdString name = autoent::fromBstr(Name);
    if (!autotab::isRecordName(name)) return E_INVALIDARG;
    HRESULT hr = autoent::guarded([&]() -> HRESULT {
      if (record.isNull()) record = Record::createObject();
      record->setName(name);
      return S_OK;
    });
    if (SUCCEEDED(hr)) hr = autotab::addRecord(this->m_document, Traits::tableId(), record.get(), id);
    if (FAILED(hr)) return hr;
    return autotab::wrapRecord<typename Traits::Wrapper>(this->m_document, static_cast<Interface*>(this), id,
                                                         OdDb::kForRead, S_OK, pVal);
  }
};

// ---- record wrappers

// One record wrapper: its coclass and interface, the database-item and table-item members on the bases'
// bodies, and its Init, the binding with its record class.
#define AUTO_TABLE_RECORD_BEGIN(Class, Interface, Coclass)                                      \
  class ORVA_AUTO_API Class : public CAutoTableItem,                                            \
                              public ATL::CComCoClass<Class, &ORVA_AUTOMATION::CLSID_##Coclass>, \
                              public ATL::IDispatchImpl<ORVA_AUTOMATION::Interface> {           \
  public:                                                                                       \
    BEGIN_COM_MAP(Class)                                                                        \
    COM_INTERFACE_ENTRY(ORVA_AUTOMATION::Interface)                                             \
    COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::Interface)                                 \
    COM_INTERFACE_ENTRY_CHAIN(CAutoTableItem)                                                   \
    END_COM_MAP()                                                                               \
    /* The record of the class held (another class: E_INVALIDARG); none given: a new record in no \
       drawing. E_FAIL when none is held. */                                                    \
    virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

#define AUTO_PROPERTY(Name, T)                               \
  HRESULT STDMETHODCALLTYPE get_##Name(T* pVal) override;   \
  HRESULT STDMETHODCALLTYPE put_##Name(T value) override;
#define AUTO_INDEXED(Name, T)                                              \
  HRESULT STDMETHODCALLTYPE get_##Name(int32_t Index, T* pVal) override;  \
  HRESULT STDMETHODCALLTYPE put_##Name(int32_t Index, T value) override;

AUTO_TABLE_RECORD_BEGIN(CAutoView, IOrvaView, View)
  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)
  AUTO_PROPERTY(Center, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(Direction, ORVA_AUTOMATION::IOrvaVector*)
  AUTO_PROPERTY(Height, double)
  HRESULT STDMETHODCALLTYPE get_LensLength(double* pVal) override;
  AUTO_PROPERTY(Target, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(Width, double)
};

AUTO_TABLE_RECORD_BEGIN(CAutoViewport, IOrvaViewport, Viewport)
  AUTO_DBITEM_FORWARDERS(CAutoTableItem)
  // Its own pair, on the record as a viewport record.
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
  AUTO_PROPERTY(Center, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(Direction, ORVA_AUTOMATION::IOrvaVector*)
  AUTO_PROPERTY(GridOn, VARIANT_BOOL)
  AUTO_PROPERTY(Height, double)
  AUTO_PROPERTY(LowerLeftCorner, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(OrthoOn, VARIANT_BOOL)
  AUTO_PROPERTY(SnapBasePoint, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(SnapOn, VARIANT_BOOL)
  AUTO_PROPERTY(SnapRotationAngle, double)
  AUTO_PROPERTY(Target, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(UCSIconAtOrigin, VARIANT_BOOL)
  AUTO_PROPERTY(UCSIconOn, VARIANT_BOOL)
  AUTO_PROPERTY(UpperRightCorner, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(Width, double)
  HRESULT STDMETHODCALLTYPE GetGridSpacing(double* Xspacing, double* Yspacing) override;
  HRESULT STDMETHODCALLTYPE GetSnapSpacing(double* Xspacing, double* Yspacing) override;
  HRESULT STDMETHODCALLTYPE SetGridSpacing(double Xspacing, double Yspacing) override;
  HRESULT STDMETHODCALLTYPE SetSnapSpacing(double Xspacing, double Yspacing) override;
  HRESULT STDMETHODCALLTYPE SetView(ORVA_AUTOMATION::IOrvaView* View) override;
  HRESULT STDMETHODCALLTYPE Split(ORVA_AUTOMATION::ViewportSplitType NumWins) override;
};

AUTO_TABLE_RECORD_BEGIN(CAutoLayer, IOrvaLayer, Layer)
  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)
  AUTO_PROPERTY(color, ORVA_AUTOMATION::IOrvaColor*)
  AUTO_PROPERTY(Freeze, VARIANT_BOOL)
  AUTO_PROPERTY(LayerOn, VARIANT_BOOL)
  AUTO_PROPERTY(Linetype, BSTR)
  AUTO_PROPERTY(Lock, VARIANT_BOOL)
  AUTO_PROPERTY(Lineweight, ORVA_AUTOMATION::OvLineWeight)
  AUTO_PROPERTY(PlotStyleName, BSTR)
  AUTO_PROPERTY(Plottable, VARIANT_BOOL)
  AUTO_PROPERTY(ViewportDefault, VARIANT_BOOL)
};

AUTO_TABLE_RECORD_BEGIN(CAutoLinetype, IOrvaLinetype, Linetype)
  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)
  AUTO_PROPERTY(Description, BSTR)
  AUTO_PROPERTY(NumDashes, int32_t)
  AUTO_INDEXED(TextAt, BSTR)
  AUTO_PROPERTY(PatternLength, double)
  AUTO_INDEXED(DashLengthAt, double)
  AUTO_INDEXED(ShapeScaleAt, double)
  AUTO_INDEXED(ShapeNumberAt, int16_t)
  AUTO_INDEXED(ShapeRotationAt, double)
  HRESULT STDMETHODCALLTYPE get_ShapeOffsetAt(int32_t Index, VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ShapeOffsetAt(int32_t Index, VARIANT value) override;
  AUTO_INDEXED(ShapeStyleAt, ORVA_AUTOMATION::IOrvaTextStyle*)

private:
  bool sameDocument(ORVA_AUTOMATION::IOrvaTextStyle* style);
};

AUTO_TABLE_RECORD_BEGIN(CAutoTextStyle, IOrvaTextStyle, TextStyle)
  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** p) override {
    return CAutoTableItem::get_Application(p);
  }
  HRESULT STDMETHODCALLTYPE get_Document(ORVA_AUTOMATION::IOrvaDocument** p) override {
    return CAutoTableItem::get_Document(p);
  }
  HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** p) override { return CAutoTableItem::get_Parent(p); }
  HRESULT STDMETHODCALLTYPE get_Handle(BSTR* p) override { return CAutoTableItem::get_Handle(p); }
  HRESULT STDMETHODCALLTYPE _handitem(int32_t* p) override { return CAutoTableItem::_handitem(p); }
  HRESULT STDMETHODCALLTYPE SetXData(VARIANT t, VARIANT d) override { return CAutoTableItem::SetXData(t, d); }
  HRESULT STDMETHODCALLTYPE Delete() override { return CAutoTableItem::Delete(); }
  HRESULT STDMETHODCALLTYPE get_HasExtensionDictionary(VARIANT_BOOL* p) override {
    return CAutoTableItem::get_HasExtensionDictionary(p);
  }
  HRESULT STDMETHODCALLTYPE GetExtensionDictionary(ORVA_AUTOMATION::IOrvaDictionary** p) override {
    return CAutoTableItem::GetExtensionDictionary(p);
  }
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* p) override { return CAutoTableItem::get_Name(p); }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR v) override { return CAutoTableItem::put_Name(v); }
  // The extended data of every application on the text-style record (AppName is not used).
  HRESULT STDMETHODCALLTYPE GetXData(BSTR AppName, VARIANT* TypeArray, VARIANT* DataArray) override;
  AUTO_PROPERTY(BigFontFile, BSTR)
  AUTO_PROPERTY(FontFile, BSTR)
  AUTO_PROPERTY(Height, double)
  AUTO_PROPERTY(LastHeight, double)
  AUTO_PROPERTY(ObliqueAngle, double)
  AUTO_PROPERTY(Width, double)
  AUTO_PROPERTY(TextGenerationFlag, ORVA_AUTOMATION::TextFlag)
  AUTO_PROPERTY(Shape, VARIANT_BOOL)
};

AUTO_TABLE_RECORD_BEGIN(CAutoUCS, IOrvaUserCoordSystem, UserCoordSystem)
  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)
  AUTO_PROPERTY(Origin, ORVA_AUTOMATION::IOrvaPoint*)
  AUTO_PROPERTY(Xvector, ORVA_AUTOMATION::IOrvaVector*)
  AUTO_PROPERTY(Yvector, ORVA_AUTOMATION::IOrvaVector*)
  HRESULT STDMETHODCALLTYPE get_Zvector(ORVA_AUTOMATION::IOrvaVector** pVal) override;
  HRESULT STDMETHODCALLTYPE GetUCSMatrix(ORVA_AUTOMATION::IOrvaMatrix** pVal) override;
};

AUTO_TABLE_RECORD_BEGIN(CAutoRegisteredApplication, IOrvaRegisteredApplication, RegisteredApplication)
  AUTO_TABLEITEM_FORWARDERS(CAutoTableItem)
};

#undef AUTO_PROPERTY
#undef AUTO_INDEXED

// ---- collections

#define AUTO_TABLE_COLLECTION(Class, EnumClass, Interface, Coclass, Element, WrapperClass, TableId)                   \
  class Class;                                                                                            \
  class ORVA_AUTO_API EnumClass                                                                           \
      : public CAutoEnumTableT<EnumClass, ORVA_AUTOMATION::Interface, ORVA_AUTOMATION::Element> {};         \
  struct Class##Traits {                                                                                  \
    using Wrapper = WrapperClass;                                                                         \
    using Enum = EnumClass;                                                                      \
    static autotab::TableIdOf tableId() { return &OdDbDatabase::TableId; }                                \
  };                                                                                                      \
  class ORVA_AUTO_API Class                                                                               \
      : public CAutoTableCollectionT<Class, ORVA_AUTOMATION::Interface, &ORVA_AUTOMATION::CLSID_##Coclass, \
                                     ORVA_AUTOMATION::Element, Class##Traits>

AUTO_TABLE_COLLECTION(CAutoBlocks, CAutoEnumBlocks, IOrvaBlocks, Blocks, IOrvaBlock, CAutoBlock, getBlockTableId) {
public:
  // A new block record of the name with its origin at the point ((0, 0, 0) without one).
  HRESULT STDMETHODCALLTYPE Add(ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, BSTR Name,
                                ORVA_AUTOMATION::IOrvaBlock** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoViews, CAutoEnumViews, IOrvaViews, Views, IOrvaView, CAutoView, getViewTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaView** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoViewports, CAutoEnumViewports, IOrvaViewports, Viewports, IOrvaViewport, CAutoViewport, getViewportTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaViewport** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoLayers, CAutoEnumLayers, IOrvaLayers, Layers, IOrvaLayer, CAutoLayer, getLayerTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaLayer** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoLinetypes, CAutoEnumLinetypes, IOrvaLinetypes, Linetypes, IOrvaLinetype, CAutoLinetype, getLinetypeTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaLinetype** pVal) override;
  // The kit's loader over the file (found as the host finds files); a file it cannot read or that does
  // not define the name is E_FAIL.
  HRESULT STDMETHODCALLTYPE Load(BSTR LinetypeName, BSTR FileName) override;
};

AUTO_TABLE_COLLECTION(CAutoTextStyles, CAutoEnumTextStyles, IOrvaTextStyles, TextStyles, IOrvaTextStyle, CAutoTextStyle,
                      getTextStyleTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaTextStyle** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoUCSs, CAutoEnumUCSs, IOrvaUserCoordSystems, UserCoordSystems, IOrvaUserCoordSystem, CAutoUCS,
                      getUCSTableId) {
public:
  // The axes are given as points on them: each stored axis is its point less the origin.
  HRESULT STDMETHODCALLTYPE Add(ORVA_AUTOMATION::IOrvaPoint* Origin, ORVA_AUTOMATION::IOrvaVector* XAxis,
                                ORVA_AUTOMATION::IOrvaVector* YAxis, BSTR Name,
                                ORVA_AUTOMATION::IOrvaUserCoordSystem** pVal) override;
};

AUTO_TABLE_COLLECTION(CAutoRegisteredApplications, CAutoEnumRegisteredApplications, IOrvaRegisteredApplications, RegisteredApplications,
                      IOrvaRegisteredApplication, CAutoRegisteredApplication, getRegAppTableId) {
public:
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaRegisteredApplication** pVal) override;
};

#undef AUTO_TABLE_COLLECTION
