/*
 * Expands description masks into text by asking an object, and failing that its description, for
 * the value of each code. BuildMaskText walks a mask and appends literals and formatted answers to
 * a heap string, recording where each answered value lies; MakeCutListText uses those positions to
 * put group totals in place of single values. FillMaskTable collects the same answers as records
 * for editing, and ApplyMaskTable writes the records marked for use back into the mask. Units and
 * precision are read once per run into an Evaluation, and a shared counter tells row dimensions
 * when findings are not to be noted.
 */
#include "DescMaskEval.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <algorithm>
#include <vector>

#include "BarGeometry.h"
#include "CountBars.h"
#include "DescMask.h"
#include "DescString.h"
#include "DescTextHelpers.h"
#include "OdError.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "sds.h"

#include "win/text.h"

namespace {

// Every answer is asked into a buffer of this many units; the answering classes stop at kDescTextSize.
constexpr int kValueSize = 500;
// Size of the label and value fields in a table record; longer texts are cut to 99 units and a
// terminator.
constexpr int32_t kFieldSize = 100;

// The settings one text is built with, gathered before the first code so that all its values are
// formatted alike.
struct Evaluation {
  int32_t unitKind = 3;
  int32_t precision = 0;
  bool perPart = false;
};

OdString runningCommand() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDNAMES", &value) != RTNORM || value.restype != RTSTR || !value.resval.rstring) return OdString();
  const OdString name(value.resval.rstring);
  // The string handed out by sds_getvar belongs to this function, so it is freed once the copy in
  // name exists.
  free(value.resval.rstring);
  return name;
}

void readUnits(Evaluation& e) {
  UnitsAndInputs& units = BoundUnits();
  const double factor = units.getDimUnitFactor();
  // The comparison is exact: any factor other than 1 and 1000 becomes kind 2.
  e.unitKind = factor == 1.0 ? 0 : factor == 1000.0 ? 1 : 2;
  e.precision = units.getDimPrecision();
}

// With a description, the description commands decide for themselves; other commands take its setting.
bool perPartSwitch(YlShDescription* description, bool exactManual, const OdString& cmd) {
  if (!description) return false;
  // With exactManual the name must match in case as well; a name that differs only in case then
  // falls through to the description's own setting.
  if (exactManual ? cmd == OdString(u"YLRCMANUALDESC") : cmd.iCompare(OdString(u"YLRCMANUALDESC")) == 0) return true;
  for (const char16_t* name : {u"YLRCSEMIAUTODESC", u"YLRCAUTODESC", u"YLRCBDESC", u"YLRCROWDESC"})
    if (cmd.iCompare(OdString(name)) == 0) return false;
  const YlShBarDescription* bar = YlShBarDescription::cast(description).get();
  return bar && bar->getIsDescPerPart();
}

// A line of a description, paired: the object it leads to and the bar it names.
void describedPlaces(const YlShDescription& d, OdDbObjectIdArray& ids, OdArray<OdInt32>& bars) {
  const YlShRefLineNodeArray& nodes = d.refLineNodes();
  for (OdInt32 n = 0; n < nodes.lengthRefLineNode(); ++n) {
    const YlShRefLineNode* node = nodes.refLineNode(n);
    for (OdInt32 i = 0; node && i < node->length(); ++i) {
      // Both arrays grow in step, so index i in one belongs to index i in the other.
      ids.append(node->lineAt(i)->objectId());
      bars.append(node->lineAt(i)->marker());
    }
  }
}

OdString decimal(int64_t n) { return OdString(win::utf8ToUtf16(std::to_string(n)).c_str()); }

void countsOfCut(YlRcBarCut* cut, YlShDescription* description, bool perPart, OdArray<int32_t>& counts,
                 int32_t& total) {
  OdDbObjectIdArray ids;
  OdArray<OdInt32> bars;
  int attachPoints = 0;
  if (description) {
    describedPlaces(*description, ids, bars);
    if (const YlShBarDescription* bar = YlShBarDescription::cast(description).get()) {
      OdGePoint3dArray points;
      bar->getAttachPoints(points);
      // Attachment points that coincide count as one, so what is passed on is the number of
      // distinct places.
      attachPoints = RemoveDuplicatePoints(points);
    }
  }
  // A failed count leaves what it counted so far.
  uint32_t common = 1;
  CountDescribedBars(cut, common, ids, bars, &counts, perPart, attachPoints);
  total = static_cast<int32_t>(common);
}

enum class Answer { Value, Failed };

