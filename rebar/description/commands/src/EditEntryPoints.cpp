/*
 * Edits several bar descriptions or row dimensions at once through dialogs loaded from a library,
 * and renews the descriptions of the model space. Both edits run the same way: collect the values
 * the objects share into one record, with markers where they differ, show the dialog, and on a
 * result of 1 write the record back to each object that opens. The markers tie the two halves
 * together, because the apply functions read them as "leave this value alone".
 * changeDocDescriptions stands apart and has the objects recompute themselves without a dialog.
 */
#include "EditEntryPoints.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DescriptionExports.h"
#include "CBubbleCreator.h"
#include "DbSymbolTable.h"
#include "DescTextHelpers.h"
#include "DescriptionHelpers.h"
#include "FormworkServices.h"
#include "OdError.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "TZDataConcrete.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr const char16_t* kEditDialogs = u"PvReoEdit.dll";
constexpr const char16_t* kFormworkPlugin = u"PvReoFormwork.orx";
constexpr int32_t kTextModuleMissing = 5068, kStopIcon = 16;

HWND MainWindow() {
  void* window = nullptr;
  sds_getmainhwnd(&window);
  return static_cast<HWND>(window);
}

// Cuts the text to fit and always ends it with a zero: a room of 8 takes at most 7 characters. The
// room must be at least 1, since room - 1 would wrap around at 0, and the text must not be null.
void CopyText(const char16_t* text, char16_t* buffer, size_t room) {
  const size_t n = std::min(std::char_traits<char16_t>::length(text), room - 1);
  std::copy_n(text, n, buffer);
  buffer[n] = 0;
}

// A library of PvReoEdit.dll's kind for one entry point's call, freed on every path.
class LoadedLibrary {
public:
  // A failed load leaves a null module, which callers have to test through get() before asking for
  // an entry point.
  explicit LoadedLibrary(const char16_t* file) : m_module(LoadLibraryW(file)) {}
  ~LoadedLibrary() {
    if (m_module) FreeLibrary(m_module);
  }
  // Not copyable, because two owners would free the same module twice.
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  HMODULE get() const { return m_module; }

private:
  HMODULE m_module;
};

// The Z axis of a bar cut's first bar; false for a row cut without placements.
bool BarZAxis(const YlRcBarCut* cut, OdGeVector3d& z) {
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut).get()) {
    OdArray<const OdGeMatrix3d*> placements;
    row->getTransMatrixArray(placements);
    for (const OdGeMatrix3d* placement : placements)
      if (placement) {
        // The placement acts first and the cut matrix second. Transforming a vector ignores the
        // translation, so only the direction comes out.
        z = (row->getCutMatrix() * *placement) * OdGeVector3d::kZAxis;
        return true;
      }
    return false;
  }
  z = cut->getTransMatrix() * OdGeVector3d::kZAxis;
  return true;
}

// A row dimension's kind: 5 when the last of its bar cuts stands along the world's Z, else 4.
int32_t RowDimensionKind(const YlShBarDescription* description) {
  OdDbObjectIdArray cuts;
  description->getDescObjects(cuts, true);
  int32_t kind = 4;
  for (const OdDbObjectId& id : cuts) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    OdGeVector3d z;
    if (cut.openStatus() != eOk || !BarZAxis(cut.object(), z)) continue;
    // Each readable cut overwrites the kind found before it, so the order of the cuts matters.
    // Parallel also covers an axis pointing down the world's Z.
    kind = z.isParallelTo(OdGeVector3d::kZAxis) ? 5 : 4;
  }
  return kind;
}

// State of one item number slot while descriptions are merged: no description of that kind met,
// one shared number so far, or a conflict. A conflict is final.
enum class Seen { kUnseen, kAgreeing, kDiffering };

// The settings the item dialogs of all descriptions share, marked per value when one differs.
struct ItemDifferences {
  // Each flag starts false and, once raised, stays raised for the rest of the comparison.
  bool numberStyle = false, descStyle = false, edge = false, diaType = false, diaCircle = false,
       diaMultiple = false;
};

