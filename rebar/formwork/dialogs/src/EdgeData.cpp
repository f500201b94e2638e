/*
 * Carries wall edges from the drawing to the dialog's table and back to the caller as numbers.
 * edgeReadCallback collects edges into the sheet that currentWallSheet points to,
 * buildEdgeParameters then gives each edge its row of texts with a default anchorage length, and
 * edgeAnswerCallback turns those texts into numbers. The edge's colour decides which texts count,
 * and its direction decides whether they fill the horizontal outputs, the vertical ones or both.
 * An oblique edge keeps two values in one text, written by MakePair and split by ReadPair.
 */
#include "EdgeData.h"

#include <cmath>
#include <new>

#include "CSheetWall.h"
#include "CWallBar.h"
#include "CallFunctions.h"
#include "FormworkApp.h"
#include "GeneratorFields.h"
#include "ProcAddress.h"
#include "PvReoCommon.h"
#include "PvReoODBC.h"
#include "TZDataConcrete.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace FormworkDialogs {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDirectionTolerance = 1e-6;
constexpr int32_t kPairText = 177, kStraightBondCondition = 4;

// Group 18 text `id`, empty without the text database.
std::u16string dialogText(int32_t id)
{
    char16_t buffer[401] = {};
    // The library is only looked up among the loaded modules; without it the zeroed buffer gives
    // an empty text, and callers such as MakePair bring their own fallback.
    if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
        if (auto text = GetProcAs<decltype(&tzODBCStringW)>(odbc, "tzODBCStringW"))
            text(kDialogGroup, id, buffer, 400, 0, nullptr, 0);
    return buffer;
}

double numberOf(const char16_t* text) { return text ? win::toDouble(text) : 0.0; }

std::u16string formatted(CSheetWall& sheet, double value)
{
    char16_t shown[400] = {};
    sheet.units.formatujDouble(shown, value, 0);
    return shown;
}

}  // namespace

int32_t EdgeClass(COLORREF colour)
{
    switch (colour) {
    case kExtension: return 1;
    case kLength: return 2;
    case kAnchored: return 3;
    default: return 0;
    }
}

int32_t EdgePreviewColour(COLORREF colour)
{
    switch (colour) {
    case kExtension: return 6;
    case kLength: return 4;
    case kAnchored: return 1;
    default: return 7;
    }
}

// The names lie in class order, so texts 172 to 175 belong to classes 0 to 3; a new class needs
// its text at the matching number.
int32_t EdgeNameText(COLORREF colour) { return 172 + EdgeClass(colour); }

// Measures the angle to the X axis, so an edge drawn right to left is horizontal too, and one at a
// right angle to X counts as vertical even along Z. A step of 3 by 4 gives acos(0.6), about 0.927,
// which is oblique.
EdgeDirection DirectionOf(const double* start, const double* end)
{
    const double dx = end[0] - start[0], dy = end[1] - start[1], dz = end[2] - start[2];
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated test also catches NaN, and a zero length must leave before the division below.
    if (!(length > 0)) return kOblique;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN and a straight
    // edge would end up oblique.
    const double a = std::acos(std::fmax(-1.0, std::fmin(1.0, dx / length)));
    if (a <= kDirectionTolerance || std::fabs(a - kPi) <= kDirectionTolerance) return kHorizontal;
    if (std::fabs(a - kPi / 2) <= kDirectionTolerance) return kVertical;
    return kOblique;
}

const char16_t* CValueParam::text(int i) const
{
    if (i < 0 || i > 5 || !texts[i]) return nullptr;
    return texts[i]->c_str();
}

bool CValueParam::setText(int i, const char16_t* t)
{
    if (i < 0 || i > 5) return false;
    // A null text leaves the slot as it was and still counts as success; only an index outside 0
    // to 5 is refused.
    if (t) texts[i] = std::u16string(t);
    return true;
}

WallEdge* CEdgeData::at(int64_t i) const
{
    return i >= 0 && i < static_cast<int64_t>(edges.size()) ? edges[static_cast<size_t>(i)].get() : nullptr;
}

