// The documents of the automation server: the document object of one open drawing (coclass Document)
// with its events, the documents collection with its enumerator, and the document preferences.
#pragma once

#include <functional>
#include <map>

#include "AutoDocLink.h"
#include "AutoEnumCursor.h"
#include "AutoRecordWalk.h"
#include "OrvaAuto.h"
#include "Orvalis.h"
#include "OvDoc.h"

// One enumerator design for the collections of the document side, on the walk of AutoEnumCursor: Skip
// stops at the Count (S_FALSE); Clone keeps the walk. Self gives
// `static HRESULT fetch(Collection*, int32_t position, IDispatch** item, bool& end)`, as AutoEnumCursor::Fetch.
template <class Self, class Collection>
class CAutoEnumCollectionT : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>, public IEnumVARIANT {
public:
  // The map names Self rather than this template, because ATL computes the interface offsets from
  // the class named here and the object that gets created is a CComObject<Self>.
  BEGIN_COM_MAP(Self)
  COM_INTERFACE_ENTRY(IEnumVARIANT)
  END_COM_MAP()

  virtual ~CAutoEnumCollectionT() {
    // Gives back the one reference Init took; the pointer is still null when Init never ran or was
    // given no collection.
    if (m_collection) m_collection->Release();
  }
  // Holds the collection (counted) at a position.
  void Init(Collection* collection, int32_t position = 0) {
    // The new collection gains its reference before the old one loses its own. If Init is called
    // again with the collection already held, the other order could drop the last reference and
    // leave m_collection pointing at a destroyed object.
    if (collection) collection->AddRef();
    if (m_collection) m_collection->Release();
    m_collection = collection;
    m_cursor.start(position);
  }
  // Prepares the caller's array and reads the collection's size, then leaves the walk to m_cursor,
  // which gets its items through fetcher(). The size is read again on every call and not kept from
  // Init, so documents opened or closed between two calls change the total the cursor is given.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
    // Zeroed before the argument test, so a caller that passes fetched reads 0 even when the call
    // returns E_POINTER.
    if (fetched) *fetched = 0;
    // A null array is accepted only when nothing is asked for: Next(0, nullptr) gets past this
    // line, Next(1, nullptr) does not.
    if (count && !items) return E_POINTER;
    // Every slot becomes VT_EMPTY before the first return that follows, so the caller can run
    // VariantClear over the whole array whatever the result. VariantInit does not free old
    // contents, so the slots must not hold values the caller still needs to release.
    for (ULONG i = 0; i < count; ++i) VariantInit(&items[i]);
    int32_t total = 0;
    // An enumerator that was never bound, or whose collection can't give its count, looks like one
    // at its end: S_FALSE with no items. A client's loop then finishes without an error.
    if (!m_collection || FAILED(m_collection->get_Count(&total))) return S_FALSE;
    return m_cursor.next(total, fetcher(), count, items, fetched, holder());
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    // Starts at 0, so a get_Count that fails without writing makes the cursor see an empty
    // collection. Unlike Next, Skip does not test the result of get_Count.
    int32_t total = 0;
    if (m_collection) m_collection->get_Count(&total);
    // Without a collection there is nothing to pass over, so Skip(0) is S_OK and Skip(3) is
    // S_FALSE; with one, the cursor decides.
    return m_collection ? m_cursor.skip(total, fetcher(), count, holder()) : count ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    // Only the cursor goes back. The collection stays bound, and since no items are kept here, a
    // second pass reads it afresh.
    m_cursor.reset();
    return S_OK;
  }
  // Makes a second enumerator on the same collection, with its own counted reference and its own
  // cursor, so the two advance independently afterwards.
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = nullptr;
    // CreateInstance returns an object with a reference count of 0. The QueryInterface at the end
    // gives it the first reference, which is the one the caller owns.
    ATL::CComObject<Self>* copy = nullptr;
    if (FAILED(ATL::CComObject<Self>::CreateInstance(&copy))) return E_FAIL;
    copy->Init(m_collection);
    // Has to come after Init, which starts the copy's cursor at position 0. In the reverse order,
    // the clone of an enumerator that stands at position 5 would begin at 0 again.
    copy->m_cursor = m_cursor;
    return copy->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(pVal));
  }

  // The walk, for what it cost.
  const AutoEnumCursor& cursor() const { return m_cursor; }

