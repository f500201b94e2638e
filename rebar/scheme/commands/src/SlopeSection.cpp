/*
 * Sets or removes the slope direction of bar schemes, for whole schemes at once or for one picked
 * segment. SlopSectDesc_cmd asks for schemes first; a keyword typed there leads to
 * SetSlopeOfSegment, a plain selection to SetSlopeOfSchemes. SelectWithKeywords learns through
 * g_selectionKeyword, which the callback OnSelectionKeyword sets, that a keyword was typed. Angles
 * are entered and compared in the current UCS while the schemes are given world directions, so
 * UcsMatrix stands between the two.
 */
#include "SlopeSectionCommand.h"

#include <cmath>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "LoadTextById.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "SummaryServices.h"
#include "UnitsAndInputs.h"
#include "YlRcBarSummary.h"
#include "sds.h"
#include "ui/user.h"

namespace {

constexpr int kWarning = 48;
constexpr int kTextLimit = 300;
constexpr int kKeywordLimit = 195;

// The keyword state of the running keyword-mode selection: -1 while no keyword was typed. Set right before
// each such selection, read right after it.
int32_t g_selectionKeyword = -1;

// A text loaded by its id on construction. The limit must not exceed kTextLimit, the size of the
// buffer; keyword lists pass the smaller kKeywordLimit.
struct Text {
  char16_t text[kTextLimit] = {};
  explicit Text(int32_t id, int32_t limit = kTextLimit) { LoadTextById(id, text, limit); }
};

// A keyword-mode selection with the select prompt and the keyword list; whether a keyword was typed.
int32_t SelectWithKeywords(const char16_t* prompt, const char16_t* keywords, sds_name set, bool& keyword) {
  const char16_t* prompts[2] = {prompt, u""};
  g_selectionKeyword = -1;
  // The routine found here is put back after the selection, so that later selections do not end up
  // in OnSelectionKeyword.
  const sds_sskeywordroutine before = sds_setsskeywordroutine(&OnSelectionKeyword);
  const int32_t result = sds_ssget(u"_:$:K", prompts, keywords, nullptr, set);
  sds_setsskeywordroutine(before);
  keyword = g_selectionKeyword >= 0;
  g_selectionKeyword = -1;
  return result;
}

// The current UCS as a matrix from UCS into world coordinates.
OdGeMatrix3d UcsMatrix() {
  const sds_point zero = {0, 0, 0}, unitX = {1, 0, 0}, unitY = {0, 1, 0}, unitZ = {0, 0, 1};
  sds_point origin = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
  // The last argument tells a point (false) from a direction (true): the origin takes up the shift
  // of the UCS, the axes only its rotation.
  ovdbUcs2Wcs(zero, origin, false);
  ovdbUcs2Wcs(unitX, x, true);
  ovdbUcs2Wcs(unitY, y, true);
  ovdbUcs2Wcs(unitZ, z, true);
  OdGeMatrix3d m;
  m.setCoordSystem(OdGePoint3d(origin[0], origin[1], origin[2]), OdGeVector3d(x[0], x[1], x[2]),
                   OdGeVector3d(y[0], y[1], y[2]), OdGeVector3d(z[0], z[1], z[2]));
  return m;
}

// The angle about Z from the X axis to the vector, in [0, 2pi).
double AngleFromX(const OdGeVector3d& v) {
  // atan2 answers between -pi and pi, so a negative angle gets a full turn added: the vector (0,
  // -1) gives -pi/2 and comes back as 3pi/2.
  const double a = std::atan2(v.y, v.x);
  return a < 0.0 ? a + 2.0 * kSchemePi : a;
}

// The entry's first graphics marker, 0 when it has none.
OdGsMarker FirstMarker(const OvEdSelectionEntry& entry) { return entry.markers.empty() ? 0 : entry.markers[0]; }

bool Listed(const OdArray<OdDbObjectId>& schemes, const OdDbObjectId& id) {
  for (const OdDbObjectId& s : schemes)
    if (s == id) return true;
  return false;
}

}  // namespace

// Which keyword was typed is not kept: 0 merely differs from the -1 of no keyword. The character
// 13 sent to the view is Enter, which ends the running selection without the user pressing it.
int32_t OnSelectionKeyword(const char16_t*) {
  g_selectionKeyword = 0;
  ::SendMessageW(static_cast<HWND>(sds_getviewhwnd()), WM_CHAR, 13, 0);
  return 0;
}

