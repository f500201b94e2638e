// The wall generator's edges: what the formwork plug-in delivers of each edge of the wall outline (ends,
// bulge, whether it carries bars), how bars end there (a colour) and the six texts of its row; the two
// callbacks of the plug-in's edge exchange and the default anchorage length.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FormworkEdgeCallbacks.h"
#include "ui/afx.h"

class CSheetWall;
class TzRegistry;

namespace FormworkDialogs {

// How bars end at an edge; any other colour counts as white.
inline constexpr COLORREF kNoBars = 0xFFFFFF, kExtension = 0xFF00FF, kLength = 0xFFFF00, kAnchored = 0x0000FF;
enum EdgeDirection : int32_t { kHorizontal = 0, kVertical = 1, kOblique = 2 };

// The class the plug-in is told (0 to 3), the preview colour index and the name text (group 18).
int32_t EdgeClass(COLORREF colour);
int32_t EdgePreviewColour(COLORREF colour);
int32_t EdgeNameText(COLORREF colour);
// Horizontal within 1e-6 rad of the X axis either way, vertical within 1e-6 of its normal, else oblique
// (also for ends that coincide).
EdgeDirection DirectionOf(const double* start, const double* end);

// The six texts of an edge's row: order, colour name, extension, length, anchorages A and B.
class CValueParam {
public:
    virtual ~CValueParam() = default;
    // Null for i outside 0-5 and for an empty text.
    const char16_t* text(int i) const;
    // False for i outside 0-5; a null text leaves it.
    bool setText(int i, const char16_t* t);

    int32_t listItem = -1;

private:
    std::optional<std::u16string> texts[6];
};

struct WallEdge {
    int32_t index = 0;
    int32_t colour = static_cast<int32_t>(kNoBars);
    int32_t direction = kOblique;
    std::unique_ptr<CValueParam> params;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    double bulge = 0;
    // The preview's entities of the edge, owned by its scene.
    void* line = nullptr;
    void* arc = nullptr;
};

// The sheet's edges in the order the plug-in delivered them.
class CEdgeData {
public:
    // Null past the end.
    WallEdge* at(int64_t i) const;
    int32_t count() const { return static_cast<int32_t>(edges.size()); }
    bool append(std::unique_ptr<WallEdge> edge);

private:
    std::vector<std::unique_ptr<WallEdge>> edges;
};

// An oblique edge's two values in one text, the horizontal one first, written with text 177 of group 18
// ("%s | %s" without the text database).
std::u16string MakePair(const std::u16string& horizontal, const std::u16string& vertical);
// Split at the first bar, one character dropped on each side ("0.5 | 0.6": 0.5 and 0.6; "0.5|0.6": 0 and
// 0.6); a bar at either end gives an empty value there, a text without a bar none.
std::optional<std::pair<std::u16string, std::u16string>> ReadPair(const std::u16string& text);
// The larger of k x t x d and 20 x k x d: t the table's anchorage in diameters, d the diameter.
double AnchorageLength(double k, double tableValue, double diameter);

// The plug-in's edge exchange over the library's current wall sheet.
extern "C" void edgeReadCallback(int32_t hasBars, const double* start, const double* end, double bulge);
extern "C" void edgeAnswerCallback(int32_t index, int32_t* direction, int32_t* edgeClass, double* hExtension,
                                   double* hLength, double* hAnchorA, double* hAnchorB, double* vExtension,
                                   double* vLength, double* vAnchorA, double* vAnchorB);

// The names of the edge list's six column widths under "BarLocation" with the standard's suffix.
extern const char16_t* const kEdgeWidthNames[6];
// The widths stored on the open key into `widths`: a missing value, one the registry cannot give as a
// DWORD and one outside 0-32767 (what a list column can take; -1 and -2 would size it to its contents)
// keep theirs.
void ReadEdgeColumnWidths(TzRegistry& registry, int32_t (&widths)[6]);

// The default anchorage length of bar kind 0 (horizontal) or 1 (vertical) in drawing units; 0 when the
// standards table gives none (another standard than CSN, say).
double defaultAnchorageLength(CSheetWall& sheet, int kind);
// Every edge's texts made afresh: its number, colour name, and a bar-carrying edge's default length.
void buildEdgeParameters(CSheetWall& sheet);

}  // namespace FormworkDialogs
