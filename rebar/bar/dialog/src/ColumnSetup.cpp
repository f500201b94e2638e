/*
 * Turns the column dialog's record into the context the bar generator works from, and tells
 * whether that record asks for too many pieces. ColumnSetGeometry brings the sizes it copies to
 * drawing units, while the bend diameters set by ColumnSetItems stay in the record's own units.
 * ColumnSetGeometry must run before ColumnRecordInBounds, because the count reads the converted
 * sizes and the tolerance used by zoneDivision. The origin and the three directions must be in the
 * context before the outlines are laid out.
 */
#include <algorithm>
#include <cmath>

#include "CallFunctions.h"
#include "ColumnGenerator.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "TZDataBar.h"
#include "UnitsAndInputs.h"
#include "YlRcBarItems.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace {

// Above this stored slab thickness a column of type 0 stands beside the origin, as one of type 1.
constexpr double kSlabThreshold = 0.00001;
// Entity kind code of the generator's layers.
constexpr int kLayerKind = 2;

// Appends a fixed text of the record to out (room characters with the terminator). The dialog fills
// the arrays; a full array has no terminator, so it is read only within its length.
void appendFixedText(const char16_t* field, int length, char16_t* out, int room) {
  // Writing starts at the terminator already in out, so out must be terminated before the first
  // call. Text that does not fit is cut at room - 1 characters, which leaves a place for the
  // terminator.
  int n = 0;
  while (n < room - 1 && out[n]) ++n;
  for (int i = 0; i < length && field[i] && n < room - 1; ++i) out[n++] = field[i];
  out[n] = 0;
}

// A terminated copy of a layer name of the record.
template <int N>
struct FixedText {
  // text is zeroed before the constructor body runs, so the append starts at index 0.
  explicit FixedText(const char16_t (&field)[N]) { appendFixedText(field, N, text, N + 1); }
  char16_t text[N + 1] = {};
};

// What the generator takes from the drawing's bar settings; the settings' defaults when the drawing's
// record cannot be had.
struct BarSettingValues {
  int32_t roundingType = -1;
  double bendTo20 = 20.0, bendUp20 = 20.0, minDistance = 0.01;
};
BarSettingValues barSettings() {
  const TZDataBar* s = CallGetDataBar();
  if (!s) return {};
  return {s->RoundingType, s->BarTo20Bend, s->BarUp20Bend, s->DistBarLenMin};
}

void toDrawing(UnitsAndInputs& units, double& value) { units.rozmerProNacteni(&value, nullptr, -1, 0); }

}  // namespace

// Splits a length into whole pitches and leaves the remainder to the caller: 1000 at a pitch of
// 300 gives count 3, with 100 left over. A length of 200 at that pitch gives count 0 but keeps
// usedPitch at 300, so ColumnStirrupDivision can still add spacings to the zone.
void ColumnGenContext::zoneDivision(double length, double pitch, double& count, double& usedPitch) const {
  if (pitch > tolerance) {
    count = std::floor(length / pitch);
    usedPitch = length < tolerance ? 0.0 : pitch;
  } else if (length > tolerance) {
    // Without a usable pitch the whole length becomes one spacing.
    count = 1;
    usedPitch = length;
  } else {
    count = 0;
    usedPitch = 0;
  }
}

void ColumnReadCuts(ColumnGenContext& context, OdDbObjectId formworkId) {
  context.formworkId = formworkId;
  OdArray<OdDbObjectId> cuts;
  {
    // The inner scope closes the formwork before the cuts are opened. If it cannot be opened, cuts
    // stays empty and the three ids end up null.
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() == eOk) formwork.object()->getFormworkCuts(cuts);
  }
  context.sectionCut = context.sideCut1 = context.sideCut2 = OdDbObjectId();
  for (const OdDbObjectId& id : cuts) {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    switch (cut.object()->getType()) {
      case CutType::kPlan:
        // The first plan cut is kept, while a later front or side cut replaces an earlier one.
        if (context.sectionCut.isNull()) context.sectionCut = id;
        break;
      case CutType::kFront: context.sideCut1 = id; break;
      case CutType::kSide: context.sideCut2 = id; break;
      default: break;
    }
  }
}