void SetSlopeOfSchemes(UnitsAndInputs& units, const OdArray<OdDbObjectId>& schemes) {
  const Text directionPrompt(5920), removalPrompt(5921), directionKeywords(5917, kKeywordLimit),
      removalKeywords(5922, kKeywordLimit);
  sds_initget(128, directionKeywords.text);
  double angle = 0.0;
  const int32_t answer = units.tzGetAngle(&angle, directionPrompt.text, nullptr, 0.0);
  // A keyword instead of an angle switches to removal: picked segments lose their slope one by
  // one, and a second keyword, typed during that selection, clears all segments of the schemes.
  if (answer == RTKWORD) {
    sds_name set = {0, 0};
    bool keyword = false;
    const int32_t result = SelectWithKeywords(removalPrompt.text, removalKeywords.text, set, keyword);
    if (result == RTNORM && !keyword) {
      OvEdSelectionSetPtr details;
      if (ovNameToSSet(set, details) == eOk)
        for (const OvEdSelectionEntry& entry : details->entries()) {
          // The removal selection is free to hit anything, so entries outside the schemes chosen
          // at the start are passed over.
          if (!Listed(schemes, entry.objectId)) continue;
          PvReoDbObjectPointer<YlRcBarSummary> scheme(entry.objectId, OdDb::kForWrite);
          if (scheme.openStatus() != eOk) continue;
          int line = -1;
          OdGePoint3d start, end;
          OdGeVector3d direction;
          if (scheme.object()->getObliqueFromMarker(static_cast<int>(FirstMarker(entry)), line, start, end, direction))
            scheme.object()->removeObliqueData(line);
        }
    } else if (keyword) {
      for (const OdDbObjectId& id : schemes) {
        PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
        if (scheme.openStatus() == eOk) scheme.object()->removeObliqueAll();
      }
    }
    if (result == RTNORM) sds_ssfree(set);
    return;
  }
  if (answer != RTNORM && answer != RTNONE) return;
  // Enter without an angle means 0, the X axis of the UCS.
  if (answer == RTNONE) angle = 0.0;
  OdGeVector3d direction(std::cos(angle), std::sin(angle), 0.0);
  direction.transformBy(UcsMatrix());
  // The slope is kept as a direction in the world XY plane. In a tilted UCS the flattened vector
  // gets shorter, hence the new normalizing; one that stood upright has no length left and changes
  // nothing.
  direction.z = 0.0;
  if (direction.isZeroLength()) return;
  direction.normalize();
  for (const OdDbObjectId& id : schemes) {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForWrite);
    if (scheme.openStatus() == eOk) scheme.object()->setObliqueAll(direction);
  }
}

