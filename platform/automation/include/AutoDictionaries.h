// Dictionaries and extended records: the collection over the drawing's named-objects dictionary, the
// wrapper of any dictionary (the extension dictionaries too) and the wrapper of an extended record. A
// dictionary hands its entries out as extended-record wrappers or as generic database items, never as
// wrappers of a more specific class.
#pragma once

#include "AutoLayouts.h"

// One dictionary (OdDbDictionary): its entries by key or position, added, removed, renamed and replaced.
class ORVA_AUTO_API CAutoDictionary : public CAutoDbItem,
                                      public ATL::CComCoClass<CAutoDictionary, &ORVA_AUTOMATION::CLSID_Dictionary>,
                                      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaDictionary> {
public:
  BEGIN_COM_MAP(CAutoDictionary)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaDictionary)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaDictionary)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  // A dictionary (another class: E_INVALIDARG); none given: a new one in no drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)
  // The key under which the dictionary stands in its owner; no owner, one that is no dictionary, or an
  // empty key: E_FAIL.
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  // A key the owner uses already is E_FAIL with both entries as they were.
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
  // A class name the kit has no database object for, or one of an entity, is E_INVALIDARG, nothing
  // stored.
  HRESULT STDMETHODCALLTYPE AddObject(BSTR Keyword, BSTR ObjectName, IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE GetName(IDispatch* Object, BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE GetObject(BSTR Name, IDispatch** pVal) override;
  // The entry leaves the dictionary; its object stays.
  HRESULT STDMETHODCALLTYPE Remove(BSTR Name, IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE Rename(BSTR OldName, BSTR NewName) override;
  // The object stored under the key (the key need not exist); the dictionary itself or one that owns it
  // is E_INVALIDARG: a dictionary never holds itself.
  HRESULT STDMETHODCALLTYPE Replace(BSTR OldName, IDispatch* pObj) override;
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE AddXRecord(BSTR Keyword, ORVA_AUTOMATION::IOrvaXRecord** pVal) override;

  // An entry's wrapper, its parent this dictionary: an extended record's own, else a generic database
  // item. E_INVALIDARG without an object.
  HRESULT wrapEntry(const OdDbObjectPtr& entry, IDispatch** pVal);

private:
  IDispatch* self() { return static_cast<ORVA_AUTOMATION::IOrvaDictionary*>(this); }
};

// One extended record (OdDbXrecord): its key in its owner dictionary and its data.
class ORVA_AUTO_API CAutoXRecord : public CAutoDbItem,
                                   public ATL::CComCoClass<CAutoXRecord, &ORVA_AUTOMATION::CLSID_XRecord>,
                                   public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaXRecord> {
public:
  BEGIN_COM_MAP(CAutoXRecord)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaXRecord)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaXRecord)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)
  // The key in the owner dictionary (an empty one as it is); no owner dictionary: E_FAIL.
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
  // As GetXData builds its arrays; a record without data gives both empty.
  HRESULT STDMETHODCALLTYPE GetXRecordData(VARIANT* XRecordDataType, VARIANT* XRecordDataValue) override;
  // Any chain the builder makes, an empty one too; arrays it refuses are E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE SetXRecordData(VARIANT XRecordDataType, VARIANT XRecordDataValue) override;
  HRESULT STDMETHODCALLTYPE get_TranslateIDs(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_TranslateIDs(VARIANT_BOOL value) override;
};

// The entries of one dictionary: its Count and Item at each position, the dispatch Item gives stored as
// it is; an Item that fails clears what this call filled and is E_FAIL.
class ORVA_AUTO_API CAutoEnumDictionaryObjs
    : public CAutoEnumCollectionT<CAutoEnumDictionaryObjs, ORVA_AUTOMATION::IOrvaDictionary> {
public:
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaDictionary* dictionary, int32_t position, IDispatch** item, bool& end);
};

// The named-objects dictionary's dictionaries: Count counts every entry, Item refuses one that is no
// dictionary (E_INVALIDARG), and the enumerator passes over those, so a walk reaches every dictionary.
class ORVA_AUTO_API CAutoEnumDictionaries
    : public CAutoEnumCollectionT<CAutoEnumDictionaries, ORVA_AUTOMATION::IOrvaDictionaries> {
public:
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaDictionaries* collection, int32_t position, IDispatch** item, bool& end);
};
struct CAutoDictionariesTraits {
  using Wrapper = CAutoDictionary;
  using Enum = CAutoEnumDictionaries;
  static constexpr HRESULT itemBindFailure = S_OK;
  static OdDbObjectId dictionaryId(OdDbDatabase* database);
};

class ORVA_AUTO_API CAutoDictionaries
    : public CAutoDictionaryCollectionT<CAutoDictionaries, ORVA_AUTOMATION::IOrvaDictionaries,
                                        &ORVA_AUTOMATION::CLSID_Dictionaries, ORVA_AUTOMATION::IOrvaDictionary,
                                        CAutoDictionariesTraits> {
public:
  // A new dictionary under the name (the kit's rule for a name in use), handed out opened for read.
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaDictionary** pVal) override;
};

// The extended-data arrays of a chain: group codes (VT_I2) and values (VT_VARIANT) from 0; no chain
// leaves both empty. E_FAIL when an array or a point cannot be made.
ORVA_AUTO_API HRESULT ResBufToXDataVariants(const OdResBuf* chain, VARIANT* types, VARIANT* values);
// The id a client's database item stands for (its _handitem token looked up in the drawing); E_FAIL when
// it is no database item of this server's kind, a wrapper of another drawing's object, or the drawing has no
// such object.
ORVA_AUTO_API HRESULT IdOfDbItem(IDispatch* object, OdDbDatabase* database, OdDbObjectId& id);