// Null and empty texts count as equal.
bool SameText(const char16_t* a, const char16_t* b) {
  return std::u16string(a ? a : u"") == std::u16string(b ? b : u"");
}

}  // namespace

// Gives the kind common to the described objects, or 3 when kinds are mixed or none was found.
// Values 1, 0, 1 give 1, while 1, 2 give 3. CollectDescriptionValues uses the result minus one as
// an index into arrays of five.
int32_t GetDescriptionKind(const YlShBarDescription* description) {
  OdDbObjectIdArray described;
  description->getDescObjects(described, false);
  int32_t result = 0;
  for (const OdDbObjectId& id : described) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    int32_t value = 0;
    if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
      GetRowCutOrientation(value, cut);
    else if (YlShBarRowDimension::cast(object).get())
      value = RowDimensionKind(description);
    // Zero means that the object gave no kind; it is skipped and doesn't count as a disagreement.
    if (value == 0) continue;
    if (result == 0)
      result = value;
    else if (value != result)
      return 3;
  }
  return result ? result : 3;
}

// False covers a null id, an object that doesn't open, one that isn't a layer and an empty name.
bool GetLayerName(OdString& name, const OdDbObjectId& layerId) {
  if (layerId.isNull()) return false;
  OdDbObjectPtr object;
  if (layerId.openObject(object, OdDb::kForRead) != eOk) {
    DebugTrace(u"Cannot open an object");
    return false;
  }
  const OdDbLayerTableRecord* layer = OdDbLayerTableRecord::cast(object).get();
  if (!layer) {
    DebugTrace(u"Bad object type");
    return false;
  }
  name = layer->getName();
  return !name.isEmpty();
}

// The name stays unchanged when the binding lacks the function or the call reports failure.
void ToUserLayerName(OdString& name, int32_t layerKind) {
  TZConcreteLayer layers;
  if (!layers.GetKeyWordUser) return;
  char16_t out[512] = {};
  if (layers.GetKeyWordUser(name.c_str(), static_cast<uint16_t>(layerKind), out)) {
    out[511] = 0;
    name = out;
  }
}

// Splits at the first backslash only: "A\B\C" gives "A" and "B\C". Without a backslash the lower
// mask is passed as null. Text beyond kEditMaskRoom - 1 characters is cut.
void SetDescriptionMask(YlShBarDescription* description, const char16_t* text) {
  char16_t copy[kEditMaskRoom] = {};
  CopyText(text, copy, kEditMaskRoom);
  char16_t* lower = nullptr;
  for (char16_t* c = copy; *c; ++c)
    if (*c == u'\\') {
      *c = 0;
      // Points into the local copy, so it is valid only until this function returns.
      lower = c + 1;
      break;
    }
  description->setMaskStrings(copy, lower);
}