// The range form of a row dimension's answer when it has no segments.
constexpr Orva::ErrorStatus kNoSegments = 147;

YlShBarRowDimension* asRowDimension(OdDbObject* object) {
  return object ? YlShBarRowDimension::cast(object).get() : nullptr;
}

bool isCommand(const OdString& command, std::initializer_list<const char16_t*> names) {
  for (const char16_t* name : names)
    if (command.iCompare(OdString(name)) == 0) return true;
  return false;
}

// Findings are not noted while a save draws (see FindingsNotNoted).
int g_findingsNotNoted = 0;

// A row dimension gathers its identical rows again before it is described, except for the copy of one
// without schemes, which the command itself settles. A description is described on every draw (a save draws
// them all): a dimension open for read takes the rows for the texts only, and rows that changed are gathered
// at the command's end, in its step. An erased dimension, or one open for notify, is described with the rows
// it has.
void takeRowsForText(std::optional<YlShBarRowDimension::RowsForText>& rows, YlShBarRowDimension* dimension,
                     const OdString& command) {
  OdDbObjectIdArray schemes;
  dimension->getSchemeIdArray(schemes);
  if (schemes.isEmpty() && isCommand(command, {u"COPY", u"MIRROR", u"ARRAY"})) return;
  // If gathering throws, rows stays empty and the text is built from the rows the dimension
  // already has.
  try {
    rows.emplace(*dimension, g_findingsNotNoted == 0);
  } catch (const OdError&) {
  }
}

// The value of one code for the object, else of the description; `value` holds the preset on entry.
Answer answerCode(Mobrel::TextSymbol code, OdDbObject* object, YlShDescription* description, const Evaluation& e,
                  bool table, char16_t* value) {
  YlRcBarCut* cut = object ? YlRcBarCut::cast(object).get() : nullptr;
  // The count of a cut is worked out here instead of being asked of the entity, because it depends
  // on the places the description leads to and on the per-part switch.
  if (code == Mobrel::kCount && cut) {
    OdArray<int32_t> counts;
    int32_t total = 1;
    countsOfCut(cut, description, e.perPart, counts, total);
    OdString text;
    // The table lists each count as it is, so {2, 2, 3} reads "2+2+3", where FormatCutCounts would
    // group or add them.
    if (table) {
      for (unsigned i = 0; i < counts.length(); ++i) {
        if (i) text += u"+";
        text += decimal(counts[i]);
      }
    } else {
      text = FormatCutCounts(counts, total, e.perPart);
    }
    lstrcpynW(value, text.c_str(), kValueSize);
    return Answer::Value;
  }
  // This code marks both the real sign and malformed codes. Failing here sends the token to
  // failedToken, which keeps "%%c" and shows "?" for the others.
  if (code == Mobrel::kDiameterSign) return Answer::Failed;
  Orva::ErrorStatus status = eChangeRefused;
  YlShBarRowDimension* dimension = asRowDimension(object);
  YlShBarDescription* bar = description ? YlShBarDescription::cast(description).get() : nullptr;
  // With no object the status stays refused, so the description is asked further down.
  if (!object) {
  } else if (dimension && bar) {
    OdInt32 first = 0, last = 0;
    char16_t* text = value;
    if (!bar->getFirstLastBar(first, last)) {
      status = dimension->getDescString(code, text);
    } else {
      // Local copies go to the dimension by address, so nothing it writes there changes the
      // Evaluation used for the remaining codes.
      int unitDigit = 0, unitKind = e.unitKind, precision = e.precision;
      bool notFormatted = false;
      status = dimension->getDescString(code, bar->objectId(), first, last, text, &unitDigit, &unitKind, &precision,
                                        &notFormatted, bar->containsB());
      // The dialog's table takes no whole-dimension answer in place of a range.
      if (status == kNoSegments && !table) status = dimension->getDescString(code, text);
    }
  } else if (YlTzEntity* entity = YlTzEntity::cast(object).get()) {
    // The mark from the definition comes first; if GetCutMark fails, the buffer is untouched and
    // the entity itself is asked. The table skips this step.
    if (code == Mobrel::kItem && cut && !table) status = GetCutMark(cut, value);
    if (status == eOk) return Answer::Value;
    status = entity->getDescString(code, value);
  } else if (YlRcBarDefinition* def = YlRcBarDefinition::cast(object).get()) {
    status = def->getDescString(code, value);
  }
  if (status == eOk) return Answer::Value;
  // The description is the last resort, reached when the object is missing, of another type or
  // gave no value.
  if (description && description->getDescString(code, value) == eOk) return Answer::Value;
  return Answer::Failed;
}

