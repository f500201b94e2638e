// Selection sets of a document: named lists of entity wrappers filled by the host's selection (with
// group-code filters) or by hand, the document's collection of them, and their enumerators.
#pragma once

#include <string>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "AutoDoc.h"
#include "AutoDocLink.h"
#include "DbObject.h"
#include "OrvaAuto.h"
#include "Orvalis.h"
#include "OvDoc.h"

struct sds_resbuf;

// The client's filter arrays (group codes and values) as a host result-buffer list (null: no filter,
// when FilterType is no array). Both arrays one-dimensional with the same bounds; each value converted to
// its code's kind (text, point object, real, integer); code 0 goes as 5020. A value that does not convert
// is the conversion's error and no list. The caller frees the list with sds_relrb.
ORVA_AUTO_API HRESULT autoFilterToResbuf(const VARIANT& filterType, const VARIANT& filterData, sds_resbuf** list);

// The items of a selection set in their order, each with the entity it stood for when it was added, and
// indexed by both: an item is added once and taken out at the cost of a lookup, not a pass over the set
// (a loop's body taking out one item a step over 100,000 items). The places of items taken out stay empty
// until they outnumber the items, so that no removal moves the items after it; the item at a position is
// then found through a tree of counts in logarithmic time. The references are the owner's.
class ORVA_AUTO_API AutoSetItems {
public:
  std::size_t size() const { return m_count; }
  IDispatch* at(std::size_t position) const;
  bool holds(const OdDbStub* id) const { return m_slotOfId.count(const_cast<OdDbStub*>(id)) != 0; }
  // Appends the item standing for id; false when an item already stands for it.
  bool add(IDispatch* item, OdDbStub* id);
  // Takes out the item that is this one, and the one standing for id (a null id stands for none); their
  // references are appended to taken.
  void take(IDispatch* item, OdDbStub* id, std::vector<IDispatch*>& taken);
  // The items in their order.
  std::vector<IDispatch*> list() const;
  // Empties the list, handing its references back.
  std::vector<IDispatch*> clear();
  uint64_t steps() const { return m_steps; }

private:
  void takeSlot(std::size_t slot, std::vector<IDispatch*>& taken);
  void closeUp();
  uint32_t heldBefore(std::size_t end) const;

  std::vector<IDispatch*> m_slots;  // null: taken out
  std::vector<OdDbStub*> m_ids;
  std::vector<uint32_t> m_tree;  // 1-based partial counts of the slots held: m_tree[i - 1] covers (i - lowbit(i), i]
  std::unordered_map<IDispatch*, std::size_t> m_slotOf;
  std::unordered_map<OdDbStub*, std::size_t> m_slotOfId;
  std::size_t m_count = 0;
  uint64_t m_steps = 0;
};

