// The mark lists of a drawing ("ITEMS" in YLRC_BAR_DICT, "ITEMSYARD" in YLRC_YARD_DICT), their
// accessors, and the lookup of a definition by its mark.
#pragma once

#include <cstdint>

#include "DbObject.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "YlRcEntity.h"

class OdDbDatabase;
class OdDbDictionary;
class YlRcBarDefinition;

class PVREOBAR_API YlRcBarItemsDef : public YlRcObject {
  ODRX_DECLARE_MEMBERS(YlRcBarItemsDef);

public:
  YlRcBarItemsDef();
  ~YlRcBarItemsDef() override;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler*) const override;
  OdResult ifcInFields(IFCFiler*) override;
  void notifyChange(const OdDbObject*, const OdArray<void*>*) override {}
  void notifyErase(const OdDbObject*, bool) override {}

  // The ascending marks in use.
  OdArray<int32_t> items;
};
typedef OdSmartPtr<YlRcBarItemsDef> YlRcBarItemsDefPtr;

class PVREOBAR_API YlRcBarYardItemsDef : public YlRcBarItemsDef {
  ODRX_DECLARE_MEMBERS(YlRcBarYardItemsDef);

public:
  YlRcBarYardItemsDef();
  ~YlRcBarYardItemsDef() override;
};

class PVREOBAR_API YlRcBarItems {
public:
  explicit YlRcBarItems(OdDbDatabase* database = nullptr);
  virtual ~YlRcBarItems();
  YlRcBarItems(const YlRcBarItems&) = default;
  YlRcBarItems& operator=(const YlRcBarItems&) = default;

  Orva::ErrorStatus getLastItem(int32_t& last) const;
  Orva::ErrorStatus getFirstSpace(int32_t& first, int32_t& count);
  Orva::ErrorStatus getNextSpace(int32_t& first, int32_t& count);
  Orva::ErrorStatus getPrevSpace(int32_t& first, int32_t& count);
  Orva::ErrorStatus getLastSpace(int32_t& first, int32_t& count);
  bool isItem(int32_t mark) const;
  // A mark already in the list is refused: result 0, list unchanged.
  Orva::ErrorStatus appendItem(int32_t mark);
  Orva::ErrorStatus removeItem(int32_t mark);
  Orva::ErrorStatus removeAllItems();
  virtual Orva::ErrorStatus makeItems(OdDbObjectId& itemsId);
  Orva::ErrorStatus mergeDef(YlRcBarDefinition* definition, OdDbObjectId& id);
  void checkItemsArray();
  void changeItemKey(const OdArray<int32_t>& oldMarks, const OdArray<int32_t>& newMarks);
  OdDbObjectId getDictId() const { return m_dictId; }
  OdDbObjectId getItemsId() const { return m_itemsId; }
  int32_t cursor() const { return m_cursor; }
  // A copy of the list (empty when it cannot be opened).
  OdArray<int32_t> items() const;

protected:
  struct Binding {
    const OdChar* dictName;
    const OdChar* itemsName;
  };
  YlRcBarItems(OdDbDatabase* database, const Binding& binding);
  void bind(OdDbDatabase* database, bool yard);
  Orva::ErrorStatus open(YlRcBarItemsDefPtr& list, bool forWrite) const;
  // Opens the list for a gap walk: both outputs -1, the marks copied; 145 for an empty list.
  Orva::ErrorStatus beginWalk(int32_t& first, int32_t& count, OdArray<int32_t>& marks) const;
  // The gap below the mark at index (index > 0): reported and the cursor moved there; false without one.
  bool gapBelow(const OdArray<int32_t>& marks, int index, int32_t& first, int32_t& count);
  // The named-object dictionary (for write) and this list's dictionary (in the mode); null on failure.
  OdDbDictionary* openDictionaries(OdDbObjectPtr& named, OdDbObjectPtr& dictObject, OdDb::OpenMode mode) const;

  OdDbObjectId m_itemsId;
  int32_t m_cursor = 0;
  OdDbDatabase* m_database = nullptr;
  OdDbObjectId m_dictId;
  Binding m_binding;
};

class PVREOBAR_API YlRcBarYardItems : public YlRcBarItems {
public:
  // Throws YlRcException 15001 when the yard dictionary cannot be stored, 15000 when its list cannot.
  explicit YlRcBarYardItems(OdDbDatabase* database = nullptr);
  ~YlRcBarYardItems() override;
  Orva::ErrorStatus makeItems(OdDbObjectId& itemsId) override;
};

// Lookups by mark in the working drawing (or the given one): 26 no such name, 37 no such dictionary,
// 61 the named-object dictionary cannot be opened, 122 no database.
PVREOBAR_API Orva::ErrorStatus GetBarDefinitionIdByName(const OdChar* name, OdDbObjectId& id,
                                                        const OdChar* dictName = nullptr);
PVREOBAR_API Orva::ErrorStatus GetBarDefinitionIdByNumber(int32_t mark, OdDbObjectId& id,
                                                          const OdChar* dictName = nullptr);
PVREOBAR_API Orva::ErrorStatus GetBarDefinitionIdInDatabase(const OdChar* name, OdDbObjectId& id,
                                                            OdDbDatabase* database, const OdChar* dictName = nullptr);