// Merges the descriptions into one record. The record must come in zeroed, because empty texts and
// zero numbers are read as "nothing taken yet". kinds runs parallel to ids, and
// ApplyDescriptionValues relies on that.
void CollectDescriptionValues(const OdDbObjectIdArray& ids, DescEditRecord& record, std::vector<int32_t>& kinds) {
  bool masksAgree[5] = {true, true, true, true, true};
  Seen items[5] = {};
  bool layersAgree[4] = {true, true, true, true};
  // An entry stays 0 when its description doesn't open, and the apply step later skips it.
  kinds.assign(ids.size(), 0);
  for (unsigned i = 0; i < ids.size(); ++i) {
    PvReoDbObjectPointer<YlShBarDescription> description(ids[i], OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    const YlShBarDescription* d = description.object();
    // A mask that does not fit the record counts as empty.
    char16_t mask[kEditMaskRoom] = {};
    if (d->getDescriptionMask(mask, kEditMaskRoom) != eOk) mask[0] = 0;
    OdDbObjectId layers[4];
    d->getLayers(layers[0], layers[1], layers[2], layers[3]);
    const int32_t k = GetDescriptionKind(d);
    kinds[i] = k;
    record.suppress123 = record.suppress45 = d->getSuppressFlag() ? 1 : 0;

    char16_t* kindMask = record.mask(k);
    if (masksAgree[k - 1]) {
      if (!kindMask[0])
        CopyText(mask, kindMask, kEditMaskRoom);
      else if (!SameText(kindMask, mask))
        masksAgree[k - 1] = false;
    }

    if (items[k - 1] != Seen::kDiffering) {
      OdInt32 number = 0;
      int32_t& shared = record.itemNumbers[k - 1];
      if (d->getNumItem(number) != eOk) {
        // A number that can't be read settles the whole kind as differing, so later descriptions
        // of that kind are no longer asked.
        items[k - 1] = Seen::kDiffering;
      } else if (shared == 0) {
        // The first number of a kind becomes the reference: 7 and 7 keep 7, while 7 and 9 end up
        // as 0 in the loop below.
        shared = number;
        items[k - 1] = Seen::kAgreeing;
      } else if (number != shared) {
        items[k - 1] = Seen::kDiffering;
      }
    }

    for (int s = 0; s < 4; ++s) {
      if (!layersAgree[s]) continue;
      OdString name;
      // A name longer than the slot would be cut into another layer's name.
      if (!GetLayerName(name, layers[s]) || static_cast<size_t>(name.getLength()) >= kEditLayerRoom) {
        // One unreadable or overlong name is enough to give up this layer slot for the whole
        // selection.
        layersAgree[s] = false;
      } else if (!record.layers[s][0]) {
        CopyText(name.c_str(), record.layers[s], kEditLayerRoom);
      } else if (!SameText(record.layers[s], name.c_str())) {
        layersAgree[s] = false;
      }
    }
  }
  for (int k = 0; k < 5; ++k) {
    // Bit k stands for kind k + 1. A selection holding only kinds 1 and 2 sets bits 2, 3 and 4,
    // which is 4 + 8 + 16 = 28.
    if (items[k] == Seen::kUnseen) record.absentKinds |= 1 << k;
    if (items[k] == Seen::kDiffering) record.itemNumbers[k] = 0;
  }
  for (int s = 0; s < 4; ++s) {
    if (!layersAgree[s] || !record.layers[s][0]) {
      record.layers[s][0] = 0;
      continue;
    }
    // Names are compared in their stored form and translated only here, once the common one is
    // known. Translating earlier would make the comparison mix both forms.
    OdString name(record.layers[s]);
    ToUserLayerName(name, kDescLayerKinds[s]);
    // A user name too long for the slot empties it, since a cut name could denote another layer.
    if (static_cast<size_t>(name.getLength()) >= kEditLayerRoom)
      record.layers[s][0] = 0;
    else
      CopyText(name.c_str(), record.layers[s], kEditLayerRoom);
  }
}

// Starts from the general concrete settings and lays over them those item values on which the
// opened descriptions agree.
void CollectItemSettings(const OdDbObjectIdArray& ids, TZDataItemingBar& bar, TZDataItemingNet& net) {
  TZDataConcrete settings;
  CallGetConcreteSettings(settings);
  bar.copyFrom(settings.dataItemingBar);
  net.copyFrom(settings.dataItemingNet);
  TZDataItemingBar reference;
  TZDataItemingNet referenceNet;
  ItemDifferences differs;
  bool read = false;
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    // The first description that opens is the reference for the rest and is not compared with
    // itself.
    if (!read) {
      description.object()->getSettings(reference, referenceNet);
      read = true;
      continue;
    }
    TZDataItemingBar other;
    TZDataItemingNet otherNet;
    description.object()->getSettings(other, otherNet);
    differs.numberStyle |= !SameText(other.getTextStyleNumItem(), reference.getTextStyleNumItem());
    differs.descStyle |= !SameText(other.getTextStyleDescItem(), reference.getTextStyleDescItem());
    differs.edge |= other.DistDescFromEdge != reference.DistDescFromEdge;
    differs.diaType |= other.DiaType != reference.DiaType;
    differs.diaCircle |= other.DiaCircle != reference.DiaCircle;
    differs.diaMultiple |= other.DiaCircleMultHeight != reference.DiaCircleMultHeight;
  }
  // With no description opened, reference holds nothing taken from the drawing, so the general
  // settings stand.
  if (!read) return;
  // A value that differs keeps what the general settings gave, so the dialog has no special marker
  // for it.
  if (!differs.numberStyle) bar.setTextStyleNumItem(reference.getTextStyleNumItem());
  if (!differs.descStyle) bar.setTextStyleDescItem(reference.getTextStyleDescItem());
  if (!differs.edge) bar.DistDescFromEdge = reference.DistDescFromEdge;
  if (!differs.diaType) bar.DiaType = reference.DiaType;
  if (!differs.diaCircle) bar.DiaCircle = reference.DiaCircle;
  if (!differs.diaMultiple) bar.DiaCircleMultHeight = reference.DiaCircleMultHeight;
}

