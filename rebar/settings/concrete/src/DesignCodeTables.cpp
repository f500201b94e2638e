/*
 * Looks up steel classes, concrete covers and minimum reinforcement in .DAT tables, with separate
 * tables for the CSN, EUR, DIN and NEN variants. Each reader opens its table through withTable,
 * takes text out of it with the small field helpers and turns it into numbers with TableNumber.
 * Reading is positional: one call moves to a row, the next may take another field of that row, and
 * a seek to 0 starts again from the top, so the order of calls matters. A table that fails leaves
 * its share of the result at the starting value, while the remaining tables are still read. The
 * caller's TableErrors is shared by the reads and lets only the first failure show a message.
 */
#include "DesignCodeTables.h"

#include <algorithm>
#include <cmath>

#include "DatFile.h"
#include "DbTextFormat.h"
#include "YlTzException.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The work over the opened table; a table that cannot be opened is told once and left out.
template <class Work>
void withTable(const char16_t* name, TableErrors& errors, Work&& work)
{
    // The try covers the work as well as the opening. An exception halfway through a table also
    // ends here, and whatever the work had already stored in its captured variables stays, so a
    // list may come back partly filled.
    try {
        DatFile table(name);
        work(table);
    } catch (const YlTzException& error) {
        errors.failed(error, name);
    }
}

