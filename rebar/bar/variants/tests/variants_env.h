// Builders of the definition variants for the tests, and a scope that silences the settings checks.
#pragma once

#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarYardDefinition.h"
#include "definition_env.h"

// A ring of diameter D over the angle, bars of diameter d, rounding step `step`, no anchors.
YlRcBarDefinitionRingPtr makeRing(double D, double angle, double d = 0.01, bool toAxe = false, double step = 0.0,
                                  TZBar::TzCoverDirType coverDirType1 = 0, double under20 = -1.0,
                                  double over20 = -1.0);
YlRcBarYardDefinitionRingPtr makeYardRing(double D, double angle, double d = 0.01, double under20 = -1.0,
                                          double over20 = -1.0);
// A spring of diameter D with the pitch and height segments.
YlRcBarDefinitionSpringPtr makeSpring(double D, std::initializer_list<double> pitches,
                                      std::initializer_list<double> dists, double d = 0.01);
YlRcBarYardDefinitionSpringPtr makeYardSpring(double D, std::initializer_list<double> pitches,
                                              std::initializer_list<double> dists, double d = 0.01);

// No minimum segment length while the scope lasts (the settings' minimum would warn on short rings).
class NoMinimumLength {
public:
  NoMinimumLength();
  ~NoMinimumLength();

private:
  double m_saved;
};

// The definition filed under its mark in its dictionary ("YLRC_BAR_DICT" or "YLRC_YARD_DICT") of the
// working drawing, without the admission checks.
OdDbObjectId fileUnder(YlRcBarDefinition* definition, const OdChar* mark, bool yard);

// One definition of every variant class (and a base definition) filed in the drawing: marks 20 (base),
// 1 ring, 2 spring, 3 binder, 4 spatial in the bar dictionary; 1 yard definition and 2 yard ring (both of
// base 20), 3 yard spring, 4 yard binder, 5 yard spatial in the yard dictionary.
void fillEveryVariant(OdDbDatabase* db);
