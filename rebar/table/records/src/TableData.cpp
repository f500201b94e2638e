#include "TableData.h"

#include <cstdlib>
#include <cstring>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "TzRegistry.h"
#include "win/text.h"

namespace {

void replaceText(char16_t*& field, const char16_t* text) {
    char16_t* copy = win::duplicate(text);
    std::free(field);
    field = copy;
}

// The name when the working drawing's table of that kind holds a record of it (erased ones not
// counted), the fallback when it does not, no name when the table cannot be read.
char16_t* checkedName(const char16_t* name, OdDbObjectId (OdDbDatabase::*table)() const, const char16_t* fallback) {
    if (!name) return nullptr;
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    if (!db) return nullptr;
    OdDbSymbolTablePtr records = OdDbSymbolTable::cast((db->*table)().openObject(OdDb::kForRead));
    if (records.isNull()) return nullptr;
    return win::duplicate(records->has(OdString(name)) ? name : fallback);
}

// A binary value is taken only when it has exactly the field's size: a shorter value would fill the
// field in part. Two reads over different fillings show whether every byte came from the registry.
template <class T>
void readExactBin(TzRegistry& registry, const char16_t* name, T& field) {
    if (!registry.GetTzBin) return;
    unsigned char low[sizeof(T)], high[sizeof(T)];
    std::memset(low, 0x00, sizeof low);
    std::memset(high, 0xff, sizeof high);
    if (!registry.GetTzBin(name, low, sizeof low) || !registry.GetTzBin(name, high, sizeof high)) return;
    if (std::memcmp(low, high, sizeof low) != 0) return;
    std::memcpy(&field, low, sizeof field);
}

void readDword(TzRegistry& registry, const char16_t* name, int32_t& field) {
    uint32_t value = 0;
    if (registry.GetTzDword && registry.GetTzDword(name, &value)) field = static_cast<int32_t>(value);
}

// Names are read into a cleared buffer: an absent value leaves it empty, never unset.
constexpr int32_t kNameCapacity = 196;

std::u16string subKey(const char16_t* prefix, int32_t index) { return prefix + win::intToText(index); }

// The registry object and key of one transfer: the caller's open key, or an own object over the
// registry library with the record's sub-key opened below the section. When that key cannot be opened
// nothing is transferred: the library's current key would be another one.
class RecordKey {
public:
    RecordKey(TzRegistry* given, const char16_t* section, const std::u16string& key) : m_given(given) {
        if (m_given) return;
        m_own = new TzRegistry(0, u"PvReoReg.dll");
        m_open = m_own->openTzKey(section, key.c_str()) != 0;
    }
    ~RecordKey() {
        if (m_own) {
            if (m_open && m_own->CloseTzKey) m_own->CloseTzKey();
            delete m_own;
        }
    }
    RecordKey(const RecordKey&) = delete;
    RecordKey& operator=(const RecordKey&) = delete;
    TzRegistry& registry() { return m_given ? *m_given : *m_own; }
    bool usable() const { return m_given || m_open; }

private:
    TzRegistry* m_given;
    TzRegistry* m_own = nullptr;
    bool m_open = false;
};

}  // namespace

// ---- TextData

TextData::TextData(int32_t colour)
    : height(0.0025), widthFactor(1.0), colour(colour), lineWeight(-1), styleName(win::duplicate(u"STANDARD")) {}

TextData::TextData(const TextData& other) : TextData(other.colour) { *this = other; }

TextData::~TextData() { std::free(styleName); }

TextData& TextData::operator=(const TextData& other) {
    if (this == &other) return *this;
    height = other.height;
    widthFactor = other.widthFactor;
    colour = other.colour;
    setStyle(other.styleName);
    lineWeight = other.lineWeight;
    return *this;
}

void TextData::setStyle(const char16_t* name) {
    // The name may be this record's own: check it before the old one goes.
    char16_t* checked = checkedName(name, &OdDbDatabase::getTextStyleTableId, u"STANDARD");
    std::free(styleName);
    styleName = checked;
}

