/*
 * Builds the media records of the PDF configuration from a compact list of sheets. The list gives
 * family, size and orientation; record() derives the names, the unit and the four margins from
 * them. pdfSheets() runs this once and then hands out the same array, which getMediaList copies
 * record by record.
 */
#include "SheetTable.h"

namespace {
// w and h are in millimetres when mm is true, else in inches. Orientation has no field of its own:
// w greater than h means landscape.
struct Sheet {
  const char* family;
  bool expand;
  const char* size;
  double w, h;
  bool mm;
};

// The order is part of the result, since the tests compare record by record: 18 ISO, 12 ARCH, then
// 18 ANSI sheets. Keep the 48 in step with the rows; a row too few leaves a zeroed entry whose
// null family record() cannot turn into a string.
const Sheet kSheets[48] = {
    {"ISO", true, "A0", 841, 1189, true},     {"ISO", false, "A0", 841, 1189, true},
    {"ISO", true, "A1", 841, 594, true},      {"ISO", true, "A1", 594, 841, true},
    {"ISO", false, "A1", 841, 594, true},     {"ISO", false, "A1", 594, 841, true},
    {"ISO", true, "A2", 594, 420, true},      {"ISO", true, "A2", 420, 594, true},
    {"ISO", false, "A2", 594, 420, true},     {"ISO", false, "A2", 420, 594, true},
    {"ISO", true, "A3", 420, 297, true},      {"ISO", true, "A3", 297, 420, true},
    {"ISO", false, "A3", 420, 297, true},     {"ISO", false, "A3", 297, 420, true},
    {"ISO", true, "A4", 297, 210, true},      {"ISO", true, "A4", 210, 297, true},
    {"ISO", false, "A4", 297, 210, true},     {"ISO", false, "A4", 210, 297, true},
    {"ARCH", true, "E1", 30, 42, false},      {"ARCH", false, "E1", 30, 42, false},
    {"ARCH", true, "E", 36, 48, false},       {"ARCH", false, "E", 36, 48, false},
    {"ARCH", true, "D", 36, 24, false},       {"ARCH", true, "D", 24, 36, false},
    {"ARCH", false, "D", 36, 24, false},      {"ARCH", false, "D", 24, 36, false},
    {"ARCH", true, "C", 24, 18, false},       {"ARCH", true, "C", 18, 24, false},
    {"ARCH", false, "C", 24, 18, false},      {"ARCH", false, "C", 18, 24, false},
    {"ANSI", true, "E", 34, 44, false},       {"ANSI", false, "E", 34, 44, false},
    {"ANSI", true, "D", 34, 22, false},       {"ANSI", true, "D", 22, 34, false},
    {"ANSI", false, "D", 34, 22, false},      {"ANSI", false, "D", 22, 34, false},
    {"ANSI", true, "C", 22, 17, false},       {"ANSI", true, "C", 17, 22, false},
    {"ANSI", false, "C", 22, 17, false},      {"ANSI", false, "C", 17, 22, false},
    {"ANSI", true, "B", 17, 11, false},       {"ANSI", true, "B", 11, 17, false},
    {"ANSI", false, "B", 17, 11, false},      {"ANSI", false, "B", 11, 17, false},
    {"ANSI", true, "A", 11, 8.5, false},      {"ANSI", true, "A", 8.5, 11, false},
    {"ANSI", false, "A", 11, 8.5, false},     {"ANSI", false, "A", 8.5, 11, false},
};

// The margins as stored, in millimetres and (divided by 25.4, to 15 significant digits) in inches.
struct Margin {
  double mm, inches;
};
// Several of these differ only from the fifth decimal of a millimetre on. They must not be merged
// or rounded, because the records are compared to 17 digits.
constexpr Margin kLeft{5.793749809265137, 0.228100386191541};
constexpr Margin kFourth{5.79376220703125, 0.228100874292569};
constexpr Margin kFourthA{5.793746948242188, 0.228100273552842};
constexpr Margin kRightExpand{10.793749809265137, 0.424950779892328};
constexpr Margin kSecondExpand{10.79376220703125, 0.424951267993356};
constexpr Margin kSecondExpandA{10.793746948242188, 0.424950667253629};
constexpr Margin kSecondExpandBig{10.793701171875, 0.424948865034449};
constexpr Margin kRight{17.793750762939453, 0.700541368619664};
constexpr Margin kSecond{17.79376220703125, 0.700541819174459};
constexpr Margin kSecondA{17.793746948242188, 0.700541218434732};
constexpr Margin kSecondBig{17.793701171875, 0.700539416215551};

// For example, ISO expand A4 at 297 x 210 is small and landscape: top is kSecondExpandA
// (10.793746948242188), bottom kFourth (5.79376220703125), right kRightExpand, units 1, and the
// name "ISO expand A4 (297.00 x 210.00 MM)".
psvPaperInfo record(const Sheet& s) {
  std::string size = std::string(s.size);
  bool big = (std::string(s.family) == "ISO" && size == "A0") || (std::string(s.family) == "ARCH" && (size == "E1" || size == "E")) ||
             (std::string(s.family) == "ANSI" && size == "E");
  bool a = (std::string(s.family) == "ISO" && size == "A4") || (std::string(s.family) == "ANSI" && size == "A");
  // The largest sheets are decided first, whatever their orientation. Of the smallest, only the
  // landscape ones get the A value; their portrait forms fall through to the common one.
  Margin second = big ? (s.expand ? kSecondExpandBig : kSecondBig)
                  : a && s.w > s.h ? (s.expand ? kSecondExpandA : kSecondA)
                                   : (s.expand ? kSecondExpand : kSecond);
  // The mirror case of the top margin: here the portrait form of A4 and A has the special value,
  // so a small sheet differs from the rest in one margin, not both.
  Margin fourth = a && s.w < s.h ? kFourthA : kFourth;
  Margin right = s.expand ? kRightExpand : kRight;
  auto pick = [&](const Margin& m) { return s.mm ? m.mm : m.inches; };

  char text[128];
  std::snprintf(text, sizeof text, "%s %s%s (%.2f x %.2f %s)", s.family, s.expand ? "expand " : "", s.size, s.w, s.h,
                s.mm ? "MM" : "Inches");
  psvPaperInfo r;
  r.localeName = OdString(text);
  // The canonical name is the local one with underscores for spaces, so "ANSI A (8.50 x 11.00
  // Inches)" becomes "ANSI_A_(8.50_x_11.00_Inches)". Both always carry two decimals.
  r.canonicalName = r.localeName;
  r.canonicalName.replace(u' ', u'_');
  r.w = s.w;
  r.h = s.h;
  r.left = pick(kLeft);
  r.top = pick(second);
  r.right = pick(right);
  r.bottom = pick(fourth);
  r.units = s.mm ? 1 : 0;
  return r;
}
}  // namespace

const psvPaperInfoArray& pdfSheets() {
  // A local static is initialised once, even when several threads make the first call. The
  // reference stays valid until the static is destroyed at program exit.
  static const psvPaperInfoArray table = [] {
    psvPaperInfoArray t;
    for (const Sheet& s : kSheets) t.append(record(s));
    return t;
  }();
  return table;
}
