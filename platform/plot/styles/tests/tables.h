// The tables of the golden files, made through the model as the editor makes them.
#pragma once

#include "OvPsPlotStyleServices.h"

namespace pstest {

inline void setData(const OvPsPlotStylePtr& style, void (*change)(OvPsPlotStyleData&)) {
  OvPsPlotStyleData d;
  style->getData(d);
  change(d);
  style->setData(d);
}

// A colour-dependent table of three styles with the standard lineweights.
inline OvPsPlotStyleTablePtr smallColorTable(OvPsPlotStyleServices* services) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setDescription(OdString(u"Plan"));
  t->setScaleFactor(1.0);
  t->setApplyFactor(true);
  t->setAciTableAvailable(true);
  t->setLineweights(OvPsCustomLineweightTable().lineweights());
  setData(t->addNewPlotStyle(OdString(u"Color_1")), [](OvPsPlotStyleData& d) {
    d.color = 0xC2FF0000u;
    d.colorPolicy = 4 | 1;
    d.lineweight = 13;
    d.physicalPenNumber = 1;
  });
  t->addNewPlotStyle(OdString(u"Color_2"));  // white, every setting by object
  OvPsPlotStylePtr third = t->addNewPlotStyle(OdString(u"Color_3"));
  third->setDescription(OdString(u"Thin hidden"));
  setData(third, [](OvPsPlotStyleData& d) {
    d.color = 0xC20080FFu;
    d.colorPolicy = 4 | 2;
    d.adaptiveLinetype = 1;
    d.screen = 80;
    d.physicalPenNumber = 7;
    d.virtualPenNumber = 3;
    d.linetype = 2;
    d.fillStyle = 64;
    d.endStyle = 2;
    d.joinStyle = 1;
    d.linePatternSize = 0.5;
    d.lineweight = 9;
  });
  return t;
}

// A named table: Normal and two styles, the standard lineweights with one of its own.
inline OvPsPlotStyleTablePtr namedTable(OvPsPlotStyleServices* services) {
  OvPsPlotStyleTablePtr t = services->createPlotStyleTable();
  t->setDescription(OdString(u"Named"));
  t->setScaleFactor(2.5);
  t->setDisplayCustomLineweightUnits(true);
  t->setLineweights(OvPsCustomLineweightTable().lineweights());
  t->setLineweightAt(0.33, 4);
  t->addNewPlotStyle(OdString(u"Normal"));
  setData(t->addNewPlotStyle(OdString(u"Heavy")), [](OvPsPlotStyleData& d) {
    d.color = 0xC20A141Eu;
    d.colorPolicy = 4;
    d.lineweight = 4;
  });
  setData(t->addNewPlotStyle(OdString(u"Dashed")), [](OvPsPlotStyleData& d) {
    d.linetype = 3;
    d.screen = 50;
    d.lineweight = 2;
  });
  return t;
}

}  // namespace pstest
