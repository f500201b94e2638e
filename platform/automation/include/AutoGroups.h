// Groups: the collection over the drawing's group dictionary, the wrapper of one group and the walk of its
// members. Members are handed out as generic entity wrappers whatever their kind; the group has setters
// only, each acting on every member through the kit.
#pragma once

#include "AutoLayouts.h"

// One group (OdDbGroup).
class ORVA_AUTO_API CAutoGroup : public CAutoDbItem,
                                 public ATL::CComCoClass<CAutoGroup, &ORVA_AUTOMATION::CLSID_Group>,
                                 public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaGroup> {
public:
  BEGIN_COM_MAP(CAutoGroup)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaGroup)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaGroup)
  COM_INTERFACE_ENTRY_CHAIN(CAutoDbItem)
  END_COM_MAP()

  // A group (another class: E_INVALIDARG); none given: a new group in no drawing.
  virtual HRESULT Init(COrvaDoc* document, IDispatch* parent, const OdDbObjectPtr& object);

  AUTO_DBITEM_FORWARDERS(CAutoDbItem)
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  // A name the kit refuses (in use by another group, empty) is E_FAIL, the group keeps its name.
  HRESULT STDMETHODCALLTYPE put_Name(BSTR Name) override;
  // The member at the position (from 0), opened for write, as a generic entity whose parent is the
  // group's own parent; out of range or an empty group: E_INVALIDARG.
  HRESULT STDMETHODCALLTYPE Item(int32_t Index, ORVA_AUTOMATION::IOrvaEntity** pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Layer(BSTR Layer) override;
  HRESULT STDMETHODCALLTYPE put_Linetype(BSTR Linetype) override;
  HRESULT STDMETHODCALLTYPE put_LinetypeScale(double LinetypeScale) override;
  // Only VARIANT_TRUE makes the members visible.
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Visible) override;
  HRESULT STDMETHODCALLTYPE Highlight(VARIANT_BOOL HighlightFlag) override;
  HRESULT STDMETHODCALLTYPE put_PlotStyleName(BSTR PlotStyleName) override;
  HRESULT STDMETHODCALLTYPE put_Lineweight(ORVA_AUTOMATION::OvLineWeight Lineweight) override;
  // Objects must be exactly an array of dispatch pointers (VT_ARRAY | VT_DISPATCH, not by reference:
  // else E_INVALIDARG, nothing changed). Elements that are no database item of the drawing are passed
  // over; what the kit refuses (an entity twice, a non-member removed) too: S_OK.
  HRESULT STDMETHODCALLTYPE AppendItems(VARIANT Objects) override;
  HRESULT STDMETHODCALLTYPE RemoveItems(VARIANT Objects) override;
  // The group reopened for read, then for write.
  HRESULT STDMETHODCALLTYPE Update() override;
  HRESULT STDMETHODCALLTYPE put_color(ORVA_AUTOMATION::IOrvaColor* color) override;

private:
  template <class F>
  HRESULT eachElement(const VARIANT& objects, F&& f);
};

// The members of one group: Count and Item at each position, the entity stored as Item gives it; an Item
// that fails clears what this call filled and is E_FAIL.
class ORVA_AUTO_API CAutoEnumGroupEnts : public CAutoEnumCollectionT<CAutoEnumGroupEnts, ORVA_AUTOMATION::IOrvaGroup> {
public:
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaGroup* group, int32_t position, IDispatch** item, bool& end);
};

class ORVA_AUTO_API CAutoEnumGroups
    : public CAutoEnumTableT<CAutoEnumGroups, ORVA_AUTOMATION::IOrvaGroups, ORVA_AUTOMATION::IOrvaGroup> {};
struct CAutoGroupsTraits {
  using Wrapper = CAutoGroup;
  using Enum = CAutoEnumGroups;
  static constexpr HRESULT itemBindFailure = S_OK;
  // The group dictionary, made when missing.
  static OdDbObjectId dictionaryId(OdDbDatabase* database);
};

// The drawing's groups, in the alphabetical order of their names (not the order they were made in).
class ORVA_AUTO_API CAutoGroups
    : public CAutoDictionaryCollectionT<CAutoGroups, ORVA_AUTOMATION::IOrvaGroups, &ORVA_AUTOMATION::CLSID_Groups,
                                        ORVA_AUTOMATION::IOrvaGroup, CAutoGroupsTraits> {
public:
  // A new empty group under the name (the dictionary's rule for a name in use), handed out opened for
  // read.
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaGroup** pVal) override;
};