// ids and kinds must be those of the collecting step, in the same order. before is the record as
// it stood ahead of the dialog and serves to detect masks the user has emptied.
void ApplyDescriptionValues(const OdDbObjectIdArray& ids, const std::vector<int32_t>& kinds,
                            const DescEditRecord& record, const DescEditRecord& before, const TZDataItemingBar& bar,
                            const TZDataItemingNet& net) {
  OdDbObjectId newLayers[4];
  {
    // The block frees the formwork library before the descriptions are opened for write. If it
    // can't be loaded, the user is told and the other values are still applied.
    LoadedLibrary formwork(kFormworkPlugin);
    if (!formwork.get()) {
      ShowMessageById(kTextModuleMissing, kStopIcon);
    } else if (auto make = GetProcAs<decltype(&MakeLayerUniversal)>(formwork.get(), "MakeLayerUniversal")) {
      for (int s = 0; s < 4; ++s) {
        // A layer slot left empty, or whose layer isn't made, keeps a null id in newLayers.
        if (!record.layers[s][0]) continue;
        char16_t name[kEditLayerRoom];
        CopyText(record.layers[s], name, kEditLayerRoom);
        OdDbObjectId id;
        if (make(&id, static_cast<int16_t>(kDescLayerKinds[s]), name, 0) && !id.isNull()) newLayers[s] = id;
      }
    }
  }
  for (unsigned i = 0; i < ids.size() && i < kinds.size(); ++i) {
    const int32_t k = kinds[i];
    // Passes over descriptions that couldn't be read while collecting and keeps the mask lookup
    // within kinds 1 to 5.
    if (k < 1 || k > 5) continue;
    PvReoDbObjectPointer<YlShBarDescription> description(ids[i], OdDb::kForWrite);
    if (description.openStatus() != eOk) continue;
    YlShBarDescription* d = description.object();
    d->setLayers(newLayers[0], newLayers[1], newLayers[2], newLayers[3]);
    if (record.itemSettingsChanged) d->readSettings(&bar, &net);
    // A mask is written when it holds text now or held some before. Going from "N" to empty clears
    // it, while empty before and after leaves the description's own masks untouched.
    if (record.mask(k)[0] || before.mask(k)[0]) SetDescriptionMask(d, record.mask(k));
    // Kinds 1 to 3 follow one suppress value of the record, kinds 4 and 5 the other.
    d->setSuppressFlag((k <= 3 ? record.suppress123 : record.suppress45) != 0);
    // Laid out now, in the edit's step: the sizes and masks change the bubble and its attach segments, and
    // the next draw, which records nothing, laid them out outside any step (a save before it wrote the old).
    d->followBars();
  }
}

