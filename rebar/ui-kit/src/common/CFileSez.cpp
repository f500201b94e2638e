/*
 * Turns the design codes' table files into trees of CFileData nodes and searches them. Each reader
 * steps through its file with a Records object, appends a node to its parent as soon as it is
 * made, and then fills in its texts and numbers. Steel tables become grades with diameters below
 * them; the anchorage and strength tables become groups with rows, for CSN anchorage with concrete
 * classes in between. The readers fix how many numbers a node has and in which order, and the
 * queries index them by that order, so both sides must change together.
 */
#include "CFileSez.h"

#include <cstdlib>
#include <new>
#include <string>

#include "DatFile.h"
#include "win/text.h"

// Both counts are fixed here and the numbers start at zero. Readers and queries use fixed indices
// without checking, so a node must be made with as many entries as its kind is read with.
CFileData::CFileData(int integerCount, int valueCount)
    : integers(static_cast<size_t>(integerCount), 0), values(static_cast<size_t>(valueCount), 0.0)
{
}

// The four texts are copies made by win::duplicate in setText and are released with free, not
// delete; a field never set is null, which free accepts.
CFileData::~CFileData()
{
    std::free(key);
    std::free(name);
    std::free(label);
    std::free(code);
}

// Turns a failed allocation into null, so readers test a pointer and need no handler for it.
CFileData* CFileData::make(int integerCount, int valueCount)
{
    try {
        return new CFileData(integerCount, valueCount);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CFileData::setText(char16_t*& field, const char16_t* text)
{
    if (!text) return false;
    // The copy is made before the old text is freed. A failed copy therefore keeps the old text,
    // and passing the field's own text works too.
    char16_t* copy = win::duplicate(text);
    if (!copy) return false;
    std::free(field);
    field = copy;
    return true;
}

namespace {

// Looks at the direct children only and returns the first match in file order. Children without
// the field are skipped, and a null text finds nothing.
template <class Field>
CFileData* findByText(const CSeznam& node, const char16_t* text, Field field)
{
    if (!text) return nullptr;
    for (CSeznam* p = node.getHead(); p; p = CSeznam::getNext(p)) {
        const char16_t* t = CFileData::child(p)->*field;
        if (t && win::compareOrdinal(t, text) == 0) return CFileData::child(p);
    }
    return nullptr;
}

}  // namespace

CFileData* CFileData::findByName(const CSeznam& node, const char16_t* text) { return findByText(node, text, &CFileData::name); }
CFileData* CFileData::findByKey(const CSeznam& node, const char16_t* text) { return findByText(node, text, &CFileData::key); }
CFileData* CFileData::findByCode(const CSeznam& node, const char16_t* text) { return findByText(node, text, &CFileData::code); }

// Compares the first value exactly, so a row for 12 is found by 12 but not by 12.01.
CFileData* CFileData::findByValue(const CSeznam& node, double value)
{
    for (CSeznam* p = node.getHead(); p; p = CSeznam::getNext(p)) {
        const CFileData* d = child(p);
        if (!d->values.empty() && d->values[0] == value) return child(p);
    }
    return nullptr;
}

CFileSez::~CFileSez() = default;

namespace {

constexpr int kFirstColumn = DatFile::kLineSize;  // column 0: up to 499 characters
constexpr int kColumn = 100;                      // other columns: up to 99

// One record of a table file: column 0 read with the line, further columns on request.
class Records {
public:
    explicit Records(const char16_t* fileName) : m_file(fileName) {}
    // False at the end of the file.
    bool next()
    {
        // Overwrites the text of the previous record, so a reader must copy first() into a node
        // before it asks for the next one.
        m_file.nextLine(0, m_first, kFirstColumn, &m_status);
        return m_status != DatFile::kNoLine;
    }
    // The line status carries structure in two files: a line after a comment starts a group in the
    // CSN strength table, and a blank line ends the first section of the DIN anchorage table.
    bool afterComment() const { return m_status == DatFile::kLineAfterComment; }
    bool blank() const { return m_status == DatFile::kLineBlank; }
    const char16_t* first() const { return m_first; }
    // Reads from the line that next() fetched last and returns a copy of its own, cut at the
    // terminator.
    std::u16string column(int index, int size = kColumn)
    {
        std::u16string text(static_cast<size_t>(size), u'\0');
        m_file.getField(index, text.data(), size);
        text.resize(win::lengthBounded(text.data(), static_cast<size_t>(size)));
        return text;
    }
    double number(int index) { return win::toDouble(column(index).c_str()); }
    int32_t integer(int index) { return win::toInt(column(index).c_str()); }

private:
    DatFile m_file;
    char16_t m_first[kFirstColumn] = {};
    int m_status = DatFile::kNoLine;
};

// Every item of a ','-separated list, an empty one included, becomes a diameter node of the grade; a comma
// that closes the list (the DIN table ends each list with one) adds none.
bool appendDiameters(CFileData& grade, const std::u16string& list)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(u',', start);
        // For "8,10," the search after the second comma starts at 5 and finds nothing but the end,
        // so two nodes result. The start > 0 condition limits this to a closing comma: a wholly
        // empty list still gives one node.
        if (comma == std::u16string::npos && start > 0 && list.find_first_not_of(u" \t", start) == std::u16string::npos)
            return true;
        const std::u16string item = list.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
        CFileData* diameter = CFileData::make(0, 1);
        if (!diameter) return false;
        diameter->values[0] = win::toDouble(item.c_str());
        grade.addTail(diameter);
        if (comma == std::u16string::npos) return true;
        start = comma + 1;
    }
}

// The layout of a steel table: which columns hold the label, the values, the integer and the diameters.
struct SteelLayout {
    const char16_t* file;
    int labelColumn;  // -1: none
    // The order here is the order in the node's values: {2, 4} puts column 2 in values[0] and
    // column 4 in values[1].
    std::vector<int> valueColumns;
    int integerColumn;  // -1: none
    int diameterColumn;
};

// Makes one grade per record, sized by the layout, with its diameters as child nodes. The Records
// constructor opens the file, so a file that cannot be opened raises its exception before the tree
// has any node.
bool readSteel(CFileSez& root, const SteelLayout& layout)
{
    Records records(layout.file);
    while (records.next()) {
        CFileData* grade = CFileData::make(layout.integerColumn >= 0 ? 1 : 0, static_cast<int>(layout.valueColumns.size()));
        if (!grade) return true;
        root.addTail(grade);
        grade->setName(records.first());
        if (layout.labelColumn >= 0) grade->setLabel(records.column(layout.labelColumn).c_str());
        for (size_t i = 0; i < layout.valueColumns.size(); ++i) grade->values[i] = records.number(layout.valueColumns[i]);
        if (layout.integerColumn >= 0) grade->integers[0] = records.integer(layout.integerColumn);
        if (!appendDiameters(*grade, records.column(layout.diameterColumn))) return true;
    }
    return true;
}

}  // namespace