void ColumnSetGeometry(ColumnGenContext& c, const ColumnDialogParams& params) {
  UnitsAndInputs units;
  c.D = params.ColDepth;
  c.W = params.ColWidth;
  c.H = params.ColHeight;
  c.T = params.ColThick;
  c.D1 = params.ColDepthA1;
  c.W1 = params.ColWidthB1;
  for (double* v : {&c.D, &c.W, &c.H, &c.T, &c.D1, &c.W1}) toDrawing(units, *v);

  const OdGePoint3d& o = c.origin;
  const OdGeVector3d &u = c.firstDir, &v = c.secondDir, &w = c.heightDir;
  OdGePoint3d p, q;
  double wt = c.W, dt = c.D;
  switch (params.ColumnType) {
    case 0:
      if (!(params.ColThick > kSlabThreshold)) {
        p = o;
        q = o + c.H * w;
        break;
      }
      [[fallthrough]];
    case 1:
      p = o + c.W * u;
      q = o + c.W * u + (c.H + c.T) * w;
      break;
    case 2:
      // The upper outline has its own size and is centred on the lower one. With W 400 and W1 300,
      // p lies at 325 and q at 375 along u, a step of 50, half the difference. Along v the smaller
      // outline is the one moved.
      wt = c.W1;
      dt = c.D1;
      if (c.D1 > c.D) {
        p = o + 0.25 * (c.W + 3 * c.W1) * u + 0.5 * (c.D1 - c.D) * v;
        q = o + 0.25 * (3 * c.W + c.W1) * u + (c.H + c.T) * w;
      } else {
        p = o + 0.25 * (c.W + 3 * c.W1) * u;
        q = o + 0.25 * (3 * c.W + c.W1) * u + 0.5 * (c.D - c.D1) * v + (c.H + c.T) * w;
      }
      break;
    default: p = q = OdGePoint3d(0, 0, 0); break;
  }
  c.bottom[0] = p;
  c.bottom[1] = p + c.W * u;
  c.bottom[2] = p + c.W * u + c.D * v;
  c.bottom[3] = p + c.D * v;
  c.top[0] = q;
  c.top[1] = q + wt * u;
  c.top[2] = q + wt * u + dt * v;
  c.top[3] = q + dt * v;

  c.BMainDiam = params.BMainDiam;
  c.BMainCover = params.BMainCover;
  c.BMainLenD[0] = params.BMainLenD1;
  c.BMainLenD[1] = params.BMainLenD2;
  c.BMainLenD[2] = params.BMainLenD3;
  c.BMainPitchD[0] = params.BMainPitchD1;
  c.BMainPitchD[1] = params.BMainPitchD2;
  c.BMainPitchD[2] = params.BMainPitchD3;
  // The tolerance goes through the conversion loop below as well, since zoneDivision compares it
  // with converted lengths.
  c.tolerance = barSettings().minDistance;
  c.BStructDiam = params.BStructDiam;
  c.BStructCover = params.BStructCover;
  c.BStructPos1 = params.BStructPos1;
  c.BStructPos2 = params.BStructPos2;
  c.CornerDiam = params.CornerDiam;
  c.CornerXPitch = params.CornerXPitch;
  c.CornerYPitch = params.CornerYPitch;
  c.CornerCover = params.CornerCover;
  c.CornerLen = params.CornerLen;
  c.InterXDiam = params.InterXDiam;
  c.InterYDiam = params.InterYDiam;
  c.ClaspDiam = params.ClaspDiam;
  c.ClaspPitch = params.ClaspPitch;
  c.BottomCover = params.BottomCover;
  for (double* value :
       {&c.BMainDiam, &c.BMainCover, &c.BMainLenD[0], &c.BMainLenD[1], &c.BMainLenD[2], &c.BMainPitchD[0],
        &c.BMainPitchD[1], &c.BMainPitchD[2], &c.tolerance, &c.BStructDiam, &c.BStructCover, &c.BStructPos1,
        &c.BStructPos2, &c.CornerDiam, &c.CornerXPitch, &c.CornerYPitch, &c.CornerCover, &c.CornerLen,
        &c.InterXDiam, &c.InterYDiam, &c.ClaspDiam, &c.ClaspPitch, &c.BottomCover})
    toDrawing(units, *value);
}

