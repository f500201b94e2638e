// The description of a bar row along an arc: a bar description whose text turns with the arc of its arc
// row dimension, radially (parallel to the bars) or at right angles to the radius.
#pragma once

#include "YlShBarDescription.h"

class PVREODESCRIPTION_API YlShBarArcDescription : public YlShBarDescription {
  ODRX_DECLARE_MEMBERS(YlShBarArcDescription);

public:
  YlShBarArcDescription();
  ~YlShBarArcDescription() override;

  // Record: the bar description's, then Int32 31, Int32 1 and the flag; files of bar level 4 have no arc
  // level.
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  // Moves the description and turns its text after the arc of the described dimension.
  void setInsertPoint(const OdGePoint3d& point) override;

  virtual bool isParallelToBars() const { return m_parallelToBars; }
  virtual void setIsParalleltoBars(bool value) { m_parallelToBars = value; }
  // Parallel when the bar drawing settings ask for descriptions parallel to the bars.
  virtual void setDescOrientation();

private:
  bool m_parallelToBars = false;
};
typedef OdSmartPtr<YlShBarArcDescription> YlShBarArcDescriptionPtr;