bool CFileSez::readCsnSteel() { return readSteel(*this, {u"CSNTMSDS.DAT", 1, {2}, -1, 3}); }
// getEuroAnchor depends on this order: it takes values[0] from column 1 and integers[0] from
// column 6.
bool CFileSez::readEuroSteel() { return readSteel(*this, {u"EUROSFMB.DAT", -1, {1, 2, 3, 4, 5}, 6, 7}); }
bool CFileSez::readDinSteel() { return readSteel(*this, {u"DINTMSDS.DAT", 1, {2, 4}, -1, 3}); }
bool CFileSez::readNenSteel() { return readSteel(*this, {u"NENTMSDS.DAT", -1, {1, 2}, -1, 3}); }

// An empty column repeats what stands above it. A record with grade and class starts both, one
// with the class alone starts a new class in the same grade, and one with neither adds a row to
// the current class.
bool CFileSez::readCsnAnchorage()
{
    Records records(u"CSNBSA.DAT");
    CFileData* grade = nullptr;
    CFileData* concreteClass = nullptr;
    while (records.next()) {
        if (records.first()[0]) {
            grade = CFileData::make(0, 0);
            if (!grade) return true;
            addTail(grade);
            grade->setName(records.first());
            // Without this reset, rows of the new grade that come before its first class would be
            // added to the last class of the previous grade.
            concreteClass = nullptr;
        }
        const std::u16string classKey = records.column(1);
        if (!classKey.empty() && grade) {
            concreteClass = CFileData::make(0, 0);
            if (!concreteClass) return true;
            grade->addTail(concreteClass);
            concreteClass->setKey(classKey.c_str());
        }
        // A row before any class has started belongs nowhere.
        if (!concreteClass) continue;
        CFileData* row = CFileData::make(1, 0);
        if (!row) return true;
        concreteClass->addTail(row);
        row->setCode(records.column(2).c_str());
        row->integers[0] = records.integer(3);
    }
    return true;
}

// One flat node per concrete class, with columns 1 to 4 in values[0] to values[3]. These columns
// are read with the larger buffer of the first column, not the usual 99 characters.
bool CFileSez::readEuroConcrete()
{
    Records records(u"EUROBFC.DAT");
    while (records.next()) {
        CFileData* node = CFileData::make(0, 4);
        if (!node) return true;
        addTail(node);
        node->setKey(records.first());
        for (int i = 0; i < 4; ++i) node->values[static_cast<size_t>(i)] = win::toDouble(records.column(i + 1, kFirstColumn).c_str());
    }
    return true;
}

bool CFileSez::readDinAnchorage(const char16_t* fileName)
{
    Records records(fileName);
    // Section 1 up to the first blank line: named values that no query reads.
    while (records.next()) {
        // The blank line only separates the sections and gets no node.
        if (records.blank()) break;
        CFileData* node = CFileData::make(0, 1);
        if (!node) return true;
        addTail(node);
        node->setName(records.first());
        node->values[0] = records.number(1);
    }
    // Section 2: groups by concrete class, rows of diameter and two integers.
    CFileData* group = nullptr;
    while (records.next()) {
        // A filled first column starts a new group; rows with an empty one go on adding to it. The
        // record that starts a group also supplies its first row.
        if (records.first()[0]) {
            group = CFileData::make(0, 0);
            if (!group) return true;
            addTail(group);
            group->setKey(records.first());
        }
        if (!group) continue;
        CFileData* row = CFileData::make(2, 1);
        if (!row) return true;
        group->addTail(row);
        // The diameter goes into values[0] because findByValue compares that entry; the integers
        // follow in the order getDinAnchor selects them by dinColumn.
        row->values[0] = records.number(1);
        row->integers[0] = records.integer(2);
        row->integers[1] = records.integer(3);
    }
    return true;
}

bool CFileSez::readCsnStrength()
{
    Records records(u"CSNSRS.DAT");
    CFileData* group = nullptr;
    while (records.next()) {
        // The line straight after a comment is a heading, and its first column becomes the group's
        // key. It holds no row, so the loop moves on.
        if (records.afterComment()) {
            group = CFileData::make(0, 0);
            if (!group) return true;
            addTail(group);
            group->setKey(records.first());
            continue;
        }
        // Lines before the first heading have no group to belong to and are passed over.
        if (!group) continue;
        CFileData* row = CFileData::make(0, 4);
        if (!row) return false;
        group->addTail(row);
        row->setName(records.first());
        for (int i = 0; i < 4; ++i) row->values[static_cast<size_t>(i)] = records.number(i + 1);
    }
    return true;
}