int32_t ColumnSetItems(ColumnGenContext& c, const ColumnDialogParams& params) {
  int32_t last = 0;
  // If the last mark cannot be read, numbering starts at 1.
  c.nextMark = YlRcBarItems().getLastItem(last) == 0 ? last + 1 : 1;
  c.toAxis = params.BMeasureType == 0;

  // appendFixedText continues after existing text, so both buffers must be emptied first. Each
  // then holds class, comma and mark.
  c.stirrupMaterial[0] = c.verticalMaterial[0] = 0;
  const int room = ColumnGenContext::kMaterialRoom;
  appendFixedText(params.BClass, 50, c.stirrupMaterial, room);
  appendFixedText(u",", 1, c.stirrupMaterial, room);
  appendFixedText(params.BMark, 50, c.stirrupMaterial, room);
  appendFixedText(params.VertClass, 50, c.verticalMaterial, room);
  appendFixedText(u",", 1, c.verticalMaterial, room);
  appendFixedText(params.VertMark, 50, c.verticalMaterial, room);

  const BarSettingValues settings = barSettings();
  // The settings are factors of the diameter: the default 20 with a diameter of 10 gives 200.
  c.bendUnder20 = settings.bendTo20 * params.BMainDiam;
  c.bendOver20 = settings.bendUp20 * params.BMainDiam;
  c.structBendUnder20 = settings.bendTo20 * params.BStructDiam;
  c.structBendOver20 = settings.bendUp20 * params.BStructDiam;
  c.roundingType = settings.roundingType;

  TZConcreteLayer layers;
  // The temporary FixedText lives until the end of the full expression, so its text stays valid
  // during the call.
  c.stirrupLayer = layers.makeConcreteLayer(FixedText<100>(params.BLayer).text, kLayerKind, 0, nullptr);
  c.verticalLayer = layers.makeConcreteLayer(FixedText<100>(params.VertLayer).text, kLayerKind, 0, nullptr);
  if (params.Clasp != 0)
    c.tieLayer = layers.makeConcreteLayer(FixedText<100>(params.ClaspLayer).text, kLayerKind, 0, nullptr);
  return 0;
}

// Counts the pieces the record asks for without creating them. The sums are kept in double, so
// large counts in the record cannot overflow an integer.
bool ColumnRecordInBounds(const ColumnGenContext& c, const ColumnDialogParams& p) {
  auto measure = [](double v) { return std::isfinite(v) && v >= 0; };
  for (double v : {c.H, c.BMainLenD[0], c.BMainLenD[1], c.BMainLenD[2], c.BMainPitchD[0], c.BMainPitchD[1],
                   c.BMainPitchD[2]})
    if (!measure(v)) return false;

  const ColumnStirrupZones zones = ColumnStirrupDivision(c);
  double total = 0;
  for (double n : zones.count) total += std::max(n, 0.0);
  total += 4.0 * (std::max<double>(p.CornerXNum, 0) + std::max<double>(p.CornerYNum, 0));

  // Intermediate bars: a face of none or one still has its middle bar; each bar of the first face is a
  // tie point. The span between the corner rows is divided among them.
  const double q0 = c.BMainCover + c.BMainDiam + 0.5 * c.CornerDiam;
  double tiePoints = 0;
  auto face = [&](int32_t on, int32_t count, double width, int32_t cornerCount, double cornerPitch) {
    if (on == 0) return true;
    // A row of n corner bars spans n - 1 pitches: 3 bars at 50 take 100.
    const double extent = cornerCount > 0 ? (cornerCount - 1) * cornerPitch : 0.0;
    const double perFace = std::max<double>(count, 1);
    // Three bars per face make six on the two opposite faces but only three tie points, as one tie
    // joins an opposite pair.
    total += 2 * perFace;
    tiePoints += perFace;
    return std::isfinite(width - 2 * (q0 + extent));
  };
  if (!face(p.InterX, p.InterXNum, c.W, p.CornerXNum, c.CornerXPitch) ||
      !face(p.InterY, p.InterYNum, c.D, p.CornerYNum, c.CornerYPitch))
    return false;

  if (p.Clasp != 0 && tiePoints > 0) {
    if (!measure(c.ClaspPitch) || !std::isfinite(c.BottomCover)) return false;
    double count = 0, pitch = 0;
    // Ties repeat at each level: a height of 3000, bottom cover 50 and pitch 200 give floor(2950 /
    // 200) = 14 levels, so three tie points add 42 ties.
    c.zoneDivision(c.H - c.BottomCover, c.ClaspPitch, count, pitch);
    total += tiePoints * std::max(count, 0.0);
  }
  return total <= kColumnMaxPieces;  // false for a count that is not a number
}
