// The shape catalogue: one entry per standard shape type with the values last entered, the variant last
// chosen and, per dimensioning variant, the parameters that variant leaves out. It lives in the text file
// TTvary.dat of the user data folder (TZRCUDAT).
//
// Parameters of an entry form one row of columns: the points P1..., the covers K1..., the dimensions
// A.... Column c is bit (pointCount + coverCount + dimensionCount - 1 - c) of a mask, so dimension j is
// bit (dimensionCount - 1 - j) and cover i bit (coverCount + dimensionCount - 1 - i). A set bit in a
// variant mask hides the parameter; angleMask marks the dimensions that are angles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BarDialogDims.h"
#include "CSeznam.h"

class CListCtrl;

// Stands for the minimum cover of the bar's diameter.
constexpr double kCoverPlaceholder = -999999.0;
// What one entry may hold: the record has 20 slots of each kind, and a mask 32 bits.
constexpr int32_t kMaxShapeValues = 20;
constexpr int32_t kMaxShapeColumns = 32;

// Reading position in a catalogue held in memory.
struct CatalogueStream {
    const char* next;
    const char* end;
    bool atEnd() const { return next >= end; }
};

// The mask of one variant.
class CTtBit : public CSeznam {
public:
    CTtBit() = default;
    explicit CTtBit(uint32_t m) : mask(m) {}
    ~CTtBit() override = default;

    uint32_t mask = 0;
};

// One entry (one line of the file); its items are the variant masks in variant order.
class CTtData : public CSeznam {
public:
    CTtData() = default;
    ~CTtData() override;

    int32_t type = 0;
    int32_t variant = 0;  // -1: none chosen, read as 0
    uint32_t angleMask = 0;
    int32_t firstGroupCount = 0;
    int32_t secondGroupCount = 0;
    int32_t columnCount = 0;
    int32_t pointCount = 0;
    int32_t coverCount = 0;
    int32_t dimensionCount = 0;
    std::vector<double> dimensions;  // lengths in storage units, angles in radians
    std::vector<double> covers;      // storage units, or kCoverPlaceholder

    // The header integers, the counts and the values of one line; the stream stops before the masks.
    // False for a line that breaks the grammar or whose counts cannot be held: the entry then keeps what
    // was read, with zero counts and no values when the counts were the fault.
    bool readRecord(CatalogueStream& in);
    // The same part of a line, without its masks and line end; missing values are written as 0.
    void writeRecord(std::string& out) const;

    // The mask of the variant at that position; 0 for a negative index or a variant without a mask.
    uint32_t variantMask(int32_t variantIndex) const;
    bool isAngle(int32_t dimension) const;
    uint32_t coverBit(int32_t cover) const;
    uint32_t dimensionBit(int32_t dimension) const;

    // One row per parameter the variant uses in the list of its kind (label, value in drawing units or
    // degrees). A variant of -1 stands for the entry's own. Unless keepPlaceholders, placeholder covers
    // become the minimum cover of the diameter (drawing units) in the entry itself.
    void fillValueLists(CListCtrl& lengths, CListCtrl& angles, CListCtrl& covers, int32_t& variantIndex,
                        double diameter, bool keepPlaceholders);
    // Takes the value column of lists filled from this entry with the same variant back into it.
    void readValueLists(CListCtrl& lengths, CListCtrl& angles, CListCtrl& covers, int32_t variantIndex);
    // Sets the parameters of one kind that the variant shows and whose row (counted among the shown ones
    // of that kind) is in rows, ascending; value in storage units or radians.
    void setLengthDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex);
    void setAngleDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex);
    void setCoverDefaults(const std::vector<int32_t>& rows, double value, int32_t variantIndex);
    // Bit i for every cover position i whose row of the cover list is in rows.
    bool coverSelectionMask(const std::vector<int32_t>& rows, int32_t variantIndex, uint32_t& bits) const;
    // Every value into the record, lengths converted to drawing units; slots beyond the counts unchanged.
    void fillShapeRecord(BarDialogDims& record, int32_t variantIndex) const;

    // The label of a dimension by position ("A", "D" for the second of type 5, "C1" of type 103...).
    static std::u16string dimensionLabel(int32_t shapeType, int32_t position);
    // "K1", "K2"... by position.
    static std::u16string coverLabel(int32_t position);

private:
    void clearValues();
};

// The whole text of a catalogue into a list of CTtData; a malformed line ends there and reading goes on
// at the next one.
void ReadShapeCatalogue(std::string_view text, CSeznam& catalogue);
// The file's text: one line per entry, CR LF at each end.
std::string WriteShapeCatalogue(const CSeznam& catalogue);

// The file: TTvary.dat in the folder of TZRCUDAT, in a 260-character path; empty when the variable is not
// set (tooLong tells a value that does not fit).
std::u16string ShapeCataloguePath(bool* tooLong = nullptr);
// Replaces the catalogue by the file's entries; false after message 5151 (TZRCUDAT not set) or 5935 (the
// file cannot be read).
bool LoadShapeCatalogue(std::unique_ptr<CSeznam>& catalogue);
// Writes the catalogue through a new file that replaces the old one once complete; false without a
// catalogue, after message 5151, or when the file cannot be written.
bool SaveShapeCatalogue(const CSeznam* catalogue);
