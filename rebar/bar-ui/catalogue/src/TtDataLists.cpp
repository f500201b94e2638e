// An entry's values in the three lists of the shape page (lengths, angles, covers), the values set from a
// selection of rows, and the copy into the bar dialog's record.
#include <algorithm>
#include <numbers>

#include "TtData.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"
#include "win/text.h"

namespace {

// Shows the lengths, angles and covers of a catalogue entry as rows of three lists and takes
// edited rows back into the entry. The link between a row and a value is not stored: forEachShown
// derives it again from the variant's mask, so filling, reading back and setting defaults must use
// the same variant index for the same lists. Lengths and covers pass through the unit conversion
// both ways, while angles are radians in the entry and degrees in the list. fillShapeRecord
// ignores the mask and copies hidden values too.
constexpr int kTextSize = 400;

enum class Kind { Length, Angle, Cover };

void appendRow(CListCtrl& list, int& row, const std::u16string& label, const char16_t* value) {
    list.InsertItem(row, label.c_str());
    list.SetItemText(row, 1, value);
    ++row;
}

double valueOfRow(CListCtrl& list, int row) {
    // The buffer is zeroed and one longer than the length passed, so the text stays terminated.
    char16_t text[201] = {};
    list.GetItemText(row, 1, text, 200);
    return win::toDouble(text);
}

}  // namespace

// Calls visit(kind, value, row) for each parameter the mask shows, covers first, with its row in the list
// of its kind.
template <class Visit>
static void forEachShown(CTtData& entry, uint32_t mask, Visit visit) {
    // The next row of each list: lengths, angles, covers. A set mask bit hides a parameter, which
    // then takes no row. With 1 cover, 3 lengths and mask 2, the cover has bit 8 and the lengths
    // 4, 2 and 1, so the middle length is hidden and the third one gets row 1.
    int rows[3] = {};
    for (int32_t i = 0; i < entry.coverCount && i < static_cast<int32_t>(entry.covers.size()); ++i)
        if (!(mask & entry.coverBit(i))) visit(Kind::Cover, i, entry.covers[i], rows[2]++);
    for (int32_t j = 0; j < entry.dimensionCount && j < static_cast<int32_t>(entry.dimensions.size()); ++j) {
        if (mask & entry.dimensionBit(j)) continue;
        if (entry.isAngle(j))
            visit(Kind::Angle, j, entry.dimensions[j], rows[1]++);
        else
            visit(Kind::Length, j, entry.dimensions[j], rows[0]++);
    }
}

void CTtData::fillValueLists(CListCtrl& lengths, CListCtrl& angles, CListCtrl& coverList, int32_t& variantIndex,
                             double diameter, bool keepPlaceholders) {
    if (variant == -1) variant = 0;
    // The index goes back to the caller through the reference; readValueLists needs that value,
    // not -1.
    if (variantIndex == -1) variantIndex = variant;
    const uint32_t mask = variantMask(variantIndex);
    // Done before the derivation below, because types 15, 103 and 104 calculate with covers.
    if (!keepPlaceholders)
        for (double& c : covers)
            if (c == kCoverPlaceholder) c = GetMinCover(diameter);

    // Values that follow from others, each only while it is still 0.
    auto derive = [&](int32_t target, int32_t needDims, int32_t needCovers, auto value) {
        // The sizes are checked against the highest index the formula reads, so a short entry is
        // left as it is. The result is stored in the entry; once it is not 0, later changes of its
        // inputs do not update it.
        if (dimensionCount > target && static_cast<int32_t>(dimensions.size()) >= needDims &&
            static_cast<int32_t>(covers.size()) >= needCovers && dimensions[target] == 0)
            dimensions[target] = value();
    };
    switch (type) {
    case 14:
        derive(3, 4, 0, [&] {
            double d = 0;
            UnitsAndInputs().rozmerProUlozeni(win::format(u"%f", diameter).c_str(), &d);
            return d;
        });
        break;
    case 15: derive(3, 4, 2, [&] { return dimensions[2] - covers[1]; }); break;
    case 103: derive(8, 9, 3, [&] { return dimensions[7] + covers[1] + covers[2]; }); break;
    // With the dimensions D1 to D3 at 100, 200 and 100 and the second and third cover at 30, H
    // becomes 460.
    case 104: derive(7, 8, 3, [&] { return dimensions[4] + dimensions[5] + dimensions[6] + covers[1] + covers[2]; }); break;
    default: break;
    }

    int next[3] = {};
    forEachShown(*this, mask, [&](Kind kind, int32_t position, double value, int) {
        // The value is the visitor's own copy, so the conversion, which gets its address, cannot
        // change the entry.
        char16_t text[kTextSize] = {};
        UnitsAndInputs units;
        if (kind == Kind::Angle)
            units.formatujDouble(text, value * 180.0 / std::numbers::pi, 3);
        else
            units.rozmerProNacteni(&value, text, -1, 0);
        if (kind == Kind::Cover)
            appendRow(coverList, next[2], coverLabel(position), text);
        else if (kind == Kind::Angle)
            appendRow(angles, next[1], dimensionLabel(type, position), text);
        else
            appendRow(lengths, next[0], dimensionLabel(type, position), text);
    });
}