void TextData::load(const char16_t* section, int32_t index, TzRegistry* given) {
    RecordKey key(given, section, subKey(u"TextData", index));
    TzRegistry& registry = key.registry();
    char16_t name[kNameCapacity] = {};
    if (!key.usable()) {
        setStyle(name);
        return;
    }
    readDword(registry, u"LWEIGHT", lineWeight);
    readExactBin(registry, u"COL", colour);
    readExactBin(registry, u"HEI", height);
    readExactBin(registry, u"FACT", widthFactor);
    if (registry.GetTzString) registry.GetTzString(u"STYLE", name, kNameCapacity);
    setStyle(name);
}

void TextData::save(const char16_t* section, int32_t index, TzRegistry* given) const {
    RecordKey key(given, section, subKey(u"TextData", index));
    TzRegistry& registry = key.registry();
    if (!key.usable() || !registry.SetTzDword) return;  // unbound: nothing is written
    const uint32_t weight = static_cast<uint32_t>(lineWeight);
    registry.SetTzDword(u"LWEIGHT", &weight);
    registry.SetTzBin(u"COL", &colour, sizeof colour);
    registry.SetTzBin(u"HEI", &height, sizeof height);
    registry.SetTzBin(u"FACT", &widthFactor, sizeof widthFactor);
    if (styleName) registry.SetTzString(u"STYLE", styleName);
}

// ---- LineData

LineData::LineData(int32_t colour)
    : colour(colour), lineType(0), lineWeight(-1), height(0.03), offset(0.4), linetypeName(nullptr) {}

LineData::LineData(const LineData& other) : LineData(other.colour) { *this = other; }

LineData::~LineData() { std::free(linetypeName); }

LineData& LineData::operator=(const LineData& other) {
    if (this == &other) return *this;
    colour = other.colour;
    lineType = other.lineType;
    lineWeight = other.lineWeight;
    height = other.height;
    offset = other.offset;
    setLinetype(other.linetypeName);
    return *this;
}

const char16_t* LineData::getText() const { return linetypeName ? linetypeName : u""; }

void LineData::setLinetype(const char16_t* name) {
    char16_t* checked = checkedName(name, &OdDbDatabase::getLinetypeTableId, u"DASHED");
    std::free(linetypeName);
    linetypeName = checked;
}

void LineData::load(const char16_t* section, int32_t index) {
    RecordKey key(nullptr, section, subKey(u"LineData", index));
    TzRegistry& registry = key.registry();
    char16_t name[kNameCapacity] = {};
    if (!key.usable()) {
        setLinetype(name);
        return;
    }
    readExactBin(registry, u"COL", colour);
    readExactBin(registry, u"HEI", height);
    readExactBin(registry, u"LNTYPE", lineType);
    readExactBin(registry, u"OFF_01", offset);
    readDword(registry, u"LWEIGHT", lineWeight);
    if (registry.GetTzString) registry.GetTzString(u"LTYPE", name, kNameCapacity);
    setLinetype(name);
}

void LineData::save(const char16_t* section, int32_t index) const {
    RecordKey key(nullptr, section, subKey(u"LineData", index));
    TzRegistry& registry = key.registry();
    if (!key.usable() || !registry.SetTzBin) return;
    registry.SetTzBin(u"COL", &colour, sizeof colour);
    registry.SetTzBin(u"HEI", &height, sizeof height);
    registry.SetTzBin(u"LNTYPE", &lineType, sizeof lineType);
    registry.SetTzBin(u"OFF_01", &offset, sizeof offset);
    const uint32_t weight = static_cast<uint32_t>(lineWeight);
    registry.SetTzDword(u"LWEIGHT", &weight);
    registry.SetTzString(u"LTYPE", getText());
}

// ---- RowTableData

RowTableData::RowTableData() : drawClassSteel(1), steelMark(1), leftOver(5.0) {}

RowTableData::~RowTableData() = default;

RowTableData& RowTableData::operator=(const RowTableData& other) {
    drawClassSteel = other.drawClassSteel;
    steelMark = other.steelMark;
    leftOver = other.leftOver;
    return *this;
}

// ---- TableFootData

namespace {
void freeAll(OdArray<char16_t*>& texts) {
    for (unsigned int i = 0; i < texts.size(); ++i) std::free(texts[i]);
    texts.clear();
}
void appendCopy(OdArray<char16_t*>& texts, const char16_t* text) {
    if (text) texts.append(win::duplicate(text));
}
}  // namespace

TableFootData::TableFootData() : kind(-1) {}