// A failed token as shown: the diameter sign unchanged, "&B" of a row cut the bars of its reference.
OdString failedToken(const OdString& token, OdDbObject* object) {
  if (token == OdString(u"%%c")) return token;
  if (token == OdString(u"&B") && object && YlRcBarRowCut::cast(object).get()) {
    OdDbObjectPtr ref;
    const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
    if (cut->getRefId().openObject(ref, OdDb::kForRead) == eOk)
      if (const YlRcBarReference* r = YlRcBarReference::cast(ref).get()) return decimal(r->getNrBar(false));
  }
  return OdString(u"?");
}

void append(char16_t*& out, const OdString& piece) { AppendText(out, piece.c_str()); }

size_t lengthOf(const char16_t* text) { return text ? win::length(text) : 0; }

const char16_t* skipBlanks(const char16_t* mask) {
  while (*mask == u' ') ++mask;
  return mask;
}

}  // namespace

// A counter rather than a flag, so nested guards work: noting resumes only when the outermost
// quiet guard is gone.
FindingsNotNoted::FindingsNotNoted(bool quiet) : m_quiet(quiet) {
  if (m_quiet) ++g_findingsNotNoted;
}

FindingsNotNoted::~FindingsNotNoted() {
  // Tests the value stored at construction, so each guard takes back exactly what it added.
  if (m_quiet) --g_findingsNotNoted;
}

OdString FormatCutCounts(const OdArray<int32_t>& counts, int32_t total, bool perPart) {
  if (counts.isEmpty()) return perPart ? OdString(u"?") : decimal(total);
  if (perPart) {
    OdString text;
    // Each pass handles one run of equal neighbours: {2, 2, 3} becomes "2x2+3". Equal counts that
    // are not adjacent stay apart, so {2, 3, 2} becomes "2+3+2".
    for (unsigned i = 0; i < counts.length();) {
      unsigned j = i;
      while (j < counts.length() && counts[j] == counts[i]) ++j;
      if (i) text += u"+";
      if (j - i >= 2) text += decimal(j - i) + OdString(u"x");
      text += decimal(counts[i]);
      i = j;
    }
    return text;
  }
  // Starting from a count of at least 1 sends zeros to the sum, so {0, 0} gives "0" and not "2x0".
  bool equal = counts[0] >= 1;
  // Added up in 64 bits, since several 32-bit counts together can exceed the 32-bit range.
  int64_t sum = 0;
  for (unsigned i = 0; i < counts.length(); ++i) {
    equal = equal && counts[i] == counts[0];
    sum += counts[i];
  }
  if (!equal) return decimal(sum);
  // The product form is skipped where a factor is 1: {5} gives "5" and {1, 1, 1} gives "3", while
  // {4, 4, 4} goes on to "3x4".
  if (counts.length() == 1 || counts[0] == 1) return decimal(counts.length() == 1 ? counts[0] : int64_t(counts.length()));
  return decimal(counts.length()) + OdString(u"x") + decimal(counts[0]);
}

// Appends to whatever out already holds, so out must be null or a malloc block. Each turn of the
// loop takes an optional literal and then one code; a failed code still leaves a visible token but
// gets no span.
void BuildMaskText(const char16_t* mask, char16_t*& out, OdDbObject* object, YlShDescription* description,
                   OdArray<MaskValueSpan>* spans, bool following) {
  if (!mask) return;
  const char16_t* cursor = skipBlanks(mask);
  Evaluation e;
  readUnits(e);
  YlShBarRowDimension* dimension = asRowDimension(object);
  // The running command is read once for the whole text.
  const OdString command = dimension || description ? runningCommand() : OdString();
  // Declared outside the condition so that the gathered rows last until the whole text is built,
  // not just until the next statement.
  std::optional<YlShBarRowDimension::RowsForText> rows;
  if (dimension) takeRowsForText(rows, dimension, command);
  e.perPart = perPartSwitch(description, false, command);
  std::u16string value(kValueSize, u'\0');
  // A row measured with its identical rows starts its texts with their number, the following texts only
  // when they count bars.
  const std::u16string_view m(cursor);
  if (dimension && m.find(u"&I") == m.npos &&
      (!following || m.find(u"&B") != m.npos || m.find(u"&F") != m.npos) && dimension->getCountPrefix(value.data()))
    append(out, OdString(value.c_str()));
  while (*cursor) {
    OdString literal;
    if (CopyMaskLiteral(cursor, literal)) append(out, literal);
    OdString token;
    Mobrel::TextSymbol code;
    int32_t unitDigit = 0;
    if (!ParseMaskCode(cursor, token, code, unitDigit)) break;
    std::fill(value.begin(), value.end(), u'\0');  // the preset text is empty
    OdString shown;
    if (answerCode(code, object, description, e, false, value.data()) == Answer::Failed) {
      append(out, failedToken(token, object));
      continue;
    }
    value.back() = u'\0';
    shown = value.c_str();
    FormatMaskValue(shown, code, unitDigit, e.unitKind, e.precision);
    // The text length before and after appending gives the span, whose end is inclusive: "12"
    // added after "n=" yields start 2 and end 3. An empty value ends one before its start.
    const size_t before = lengthOf(out);
    append(out, shown);
    if (spans)
      spans->append(MaskValueSpan{code, unitDigit, static_cast<int32_t>(before),
                                  static_cast<int32_t>(lengthOf(out)) - 1});
  }
}

