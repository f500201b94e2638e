#include "YlShBarDescription.h"

ODRX_DXF_DEFINE_MEMBERS(YlShBarDescription, YlShDescription, DBOBJECT_CONSTR, 31, 7, 1, u"YlShBarDESCRIPTION",
                        u"YlShBarDescription | Description: MOBREL+ RC")

YlShBarDescription::YlShBarDescription() = default;
YlShBarDescription::~YlShBarDescription() = default;

void YlShBarDescription::getDescObjects(OdDbObjectIdArray& ids, bool) const {
  assertReadEnabled();
  ids.clear();
  refLineNodes().getDescObjects(ids);
}
