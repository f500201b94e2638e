#include "YlRcBarSummaryCut.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarSummaryCut, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 1, u"YLRCBARSUMMARYCUT",
                        u"YlRcBarSummaryCut | Description: MOBREL+ RC")

YlRcBarSummaryCut::YlRcBarSummaryCut() = default;
YlRcBarSummaryCut::~YlRcBarSummaryCut() = default;