// Inverse of fillValueLists. Hidden parameters have no row and keep their values.
void CTtData::readValueLists(CListCtrl& lengths, CListCtrl& angles, CListCtrl& coverList, int32_t variantIndex) {
    const uint32_t mask = variantMask(variantIndex);
    forEachShown(*this, mask, [&](Kind kind, int32_t position, double, int row) {
        CListCtrl& list = kind == Kind::Cover ? coverList : kind == Kind::Angle ? angles : lengths;
        if (kind == Kind::Angle) {
            dimensions[position] = valueOfRow(list, row) * std::numbers::pi / 180.0;
            return;
        }
        char16_t text[201] = {};
        list.GetItemText(row, 1, text, 200);
        double& target = kind == Kind::Cover ? covers[position] : dimensions[position];
        UnitsAndInputs().rozmerProUlozeni(text, &target);
    });
}

namespace {

template <class Entry>
void setDefaults(Entry& entry, Kind wanted, const std::vector<int32_t>& rows, double value, int32_t variantIndex) {
    // The rows must be in ascending order for the binary search. Selected rows beyond the shown
    // parameters have no effect.
    forEachShown(entry, entry.variantMask(variantIndex), [&](Kind kind, int32_t position, double, int row) {
        if (kind != wanted || !std::binary_search(rows.begin(), rows.end(), row)) return;
        (kind == Kind::Cover ? entry.covers : entry.dimensions)[position] = value;
    });
}

}  // namespace

void CTtData::setLengthDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex) {
    setDefaults(*this, Kind::Length, rows, value, variantIndex);
}

// The value is stored without conversion, and fillValueLists takes stored angles as radians: a
// right angle is about 1.5708 here.
void CTtData::setAngleDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex) {
    setDefaults(*this, Kind::Angle, rows, value, variantIndex);
}

void CTtData::setCoverDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex) {
    setDefaults(*this, Kind::Cover, rows, value, variantIndex);
}

// Sets bit i for the cover at position i, counted from the lowest bit, unlike coverBit, which
// counts from the other end. With four covers, the second one hidden, rows 0 and 2 stand for
// covers 0 and 3 and give 9.
bool CTtData::coverSelectionMask(const std::vector<int32_t>& rows, int32_t variantIndex, uint32_t& bits) const {
    const uint32_t mask = variantMask(variantIndex);
    size_t next = 0;
    int32_t shown = 0;
    bits = 0;
    for (int32_t i = 0; i < coverCount && i < 32; ++i) {
        if (mask & coverBit(i)) continue;
        // Both sequences are walked once, so the rows must ascend without duplicates; a repeated
        // row would block the ones after it.
        if (next < rows.size() && rows[next] == shown) {
            bits |= 1u << i;
            ++next;
        }
        ++shown;
    }
    return true;
}

void CTtData::fillShapeRecord(BarDialogDims& record, int32_t variantIndex) const {
    record.shapeType = type;
    record.variant = variantIndex;
    UnitsAndInputs units;
    for (int32_t i = 0; i < coverCount && i < kMaxShapeValues && i < static_cast<int32_t>(covers.size()); ++i) {
        double v = covers[i];
        // Converted in a local copy, as the entry keeps its stored units.
        units.rozmerProNacteni(&v, nullptr, -1, 0);
        record.covers[i] = v;
    }
    for (int32_t j = 0; j < dimensionCount && j < kMaxShapeValues && j < static_cast<int32_t>(dimensions.size()); ++j) {
        double v = dimensions[j];
        if (!isAngle(j)) units.rozmerProNacteni(&v, nullptr, -1, 0);
        record.dimensions[j] = v;
    }
}
