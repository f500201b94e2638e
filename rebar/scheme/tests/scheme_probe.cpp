/*
 * NewProbe registers the class on first use, so createObject has a class descriptor to work with.
 */
#include "scheme_probe.h"

#include "OdError.h"

ODRX_DXF_DEFINE_MEMBERS(SchemeProbe, YlRcBarSummary, DBOBJECT_CONSTR, 31, 0, 125, u"SCHEMEPROBE", u"test")

void RegisterSchemeProbe() {
  if (!SchemeProbe::desc()) SchemeProbe::rxInit();
}

SchemeProbePtr NewProbe() {
  RegisterSchemeProbe();
  return SchemeProbe::createObject();
}