// The library and its entry point are checked before the descriptions are read, so a failed load
// costs nothing and changes nothing. The library stays loaded until the function returns, after
// the values have been applied.
extern "C" void EditBarDescription(OdDbObjectIdArray& ids) {
  LoadedLibrary edit(kEditDialogs);
  if (!edit.get()) return;
  DescEditRecord record;
  // Zero bytes make the texts empty and the numbers 0, the state CollectDescriptionValues starts
  // from.
  std::memset(&record, 0, sizeof record);
  record.mainWindow = MainWindow();
  std::vector<int32_t> kinds;
  auto dialog = GetProcAs<BubleDlgFunction>(edit.get(), "BubleDlg");
  if (!dialog) return;
  CollectDescriptionValues(ids, record, kinds);
  // Has to be copied before the dialog runs, because the dialog works on record itself.
  const DescEditRecord before = record;
  TZDataItemingBar bar;
  TZDataItemingNet net;
  CollectItemSettings(ids, bar, net);
  if (dialog(&record, &bar, &net, 1) == 1) ApplyDescriptionValues(ids, kinds, record, before, bar, net);
}

// ---- row dimensions

namespace {

// The values of one row dimension in the record's form.
struct RowDimValues {
  OdString textStyle;
  double textHeight, widthFactor, textShift, markSize, extLineLen, overLen, minBounce;
  int32_t textColor, dimLineColor, markColor, extLineColor, dimTextStyle, outerMark, innerMark;
  bool textAbove;

  // Reads everything at once, so that the first dimension can fill the record and the later ones
  // be compared with it. The dimension text style becomes 0 when the dimension doesn't draw that
  // text.
  explicit RowDimValues(const YlShBarRowDimension* d)
      : textHeight(d->getTextHeight()), widthFactor(d->getWidthFactor()), textShift(d->getTextShift()),
        markSize(d->getMarkSize()), extLineLen(d->getExtLineLen()), overLen(d->getOverLen()),
        minBounce(d->getMinBounce()), textColor(d->getTextColor()), dimLineColor(d->getDimLineColor()),
        markColor(d->getMarkColor()), extLineColor(d->getExtLineColor()),
        dimTextStyle(d->drawTextDim() ? d->getDimStyle() : 0), outerMark(d->getOuterMark()),
        innerMark(d->getInnerMark()), textAbove(d->getTextAbove()) {
    // A style that can't be read gives an empty name, which then takes part in the comparison like
    // another value.
    if (!GetTextStyleName(textStyle, d->pvReoGetTextStyleId())) textStyle = OdString();
  }
};

}  // namespace