void BuildMaskTextForId(const char16_t* mask, char16_t*& out, const OdDbObjectId& id, YlShDescription* description,
                        OdArray<MaskValueSpan>* spans, bool following) {
  if (!mask) return;
  OdDbObjectPtr object;
  // Unlike the normal path, which appends, this one discards the text in out and replaces it with
  // a copy of the mask.
  if (id.isNull() || id.openObject(object, OdDb::kForRead, true) != eOk) {
    std::free(out);
    out = win::duplicate(mask);
    return;
  }
  BuildMaskText(mask, out, object.get(), description, spans, following);
}

// Describes a list of cuts as groups joined by " + ". Each group shows the text of its first
// member, with the counts and bars per metre added up over all its members. For the mask "&N pcs",
// cuts counting 4 and 6 in one group and 3 in another give "10 pcs + 3 pcs".
void MakeCutListText(const char16_t* mask, char16_t*& out, const OdDbObjectIdArray& cuts,
                     YlShDescription* description) {
  // An empty list or mask leaves out untouched, whereas every later exit goes through finish and
  // replaces it.
  if (cuts.isEmpty() || !mask || !*mask) return;
  const std::u16string_view m(mask);
  // With one of these codes in the mask, cuts are grouped only if they share a definition and
  // produce the same text; otherwise equal diameter and material are enough.
  const bool byDefinition = m.find(u"&A") != m.npos || m.find(u"&T") != m.npos || m.find(u"&L") != m.npos;
  Evaluation e;
  readUnits(e);
  std::u16string result;
  std::vector<bool> used(cuts.length(), false);
  // Frees the old text and stores the result, or null when no group produced any text.
  auto finish = [&] {
    std::free(out);
    out = result.empty() ? nullptr : win::duplicate(result.c_str());
  };
  try {
    for (unsigned i = 0; i < cuts.length(); ++i) {
      if (used[i]) continue;
      char16_t* groupText = nullptr;
      OdArray<MaskValueSpan> spans;
      int64_t count = 0;
      double sum = 0.0;
      OdDbObjectId defId;
      std::u16string key;
      double diameter = 0.0;
      OdString material;
      bool first = true;
      // Starting at i is enough, because any earlier cut already belongs to a group.
      for (unsigned j = i; j < cuts.length(); ++j) {
        if (used[j]) continue;
        OdDbObjectPtr object;
        if (cuts[j].openObject(object, OdDb::kForRead) != eOk) {
          std::free(groupText);
          // One cut that does not open discards the whole list, including groups already finished,
          // so out ends up null.
          result.clear();
          return finish();
        }
        YlRcBarCut* cut = YlRcBarCut::cast(object).get();
        if (!cut) continue;
        bool member = false;
        if (byDefinition) {
          char16_t* text = nullptr;
          // Built without the description, so members are compared by what each cut says on its
          // own.
          BuildMaskText(mask, text, cut, nullptr, nullptr, false);
          const std::u16string t = text ? text : u"";
          std::free(text);
          if (first) {
            defId = cut->getDefId();
            key = t;
          }
          member = first || (cut->getDefId() == defId && t == key);
        } else {
          OdDbObjectPtr defObject;
          const YlRcBarDefinition* def = nullptr;
          if (cut->getDefId().openObject(defObject, OdDb::kForRead) == eOk)
            def = YlRcBarDefinition::cast(defObject).get();
          if (!def) {
            // The groups built so far stay.
            std::free(groupText);
            return finish();
          }
          if (first) {
            diameter = def->getBarDiameter();
            material = def->getBarMaterial() ? def->getBarMaterial() : u"";
          }
          member = first || (def->getBarDiameter() == diameter &&
                             material == OdString(def->getBarMaterial() ? def->getBarMaterial() : u""));
        }
        if (!member) continue;
        // Only the first member's text and spans are kept, so this must run before first is
        // cleared.
        if (first) BuildMaskText(mask, groupText, cut, description, &spans, false);
        first = false;
        std::u16string v(kValueSize, u'\0');
        char16_t* p = v.data();
        if (answerCode(Mobrel::kCount, cut, description, e, false, p) == Answer::Value)
          count += std::strtoll(win::utf16ToUtf8(p).c_str(), nullptr, 10);
        std::fill(v.begin(), v.end(), u'\0');
        if (answerCode(Mobrel::kBarsPerMetre, cut, description, e, false, p) == Answer::Value)
          sum += std::strtod(win::utf16ToUtf8(p).c_str(), nullptr);
        used[j] = true;
      }
      // The group's text with its counts and sums in place of the first member's.
      const std::u16string text = groupText ? groupText : u"";
      std::free(groupText);
      std::u16string shown;
      size_t at = 0;
      // Spans come in text order, and at marks the end of what has been copied. For "n=12 d" with
      // a count span from 2 to 3, "n=" is copied, the group's count is added, and " d" follows
      // after the loop.
      for (const MaskValueSpan& s : spans) {
        // Other values keep the first member's text and are copied along with the literals around
        // them.
        if (s.code != Mobrel::kCount && s.code != Mobrel::kBarsPerMetre) continue;
        shown += text.substr(at, static_cast<size_t>(s.start) - at);
        OdString number = s.code == Mobrel::kCount ? decimal(count)
                                                   : OdString(win::utf8ToUtf16(std::to_string(sum)).c_str());
        FormatMaskValue(number, Mobrel::TextSymbol(s.code), s.unitDigit, e.unitKind, e.precision);
        shown += number.c_str();
        at = static_cast<size_t>(s.end) + 1;
      }
      // The bound matters because substr throws when asked to start beyond the end of the text.
      shown += text.substr(std::min(at, text.size()));
      if (!result.empty()) result += u" + ";
      result += shown;
    }
  } catch (const OdError&) {
    DebugTrace(u"Exception in makeString");
  }
  finish();
}