// Moves on to the next line and returns one field of it. The buffer starts zeroed and is cut at
// the first terminator; a field that fills all of it still ends properly, because the string keeps
// its own terminator behind the last character.
std::u16string nextField(DatFile& table, int field, int size, int* status = nullptr)
{
    std::u16string out(static_cast<size_t>(size), u'\0');
    table.nextLine(field, out.data(), size, status);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

// Goes to the row of the key and returns one of its fields. The row then stays current, so
// currentField can take further fields from it without a second search.
std::u16string keyedField(DatFile& table, const std::u16string& key, int field, int size)
{
    std::u16string out(static_cast<size_t>(size), u'\0');
    table.readKeyedRow(key.c_str(), field, out.data(), size, nullptr);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

// Takes a field from the row the last nextField or keyedField stopped at, without moving on. It
// therefore has to follow one of those calls directly, before anything else moves the position.
std::u16string currentField(DatFile& table, int field, int size)
{
    std::u16string out(static_cast<size_t>(size), u'\0');
    table.getField(field, out.data(), size);
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

bool sameNoCase(const std::u16string& a, const std::u16string& b) { return win::compareNoCase(a, b) == 0; }

// A quotient that a zero divisor would make infinite or not a number: 0.
double quotient(double a, double b)
{
    const double q = b == 0 ? 0.0 : a / b;
    return std::isfinite(q) ? q : 0.0;
}

}  // namespace

// One box at most for each TableErrors object: if all three tables of a CSN cover fail, the user
// is told of the first only. The flag is set before the box opens, so a failure arriving while it
// is shown stays silent too.
void TableErrors::failed(const YlTzException& error, const char16_t* table)
{
    if (m_reported) return;
    m_reported = true;
    // The reader's exception tells only that a file failed: the box names the table (text 5102, "%s was not
    // found."), or adds its name to the exception's message without that text.
    const std::u16string name = table ? table : u"";
    std::u16string text = error.messageText();
    if (!name.empty()) {
        // Text 5102 is used only if the formatted result really contains the table's name. If the
        // text is absent or has no place for the name, the exception's own message is shown with
        // the name below it.
        const std::u16string told = FormatDbText(LoadDbText(5102).c_str(), DbTextArgument::text(name.c_str()));
        text = told.find(name) != std::u16string::npos ? told : text + u"\n\n" + name;
    }
    MessageBoxW(nullptr, text.c_str(), error.captionText().c_str(), MB_OK | MB_ICONERROR);
}

// An empty field, or a text that gives infinity or not-a-number, counts as 0. The sums and
// comparisons below rely on this: a missing addition simply adds nothing.
double TableNumber(const std::u16string& text)
{
    const double value = text.empty() ? 0.0 : win::toDouble(text.c_str());
    return std::isfinite(value) ? value : 0.0;
}

std::vector<std::u16string> ReadTableKeys(const char16_t* file, TableErrors& errors)
{
    std::vector<std::u16string> keys;
    withTable(file, errors, [&](DatFile& table) {
        // An empty first field ends the list, so rows behind a row without a key are not read.
        for (std::u16string key; !(key = nextField(table, 0, kTableListField)).empty();) keys.push_back(key);
    });
    return keys;
}

// ---------------------------------------------------------------- steel classes

const char16_t* SteelClassTable(int32_t standard)
{
    switch (standard) {
    case 1: return u"EUROSFMB.DAT";
    case 2: return u"DINTMSDS.DAT";
    case 4: return u"NENTMSDS.DAT";
    default: return u"CSNTMSDS.DAT";
    }
}

SteelClassLists ReadSteelClassLists(int32_t standard, const std::u16string& recordClass, TableErrors& errors)
{
    SteelClassLists lists;
    // Standards 1 and 4 have no second list. For the others it comes from field 1 of the same
    // table.
    lists.secondaryUsed = standard != 1 && standard != 4;
    withTable(SteelClassTable(standard), errors, [&](DatFile& table) {
        for (std::u16string name; !(name = nextField(table, 0, kTableListField)).empty();) {
            // The index is taken before the name is added, so it is the place the name is about to
            // get: with two names already listed, a match gives 2. If a name occurs twice the last
            // one wins, and with no match selected keeps its initial value.
            if (sameNoCase(name, recordClass)) lists.selected = static_cast<int>(lists.names.size());
            lists.names.push_back(name);
        }
        if (!lists.secondaryUsed) return;
        // The first pass has read on to the end of the names, so the second list needs a fresh
        // start from the top. It ends at the first row whose field 1 is empty and may be shorter
        // than the list of names.
        table.seek(0, SEEK_SET);
        for (std::u16string second; !(second = nextField(table, 1, kTableListField)).empty();)
            lists.secondary.push_back(second);
    });
    return lists;
}

// ---------------------------------------------------------------- concrete cover

std::vector<std::u16string> ReadCsnCoverBlockList(TableErrors& errors)
{
    std::vector<std::u16string> rows;
    withTable(u"CSNBCO.DAT", errors, [&](DatFile& table) {
        int block = 0;
        for (;;) {
            int status = 0;
            const std::u16string key = nextField(table, 0, kTableListField, &status);
            if (key.empty()) break;
            // A row that follows a comment opens a new block, and it is counted before the test
            // below so that it belongs to the block it opens. Rows ahead of the first comment are
            // block 0, those after the first comment block 1, and only block 2 is listed. Adding
            // or removing a comment in the table thus changes which rows appear.
            if (status == DatFile::kLineAfterComment) ++block;
            if (block == 2) rows.push_back(key);
        }
    });
    return rows;
}

// The cover is the element's basic value plus the additions for concrete, block and environment.
// With 20 for the element and 5, -5 and 10 as additions the result is 30 mm.
CoverResult ComputeCoverCSN(const std::u16string& element, const std::u16string& concrete,
                            const std::u16string& block, const std::u16string& environment, TableErrors& errors)
{
    CoverResult result;
    double basic = 0, additions = 0;
    withTable(u"CSNELCO.DAT", errors, [&](DatFile& table) {
        result.diameterFactor = TableNumber(keyedField(table, element, 1, kTableValueField));
        // Field 2 of the element's row, which the keyed read just before has made current;
        // swapping the two lines would read from the wrong row.
        basic = TableNumber(currentField(table, 2, kTableValueField));
    });
    withTable(u"CSNBCO.DAT", errors, [&](DatFile& table) {
        additions += TableNumber(keyedField(table, concrete, 1, kTableValueField));
        // The block's row may stand above the concrete's row, so the search has to begin at the
        // top again.
        table.seek(0, SEEK_SET);
        additions += TableNumber(keyedField(table, block, 1, kTableValueField));
    });
    withTable(u"CSNENCO.DAT", errors, [&](DatFile& table) {
        additions += TableNumber(keyedField(table, environment, 1, kTableValueField));
    });
    result.coverMm = basic + additions;
    return result;
}

// Factor and basic cover come from the exposure's row. The addition is looked up only if the
// concrete class appears in the first row of the second table; otherwise it stays 0.
CoverResult ComputeCoverEUR(const std::u16string& exposure, const std::u16string& concrete, TableErrors& errors)
{
    CoverResult result;
    double basic = 0, addition = 0;
    withTable(u"EUROENCO.DAT", errors, [&](DatFile& table) {
        result.diameterFactor = TableNumber(keyedField(table, exposure, 1, kTableValueField));
        basic = TableNumber(currentField(table, 2, kTableValueField));
    });
    withTable(u"EUROBCO.DAT", errors, [&](DatFile& table) {
        // The first row lists the concrete classes that take an addition; letter case counts.
        const std::u16string classes = nextField(table, 0, kTableValueField);
        if (classes.find(concrete) == std::u16string::npos) return;
        // The addition is keyed by the first word of the exposure text: "XC1 dry" is looked up as
        // "XC1". Without a space, find returns npos and the whole text is the key.
        const std::u16string code = exposure.substr(0, exposure.find(u' '));
        table.seek(0, SEEK_SET);
        addition = TableNumber(keyedField(table, code, 1, kTableValueField));
    });
    result.coverMm = basic + addition;
    return result;
}

std::vector<std::u16string> ReadDinCoverTypes(TableErrors& errors)
{
    std::vector<std::u16string> types;
    withTable(u"DINDICO.DAT", errors, [&](DatFile& table) {
        // Runs until there is no further line instead of stopping at an empty key. Rows with an
        // empty first field can lie between two types, since a type's further diameters follow in
        // rows of their own (see ComputeCoverDIN), and they are skipped here.
        for (int status = 0; status != DatFile::kNoLine;) {
            const std::u16string key = nextField(table, 0, kTableListField, &status);
            if (!key.empty()) types.push_back(key);
        }
    });
    return types;
}

std::vector<std::u16string> ReadDinDiameters(const std::u16string& steelClass, TableErrors& errors)
{
    std::vector<std::u16string> diameters;
    withTable(u"DINTMSDS.DAT", errors, [&](DatFile& table) {
        const std::u16string list = keyedField(table, steelClass, 3, kTableListField);
        // Only pieces followed by a comma count: the text after the last comma is not used.
        for (size_t start = 0, comma; (comma = list.find(u',', start)) != std::u16string::npos; start = comma + 1)
            diameters.push_back(list.substr(start, std::min<size_t>(comma - start, 9)));
    });
    return diameters;
}

// Finds the type's row, then walks down its diameters until one equals the bar's. The addition for
// the concrete is read separately, so it counts even if the type or the diameter is not found and
// the basic cover stays 0.
CoverResult ComputeCoverDIN(const std::u16string& type, const std::u16string& diameter,
                            const std::u16string& concrete, TableErrors& errors)
{
    CoverResult result;
    result.diameterFactor = 1;
    const double bar = TableNumber(diameter);
    double basic = 0, addition = 0;
    withTable(u"DINDICO.DAT", errors, [&](DatFile& table) {
        std::u16string pairDiameter;
        for (int status = 0;;) {
            const std::u16string key = nextField(table, 0, kTableListField, &status);
            // The end of the table is tested before the key, so a type that is not listed leaves
            // the lookup instead of looping for ever.
            if (status == DatFile::kNoLine) return;
            if (!key.empty() && sameNoCase(key, type)) break;
        }
        pairDiameter = currentField(table, 1, kTableValueField);
        // Diameters rise within one type, so a smaller one means that the next type has begun.
        // With rows 10, 16, 25 and then 10 of the next type, a bar of 28 stops at the second 10
        // and finds nothing. The very low start lets the first diameter through.
        for (double previous = -999999999;;) {
            if (pairDiameter.empty()) break;
            const double d = TableNumber(pairDiameter);
            if (d < previous) break;
            // Exact comparison works here because both numbers come from text through TableNumber,
            // and equal texts give equal values.
            if (d == bar) {
                basic = TableNumber(currentField(table, 2, kTableValueField));
                break;
            }
            previous = d;
            pairDiameter = nextField(table, 1, kTableValueField);
        }
    });
    withTable(u"DINBCO.DAT", errors, [&](DatFile& table) {
        addition = TableNumber(keyedField(table, concrete, 1, kTableValueField));
    });
    result.coverMm = basic + addition;
    return result;
}

CoverResult ComputeCoverNEN(const std::u16string& type, int32_t environment, bool s1, bool s2, bool s3,
                            const std::u16string& concrete, TableErrors& errors)
{
    CoverResult result;
    result.diameterFactor = 1;
    double cover = 0;
    // Environments 0 to 4 are read from fields 1 to 5, field 0 being the key. Outside that range
    // the table is not opened and the cover starts from 0.
    if (environment >= 0 && environment <= 4)
        withTable(u"NENELNCO.DAT", errors, [&](DatFile& table) {
            cover = TableNumber(keyedField(table, type, environment + 1, kTableListField));
        });
    // The corrections are independent and add up: a table value of 30 with s1, s3 and concrete B15
    // gives 30 + 5 - 5 + 5 = 35.
    if (s1) cover += 5;
    if (s2) cover += 5;
    if (s3) cover -= 5;
    if (sameNoCase(concrete, u"B15")) cover += 5;
    result.coverMm = cover;
    return result;
}

// ---------------------------------------------------------------- minimum reinforcement

double ComputeMinReinforcementCSN(int32_t type, double length, double height, const std::u16string& concrete,
                                  const std::u16string& steel, TableErrors& errors)
{
    if (type == 1) {
        // A positive length over no height is the upper bound; nothing over nothing the lower one.
        const double ratio = height == 0 ? (length > 0 ? 0.25 : 0.05) : length / height * 0.01;
        // Length 5000 over height 250 gives 20 * 0.01 = 0.2, while length 10000 gives 0.4 and is
        // held at 0.25. The finite test comes first because clamp does not remove a not-a-number.
        return std::isfinite(ratio) ? std::clamp(ratio, 0.05, 0.25) : 0.05;
    }
    double concreteValue = 0, steelValue = 0;
    withTable(u"CSNBRS.DAT", errors, [&](DatFile& table) {
        concreteValue = TableNumber(keyedField(table, concrete, 4, kTableValueField));
    });
    withTable(u"CSNSRS.DAT", errors, [&](DatFile& table) {
        // The steel's row in the group of the concrete class.
        keyedField(table, concrete, 0, kTableListField);
        // No seek to the top between the two reads: the first is made only to move to the concrete
        // class, and its text is dropped. Rewinding here would find the steel in the first group
        // that lists it.
        steelValue = TableNumber(keyedField(table, steel, 3, kTableValueField));
    });
    // A concrete value of 0.9 and a steel value of 300 give 0.003, a third of that is 0.001, and
    // the result is 0.1 percent. A missing steel value gives 0 through quotient.
    return quotient(concreteValue, steelValue) * (1.0 / 3.0) * 100;
}

// Works with a plain ratio and turns it into percent at the end. The ratio from the table is the
// lower limit for types 0 to 2, the whole answer for type 3, and unused for other indexes.
double ComputeMinReinforcementEUR(int32_t typeIndex, const std::u16string& typeText, double force, double area,
                                  double gammaS, const std::u16string& steel, TableErrors& errors)
{
    double tableRatio = 0, fy = 0;
    withTable(u"EUROELRR.DAT", errors, [&](DatFile& table) {
        tableRatio = TableNumber(keyedField(table, typeText, 1, kTableValueField));
    });
    withTable(u"EUROSFMB.DAT", errors, [&](DatFile& table) {
        fy = TableNumber(keyedField(table, steel, 1, kTableValueField));
    });
    double ratio = 0;
    switch (typeIndex) {
    case 0:
        // Force 1000, fy 500, gammaS 1.15 and area 0.09 give 150000 / 434782609 / 0.09 = 0.00383,
        // or 0.383 percent if the table holds less. A zero fy, gammaS or area turns the calculated
        // part into 0, and the table's ratio remains.
        ratio = std::max(quotient(quotient(0.15 * (force * 1000), quotient(fy * 1000000, gammaS)), area), tableRatio);
        break;
    case 1:
    // With fy 500 this is 0.0012, so 0.12 percent unless the table asks for more.
    case 2: ratio = std::max(quotient(0.6, fy), tableRatio); break;
    case 3: ratio = tableRatio; break;
    default: ratio = 0; break;
    }
    const double percent = ratio * 100;
    return std::isfinite(percent) ? percent : 0.0;
}

// Returns the table's text as it stands, not a number. It is empty if the concrete is not listed
// before the first row without a key, or if the table fails.
std::u16string ReadMinReinforcementNEN(const std::u16string& steel, const std::u16string& concrete,
                                       TableErrors& errors)
{
    // The steel chooses the column: Feb 400 reads field 2, Feb 500 field 3, and any other steel
    // field 1.
    const int field = sameNoCase(steel, u"Feb 400") ? 2 : sameNoCase(steel, u"Feb 500") ? 3 : 1;
    std::u16string text;
    withTable(u"NENRERA.DAT", errors, [&](DatFile& table) {
        for (int status = 0;;) {
            const std::u16string key = nextField(table, 0, kTableListField, &status);
            if (key.empty()) return;
            if (sameNoCase(key, concrete)) {
                text = currentField(table, field, kTableListField);
                return;
            }
        }
    });
    return text;
}
