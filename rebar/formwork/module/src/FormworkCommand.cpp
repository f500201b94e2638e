#include "FormworkCommand.h"

#include <cstdlib>

#include "sds.h"

OdString ActiveCommandNames() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return OdString();
  const OdString names(value.resval.rstring);
  free(value.resval.rstring);
  return names;
}

bool ActiveCommandIs(const char16_t* name) { return ActiveCommandNames().iCompare(OdString(name)) == 0; }
