// The codes of a scheme's description mask that only the scheme can fill: the bar counts of its mark over
// the counted formwork elements ("&T", "&N", "&U", "&E") and the lengths of a free-length or base mark
// ("&L1" to "&L4"); every other code is left for the bubble.
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "FreeLenData.h"
#include "DbHostAppServices.h"
#include "MaskCodes.h"
#include "OdError.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "UnitsAndInputs.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"
#include "win/text.h"

namespace {
// A replacement's limit: 200 characters with the terminator.
constexpr int kOut = kSchemeMaskChars;

// A count: ten decimals, trailing zeros and a bare separator dropped (the base plug-in's format; empty
// without it).
std::u16string CountText(double value) {
  UnitsAndInputs units;
  char16_t text[300] = {};
  units.rozmerProNacteni(&value, text, -2, -1);
  return text;
}

// Appends at most what keeps the text below 199 characters.
void AppendLimited(std::u16string& out, const std::u16string& text) {
  // The test keeps the unsigned subtraction from wrapping once the text is full. With 195
  // characters held, a 10-character text gives its first 4 and the rest is dropped.
  const size_t room = out.size() < kOut - 1 ? kOut - 1 - out.size() : 0;
  out += text.substr(0, room);
}

// The destination must hold kOut characters, since up to 199 and the terminator are written.
void CopyOut(const std::u16string& text, char16_t* destination) {
  const size_t n = std::min<size_t>(text.size(), kOut - 1);
  std::copy(text.begin(), text.begin() + n, destination);
  destination[n] = u'\0';
}
}  // namespace

// Scans left to right and never rescans inserted text. "&T" and "&T1" give the total, "&T2" the
// bars without the element multipliers. For counts 10 and 6, multipliers 2 and 1 and total 26,
// "&T2/&T" becomes "16/26".
void YlRcBarSummary::replaceMaskT(const char16_t* source, char16_t* destination, double total,
                                  const OdArray<double>& multipliers, const OdArray<int>& counts) const {
  // The copy lets source and destination be the same buffer; a null source reads as an empty text.
  const std::u16string in = source ? source : u"";
  std::u16string out;
  double perElement = 0.0;
  for (int c : counts) perElement += c;
  size_t at = 0;
  for (;;) {
    const size_t code = in.find(u"&T", at);
    if (code == std::u16string::npos) break;
    AppendLimited(out, in.substr(at, code - at));
    // A mask may end right after "&T"; the zero then selects the plain total.
    const char16_t kind = code + 2 < in.size() ? in[code + 2] : u'\0';
    if (kind == u'2') {
      AppendLimited(out, CountText(perElement));
      at = code + 3;
    } else {
      AppendLimited(out, CountText(total));
      // Only a "1" is swallowed with the code; any other following character stays, so "&Tx" with
      // 26 bars becomes "26x".
      at = code + (kind == u'1' ? 3 : 2);
    }
  }
  AppendLimited(out, in.substr(at));
  CopyOut(out, destination);
}

void YlRcBarSummary::replaceMaskT(const char16_t* source, char16_t* destination, double total) const {
  ReplaceMaskCode(source, u"&T", CountText(total).c_str(), destination, kOut);
}

// Counts the bars of the scheme's own references, with no regard to formwork elements or their
// multipliers, so the result can differ from "&T".
void YlRcBarSummary::replaceMaskN(const char16_t* source, char16_t* destination) const {
  int32_t bars = 0;
  if (!fromBaseDefinition)
    for (const OdDbObjectId& id : references) {
      OdDbObjectPtr object;
      // References that are erased or cannot be opened add nothing.
      if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
      if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) bars += bar->getNrBar(false);
    }
  // A zero count gives an empty text, not "0"; a scheme from a base definition ends here too.
  const std::u16string text = bars != 0 ? win::intToText(bars) : std::u16string();
  ReplaceMaskCode(source, u"&N", text.c_str(), destination, kOut);
}

// Writes one multiplier*count term per element: multipliers 2 and 1 with counts 10 and 6 give
// "2*10+1*6". With fewer than two elements, or lists of unequal length, the code is replaced by
// nothing.
void YlRcBarSummary::replaceMaskU(const char16_t* source, char16_t* destination, const OdArray<double>& multipliers,
                                  const OdArray<int>& counts) const {
  std::u16string list;
  if (multipliers.size() == counts.size() && counts.size() > 1)
    for (unsigned j = 0; j < counts.size(); ++j) {
      std::u16string term = CountText(multipliers[j]);
      const std::u16string times = u"*" + win::intToText(counts[j]);
      // The count and the plus sign are each left off whole when the term would reach 195
      // characters, so neither is cut in the middle.
      if (term.size() + times.size() < 195) term += times;
      if (j + 1 < counts.size() && term.size() + 1 < 195) term += u"+";
      AppendLimited(list, term.substr(0, 195));
    }
  ReplaceMaskCode(source, u"&U", list.c_str(), destination, kOut);
}

// The same terms as "&U", multiplied out: 2*10 and 1*6 give "20+6". An element without bars still
// gets its term.
void YlRcBarSummary::replaceMaskE(const char16_t* source, char16_t* destination, const OdArray<double>& multipliers,
                                  const OdArray<int>& counts) const {
  std::u16string list;
  if (multipliers.size() == counts.size() && counts.size() > 1)
    for (unsigned j = 0; j < counts.size(); ++j) {
      if (j > 0) AppendLimited(list, u"+");
      AppendLimited(list, CountText(multipliers[j] * counts[j]));
    }
  ReplaceMaskCode(source, u"&E", list.c_str(), destination, kOut);
}