// Stricter than the collecting of descriptions: one dimension that doesn't open returns false, and
// EditBarRowDimension then shows no dialog.
bool CollectRowDimensionValues(const OdDbObjectIdArray& ids, RowDimEditRecord& record) {
  record.mainWindow = MainWindow();
  TZDataConcreteDim& s = record.settings;
  // Which values differ, in the order of RowDimValues.
  bool styleDiffers = false, heightDiffers = false, widthDiffers = false, shiftDiffers = false,
       markSizeDiffers = false, extLenDiffers = false, overDiffers = false, bounceDiffers = false,
       textColorDiffers = false, lineColorDiffers = false, markColorDiffers = false, extColorDiffers = false,
       dimStyleDiffers = false, outerDiffers = false, innerDiffers = false, aboveDiffers = false;
  for (unsigned i = 0; i < ids.size(); ++i) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(ids[i], OdDb::kForRead);
    if (dimension.openStatus() != eOk) return false;
    const YlShBarRowDimension* d = dimension.object();
    const RowDimValues v(d);
    // The first dimension supplies the reference values, and the record keeps them unchanged while
    // the others are compared.
    if (i == 0) {
      s.setDimTextStyle(v.textStyle.c_str());
      s.TextHeight = v.textHeight;
      s.WidthFactor = v.widthFactor;
      s.OffTextOverDimLine = v.textShift;
      s.BoundaryMarkSize = v.markSize;
      s.ExtensionLineLength = v.extLineLen;
      s.ExtensionLineOver = v.overLen;
      s.ExtensionLineMinOff = v.minBounce;
      s.TextColor = v.textColor;
      s.DimLineColor = v.dimLineColor;
      s.BoundaryMarkColor = v.markColor;
      s.ExtensionLineColor = v.extLineColor;
      s.TextOverDimLine = v.textAbove;
      record.dimTextStyle = v.dimTextStyle;
      record.outerMark = v.outerMark;
      record.innerMark = v.innerMark;
      const int32_t type = d->getDescType();
      // The option flags come from the first dimension alone: 12 when it dimensions all bars and
      // its type is neither 6 nor 7, otherwise 0.
      record.optionFlags = d->getDimAllBars() && type != 6 && type != 7 ? 12 : 0;
    } else {
      styleDiffers |= !SameText(v.textStyle.c_str(), s.getDimTextStyle());
      heightDiffers |= v.textHeight != s.TextHeight;
      widthDiffers |= v.widthFactor != s.WidthFactor;
      shiftDiffers |= v.textShift != s.OffTextOverDimLine;
      markSizeDiffers |= v.markSize != s.BoundaryMarkSize;
      extLenDiffers |= v.extLineLen != s.ExtensionLineLength;
      overDiffers |= v.overLen != s.ExtensionLineOver;
      bounceDiffers |= v.minBounce != s.ExtensionLineMinOff;
      textColorDiffers |= v.textColor != s.TextColor;
      lineColorDiffers |= v.dimLineColor != s.DimLineColor;
      markColorDiffers |= v.markColor != s.BoundaryMarkColor;
      extColorDiffers |= v.extLineColor != s.ExtensionLineColor;
      dimStyleDiffers |= v.dimTextStyle != record.dimTextStyle;
      outerDiffers |= v.outerMark != record.outerMark;
      innerDiffers |= v.innerMark != record.innerMark;
      aboveDiffers |= v.textAbove != s.TextOverDimLine;
    }
    s.ExtendLinealways = d->getExtLinesAlways();
  }
  // Markers go in only after the loop. Set earlier, a -1 would become the reference and make later
  // dimensions look different from it. An empty style name and -1 both mean "not common".
  if (styleDiffers) s.setDimTextStyle(u"");
  if (heightDiffers) s.TextHeight = -1.0;
  if (widthDiffers) s.WidthFactor = -1.0;
  if (shiftDiffers) s.OffTextOverDimLine = -1.0;
  if (markSizeDiffers) s.BoundaryMarkSize = -1.0;
  if (extLenDiffers) s.ExtensionLineLength = -1.0;
  if (overDiffers) s.ExtensionLineOver = -1.0;
  if (bounceDiffers) s.ExtensionLineMinOff = -1.0;
  if (textColorDiffers) s.TextColor = -1;
  if (lineColorDiffers) s.DimLineColor = -1;
  if (markColorDiffers) s.BoundaryMarkColor = -1;
  if (extColorDiffers) s.ExtensionLineColor = -1;
  if (dimStyleDiffers) record.dimTextStyle = -1;
  if (outerDiffers) record.outerMark = -1;
  if (innerDiffers) record.innerMark = -1;
  // Text position is a plain yes or no with no spare value for a marker, so a separate flag tells
  // whether it is common.
  record.textAboveCommon = aboveDiffers ? 0 : 1;
  return true;
}

