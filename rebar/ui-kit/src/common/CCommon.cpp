/*
 * Answers the rebar dialogs' questions about steel grades, bar diameters, concrete classes and
 * anchorage from the table files of the design code in the current settings, and fills their
 * lists. A table query runs a loader, which replaces the tree held in m_table with a newly read
 * one, then searches it with the CFileData finders and copies the result out. Nodes die with
 * deleteTable or with the next load, so values must be copied before either. The concrete class
 * list and the default grade need no tree: one reads its file directly, the other searches a
 * filled combo box.
 */
#include "CCommon.h"

#include <new>
#include <optional>
#include <string>

#include "CallFunctions.h"
#include "DatFile.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "YlTzException.h"
#include "ui/afx.h"
#include "win/env.h"
#include "win/text.h"

namespace {

// Asks for the settings on each call and caches nothing, so a changed design code takes effect
// with the next query.
int32_t currentStandard()
{
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    return concrete.Standard;
}

// A 50-character text field of a caller's record, which need not be terminated.
std::u16string field50(const char16_t* text) { return std::u16string(text, win::lengthBounded(text, 50)); }

// The fill methods and the search in selClassSteel share this form, so 12 is both listed and
// looked for as "12.0". A change of format has to stay common to both.
std::u16string diameterText(double millimetres) { return win::format(u"%.1f", millimetres); }

// A null control becomes a null handle here, so the message helpers below never dereference it.
HWND handleOf(const CWnd* control) { return control ? control->GetSafeHwnd() : nullptr; }

LRESULT send(const CWnd* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(handleOf(control), message, wParam, lParam);
}

// The text is a temporary in some callers. That works because the message is sent, not posted, and
// the string only has to live until the call returns.
LRESULT addString(const CWnd* control, UINT message, const std::u16string& text)
{
    return send(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::u16string comboText(const CComboBox* combo, int index)
{
    // The length excludes the terminator and is negative (CB_ERR) for an index outside the list.
    const LRESULT length = send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return std::u16string();
    // One character more than the reported length, for the terminator CB_GETLBTEXT writes: "12.0"
    // reports 4 and needs 5. The resize below then cuts the string back to its real end.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(win::lengthBounded(text.data(), text.size()));
    return text;
}

// Calls fn with the first value of each diameter node below the grade, in file order, in
// millimetres. Nodes without a value are passed over.
template <class Fn>
void forEachDiameter(const CFileData& grade, Fn fn)
{
    for (CSeznam* d = grade.getHead(); d; d = CSeznam::getNext(d))
        if (!CFileData::child(d)->values.empty()) fn(CFileData::child(d)->values[0]);
}

}  // namespace

namespace {
// Made when the library is loaded, destroyed when it is unloaded.
CCommon g_common;
}  // namespace

CCommon& TheCommon() { return g_common; }

CCommon::~CCommon() { deleteTable(); }

// The pointer is cleared as well as deleted, so a repeated call, or the destructor after a query,
// does nothing more.
void CCommon::deleteTable()
{
    delete m_table;
    m_table = nullptr;
}

// The old tree is deleted before the new one is made, so two never exist together and a failed
// allocation leaves m_table null.
bool CCommon::newTable()
{
    deleteTable();
    m_table = new (std::nothrow) CFileSez;
    return m_table != nullptr;
}

// Picks the reader by design code; BS has none and gives false. No message is shown on failure,
// unlike in loadAnchorageTable. After a false answer m_table may still hold an empty or partly
// read tree, which the next load replaces, so callers must not search it.
bool CCommon::loadSteelTable()
{
    if (!newTable()) return false;
    try {
        switch (currentStandard()) {
        case TZDataConcrete::kCSN: return m_table->readCsnSteel();
        case TZDataConcrete::kEUR: return m_table->readEuroSteel();
        case TZDataConcrete::kDIN: return m_table->readDinSteel();
        case TZDataConcrete::kNEN: return m_table->readNenSteel();
        default: return false;
        }
    } catch (const YlTzException&) {
        return false;
    }
}

namespace {
// The table reader raises only when its file does not open: name what is missing (the file, or the tables'
// folder itself) rather than leave the caller an error without a cause.
void nameMissingTable(const char16_t* file)
{
    const std::optional<std::u16string> folder = win::getEnv(u"TZRCDAT");
    if (!folder || folder->empty())
        CallMsgBoxByIdEx(GetActiveWindow(), 5151, 16, u"TZRCDAT");
    else
        CallMsgBoxByIdEx(GetActiveWindow(), 5102, 16, file);
}
}  // namespace

// The flag matters for DIN alone, where it chooses between two files of the same layout. For the
// Euro code the table loaded is the one of concrete classes, which getEuroAnchor reads. NEN and BS
// give false without a message; a file that does not open is named to the user.
bool CCommon::loadAnchorageTable(bool meshFlag)
{
    if (!newTable()) return false;
    // Each case sets this before its read starts, so the handler below knows which file to name.
    // The default case returns without reading and cannot reach the handler with a null name.
    const char16_t* file = nullptr;
    try {
        switch (currentStandard()) {
        case TZDataConcrete::kCSN: file = u"CSNBSA.DAT"; return m_table->readCsnAnchorage();
        case TZDataConcrete::kEUR: file = u"EUROBFC.DAT"; return m_table->readEuroConcrete();
        case TZDataConcrete::kDIN:
            file = meshFlag ? u"DINBSAM.DAT" : u"DINBSAB.DAT";
            return m_table->readDinAnchorage(file);
        default: return false;
        }
    } catch (const YlTzException&) {
        deleteTable();
        nameMissingTable(file);
        return false;
    }
}

// Does not look at the design code itself; getCsnStrength checks that it is CSN before calling.
bool CCommon::loadStrengthTable()
{
    if (!newTable()) return false;
    // Tested before the read so that a missing folder setting gets its own message. A file that
    // then fails to open gives a plain false.
    const std::optional<std::u16string> folder = win::getEnv(u"TZRCDAT");
    if (!folder || folder->empty()) {
        deleteTable();
        CallMsgBoxByIdEx(GetActiveWindow(), 5151, 16, u"TZRCDAT");
        return false;
    }
    try {
        return m_table->readCsnStrength();
    } catch (const YlTzException&) {
        return false;
    }
}

// Hands the first column of each line to the callback without building a tree, so m_table stays as
// it is. The text lies in a local buffer that the next line overwrites, so a callback that keeps a
// name must copy it. A null callback is allowed.
bool CCommon::getConcreteClasses(ConcreteClassCallback callback)
{
    const char16_t* file;
    switch (currentStandard()) {
    case TZDataConcrete::kCSN: file = u"CSNBRS.DAT"; break;
    case TZDataConcrete::kEUR: file = u"EUROBFC.DAT"; break;
    case TZDataConcrete::kDIN: file = u"DINBFC.DAT"; break;
    case TZDataConcrete::kNEN: file = u"NENBFC.DAT"; break;
    default: return true;  // BS, and any code without a list: no classes
    }
    // The optional lets the try block cover the opening alone while the file object lives on for
    // the loop below.
    std::optional<DatFile> opened;
    try {
        opened.emplace(file);
    } catch (const YlTzException&) {
        nameMissingTable(file);
        return false;
    }
    DatFile& dat = *opened;
    char16_t name[DatFile::kLineSize];
    int status = DatFile::kLineRead;
    for (;;) {
        dat.nextLine(0, name, DatFile::kLineSize, &status);
        // Only the end of the file stops the loop; lines with any other status are passed on as
        // well.
        if (status == DatFile::kNoLine) break;
        if (callback) callback(name);
    }
    return true;
}

// The answer is a position in the combo box, so the box must be filled with the grades beforehand.
// NEN has no default here and gives -1. CB_FINDSTRING compares beginnings and ignores case, so a
// default "B500" would also find an entry "B500A".
void CCommon::getDefaultClass(int32_t* index, CComboBox* combo)
{
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    const TZDataBar& bar = concrete.dataBar;
    const char16_t* grade = nullptr;
    switch (concrete.Standard) {
    case TZDataConcrete::kCSN: grade = bar.getSteelClassCSN(); break;
    case TZDataConcrete::kEUR: grade = bar.getSteelClassEUR(); break;
    case TZDataConcrete::kDIN: grade = bar.getSteelClassDIN(); break;
    case TZDataConcrete::kBS: grade = bar.getSteelClassBS(); break;
    default: break;
    }
    if (!index) return;
    *index = grade ? static_cast<int32_t>(send(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(grade)))
                   : -1;
    // A default the code's table lacks (the built-in "S220", "BSt420" name no delivered grade): its first.
    if (grade && *index < 0 && send(combo, CB_GETCOUNT, 0, 0) > 0) *index = 0;
}

// The zero-based position of the first grade whose whole name matches. A null or unknown name, or
// a code without a steel table, gives -1.
int32_t CCommon::getClassIndex(const char16_t* steelGrade)
{
    if (!loadSteelTable()) return -1;
    int32_t position = 0;
    int32_t found = -1;
    for (CSeznam* p = m_table->getHead(); p; p = CSeznam::getNext(p), ++position) {
        const char16_t* name = CFileData::child(p)->name;
        if (name && steelGrade && win::compareOrdinal(name, steelGrade) == 0) {
            found = position;
            break;
        }
    }
    deleteTable();
    return found;
}

// The zero-based position of the diameter within its grade. Nodes without a value are not compared
// but still counted, so the position is that of the node in the grade's list. An unknown grade or
// diameter gives -1.
int32_t CCommon::getDiameterIndex(UnitsAndInputs* units, double diameter, const char16_t* steelGrade)
{
    if (!loadSteelTable()) return -1;
    const CFileData* grade = CFileData::findByName(*m_table, steelGrade);
    if (!grade) return -1;
    int32_t position = 0;
    int32_t found = -1;
    for (CSeznam* d = grade->getHead(); d; d = CSeznam::getNext(d), ++position) {
        const CFileData* node = CFileData::child(d);
        if (node->values.empty()) continue;
        // The table holds millimetres, so 12 becomes 0.012 before the units object, if there is
        // one, converts it further. Without one the caller's diameter is compared with 0.012
        // itself.
        double converted = node->values[0] / 1000.0;
        if (units) {
            // Binding comes first because the function pointer may not be set yet. If it is still
            // null afterwards, the unconverted value is compared.
            units->bindSizeFunctions();
            if (units->RozmerProNacteni) units->RozmerProNacteni(&converted, nullptr, -1, 0);
        }
        // The comparison is exact, so the caller's diameter must come from the same conversion as
        // the table's; a value rounded for display may not match.
        if (converted == diameter) {
            found = position;
            break;
        }
    }
    deleteTable();
    return found;
}

// Goes down three levels: grade by name, concrete class by key, row by code. The record changes
// only when a row is found.
bool CCommon::getCsnAnchor(AnchorLengthData* record)
{
    if (!record || currentStandard() != TZDataConcrete::kCSN) return false;
    if (!loadAnchorageTable(false)) return false;
    const int32_t bond = record->bondCondition;
    // Conditions 0 and 2 look for "PU", 1 and 3 for "PK", any other number for "B".
    const char16_t* code = bond == 0 || bond == 2 ? u"PU" : bond == 1 || bond == 3 ? u"PK" : u"B";
    bool answered = false;
    if (const CFileData* grade = CFileData::findByName(*m_table, field50(record->steelGrade).c_str()))
        if (const CFileData* cls = CFileData::findByKey(*grade, field50(record->concreteClass).c_str())) {
            const CFileData* row = CFileData::findByCode(*cls, code);
            // A class that lacks the wanted code answers with its first row in file order. That
            // row comes from the same file record that started the class.
            if (!row) row = CFileData::child(cls->getHead());
            if (row && !row->integers.empty()) {
                record->anchorValue = static_cast<double>(row->integers[0]);
                answered = true;
            }
        }
    deleteTable();
    return answered;
}

// Finds the group by key and the grade within it by name, and copies the four values that
// readCsnStrength gives each row. The record is untouched when the answer is false.
bool CCommon::getCsnStrength(CurDiameterData* record)
{
    if (!record || currentStandard() != TZDataConcrete::kCSN) return false;
    if (!loadStrengthTable()) return false;
    bool answered = false;
    if (const CFileData* group = CFileData::findByKey(*m_table, field50(record->groupText).c_str()))
        if (const CFileData* row = CFileData::findByName(*group, field50(record->steelGrade).c_str())) {
            for (size_t i = 0; i < 4; ++i) record->strengths[i] = row->values[i];
            answered = true;
        }
    deleteTable();
    return answered;
}

bool CCommon::getDinAnchor(int32_t meshFlag, AnchorLengthData* record)
{
    if (!record || currentStandard() != TZDataConcrete::kDIN) return false;
    // Only the low byte of the flag counts: 1 selects the mesh table, while 0x100 reads as not
    // set.
    if (!loadAnchorageTable((meshFlag & 0xFF) != 0)) return false;
    bool answered = false;
    // Nodes from the first section of the DIN file have a name but no key, so this search passes
    // over them and finds only concrete class groups. The diameter must then equal a row's value
    // exactly.
    if (const CFileData* group = CFileData::findByKey(*m_table, field50(record->concreteClass).c_str()))
        if (const CFileData* row = CFileData::findByValue(*group, record->diameter)) {
            // Columns 0 and 1 select the row's two integers. Any other column leaves anchorValue
            // as the caller set it, and the answer is still true.
            if (record->dinColumn == 0) record->anchorValue = row->integers[0];
            else if (record->dinColumn == 1) record->anchorValue = row->integers[1];
            answered = true;
        }
    deleteTable();
    return answered;
}

bool CCommon::getDinFyk(const char16_t* steelGrade, double* fyk)
{
    if (currentStandard() != TZDataConcrete::kDIN || !loadSteelTable()) return false;
    const CFileData* grade = CFileData::findByName(*m_table, steelGrade);
    // The second value of a DIN grade, which readDinSteel takes from column 4 of the file.
    if (grade && fyk) *fyk = grade->values[1];
    deleteTable();
    return grade != nullptr;
}

bool CCommon::getNenFsrepFs(const char16_t* steelGrade, double* fsrep, double* fs)
{
    if (currentStandard() != TZDataConcrete::kNEN || !loadSteelTable()) return false;
    const CFileData* grade = CFileData::findByName(*m_table, steelGrade);
    if (grade) {
        // Columns 1 and 2 of the NEN table. Either output may be null when the caller wants just
        // the other.
        if (fsrep) *fsrep = grade->values[0];
        if (fs) *fs = grade->values[1];
    }
    deleteTable();
    return grade != nullptr;
}

// Needs two tables one after the other: steel first, then concrete. When the concrete class is not
// found the answer is false, yet the steel outputs have already been written, so callers should
// use the outputs only after true.
bool CCommon::getEuroAnchor(const char16_t* steelGrade, const char16_t* concreteClass, int32_t* steelInteger,
                            double* steelValue, double* concreteValue1, double* concreteValue3)
{
    if (currentStandard() != TZDataConcrete::kEUR) return false;
    if (!loadSteelTable()) return false;
    const CFileData* grade = CFileData::findByName(*m_table, steelGrade);
    if (!grade) return false;
    if (steelValue) *steelValue = grade->values[0];
    if (steelInteger) *steelInteger = grade->integers[0];
    // The steel values have to be copied by now, since the grade node goes with this table and
    // m_table has room for one tree only.
    deleteTable();
    if (!loadAnchorageTable(false)) return false;
    const CFileData* first = CFileData::findByKey(*m_table, concreteClass);
    if (first && concreteValue1) *concreteValue1 = first->values[0];
    const CFileData* second = CFileData::findByKey(*m_table, concreteClass);
    // The third value of the class, from column 3 of the concrete table.
    if (second && concreteValue3) *concreteValue3 = second->values[2];
    deleteTable();
    return first && second;
}

// The load comes before the reset, so a code without a steel table leaves both lists as they were.
// The Euro and NEN tables give no labels, so for them the second list ends up empty.
bool CCommon::fillComboSteel(CComboBox* grades, CComboBox* labels)
{
    if (!loadSteelTable()) return false;
    // The lists are the current code's grades, however often they are filled.
    send(grades, CB_RESETCONTENT);
    send(labels, CB_RESETCONTENT);
    for (CSeznam* p = m_table->getHead(); p; p = CSeznam::getNext(p)) {
        const CFileData* grade = CFileData::child(p);
        if (grade->name) addString(grades, CB_ADDSTRING, grade->name);
        if (grade->label) addString(labels, CB_ADDSTRING, grade->label);
    }
    deleteTable();
    return true;
}

// Adds to whatever the box already holds; selClassSteel clears it first. A position of -1, the
// value for no selection, is refused before any file is read.
bool CCommon::fillComboDiameter(CComboBox* combo, int32_t gradePosition)
{
    if (gradePosition == -1 || !loadSteelTable()) return false;
    const CSeznam* grade = m_table->getAt(gradePosition);
    if (!grade) return false;
    forEachDiameter(*CFileData::child(grade), [&](double d) { addString(combo, CB_ADDSTRING, diameterText(d)); });
    deleteTable();
    return true;
}

// Merges the diameters of all grades, comparing the formatted texts. Grades with 10, 12 and 12, 14
// add "10.0", "12.0" and "14.0" once each. Entries already in the box count too, and a second call
// adds nothing new.
bool CCommon::fillComboAllDiameter(CComboBox* combo)
{
    if (!loadSteelTable()) return false;
    for (CSeznam* p = m_table->getHead(); p; p = CSeznam::getNext(p))
        forEachDiameter(*CFileData::child(p), [&](double d) {
            const std::u16string text = diameterText(d);
            if (send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR)
                addString(combo, CB_ADDSTRING, text);
        });
    deleteTable();
    return true;
}

bool CCommon::fillListBoxDiameter(CListBox* list, const char16_t* steelGrade)
{
    if (!loadSteelTable()) return false;
    const CFileData* grade = CFileData::findByName(*m_table, steelGrade);
    if (!grade) return false;
    forEachDiameter(*grade, [&](double d) { addString(list, LB_ADDSTRING, diameterText(d)); });
    deleteTable();
    return true;
}

// Refills the diameters for a newly chosen grade and carries the old choice over: the same
// diameter if listed, else the first larger one, else the last. It only writes index and diameter
// and does not move the box's own selection, which is left to the caller.
void CCommon::selClassSteel(int32_t gradePosition, CComboBox* combo, int32_t* index, double* diameter)
{
    send(combo, CB_RESETCONTENT);
    fillComboDiameter(combo, gradePosition);
    const int count = static_cast<int>(send(combo, CB_GETCOUNT));
    // With an empty list, or without both outputs, there is nothing to carry over and the outputs
    // stay as they are.
    if (count <= 0 || !index || !diameter) return;
    // Index -1 together with diameter 0 means nothing was chosen before, and that state is kept.
    if (*index == -1 && *diameter == 0) return;
    const std::u16string wanted = diameterText(*diameter);
    const int found = static_cast<int>(
        send(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wanted.c_str())));
    *index = found;
    // The diameter is read back from the entry so that it equals the listed number: 12.04 is
    // searched as "12.0" and becomes 12.
    if (found != CB_ERR) {
        *diameter = win::toDouble(comboText(combo, found).c_str());
        return;
    }
    // Compared by number: the first entry above the diameter, else the last.
    for (int i = 0; i < count; ++i) {
        const double value = win::toDouble(comboText(combo, i).c_str());
        // With 10.0, 12.0 and 16.0 listed, 14 moves to 16 at index 2, and 20 falls through to the
        // last entry, also 16. The first larger entry is the nearest one only while the list
        // ascends.
        if (value > *diameter) {
            *index = i;
            *diameter = value;
            return;
        }
    }
    *index = count - 1;
    *diameter = win::toDouble(comboText(combo, count - 1).c_str());
}
