// The rebar settings of one drawing: a TZDataStore and the active formwork element, kept under
// "YLRC_MOBREL_DRAWING_SETTINGS" of the named-objects dictionary.
#pragma once

#include "TZDataStore.h"
#include "YlRcEntity.h"

#define YLRC_DRAWING_SETTINGS_KEY u"YLRC_MOBREL_DRAWING_SETTINGS"

class PVREOBASE_API YlShDrawingSetting : public YlShObject {
  ODRX_DECLARE_MEMBERS(YlShDrawingSetting);

public:
  YlShDrawingSetting();
  // A non-null source is copied into the default store.
  explicit YlShDrawingSetting(const TZDataStore* source);
  ~YlShDrawingSetting() override;

  // Record after the object levels: Int32 23, Int32 1, Int32 n, n bytes of the store, soft pointer to the
  // active formwork. Another version pair, a negative length or a block longer than the stream is
  // refused and leaves the object as it was.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;
  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool flag) override;

  void getData(TZDataStore& target) const;
  using YlTzObject::getData;
  // Null changes nothing.
  void setData(const TZDataStore* source);
  void setActualFormwork(const OdDbObjectId& id);
  OdDbObjectId getActualFormwork() const;

private:
  TZDataStore m_store;
  OdDbObjectId m_actualFormwork;
};
typedef OdSmartPtr<YlShDrawingSetting> YlShDrawingSettingPtr;