void FillMaskTable(bool onlyUnanswered, const char16_t* mask, OdArray<FillMaskExchange>& records, OdDbObject* object,
                   YlShDescription* description) {
  if (!mask) return;
  const char16_t* cursor = skipBlanks(mask);
  Evaluation e;
  readUnits(e);
  // The running command only matters when there is a description, so it is not read otherwise.
  e.perPart = perPartSwitch(description, true, description ? runningCommand() : OdString());
  std::u16string value(kValueSize, u'\0');
  while (*cursor) {
    OdString literal;
    CopyMaskLiteral(cursor, literal);
    OdString token;
    Mobrel::TextSymbol code;
    int32_t unitDigit = 0;
    if (!ParseMaskCode(cursor, token, code, unitDigit)) break;
    const bool sign = code == Mobrel::kDiameterSign && token == OdString(u"%%c");
    // Malformed codes share the sign's code but not its token, and they get no record.
    if (code == Mobrel::kDiameterSign && !sign) continue;
    // The code is an index into kLabels below, so this range and the length of that array must
    // stay in step.
    if (code < 0 || code > Mobrel::kPieceCount) continue;
    std::fill(value.begin(), value.end(), u'\0');
    const bool answered = sign || answerCode(code, object, description, e, true, value.data()) == Answer::Value;
    if (onlyUnanswered && answered) continue;
    // A failed answer may have left something in the buffer; the record starts from an empty value
    // instead.
    if (!answered) value[0] = u'\0';
    value.back() = u'\0';
    // The diameter sign is stored as "@", which ApplyMaskTable recognises by its first character.
    OdString shown(sign ? u"@" : value.c_str());
    if (!sign) FormatMaskValue(shown, code, unitDigit, e.unitKind, e.precision);
    FillMaskExchange r{};
    static const int32_t kLabels[] = {6309, 6300, 6301, 6302, 6303, 6304, 6305, 6306, 6307, 6308, 6310, 6310};
    OdString label;
    GetTextById(label, kLabels[code]);
    lstrcpynW(r.label, label.c_str(), kFieldSize);
    lstrcpynW(r.value, shown.c_str(), kFieldSize);
    r.code = code;
    // A new record is inactive: until use is set, ApplyMaskTable keeps the code in the mask.
    r.use = 0;
    records.append(r);
  }
}