void YlRcBarSummary::replaceMaskL(const char16_t* source, char16_t* destination) const {
  const std::u16string in = source ? source : u"";
  // With neither source of a length the codes stay in the text, rather than being replaced by
  // nothing.
  if (!freeLengthData && !fromBaseDefinition) {
    CopyOut(in, destination);
    return;
  }
  // The kinds in the order they are looked for, each with its free-length format and its unit code.
  struct Kind {
    const char16_t* code;
    int freeFormat;
    int unit;
  } kinds[] = {{u"&L1", 1, 3}, {u"&L2", 0, 1}, {u"&L4", 4, 2}, {u"&L3", 2, 4}};
  UnitsAndInputs units;
  std::u16string out;
  size_t at = 0;
  for (;;) {
    size_t found = std::u16string::npos;
    const Kind* kind = nullptr;
    for (const Kind& k : kinds) {
      found = in.find(k.code, at);
      if (found != std::u16string::npos) {
        kind = &k;
        break;
      }
    }
    if (!kind) break;
    AppendLimited(out, in.substr(at, found - at));
    if (freeLengthData) {
      // Where no range text comes back the code is dropped and nothing takes its place.
      if (std::unique_ptr<char16_t[]> range = freeLengthData->rangeText(&units, kind->freeFormat, -1))
        AppendLimited(out, range.get());
    } else {
      // The formatter takes a pointer to a writable value, which a const method cannot give to its
      // own field.
      double length = baseDefinitionLength;
      char16_t text[300] = {};
      units.rozmerProNacteniC(&length, text, -3, kind->unit);
      AppendLimited(out, text);
    }
    at = found + 3;
  }
  AppendLimited(out, in.substr(at));
  CopyOut(out, destination);
}

// Returns the bars of the mark over the elements, each element's count times its multiplier. The
// two lists are appended to, not cleared, so they must come in empty; they stay parallel to each
// other, but skipped elements have no entry in them.
double YlRcBarSummary::getCountDef(OdArray<double>& multipliers, OdArray<int>& counts, bool& allElements) const {
  bool overwrite = false;
  {
    OdDbObjectPtr object;
    if (!definitionId.isNull() && definitionId.openObject(object, OdDb::kForRead) == eOk)
      if (const YlRcBarDefinition* definition = YlRcBarDefinition::cast(object).get())
        overwrite = definition->getCountOverwrite();
  }
  OdArray<OdDbObjectId> elements;
  // The called method returns true for a chosen list, hence the negation.
  allElements = !getSelectedOrAllElems(elements);
  double total = 0.0;
  for (const OdDbObjectId& id : elements) {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcFormwork* element = YlRcFormwork::cast(object).get();
    if (!element) continue;
    const double m = element->count();
    // An override of 0 counts as none, so the bars are then counted from the cuts.
    int n = overwrite ? element->GetDefOverCount(definitionId) : 0;
    if (n == 0) {
      // The bars of the mark in the element's cuts, each reference once.
      OdArray<OdDbObjectId> placed;
      std::unordered_set<OdDbStub*> seen;  // an element of 100,000 bars is not searched once per bar
      for (OdUInt32 j = 0; j < element->lengthCut(); ++j) {
        OdDbObjectPtr cutObject;
        if ((*element)[j].openObject(cutObject, OdDb::kForRead) != eOk) continue;
        const YlRcFormworkCut* cut = YlRcFormworkCut::cast(cutObject).get();
        if (!cut) continue;
        OdArray<OdDbObjectId> ids;
        cut->getReferenceIdArray(ids);
        for (const OdDbObjectId& ref : ids)
          if (ref.isValid() && seen.insert(ref.stub()).second) placed.append(ref);
      }
      for (const OdDbObjectId& ref : placed) {
        OdDbObjectPtr barObject;
        if (ref.openObject(barObject, OdDb::kForRead) != eOk) continue;
        const YlRcBarReference* bar = YlRcBarReference::cast(barObject).get();
        if (!bar || bar->getBarDefinitionId() != definitionId) continue;
        // An empty layer filter lets every layer through.
        if (!elementLayerIds.isEmpty() && !elementLayerIds.contains(bar->layerId())) continue;
        n += bar->getNrBar(false);
      }
    }
    total += n * m;
    // Appended even when no bar was found, so that the lists show every element that could be
    // read.
    multipliers.append(m);
    counts.append(n);
  }
  // Fractional multipliers can give part of a bar, which is rounded up: 3 bars times 1.5 is 4.5
  // and becomes 5. A remainder of up to 1e-6 is taken as floating-point noise and left alone.
  if (std::fmod(total, 1.0) > 1e-6) total = std::ceil(total);
  return total;
}

// True means the list is a choice, false that it holds all elements. The scheme's own filter wins
// over the lookup.
bool YlRcBarSummary::getSelectedOrAllElems(OdArray<OdDbObjectId>& elements) const {
  if (!formworkIds.isEmpty()) {
    elements = formworkIds;
    return true;
  }
  OdDbDatabase* db = database();
  // A scheme not yet in a database falls back to the working one.
  if (!db)
    if (OdDbHostAppServices* services = oddbHostAppServices()) db = services->workingDatabase();
  OvApDocument* document = db ? ovDocManagerPtr()->document(db) : nullptr;
  using GetAllForms = void (*)(OvApDocument*, OdArray<OdDbObjectId>*, bool*);
  HMODULE self = GetModuleHandleW(u"PvReoBarSummary.orx");
  // Found by name at run time, so the compiler cannot check the signature against the exported
  // function.
  GetAllForms getAllForms = self ? GetProcAs<GetAllForms>(self, "getAllForms") : nullptr;
  // Without the function the list stays as it came in and counts as chosen.
  if (!getAllForms) return true;
  bool notChosen = true;
  getAllForms(document, &elements, &notChosen);
  return !notChosen;
}
