// A bar scheme whose members and build steps the tests reach: the class itself with its protected parts
// opened up, registered under a test class name of its own.
#pragma once

#include "DbObject.h"
#include "YlRcBarSummary.h"

// The using-declarations republish protected members of the base as public names and add no data
// or overrides, so a probe files, reads and builds through the base's own code. The access holds
// only through the static type SchemeProbe: the same object behind a YlRcBarSummary pointer has
// its members closed again. The inherited constructors let a test build a probe with the scheme
// command's arguments. A protected member added to the base stays out of the tests' reach until it
// is named here, and one renamed there stops this class from compiling.
class SchemeProbe : public YlRcBarSummary {
  // Gives the probe a class descriptor of its own. With only the inherited desc(),
  // RegisterSchemeProbe would be asking whether the base is registered, and a cast could not tell
  // a probe from a plain scheme.
  ODRX_DECLARE_MEMBERS(SchemeProbe);

public:
  using YlRcBarSummary::YlRcBarSummary;

  using YlRcBarSummary::addEndAnchor;
  using YlRcBarSummary::addStartAnchor;
  using YlRcBarSummary::arcPosition;
  using YlRcBarSummary::arcRoundPrepare;
  using YlRcBarSummary::changeDef2Scheme;
  using YlRcBarSummary::cleanUp;
  using YlRcBarSummary::computeDescription;
  using YlRcBarSummary::computeRound;
  using YlRcBarSummary::fillFromDef;
  using YlRcBarSummary::linearPosition;
  using YlRcBarSummary::makeFreeLenData;
  using YlRcBarSummary::obliquePrepare;
  using YlRcBarSummary::radiusPosition;
  using YlRcBarSummary::restoreSegParam;
  using YlRcBarSummary::roundSegLength;
  using YlRcBarSummary::setBarDefIdProtect;
  using YlRcBarSummary::transform2Scheme;
  using YlRcBarSummary::replaceMaskE;
  using YlRcBarSummary::replaceMaskL;
  using YlRcBarSummary::replaceMaskN;
  using YlRcBarSummary::replaceMaskT;
  using YlRcBarSummary::replaceMaskU;
  using YlRcBarSummary::worldDrawSummary;
  using YlRcBarSummary::explodeBubble;

  using YlRcBarSummary::arcDescriptionType;
  using YlRcBarSummary::arcDiameterMarks;
  using YlRcBarSummary::arcMarks;
  using YlRcBarSummary::barCutId;
  using YlRcBarSummary::barDiameter;
  using YlRcBarSummary::baseDefinitionLength;
  using YlRcBarSummary::bendMarks;
  using YlRcBarSummary::bubble;
  using YlRcBarSummary::bubbleEx;
  using YlRcBarSummary::bubbleMain;
  using YlRcBarSummary::bulges;
  using YlRcBarSummary::creationFlag;
  using YlRcBarSummary::def2Def;
  using YlRcBarSummary::def2Scheme;
  using YlRcBarSummary::definitionBase;
  using YlRcBarSummary::definitionId;
  using YlRcBarSummary::describeArcs;
  using YlRcBarSummary::describeOblique;
  using YlRcBarSummary::diameterMask;
  using YlRcBarSummary::drawAllSegments;
  using YlRcBarSummary::drawDiameter;
  using YlRcBarSummary::elementLayerIds;
  using YlRcBarSummary::endTurn;
  using YlRcBarSummary::extended;
  using YlRcBarSummary::formworkIds;
  using YlRcBarSummary::freeLengthData;
  using YlRcBarSummary::fromBaseDefinition;
  using YlRcBarSummary::hasEndAnchor;
  using YlRcBarSummary::hasStartAnchor;
  using YlRcBarSummary::invalidFlags;
  using YlRcBarSummary::markLinetypeId;
  using YlRcBarSummary::mask;
  using YlRcBarSummary::maskEx;
  using YlRcBarSummary::minDiameter;
  using YlRcBarSummary::obliqueDirections;
  using YlRcBarSummary::obliqueLines;
  using YlRcBarSummary::obliqueLineColour;
  using YlRcBarSummary::obliqueLinetypeId;
  using YlRcBarSummary::obliqueLineWeight;
  using YlRcBarSummary::obliqueTextColour;
  using YlRcBarSummary::obliqueTextGap;
  using YlRcBarSummary::obliqueTextHeight;
  using YlRcBarSummary::obliqueTextStyle;
  using YlRcBarSummary::obliqueTextStyleId;
  using YlRcBarSummary::obliqueWidthFactor;
  using YlRcBarSummary::open;
  using YlRcBarSummary::openEndAngle;
  using YlRcBarSummary::openEndCount;
  using YlRcBarSummary::openStartAngle;
  using YlRcBarSummary::openStartCount;
  using YlRcBarSummary::radiusMask;
  using YlRcBarSummary::readingDirection;
  using YlRcBarSummary::references;
  using YlRcBarSummary::reservedPoint;
  using YlRcBarSummary::ringDimensionType;
  using YlRcBarSummary::schemeType;
  using YlRcBarSummary::textColour;
  using YlRcBarSummary::textColours;
  using YlRcBarSummary::textDirections;
  using YlRcBarSummary::textFlags;
  using YlRcBarSummary::textGap;
  using YlRcBarSummary::textHeight;
  using YlRcBarSummary::textOffsets;
  using YlRcBarSummary::textPositions;
  using YlRcBarSummary::texts;
  using YlRcBarSummary::textStyle;
  using YlRcBarSummary::textStyleId;
  using YlRcBarSummary::textStyles;
  using YlRcBarSummary::textWidthFactor;
  using YlRcBarSummary::vertexFlags;
  using YlRcBarSummary::vertices;
  using YlRcBarSummary::versionMinor;
  using YlRcBarSummary::windingSense;
};
// Counted pointer: a probe made with new has to be wrapped with kOdRxObjAttach, which takes over
// the first reference instead of adding another.
typedef OdSmartPtr<SchemeProbe> SchemeProbePtr;

// A fixed mask field holding the text.
inline void SetSchemeMask(char16_t (&mask)[kSchemeMaskChars], const char16_t* text) {
  // Taking the array by reference ties the call to a field of exactly kSchemeMaskChars, so a plain
  // pointer does not compile. The text must be non-null and end in a null; an empty one clears the
  // field.
  int n = 0;
  // Stops one short of the end to keep room for the terminator, so a longer text is cut without
  // notice.
  for (; text[n] && n < kSchemeMaskChars - 1; ++n) mask[n] = text[n];
  // Clears the whole tail, so nothing of a longer earlier mask remains. For u"&N&P" the copy ends
  // with n at 4, and nulls go from index 4 to the last.
  for (; n < kSchemeMaskChars; ++n) mask[n] = u'\0';
}

// Registered once, under the scheme class (the scheme plug-in must be running).
void RegisterSchemeProbe();
// A new probe, outside any drawing.
SchemeProbePtr NewProbe();
