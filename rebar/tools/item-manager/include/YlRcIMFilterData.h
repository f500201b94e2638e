// The item manager's filter choices of one drawing: the element names, materials and shape names chosen
// last, kept under "YlRcIMFilterData" of the named-object dictionary so that the window can offer them
// again. The lists own their strings.
#pragma once

#include "OdArray.h"
#include "YlRcEntity.h"

#define PVREOITEMMANAGER_API __attribute__((visibility("default")))

class PVREOITEMMANAGER_API YlRcIMFilterData : public YlRcObject {
  ODRX_DECLARE_MEMBERS(YlRcIMFilterData);

public:
  YlRcIMFilterData();
  ~YlRcIMFilterData() override;
  YlRcIMFilterData(const YlRcIMFilterData&) = delete;
  YlRcIMFilterData& operator=(const YlRcIMFilterData&) = delete;

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // The choices do not travel through DXF.
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool flag) override;

  OdArray<void*>& elementArray();
  OdArray<void*>& materialArray();
  OdArray<void*>& barNameArray();
  // Frees every string of the three lists and empties them.
  void flushArrays();
  // Appends an owned copy (nothing for null).
  static void appendCopy(OdArray<void*>& list, const char16_t* text);

private:
  OdArray<void*> m_elements;
  OdArray<void*> m_materials;
  OdArray<void*> m_names;
};
typedef OdSmartPtr<YlRcIMFilterData> YlRcIMFilterDataPtr;