bool CEdgeData::append(std::unique_ptr<WallEdge> edge)
{
    // Null edges are kept out of the list, so a null from at() means an index out of range.
    if (!edge) return false;
    edges.push_back(std::move(edge));
    return true;
}

std::u16string MakePair(const std::u16string& horizontal, const std::u16string& vertical)
{
    // The database's text is not handed to a formatter: only its first two "%s" take the values.
    std::u16string pattern = dialogText(kPairText);
    if (pattern.empty()) pattern = u"%s | %s";
    std::u16string out;
    int used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // With the fallback pattern, "350" and "400" become "350 | 400". ReadPair depends on the
        // bar and the blanks around it, so a database text has to keep them.
        if (used < 2 && pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
            out += used++ == 0 ? horizontal : vertical;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// In "350 | 400" the bar is at 4: the first part is the 3 characters before the blank, the second
// starts at 6. A text without a bar gives nullopt, not an empty pair.
std::optional<std::pair<std::u16string, std::u16string>> ReadPair(const std::u16string& text)
{
    const size_t bar = text.find(u'|');
    if (bar == std::u16string::npos) return std::nullopt;
    // The writer puts a blank on each side of the bar; a bar at either end has nothing there to drop.
    std::u16string first = bar >= 1 ? text.substr(0, bar - 1) : std::u16string();
    std::u16string second = bar + 2 <= text.size() ? text.substr(bar + 2) : std::u16string();
    return std::make_pair(first, second);
}

const char16_t* const kEdgeWidthNames[6] = {u"Poradi", u"Barva", u"Vytazeni", u"Delka", u"Kotveni_A", u"Kotveni_B"};

void ReadEdgeColumnWidths(TzRegistry& registry, int32_t (&widths)[6])
{
    if (!registry.GetTzDword) return;
    for (int i = 0; i < 6; ++i) {
        uint32_t width = 0;
        // A width that is absent or above 32767 leaves the caller's default in place.
        if (registry.GetTzDword(kEdgeWidthNames[i], &width) && width <= 32767) widths[i] = static_cast<int32_t>(width);
    }
}

// The minimum amounts to a table value of at least 20: with k 1, table value 15 and diameter 12,
// the length 180 is raised to 240.
double AnchorageLength(double k, double tableValue, double diameter)
{
    const double length = k * tableValue * diameter, minimum = 20 * k * diameter;
    return minimum > length ? minimum : length;
}

// The callback has no parameter for its owner, so currentWallSheet and its edge list must be set
// before edges are read; otherwise the edge is dropped.
extern "C" void edgeReadCallback(int32_t hasBars, const double* start, const double* end, double bulge)
{
    CSheetWall* sheet = currentWallSheet;
    if (!sheet || !sheet->edges || !start || !end) return;
    std::unique_ptr<WallEdge> edge(new (std::nothrow) WallEdge);
    if (!edge) return;
    // The index is the position the edge is about to take in the list, the same one
    // edgeAnswerCallback looks it up by.
    edge->index = sheet->edges->count();
    edge->colour = static_cast<int32_t>(hasBars ? kLength : kNoBars);
    for (int i = 0; i < 3; ++i) edge->start[i] = start[i], edge->end[i] = end[i];
    edge->bulge = bulge;
    edge->direction = DirectionOf(start, end);
    sheet->edges->append(std::move(edge));
}

extern "C" void edgeAnswerCallback(int32_t index, int32_t* direction, int32_t* edgeClass, double* hExtension,
                                   double* hLength, double* hAnchorA, double* hAnchorB, double* vExtension,
                                   double* vLength, double* vAnchorA, double* vAnchorB)
{
    double* h[4] = {hExtension, hLength, hAnchorA, hAnchorB};
    double* v[4] = {vExtension, vLength, vAnchorA, vAnchorB};
    for (int i = 0; i < 4; ++i) {
        if (h[i]) *h[i] = 0;
        if (v[i]) *v[i] = 0;
    }
    if (edgeClass) *edgeClass = 0;
    // Outputs are reset before anything can fail: direction -1 tells the caller that the edge does
    // not exist or has no parameters yet. Null outputs are skipped.
    if (direction) *direction = -1;
    CSheetWall* sheet = currentWallSheet;
    const WallEdge* edge = sheet && sheet->edges ? sheet->edges->at(index) : nullptr;
    if (!edge || !edge->params) return;
    const int32_t kind = EdgeClass(static_cast<COLORREF>(edge->colour));
    if (direction) *direction = edge->direction;
    if (edgeClass) *edgeClass = kind;
    // Class 1 fills the extension, 2 the length, 3 both anchorages: texts 2, 3, and 4 and 5.
    int first = 0, last = -1;
    if (kind == 1) first = last = 0;
    if (kind == 2) first = last = 1;
    if (kind == 3) first = 2, last = 3;
    for (int i = first; i <= last; ++i) {
        const char16_t* text = edge->params->text(2 + i);
        // An oblique edge fills both sides from its pair; without a bar in the text both stay 0.
        // The other directions fill just their own side.
        if (edge->direction == kOblique) {
            const auto pair = ReadPair(text ? text : u"");
            if (!pair) continue;
            if (h[i]) *h[i] = numberOf(pair->first.c_str());
            if (v[i]) *v[i] = numberOf(pair->second.c_str());
        } else if (double* out = edge->direction == kHorizontal ? h[i] : v[i]) {
            *out = numberOf(text);
        }
    }
}

// Kind 0 serves horizontal edges and 1 vertical ones. Returns 0 when the standards library cannot
// be bound or its lookup fails.
double defaultAnchorageLength(CSheetWall& sheet, int kind)
{
    AnchorLengthData record;
    record.lapLength = 0;
    record.bondCondition = kStraightBondCondition;
    generator_fields::put(record.concreteClass, sheet.element.concreteClass);
    double d = 0;
    // An existing bar page supplies the diameter and steel grade it currently holds; without one
    // they come from the sheet's stored bars and the concrete settings.
    if (CWallBar* page = sheet.barPage) {
        d = page->steel[kind].getDiameter();
        generator_fields::put(record.steelGrade, page->steelClassText.GetString());
    } else {
        d = sheet.wallBars.diameter[kind];
        TZDataConcrete concrete;
        CallGetConcreteSettings(concrete);
        generator_fields::put(record.steelGrade, concrete.dataBar.getSteelClassCSN());
    }
    // rozmerProUlozeni reads a text, so the diameter is printed first, with 12 digits to keep its
    // precision. The finished length goes back through rozmerProNacteni before it is shown.
    sheet.units.rozmerProUlozeni(win::format(u"%.12g", d).c_str(), &d);
    record.diameter = d;
    MCommonDll standards;
    if (!standards.bindAll()) return 0;
    auto anchor = CModule::slotAs<decltype(&GetCsnAnchor)>(standards.GetCsnAnchor);
    if (!anchor || !anchor(&record)) return 0;
    const double k = win::toDouble(sheet.ksdText.GetString());
    double length = AnchorageLength(k, record.anchorValue, d);
    sheet.units.rozmerProNacteni(&length, nullptr, -1, 0);
    return length;
}

// Run after the edges are read. Each run replaces every edge's parameters, so texts set earlier
// are lost.
void buildEdgeParameters(CSheetWall& sheet)
{
    if (!sheet.edges) return;
    const std::u16string hText = formatted(sheet, defaultAnchorageLength(sheet, 0));
    const std::u16string vText = formatted(sheet, defaultAnchorageLength(sheet, 1));
    for (int32_t i = 0; i < sheet.edges->count(); ++i) {
        WallEdge* edge = sheet.edges->at(i);
        auto params = std::make_unique<CValueParam>();
        params->setText(0, win::format(u"%ld", static_cast<long>(i + 1)).c_str());
        params->setText(1, dialogText(EdgeNameText(static_cast<COLORREF>(edge->colour))).c_str());
        // Only edges of this colour get a default, in text 3; elsewhere the value texts stay unset
        // and read back as 0. setText copies the string, so the temporaries need not outlive the
        // call.
        if (static_cast<COLORREF>(edge->colour) == kLength)
            params->setText(3, edge->direction == kHorizontal ? hText.c_str()
                               : edge->direction == kVertical ? vText.c_str()
                                                              : MakePair(hText, vText).c_str());
        edge->params = std::move(params);
    }
}

}  // namespace FormworkDialogs
