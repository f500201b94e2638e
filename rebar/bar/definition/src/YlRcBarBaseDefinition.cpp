#include "YlRcBarBaseDefinition.h"

ODRX_DXF_DEFINE_MEMBERS(YlRcBarBaseDefinition, YlRcBarDefinition, DBOBJECT_CONSTR, 31, 0, 0, u"YLRCBARBASEDEFINITION",
                        u"YlRcBarBaseDefinition | Description: MOBREL+ RC")

YlRcBarBaseDefinition::YlRcBarBaseDefinition() = default;
YlRcBarBaseDefinition::~YlRcBarBaseDefinition() = default;

double YlRcBarBaseDefinition::getBaseKoef() const { return 1.0; }
void YlRcBarBaseDefinition::setBaseKoef(double) {}
OdArray<YlRcDefToYard> YlRcBarBaseDefinition::getDefArray() const { return OdArray<YlRcDefToYard>(); }
Orva::ErrorStatus YlRcBarBaseDefinition::addDefIntoYard(OdDbObjectId&, int32_t, OdGeMatrix3d*) { return 3; }
Orva::ErrorStatus YlRcBarBaseDefinition::addYardDef(OdDbObject*, int32_t) { return 3; }
Orva::ErrorStatus YlRcBarBaseDefinition::addYardDef(OdDbObjectId, int32_t) { return 3; }
bool YlRcBarBaseDefinition::removeDefFromYard(OdDbObjectId) { return false; }
double YlRcBarBaseDefinition::getLength(const OdArray<OdDbObjectId>&, bool, bool, bool, int32_t) const { return 0.0; }
Orva::ErrorStatus YlRcBarBaseDefinition::removeYardDef(OdDbObjectId, int32_t) { return 3; }
Orva::ErrorStatus YlRcBarBaseDefinition::getDescString(const OdArray<OdDbObjectId>&, Mobrel::TextSymbol, char16_t*&) {
  return 3;
}