// Writes the values that carry no marker and leaves the rest of each dimension as it was. A
// dimension that doesn't open for write is skipped while the others are still changed.
void ApplyRowDimensionValues(const OdDbObjectIdArray& ids, const RowDimEditRecord& record) {
  const TZDataConcreteDim& s = record.settings;
  const bool hasStyle = s.getDimTextStyle() && s.getDimTextStyle()[0];
  OdDbObjectId style;
  // Looked up once for all dimensions. Because of the fallback in GetTextStyleIdByName, an unknown
  // name applies the drawing's current style; an empty name applies none.
  const bool styleFound = hasStyle && GetTextStyleIdByName(s.getDimTextStyle(), style);
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
    if (dimension.openStatus() != eOk) continue;
    YlShBarRowDimension* d = dimension.object();
    if (record.textAboveCommon) d->setTextAbove(s.TextOverDimLine);
    if (record.outerMark != -1) d->setOuterMark(record.outerMark);
    if (record.innerMark != -1) d->setInnerMark(record.innerMark);
    if (record.dimTextStyle >= 0) d->setDimTextStyle(record.dimTextStyle);
    if (s.BoundaryMarkColor >= 0) d->setMarkColor(s.BoundaryMarkColor);
    // Comparing doubles exactly works here, since -1.0 is representable without rounding and is
    // the very value the collecting step assigned.
    if (s.BoundaryMarkSize != -1.0) d->setMarkSize(s.BoundaryMarkSize);
    if (s.DimLineColor >= 0) d->setDimLineColor(s.DimLineColor);
    if (s.ExtensionLineColor >= 0) d->setExtLineColor(s.ExtensionLineColor);
    if (s.ExtensionLineLength != -1.0) d->setExtLineLen(s.ExtensionLineLength);
    if (s.ExtensionLineMinOff != -1.0) d->setMinBounce(s.ExtensionLineMinOff);
    if (s.ExtensionLineOver != -1.0) d->setOverLen(s.ExtensionLineOver);
    if (s.OffTextOverDimLine != -1.0) d->setTextShift(s.OffTextOverDimLine);
    if (s.TextColor >= 0) d->setTextColor(s.TextColor);
    if (s.TextHeight != -1.0) d->setTextHeight(s.TextHeight);
    if (styleFound) d->setTextStyleId(style);
    if (s.WidthFactor != -1.0) d->setWidthFactor(s.WidthFactor);
    d->setExtLinesAlways(s.ExtendLinealways);
  }
}

// Nothing is written unless the values could be collected, the entry point exists and the dialog
// returns 1.
extern "C" void EditBarRowDimension(OdDbObjectIdArray& ids) {
  LoadedLibrary edit(kEditDialogs);
  if (!edit.get()) return;
  RowDimEditRecord record;
  if (!CollectRowDimensionValues(ids, record)) return;
  auto dialog = GetProcAs<RowDescDlgFunction>(edit.get(), "RowDescDlg");
  if (dialog && dialog(&record) == 1) ApplyRowDimensionValues(ids, record);
}

namespace {

// Each object opened for write and renewed; one that cannot be opened or renewed keeps what it files, and
// its draw shows what it can.
template <class T, class Renew>
void renewEach(const OdArray<OdDbObjectId>& ids, Renew renew) {
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<T> object(id, OdDb::kForWrite);
    if (object.openStatus() != eOk) continue;
    // The try block sits inside the loop, so an OdError from one object doesn't keep the following
    // ones from being renewed. Other exception types pass through to the caller.
    try {
      renew(*object.object());
    } catch (const OdError&) {
    }
  }
}

}  // namespace

// Works in two passes: the search only gathers ids while entities are open for read, and the
// renewing opens them for write afterwards. Changing them during the search would need a write
// open on an entity still held for read.
extern "C" void changeDocDescriptions() {
  OdArray<OdDbObjectId> dimensions, descriptions;
  FindInModelSpace([&](const OdDbObject* object) {
    if (object->isKindOf(YlShBarRowDimension::desc())) dimensions.append(object->objectId());
    else if (object->isKindOf(YlShBarDescription::desc())) descriptions.append(object->objectId());
    // Returning false keeps the search going to the end of the model space; true would stop it at
    // the first match.
    return false;
  });
  // The chains first: a description on a chain reads its texts.
  renewEach<YlShBarRowDimension>(dimensions, [](YlShBarRowDimension& d) { d.renewChain(); });
  renewEach<YlShBarDescription>(descriptions, [](YlShBarDescription& d) { d.followBars(); });
}