protected:
  // Wraps the static Self::fetch in the callback form the cursor takes. The lambda captures this
  // and reads m_collection when it is called, so it must not be kept longer than the enumerator
  // lives.
  AutoEnumCursor::Fetch fetcher() {
    return [this](int32_t position, IDispatch** item, bool& end) { return Self::fetch(m_collection, position, item, end); };
  }
  // What tells the walk whether the collection still holds an object; none by default (see Holds).
  virtual AutoEnumCursor::Holds holder() { return {}; }
  // A counted reference, null until Init.
  Collection* m_collection = nullptr;
  // Clone copies it by assignment, so whatever it holds must stay valid in another enumerator on
  // the same collection.
  AutoEnumCursor m_cursor;
};

// The object clients script a drawing through, and the source of its events. It is created
// unbound, tied to a host drawing by Init and cut loose by Detach, while clients may go on holding
// references; so a member can run at a time when there is no drawing behind it and has to test
// m_document first.
class ORVA_AUTO_API CAutoDoc : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                               public ATL::CComCoClass<CAutoDoc, &ORVA_AUTOMATION::CLSID_Document>,
                               public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDocument>,
                               public ISupportErrorInfo,
                               public ATL::IProvideClassInfo2Impl<&ORVA_AUTOMATION::CLSID_Document,
                                                                  &ORVA_AUTOMATION::DIID__EOrvaDocument>,
                               public ATL::IConnectionPointContainerImpl<CAutoDoc>,
                               public ATL::IConnectionPointImpl<CAutoDoc, &ORVA_AUTOMATION::DIID__EOrvaDocument> {
public:
  CAutoDoc();
  virtual ~CAutoDoc();
  // A member-wise copy would duplicate the raw interface pointers below without an AddRef, so
  // copying is ruled out for construction and assignment alike.
  CAutoDoc(const CAutoDoc&) = delete;
  CAutoDoc& operator=(const CAutoDoc&) = delete;

  // IConnectionPoint is not listed because a client does not query the document for it: it asks
  // IConnectionPointContainer, which finds the event interface in the connection point map.
  BEGIN_COM_MAP(CAutoDoc)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDocument)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDocument)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CAutoDoc)
  CONNECTION_POINT_ENTRY(ORVA_AUTOMATION::DIID__EOrvaDocument)
  END_CONNECTION_POINT_MAP()
  IConnectionPoint* _CPFor(const IID&) { return connectionPoint(); }

  // Binds the object to its host document; S_OK.
  HRESULT Init(COrvaDoc* document);
  // The host document went: every member that needs it answers E_FAIL from now on.
  void Detach() {
    // The walks are keyed by object ids of the drawing that is closing, so they are dropped
    // together with the pointer. m_modelSpace, m_paperSpace and m_selectionSets are not touched
    // here. A second call changes nothing.
    m_document = nullptr;
    m_recordWalks.clear();
    m_entryWalks.clear();
  }
  // Null before Init and after Detach, so callers must test it on each use and not keep the result
  // across a close.
  COrvaDoc* document() const { return m_document; }
  // Where the positional reads of the table of that id stand, kept with the document: the collections
  // are made anew by every getter.
  AutoRecordWalk& recordWalk(const OdDbObjectId& table) { return m_recordWalks[table]; }
  // The same for a dictionary or a group of that id.
  AutoEntryWalk& entryWalk(const OdDbObjectId& source) { return m_entryWalks[source]; }
  // ATL calls this while the object is being created, before the creator gets its pointer and so
  // before Init: m_document is still null here. A failing result makes the creation itself fail.
  HRESULT FinalConstruct();
  // A new host selection set (hostSet) holding the entities of an automation set: E_INVALIDARG for a set
  // whose Count fails or is 0, or that holds no live entity of the document's drawing; items that are no
  // entities of that drawing (erased since, of another document) are skipped.
  static HRESULT buildHostSelectionSet(ORVA_AUTOMATION::IOrvaSelectionSet* set, int64_t hostSet[2],
                                       COrvaDoc* document);

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

  // IOrvaDocument
  HRESULT STDMETHODCALLTYPE get_Active(VARIANT_BOOL* pVal) override;
  // The signatures from here on must match IOrvaDocument exactly. With override, a parameter that
  // drifts from the interface is a compile error instead of a new, unrelated virtual method.
  HRESULT STDMETHODCALLTYPE get_ActiveDimStyle(ORVA_AUTOMATION::IOrvaDimensionStyle** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveDimStyle(ORVA_AUTOMATION::IOrvaDimensionStyle* ActiveDimStyle) override;
  HRESULT STDMETHODCALLTYPE get_ActiveLayer(ORVA_AUTOMATION::IOrvaLayer** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveLayer(ORVA_AUTOMATION::IOrvaLayer* ActiveLayer) override;
  HRESULT STDMETHODCALLTYPE get_ActiveLinetype(ORVA_AUTOMATION::IOrvaLinetype** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveLinetype(ORVA_AUTOMATION::IOrvaLinetype* ActiveLinetype) override;
  HRESULT STDMETHODCALLTYPE get_ActiveSelectionSet(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE get_ActiveSpace(ORVA_AUTOMATION::PMSpace* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveSpace(ORVA_AUTOMATION::PMSpace ActiveSpace) override;
  HRESULT STDMETHODCALLTYPE get_ActiveTextStyle(ORVA_AUTOMATION::IOrvaTextStyle** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveTextStyle(ORVA_AUTOMATION::IOrvaTextStyle* ActiveTextStyle) override;
  HRESULT STDMETHODCALLTYPE get_ActiveUCS(ORVA_AUTOMATION::IOrvaUserCoordSystem** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveUCS(ORVA_AUTOMATION::IOrvaUserCoordSystem* ActiveUCS) override;
  HRESULT STDMETHODCALLTYPE get_ActiveViewport(ORVA_AUTOMATION::IOrvaViewport** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveViewport(ORVA_AUTOMATION::IOrvaViewport* ActiveViewport) override;
  HRESULT STDMETHODCALLTYPE get_Blocks(ORVA_AUTOMATION::IOrvaBlocks** pVal) override;
  HRESULT STDMETHODCALLTYPE get_DimensionStyles(ORVA_AUTOMATION::IOrvaDimensionStyles** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Layers(ORVA_AUTOMATION::IOrvaLayers** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Linetypes(ORVA_AUTOMATION::IOrvaLinetypes** pVal) override;
  HRESULT STDMETHODCALLTYPE get_RegisteredApplications(ORVA_AUTOMATION::IOrvaRegisteredApplications** pVal) override;
  HRESULT STDMETHODCALLTYPE get_SelectionSets(ORVA_AUTOMATION::IOrvaSelectionSets** pVal) override;
  HRESULT STDMETHODCALLTYPE get_TextStyles(ORVA_AUTOMATION::IOrvaTextStyles** pVal) override;
  HRESULT STDMETHODCALLTYPE get_UserCoordinateSystems(ORVA_AUTOMATION::IOrvaUserCoordSystems** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Viewports(ORVA_AUTOMATION::IOrvaViewports** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Views(ORVA_AUTOMATION::IOrvaViews** pVal) override;
  HRESULT STDMETHODCALLTYPE get_ModelSpace(ORVA_AUTOMATION::IOrvaModelSpace** pVal) override;
  HRESULT STDMETHODCALLTYPE get_PaperSpace(ORVA_AUTOMATION::IOrvaPaperSpace** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocuments** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Preferences(ORVA_AUTOMATION::IOrvaDocumentPreferences** pVal) override;
  // By the COM rule for strings handed out, the caller owns the returned BSTR and frees it with
  // SysFreeString; the same holds for the other BSTR getters.
  HRESULT STDMETHODCALLTYPE get_FullName(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Path(BSTR* pVal) override;
  // VARIANT_BOOL is a 16-bit type whose true value is -1, not 1, so results are to be compared
  // with VARIANT_FALSE or VARIANT_TRUE and never with 1.
  HRESULT STDMETHODCALLTYPE get_ReadOnly(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Saved(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE get_MSpace(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_MSpace(VARIANT_BOOL MSpace) override;
  HRESULT STDMETHODCALLTYPE get_SnapOn(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_SnapOn(VARIANT_BOOL SnapOn) override;
  HRESULT STDMETHODCALLTYPE get_ElevationModelSpace(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ElevationModelSpace(double Elevation) override;
  HRESULT STDMETHODCALLTYPE get_ElevationPaperSpace(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ElevationPaperSpace(double Elevation) override;
  HRESULT STDMETHODCALLTYPE get_Limits(ORVA_AUTOMATION::IOrvaPoints** pVal) override;
  HRESULT STDMETHODCALLTYPE put_Limits(ORVA_AUTOMATION::IOrvaPoints* Limits) override;
  HRESULT STDMETHODCALLTYPE get_Utility(ORVA_AUTOMATION::IOrvaUtility** pVal) override;
  HRESULT STDMETHODCALLTYPE Activate() override;
  HRESULT STDMETHODCALLTYPE Close(VARIANT_BOOL SaveChanges, BSTR File) override;
  HRESULT STDMETHODCALLTYPE Export(BSTR FileName, BSTR Extension, ORVA_AUTOMATION::IOrvaSelectionSet* SelectionSet) override;
  HRESULT STDMETHODCALLTYPE Import(BSTR FileName, ORVA_AUTOMATION::IOrvaPoint* InsertionPoint, double ScaleFactor) override;
  HRESULT STDMETHODCALLTYPE NewWindow() override;
  HRESULT STDMETHODCALLTYPE PrintDrawing(int16_t nCopies) override;
  HRESULT STDMETHODCALLTYPE PrintPreview() override;
  HRESULT STDMETHODCALLTYPE Save() override;
  HRESULT STDMETHODCALLTYPE SaveAs(BSTR SaveFile, ORVA_AUTOMATION::FileVersions Version) override;
  HRESULT STDMETHODCALLTYPE WBlock(BSTR FileName, ORVA_AUTOMATION::IOrvaSelectionSet* SelectionSet, ORVA_AUTOMATION::IOrvaPoint* Origin) override;
  // The caller owns what the VARIANT receives and releases it with VariantClear, as it may carry a
  // string, an array or an object.
  HRESULT STDMETHODCALLTYPE GetVariable(BSTR Name, VARIANT* pVal) override;
  // Value is an input passed by value: it still belongs to the caller, so an implementation that
  // wants to keep a string or object from it must take its own copy or reference.
  HRESULT STDMETHODCALLTYPE SetVariable(BSTR Name, VARIANT Value) override;
  HRESULT STDMETHODCALLTYPE GetLispVariable(BSTR Name, VARIANT* pVal) override;
  HRESULT STDMETHODCALLTYPE SetLispVariable(BSTR Name, VARIANT Value) override;
  HRESULT STDMETHODCALLTYPE EvaluateLispExpression(BSTR LispExpression, VARIANT* pVal) override;
  // The kind of object can't be told from the handle text, so the result is a plain IDispatch and
  // the client queries it for the interface it needs.
  HRESULT STDMETHODCALLTYPE HandleToObject(BSTR Handle, IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE PurgeAll() override;
  HRESULT STDMETHODCALLTYPE Regen(ORVA_AUTOMATION::WhichViewport Viewports) override;
  HRESULT STDMETHODCALLTYPE LoadShapeFile(BSTR FileName) override;
  HRESULT STDMETHODCALLTYPE get_ActiveLayout(ORVA_AUTOMATION::IOrvaLayout** pVal) override;
  HRESULT STDMETHODCALLTYPE put_ActiveLayout(ORVA_AUTOMATION::IOrvaLayout* ActiveLayout) override;
  HRESULT STDMETHODCALLTYPE get_Layouts(ORVA_AUTOMATION::IOrvaLayouts** pVal) override;
  HRESULT STDMETHODCALLTYPE get_PlotConfigurations(ORVA_AUTOMATION::IOrvaPlotConfigurations** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Dictionaries(ORVA_AUTOMATION::IOrvaDictionaries** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Groups(ORVA_AUTOMATION::IOrvaGroups** pVal) override;

private:
  // These three are raw pointers that start null. Nothing releases them automatically, so code
  // that stores a counted interface here must also see to its Release.
  ORVA_AUTOMATION::IOrvaModelSpace* m_modelSpace = nullptr;
  ORVA_AUTOMATION::IOrvaPaperSpace* m_paperSpace = nullptr;
  ORVA_AUTOMATION::IOrvaSelectionSets* m_selectionSets = nullptr;
  COrvaDoc* m_document = nullptr;  // not owned: the host document outlives its automation object
  // Indexing creates a default walk the first time an id is asked for. References handed out by
  // recordWalk stay valid while other tables are added, since std::map does not move its elements,
  // but Detach's clear() ends them.
  std::map<OdDbObjectId, AutoRecordWalk> m_recordWalks;
  // Kept apart from the table walks because the value type differs, with the same lifetime rules
  // for the references entryWalk gives.
  std::map<OdDbObjectId, AutoEntryWalk> m_entryWalks;
};

// The automation object of a host document and its release when the document closes: what Orva.exe hands
// ovhost::setDocumentAutomation. The objects are made inside the server, whose type library they answer
// with.
ORVA_AUTO_API ovhost::DocumentAutomation autoDocumentAutomation();

// The open drawings as a collection. CAutoEnumDocuments works on it purely through get_Count and
// Item, so those two must agree on which positions exist; Init has to supply the template before
// members that use it are called.
class ORVA_AUTO_API CAutoDocuments : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
                                     public ATL::CComCoClass<CAutoDocuments, &ORVA_AUTOMATION::CLSID_Documents>,
                                     public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDocuments> {
public:
  BEGIN_COM_MAP(CAutoDocuments)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDocuments)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDocuments)
  END_COM_MAP()

  void Init(COrvaDocTemplate* docTemplate) { m_template = docTemplate; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  // Automation clients call this for a For Each loop; the result is typed IUnknown and the client
  // queries it for IEnumVARIANT.
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE Add(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE CloseAll(VARIANT_BOOL AskSave) override;
  // CAutoEnumDocuments passes the position as a VT_I4, so that form must keep working whatever
  // other kinds of index are accepted. A failure here also ends an enumeration.
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE Open(BSTR File, VARIANT_BOOL ReadOnly, ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE SaveAll() override;

private:
  // Null until Init. No closing notice resets it, as happens for a link to a document, so the
  // template has to outlive this collection.
  COrvaDocTemplate* m_template = nullptr;  // not owned
};

// Passes itself as Self, which lets the base call fetch without a virtual function. It does not
// override holder(), so the walk gets no test of whether a document is still in the collection.
class ORVA_AUTO_API CAutoEnumDocuments
    : public CAutoEnumCollectionT<CAutoEnumDocuments, ORVA_AUTOMATION::IOrvaDocuments> {
public:
  // Item of a VT_I4 position queried for IDispatch; a failing Item ends the walk.
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaDocuments* documents, int32_t position, IDispatch** item, bool& end);
};

// Settings of one drawing as a separate object that a client may hold longer than the drawing is
// open. Unlike CAutoDoc, which is told through Detach, it learns of the close through its
// AutoDocLink.
class ORVA_AUTO_API CAutoDocPreferences
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoDocPreferences, &ORVA_AUTOMATION::CLSID_DocumentPreferences>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDocumentPreferences> {
public:
  BEGIN_COM_MAP(CAutoDocPreferences)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDocumentPreferences)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDocumentPreferences)
  END_COM_MAP()

  HRESULT Init(COrvaDoc* document) {
    // This runs AutoDocLink's own assignment, not a pointer copy. It binds the link to the
    // document, which is what lets AutoDocLink::documentClosed set it to null later.
    m_document = document;
    // Succeeds for a null document too; the object is then simply unbound.
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get_ContourLinesPerSurface(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ContourLinesPerSurface(int32_t Lines) override;
  HRESULT STDMETHODCALLTYPE get_DisplaySilhouette(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_DisplaySilhouette(VARIANT_BOOL Display) override;
  HRESULT STDMETHODCALLTYPE get_MaxActiveViewports(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_MaxActiveViewports(int32_t Count) override;
  HRESULT STDMETHODCALLTYPE get_ObjectSnapMode(ORVA_AUTOMATION::ObjectSnapMode* pVal) override;
  HRESULT STDMETHODCALLTYPE put_ObjectSnapMode(ORVA_AUTOMATION::ObjectSnapMode Mode) override;
  HRESULT STDMETHODCALLTYPE get_RenderSmoothness(double* pVal) override;
  HRESULT STDMETHODCALLTYPE put_RenderSmoothness(double Smoothness) override;
  HRESULT STDMETHODCALLTYPE get_SegmentPerPolyline(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_SegmentPerPolyline(int32_t Segments) override;
  HRESULT STDMETHODCALLTYPE get_SolidFill(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_SolidFill(VARIANT_BOOL Fill) override;
  HRESULT STDMETHODCALLTYPE get_TextFrameDisplay(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TextFrameDisplay(VARIANT_BOOL Display) override;
  HRESULT STDMETHODCALLTYPE get_XRefLayerVisibility(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_XRefLayerVisibility(VARIANT_BOOL Visible) override;

private:
  // Converts to COrvaDoc* by itself, so members use it like a pointer and must test it for null on
  // every call. Because the link can't be copied, neither can this class.
  AutoDocLink m_document;  // not owned: null once the drawing closes
};
