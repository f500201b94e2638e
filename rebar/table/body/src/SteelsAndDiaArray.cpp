/*
 * Groups bar ids by steel name and then by diameter, which gives a table one column per steel and
 * diameter pair. addBar builds the two nested lists and keeps both in order as it inserts; findBar
 * and columnOf depend on that order, because a column number is nothing but a position counted
 * across the steels before it. Adding a bar can therefore shift the columns of bars already filed,
 * so take column numbers after the last addBar. dwgOut and dwgIn carry the same nesting through a
 * drawing filer and must change together, field by field.
 */
#include "SteelsAndDiaArray.h"

#include <cstring>

#include "DbFiler.h"
#include "FilerBounds.h"
#include "DbFile.h"
#include "OdString.h"

namespace {

bool sameText(const char16_t* a, const char16_t* b) {
    // Two missing texts are equal, a missing and a present one are not.
    if (!a || !b) return !a && !b;
    // The length plus one takes in the terminator, so a name never equals a longer one that starts
    // with it.
    return std::char_traits<char16_t>::compare(a, b, std::char_traits<char16_t>::length(a) + 1) == 0;
}

// An existing steel precedes a new one when, at the first position within the existing name where the
// two differ, its code unit is smaller. A new name that ends first, a prefix, or a missing name: no.
bool precedes(const char16_t* existing, const char16_t* added) {
    if (!existing || !added) return false;
    // The walk ends with the existing name, so "A" and "AB" precede each other in neither
    // direction, and whichever is added later goes in front.
    for (size_t i = 0; existing[i]; ++i) {
        if (!added[i]) return false;
        if (existing[i] != added[i]) return existing[i] < added[i];
    }
    return false;
}

bool countFits(OdDbDwgFiler* filer, int32_t count) {
    return count >= 0 && static_cast<OdUInt64>(count) <= remainingBytes(filer);
}

void writeText(OdDbDwgFiler* filer, const CellText& text) {
    // The flag stands for the string: readText reads a string after a true flag alone, so both
    // must keep to this pairing.
    filer->wrBool(!text.empty());
    if (!text.empty()) filer->wrString(OdString(text.get()));
}

CellText readText(OdDbDwgFiler* filer) {
    CellText text;
    if (filer->rdBool() == true) text.set(filer->rdString().c_str());
    return text;
}

}  // namespace

Diameter::Diameter(double value, const char16_t* text, const OdDbObjectId& id) : diaText(text), diaValue(value) {
    // A null id leaves the diameter without bars, which dwgIn uses to make an empty one to fill.
    if (!id.isNull()) defIds.append(id);
}

bool Diameter::sameAs(double value, const char16_t* text) const {
    // The value is compared exactly and the text must match too, so one diameter under two texts
    // takes two columns.
    return diaValue == value && sameText(diaText.get(), text);
}

Steel::Steel(const char16_t* name) : steelName(name) {}

void SteelsAndDiaArray::addBar(const char16_t* steelName, const double* diameter, const char16_t* diaText,
                               const OdDbObjectId& id) {
    // A missing diameter is filed as 0.0 and so sorts ahead of the positive ones.
    const double value = diameter ? *diameter : 0.0;
    for (Steel& steel : steels) {
        if (!sameText(steel.steelName.get(), steelName)) continue;
        for (Diameter& d : steel.diameters)
            if (d.sameAs(value, diaText)) {
                d.defIds.append(id);
                return;
            }
        // Diameters stay ascending. With 0.008 and 0.012 present, 0.010 stops at 0.012 and goes in
        // before it; an equal value with another text goes before those already there.
        auto at = steel.diameters.begin();
        while (at != steel.diameters.end() && at->diaValue < value) ++at;
        steel.diameters.insert(at, Diameter(value, diaText, id));
        return;
    }
    Steel added(steelName);
    added.diameters.emplace_back(value, diaText, id);
    auto at = steels.begin();
    while (at != steels.end() && precedes(at->steelName.get(), steelName)) ++at;
    steels.insert(at, std::move(added));
}

bool SteelsAndDiaArray::findBar(const OdDbObjectId& id, int32_t& steel, int32_t& diameter, int32_t& position) const {
    // The first match in column order wins; the three outputs stay untouched when the id is not
    // found.
    for (size_t s = 0; s < steels.size(); ++s)
        for (size_t d = 0; d < steels[s].diameters.size(); ++d) {
            const OdArray<OdDbObjectId>& ids = steels[s].diameters[d].defIds;
            for (unsigned p = 0; p < ids.size(); ++p)
                if (ids[p] == id) {
                    steel = static_cast<int32_t>(s);
                    diameter = static_cast<int32_t>(d);
                    position = static_cast<int32_t>(p);
                    return true;
                }
        }
    return false;
}

int32_t SteelsAndDiaArray::columnOf(int32_t steel, int32_t diameter) const {
    int32_t column = 0;
    // With steels of 2 and 3 diameters, steel 1, diameter 1 is column 2 + 1 = 3; columnCount
    // passes the steel count and gets 5.
    for (int32_t s = 0; s < steel; ++s) column += static_cast<int32_t>(steels[s].diameters.size());
    return column + diameter;
}

int32_t SteelsAndDiaArray::columnCount() const { return columnOf(static_cast<int32_t>(steels.size()), 0); }

void SteelsAndDiaArray::dwgOut(OdDbDwgFiler* filer) const {
    filer->wrBool(spareFlag);
    filer->wrBool(drawClassSteel);
    filer->wrBool(showMaterialName);
    filer->wrInt32(static_cast<OdInt32>(steels.size()));
    filer->wrDouble(leftOver);
    for (const Steel& steel : steels) {
        writeText(filer, steel.steelName);
        filer->wrInt32(static_cast<OdInt32>(steel.diameters.size()));
        for (const Diameter& d : steel.diameters) {
            writeText(filer, d.diaText);
            filer->wrDouble(d.diaValue);
            filer->wrInt32(static_cast<OdInt32>(d.defIds.size()));
            for (const OdDbObjectId& id : d.defIds) filer->wrSoftPointerId(id);
        }
    }
}

OdResult SteelsAndDiaArray::dwgIn(OdDbDwgFiler* filer) {
    // Everything is read into a local object and moved over at the end, so a failed read leaves
    // the present contents as they were.
    SteelsAndDiaArray read;
    read.spareFlag = filer->rdBool();
    read.drawClassSteel = filer->rdBool();
    read.showMaterialName = filer->rdBool();
    const int32_t steelCount = filer->rdInt32();
    read.leftOver = filer->rdDouble();
    // A negative count, or one above the bytes left, ends the read before its loop starts.
    if (!countFits(filer, steelCount)) return eDwgObjectImproperlyRead;
    for (int32_t s = 0; s < steelCount; ++s) {
        Steel steel(nullptr);
        steel.steelName = readText(filer);
        const int32_t diameterCount = filer->rdInt32();
        if (!countFits(filer, diameterCount)) return eDwgObjectImproperlyRead;
        for (int32_t d = 0; d < diameterCount; ++d) {
            Diameter diameter(0.0, nullptr, OdDbObjectId());
            diameter.diaText = readText(filer);
            diameter.diaValue = filer->rdDouble();
            const int32_t idCount = filer->rdInt32();
            if (!countFits(filer, idCount)) return eDwgObjectImproperlyRead;
            for (int32_t i = 0; i < idCount; ++i) diameter.defIds.append(filer->rdSoftPointerId());
            steel.diameters.push_back(std::move(diameter));
        }
        read.steels.push_back(std::move(steel));
    }
    *this = std::move(read);
    return eOk;
}
