// The scheme of a bar cut: a bar scheme laid down beside the cut it belongs to. So far it is the scheme
// itself under its own class, so that picks in cut views can take it for its cut.
#pragma once

#include "YlRcBarSummary.h"

class PVREOBARSUMMARY_API YlRcBarSummaryCut : public YlRcBarSummary {
  ODRX_DECLARE_MEMBERS(YlRcBarSummaryCut);

public:
  YlRcBarSummaryCut();
  ~YlRcBarSummaryCut() override;
};
typedef OdSmartPtr<YlRcBarSummaryCut> YlRcBarSummaryCutPtr;
