// The base definition of a running-metre mark: it keeps the yard definitions of the mark with a bar
// count for each. This is its first part: the class and its operations, which answer 3 (or nothing)
// until their behaviour comes.
#pragma once

#include "YlRcBarDefinition.h"

// One yard definition of a base definition with its bar count.
struct YlRcDefToYard {
  int32_t count = 0;
  OdDbObjectId yardId;
};

class PVREOBAR_API YlRcBarBaseDefinition : public YlRcBarDefinition {
  ODRX_DECLARE_MEMBERS(YlRcBarBaseDefinition);

public:
  YlRcBarBaseDefinition();
  ~YlRcBarBaseDefinition() override;

  virtual double getBaseKoef() const;
  virtual void setBaseKoef(double koef);
  virtual OdArray<YlRcDefToYard> getDefArray() const;
  virtual Orva::ErrorStatus addDefIntoYard(OdDbObjectId& definitionId, int32_t count, OdGeMatrix3d* matrix);
  virtual Orva::ErrorStatus addYardDef(OdDbObject* yardDefinition, int32_t count);
  virtual Orva::ErrorStatus addYardDef(OdDbObjectId yardId, int32_t count);
  virtual bool removeDefFromYard(OdDbObjectId yardId);
  virtual double getLength(const OdArray<OdDbObjectId>& formworkIds, bool rounded, bool withAnchors, bool oneSubItem,
                           int32_t subItem) const;
  virtual Orva::ErrorStatus removeYardDef(OdDbObjectId yardId, int32_t count);
  virtual Orva::ErrorStatus getDescString(const OdArray<OdDbObjectId>& formworkIds, Mobrel::TextSymbol code,
                                          char16_t*& text);

  using YlRcBarDefinition::getDescString;
  using YlRcBarDefinition::getLength;
};
typedef OdSmartPtr<YlRcBarBaseDefinition> YlRcBarBaseDefinitionPtr;