class ORVA_AUTO_API CAutoSelectionSet
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoSelectionSet, &ORVA_AUTOMATION::CLSID_SelectionSet>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaSelectionSet> {
public:
  CAutoSelectionSet() {
    m_document.onClose = [this] { dropItems(); };
  }
  virtual ~CAutoSelectionSet();

  BEGIN_COM_MAP(CAutoSelectionSet)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaSelectionSet)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaSelectionSet)
  END_COM_MAP()

  void setDocument(COrvaDoc* document) { m_document = document; }
  void setName(const std::u16string& name) { m_name = name; }
  const std::u16string& name() const { return m_name; }
  // Takes the reference over when it adds it: an entity wrapper whose object no held item stands for;
  // otherwise E_FAIL and nothing added (the reference stays the caller's).
  HRESULT addItem(IDispatch* item);
  // Refills the set from a host selection set: E_INVALIDARG for none or an empty one; -5001 when an entity
  // name holds no valid object; 0 after the last.
  HRESULT loadFromHostSet(const int64_t hostSet[2]);
  // "*ACTIVE" copies its items to the drawing's current selection; other sets do nothing. 0.
  HRESULT updateActiveSelection();
  // Whether an item stands for the entity of that id.
  bool holds(const OdDbStub* id) const { return m_items.holds(id); }
  // What the changes of the items cost, in item places looked at or moved.
  uint64_t itemSteps() const { return m_items.steps(); }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Document(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaSelectionSets** pVal) override;
  HRESULT STDMETHODCALLTYPE get_color(ORVA_AUTOMATION::IOrvaColor** pVal) override;
  HRESULT STDMETHODCALLTYPE put_color(ORVA_AUTOMATION::IOrvaColor* color) override;
  HRESULT STDMETHODCALLTYPE get_Layer(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Layer(BSTR Layer) override;
  HRESULT STDMETHODCALLTYPE get_Linetype(BSTR* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Linetype(BSTR Linetype) override;
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Visible) override;
  HRESULT STDMETHODCALLTYPE AddItems(VARIANT ArrayOfEntities) override;
  HRESULT STDMETHODCALLTYPE Clear() override;
  HRESULT STDMETHODCALLTYPE Delete() override;
  HRESULT STDMETHODCALLTYPE Erase() override;
  HRESULT STDMETHODCALLTYPE Highlight(VARIANT_BOOL HighlightFlag) override;
  HRESULT STDMETHODCALLTYPE Item(int32_t Index, IDispatch** pVal) override;
  HRESULT STDMETHODCALLTYPE RemoveItems(VARIANT Entities) override;
  HRESULT STDMETHODCALLTYPE Select(ORVA_AUTOMATION::SelectionSetType Type, ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, VARIANT FilterType, VARIANT FilterData) override;
  HRESULT STDMETHODCALLTYPE SelectAtPoint(ORVA_AUTOMATION::IOrvaPoint* Point, VARIANT FilterType, VARIANT FilterData) override;
  HRESULT STDMETHODCALLTYPE SelectByPolygon(ORVA_AUTOMATION::SelectionSetType Type, ORVA_AUTOMATION::IOrvaPoints* PolygonPoints, VARIANT FilterType, VARIANT FilterData) override;
  HRESULT STDMETHODCALLTYPE SelectOnScreen(VARIANT FilterType, VARIANT FilterData) override;
  HRESULT STDMETHODCALLTYPE Update() override;
  HRESULT STDMETHODCALLTYPE Copy(ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE Mirror(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, VARIANT_BOOL MakeCopy, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE Mirror3D(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, ORVA_AUTOMATION::IOrvaPoint* Point3, VARIANT_BOOL MakeCopy, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE Move(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2) override;
  HRESULT STDMETHODCALLTYPE Rotate(ORVA_AUTOMATION::IOrvaPoint* BasePoint, double RotationAngle) override;
  HRESULT STDMETHODCALLTYPE Rotate3D(ORVA_AUTOMATION::IOrvaPoint* Point1, ORVA_AUTOMATION::IOrvaPoint* Point2, double RotationAngle) override;
  HRESULT STDMETHODCALLTYPE ScaleEntity(ORVA_AUTOMATION::IOrvaPoint* BasePoint, double ScaleFactor) override;
  HRESULT STDMETHODCALLTYPE TransformBy(ORVA_AUTOMATION::IOrvaMatrix* Matrix) override;

private:
  // The host selection (mode, points, filter) collected into the items.
  HRESULT selectWithHost(const char16_t* mode, const void* point1, const void* point2, const VARIANT& filterType,
                         const VARIANT& filterData);
  HRESULT collect(const int64_t hostSet[2]);
  void addEntity(OdDbObjectPtr& object);
  void dropItems();
  template <class F>
  void eachEntity(F f);
  HRESULT eachTransformed(const std::function<HRESULT(ORVA_AUTOMATION::IOrvaEntity*)>& op);
  HRESULT transformed(const char16_t* name, ORVA_AUTOMATION::IOrvaSelectionSet** pVal,
                      const std::function<HRESULT(ORVA_AUTOMATION::IOrvaEntity*, ORVA_AUTOMATION::IOrvaEntity**)>& op);

  AutoDocLink m_document;  // not owned
  std::u16string m_name;
  AutoSetItems m_items;
};

class ORVA_AUTO_API CAutoSelectionSets
    : public ATL::CComObjectRootEx<ATL::CComSingleThreadModel>,
      public ATL::CComCoClass<CAutoSelectionSets, &ORVA_AUTOMATION::CLSID_SelectionSets>,
      public ATL::IDispatchImpl<ORVA_AUTOMATION::IOrvaSelectionSets> {
public:
  virtual ~CAutoSelectionSets();

  BEGIN_COM_MAP(CAutoSelectionSets)
  COM_INTERFACE_ENTRY(ORVA_AUTOMATION::IOrvaSelectionSets)
  COM_INTERFACE_ENTRY2(IDispatch, ORVA_AUTOMATION::IOrvaSelectionSets)
  END_COM_MAP()

  void setDocument(COrvaDoc* document) { m_document = document; }

  HRESULT STDMETHODCALLTYPE get_Application(ORVA_AUTOMATION::IOrvaApplication** pVal) override;
  HRESULT STDMETHODCALLTYPE get_Count(int32_t* pVal) override;
  HRESULT STDMETHODCALLTYPE get_Parent(ORVA_AUTOMATION::IOrvaDocument** pVal) override;
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** pVal) override;
  HRESULT STDMETHODCALLTYPE Add(BSTR Name, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;
  HRESULT STDMETHODCALLTYPE Item(VARIANT Index, ORVA_AUTOMATION::IOrvaSelectionSet** pVal) override;

private:
  AutoDocLink m_document;  // not owned
  std::vector<ORVA_AUTOMATION::IOrvaSelectionSet*> m_sets;
};

class ORVA_AUTO_API CAutoEnumSelectionSets
    : public CAutoEnumCollectionT<CAutoEnumSelectionSets, ORVA_AUTOMATION::IOrvaSelectionSets> {
public:
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaSelectionSets* sets, int32_t position, IDispatch** item, bool& end);
};

class ORVA_AUTO_API CAutoEnumSelSetEnts
    : public CAutoEnumCollectionT<CAutoEnumSelSetEnts, ORVA_AUTOMATION::IOrvaSelectionSet> {
public:
  static HRESULT fetch(ORVA_AUTOMATION::IOrvaSelectionSet* set, int32_t position, IDispatch** item, bool& end);

protected:
  // RemoveItems takes entities out without erasing them: a loop's body that takes out the next one
  // would otherwise send every step to a read of the whole set.
  AutoEnumCursor::Holds holder() override;
};