void SetSlopeOfSegment(UnitsAndInputs& units) {
  const Text pickPrompt(5915), directionPrompt(5916), keywords(5917, kKeywordLimit), sidePrompt(5918),
      refusal(5919);
  OdDbObjectId schemeId;
  int line = -1;
  OdGePoint3d start, end;
  OdGeVector3d current;
  for (;;) {
    sds_prompt(u"\n");
    sds_name entity = {0, 0};
    sds_point at = {0, 0, 0};
    const int32_t picked = sds_entsel(pickPrompt.text, entity, at);
    bool found = false;
    if (picked == RTNORM && ovdbGetObjectId(schemeId, entity) == eOk) {
      PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForRead);
      sds_name there = {0, 0};
      // The entity pick yields no graphics marker, so a second selection through the same point
      // fetches the entry whose marker tells the segment.
      if (scheme.openStatus() == eOk && sds_ssget(nullptr, at, nullptr, nullptr, there) == RTNORM) {
        OvEdSelectionSetPtr details;
        if (ovNameToSSet(there, details) == eOk)
          for (const OvEdSelectionEntry& entry : details->entries())
            if (entry.objectId == schemeId) {
              found = scheme.object()->getObliqueFromMarker(static_cast<int>(FirstMarker(entry)), line, start, end,
                                                            current);
              break;
            }
        sds_ssfree(there);
      }
    }
    if (found) break;
    // A pick that missed (RTERROR) or hit something without a segment asks again; any other answer
    // ends the command.
    if (picked != RTNORM && picked != RTERROR) return;
  }

  // The typed angle and the side point are in the UCS, so the segment and its present direction
  // are brought there before they are compared.
  const OdGeMatrix3d toWorld = UcsMatrix();
  OdGeMatrix3d toUcs;
  SafeInverse(toUcs, toWorld, OdGeTol(1e-10));
  start.transformBy(toUcs);
  end.transformBy(toUcs);
  current.transformBy(toUcs);
  const OdGeVector3d d = end - start;
  const double a = AngleFromX(d), b = AngleFromX(current);

  double angle = b;
  int32_t answer = RTNORM;
  for (;;) {
    sds_initget(128, keywords.text);
    answer = units.tzGetAngle(&angle, directionPrompt.text, nullptr, b);
    // A direction along or across the segment makes no slope section. A remainder that falls short of a
    // right angle only by the rounding of the typed degrees is across it all the same.
    const double remainder = std::fmod(std::fabs(a - angle), kSchemePi / 2.0);
    // The limit 0.01 is in radians, about 0.57 degrees. With a segment at 0, a typed 30 degrees
    // leaves 0.52 and passes, while 90.3 degrees leaves 0.005 and is refused.
    if (answer == RTNORM && (remainder < 0.01 || remainder > kSchemePi / 2.0 - 1e-9)) {
      CallMsgBox(refusal.text, kWarning);
      continue;
    }
    break;
  }
  if (answer == RTKWORD) {
    PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
    if (scheme.openStatus() == eOk) scheme.object()->removeObliqueData(line);
    return;
  }
  if (answer != RTNORM && answer != RTNONE) return;

  const OdGePoint3d middle(0.5 * (start.x + end.x), 0.5 * (start.y + end.y), 0.0);
  const sds_point base = {middle.x, middle.y, 0.0};
  sds_point side = {0, 0, 0};
  if (sds_getpoint(base, sidePrompt.text, side) != RTNORM) return;
  // The typed angle stands for two directions, e along it and f square to it. Turned to run
  // forward along the segment, they lie on opposite sides of it, so one side point decides between
  // them.
  OdGeVector3d e(std::cos(angle), std::sin(angle), 0.0), f(-std::sin(angle), std::cos(angle), 0.0);
  if (e.dotProduct(d) < 0.0) e = -e;
  if (f.dotProduct(d) < 0.0) f = -f;
  const OdGeVector3d p = OdGePoint3d(side[0], side[1], side[2]) - start;
  // Both cross products are taken with d, so equal signs mean that e and the point share a side.
  // For d = (1, 0) and 30 degrees, e is (0.87, 0.5) and f becomes (0.5, -0.87): a point above the
  // segment picks e, one below picks f.
  const OdGeVector3d g = e.crossProduct(d), h = p.crossProduct(d);
  OdGeVector3d chosen = g.dotProduct(h) < 0.0 ? f : e;
  chosen.transformBy(toWorld);
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForWrite);
  if (scheme.openStatus() != eOk || chosen.isZeroLength()) return;
  scheme.object()->setObliqueParam(line, chosen.normal());
}

void SlopSectDesc_cmd() {
  try {
    UnitsAndInputs units;
    const Text selectPrompt(5923), keywords(5924, kKeywordLimit);
    OdArray<OdDbObjectId> schemes;
    int32_t result = RTNORM;
    bool keyword = false;
    for (;;) {
      schemes.clear();
      sds_name set = {0, 0};
      result = SelectWithKeywords(selectPrompt.text, keywords.text, set, keyword);
      if (result == RTNORM) {
        OdDbObjectIdArray selected;
        // The ids come from the pickfirst or previous selection; the set itself is only freed.
        GetPickfirstOrPreviousIds(selected);
        for (const OdDbObjectId& id : selected) {
          PvReoDbObjectPointer<YlRcBarSummary> scheme(id, OdDb::kForRead);
          if (scheme.openStatus() == eOk) schemes.append(id);
        }
        sds_ssfree(set);
        // A selection without a scheme warns and starts over, unless a keyword was typed, which
        // needs no schemes.
        if (schemes.isEmpty() && !keyword) {
          CallMsgBoxByIdWithName(5929, kWarning);
          continue;
        }
      }
      break;
    }
    if (keyword) {
      SetSlopeOfSegment(units);
    } else if (result == RTNORM) {
      SetSlopeOfSchemes(units, schemes);
    }
  } catch (const OdError&) {
    // a command called by name: a kit error ends it, the drawing as the last step left it
  }
}