TableFootData::~TableFootData() {
    freeAll(footTexts);
    freeAll(headTexts);
}

void TableFootData::clearHeadTexts() { freeAll(headTexts); }
void TableFootData::clearFootTexts() { freeAll(footTexts); }
void TableFootData::appendHeadText(const char16_t* text) { appendCopy(headTexts, text); }
void TableFootData::appendFootText(const char16_t* text) { appendCopy(footTexts, text); }

void TableFootData::setHeadTexts(const OdArray<const char16_t*>& texts) {
    clearHeadTexts();
    for (unsigned int i = 0; i < texts.size(); ++i) appendHeadText(texts[i]);
}

void TableFootData::setFootTexts(const OdArray<const char16_t*>& texts) {
    clearFootTexts();
    for (unsigned int i = 0; i < texts.size(); ++i) appendFootText(texts[i]);
}

// ---- TableData

TableData::TableData()
    : pageHeight(0), pageWidth(0), pageFitMode(0), drawBorderSign(0), cornerSignSize(0), horzBorder1(0),
      horzBorder2(0), vertBorder1(0), vertBorder2(0), zigZagFrame(0), schemeRotate(0), drawInscription(0),
      tableKind(-1), diaStyle(-1), segStyle(-1), drawLogo(0), logoHeight(0), drawDocumentation(0),
      documentationOnAllPages(0), drawPageCount(0), alignMode(0), docText(2), inscrText(4), headText(3),
      columnText(2), tableText(2), schemeText1(2), schemeText2(2), footText(3), frameLine(3), headLine(3),
      horzLine(7), vertLine(7), sumRowLine(3), schemeLine(1), schemeAuxLine(1), inscription(nullptr),
      signItem(nullptr), logoDwgName(nullptr) {
    frameLine.offset = 0.33;
    schemeAuxLine.setLinetype(u"DASHED");
}

TableData::TableData(const TableData& other) : TableData() { *this = other; }

TableData::~TableData() {
    std::free(inscription);
    std::free(signItem);
    std::free(logoDwgName);
}

void TableData::assignFormat(const TableData& other) {
    pageHeight = other.pageHeight;
    pageWidth = other.pageWidth;
    pageFitMode = other.pageFitMode;
    drawBorderSign = other.drawBorderSign;
    cornerSignSize = other.cornerSignSize;
    horzBorder1 = other.horzBorder1;
    horzBorder2 = other.horzBorder2;
    vertBorder1 = other.vertBorder1;
    vertBorder2 = other.vertBorder2;
    zigZagFrame = other.zigZagFrame;
    schemeRotate = other.schemeRotate;
    inscrText = other.inscrText;
    headText = other.headText;
    columnText = other.columnText;
    tableText = other.tableText;
    schemeText1 = other.schemeText1;
    schemeText2 = other.schemeText2;
    footText = other.footText;
    frameLine = other.frameLine;
    headLine = other.headLine;
    horzLine = other.horzLine;
    vertLine = other.vertLine;
    sumRowLine = other.sumRowLine;
    schemeLine = other.schemeLine;
    schemeAuxLine = other.schemeAuxLine;
}

TableData& TableData::operator=(const TableData& other) {
    if (this == &other) return *this;
    assignFormat(other);
    drawInscription = other.drawInscription;
    tableKind = other.tableKind;
    diaStyle = other.diaStyle;
    segStyle = other.segStyle;
    drawLogo = other.drawLogo;
    logoHeight = other.logoHeight;
    drawDocumentation = other.drawDocumentation;
    documentationOnAllPages = other.documentationOnAllPages;
    drawPageCount = other.drawPageCount;
    alignMode = other.alignMode;
    docText = other.docText;
    setInscription(other.inscription);
    setSignItem(other.signItem);
    setLogoDwgName(other.logoDwgName);
    return *this;
}

void TableData::setInscription(const char16_t* text) { replaceText(inscription, text); }
void TableData::setSignItem(const char16_t* text) { replaceText(signItem, text); }
void TableData::setLogoDwgName(const char16_t* text) { replaceText(logoDwgName, text); }

// ---- LineWeightName

LineWeightName::LineWeightName(int32_t weight, const char16_t* text) : value(weight), name(win::duplicate(text)) {}

LineWeightName::~LineWeightName() { std::free(name); }