void FillMaskTableForId(bool onlyUnanswered, const char16_t* mask, OdArray<FillMaskExchange>& records,
                        const OdDbObjectId& id, YlShDescription* description) {
  // A null id adds no records, and neither does an object that fails to open; the mask is not
  // offered as a substitute as it is in BuildMaskTextForId.
  if (!mask || id.isNull()) return;
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead, true) != eOk) return;
  FillMaskTable(onlyUnanswered, mask, records, object.get(), description);
}

// Returns a new mask in which codes with a record in use become plain text and the rest stay
// codes. With a used count record of "12", "&N x &D1" becomes "12 x &D1". The caller frees the
// result, which is null for a null mask.
char16_t* ApplyMaskTable(const OdArray<FillMaskExchange>& records, const char16_t* mask) {
  char16_t* out = nullptr;
  if (!mask) return out;
  const char16_t* cursor = skipBlanks(mask);
  std::u16string result;
  while (*cursor) {
    OdString literal;
    if (CopyMaskLiteral(cursor, literal)) result += literal.c_str();
    OdString token;
    Mobrel::TextSymbol code;
    int32_t unitDigit = 0;
    if (!ParseMaskCode(cursor, token, code, unitDigit)) break;
    // ParseMaskCode reports "&P" as "%%c"; it is turned back so that the result is still a mask
    // that can be parsed again.
    if (token == OdString(u"%%c")) token = u"&P";
    // A code-0 record stands for the diameter sign only: a failed token keeps its text.
    const bool matchable = code != Mobrel::kDiameterSign || token == OdString(u"&P");
    const FillMaskExchange* record = nullptr;
    // The first record with the code decides, and the unit digit plays no part, so "&D1" and "&D2"
    // take the same record.
    for (unsigned i = 0; matchable && i < records.length() && !record; ++i)
      if (records[i].code == code) record = &records[i];
    if (record && record->use) {
      const char16_t* v = record->value;
      // The length is bounded by the field size, so a value that fills its field without a
      // terminator is not read past its end.
      const size_t n = win::lengthBounded(v, kFieldSize);
      result += v[0] == u'@' ? std::u16string(u"@") : std::u16string(v, n);
    } else {
      result += token.c_str();
    }
  }
  AppendText(out, result.c_str());
  return out;
}

void ApplyMaskTableToString(DescString& text, const OdArray<FillMaskExchange>& records) {
  char16_t* applied = ApplyMaskTable(records, text.getString());
  text.setText(applied);
  std::free(applied);
}

// Writes to the buffer only on success, which lets answerCode go on to another source after a
// failure. A yard definition does not give its own mark; the mark comes from the base definition
// it resolves to.
Orva::ErrorStatus GetCutMark(const YlRcBarCut* cut, char16_t* buffer) {
  if (!cut || !buffer) return eNotApplicable;
  OdDbObjectPtr object;
  if (cut->getDefId().openObject(object, OdDb::kForRead) != eOk) return eNotApplicable;
  const YlRcBarDefinition* def = YlRcBarDefinition::cast(object).get();
  if (!def) return eNotApplicable;
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(object).get()) {
    OdDbObjectPtr base;
    if (yard->resolvedBaseId().openObject(base, OdDb::kForRead) != eOk) return eNotApplicable;
    def = YlRcBarDefinition::cast(base).get();
    if (!def) return eNotApplicable;
    // def now points into the base object, and base goes out of scope with this block, so object
    // takes over to keep it open until the mark is read.
    object = base;
  }
  // The mark, with its terminator, has to fit in these 20 units, as getNrItem is given no size.
  char16_t mark[20] = {};
  def->getNrItem(mark);
  lstrcpynW(buffer, mark, Mobrel::kDescTextSize);
  return eOk;
}

int RemoveDuplicatePoints(OdGePoint3dArray& points) {
  // The first of several coinciding points stays. The inner loop runs from the end down to i + 1,
  // so removing a point shifts only those already compared and none is skipped.
  for (unsigned i = 0; i < points.length(); ++i)
    for (unsigned j = points.length(); j-- > i + 1;)
      if (points[i].distanceTo(points[j]) < 1e-5) points.removeAt(j);
  return static_cast<int>(points.length());
}
