// The field tables of the records and argument blocks of the placing dialogs' exports. A dialog that
// lands adds or completes its export's entry here; IndirectRow and RowBetweenBars come with their record.
#include "InsertTestTables.h"

#include "CKladeniBmData.h"
#include "CKladeniData.h"
#include "EditCommandData.h"
#include "InsertRecords.h"

namespace inserttest {

namespace {

// Tells the test host how to fill the argument block of each placing export and how to call it. A
// field list gives name, kind and offset within a block, and a call function casts the untyped
// function and block back to their real types. makeTable joins the two into one entry per export,
// and exportTable builds that table once and hands out the same one afterwards. Field list and
// call function of an entry must describe the same block type, because both work through untyped
// memory. F is defined anew for each record, so that a list names only the members.
#define F(member, kind) INSERTTEST_FIELD(CKladeniData, member, kind)
// Serves Kladeni as it stands and, doubled by pairOf, KladeniRada and KladeniOblouk. A field added
// here therefore appears in all three.
const std::vector<Field> kLaying = {
    F(mainWindow, Window), F(layingKind, Int32), F(style, Int32), F(flags, Int32), F(modify, Int32),
    F(cutIndex, Int32), F(spacingConfirmed, Int32), F(barsPlaced, Byte), F(spatialShape, Byte),
    F(barPicked, Byte), F(continueRow, Int32), F(distanceKind, Int32), F(minDistance, Real),
    F(cenDistance, Real), F(maxDistance, Real), F(firstKind, Int32), F(firstDistance, Real),
    F(firstCover, Real), F(lastKind, Int32), F(lastDistance, Real), F(lastCover, Real), F(countBars, Real),
    F(countBarsM, Real), F(length, Real), F(firstSpacing, Real), F(lastSpacing, Real), F(angle, Real),
    F(baseAngle, Real), F(diameter, Real), F(scale, Real), INSERTTEST_TEXT(CKladeniData, layerName),
    F(skipBars, Byte), F(skipWidth, Real), F(fieldKind, Int32),
};
#undef F

#define F(member, kind) INSERTTEST_FIELD(EditCommandData, member, kind)
// IndirectRow and RowBetweenBars share this list, since both take the same record.
const std::vector<Field> kEditCommand = {
    F(sourceMark, Int32), F(secondMark, Int32), F(markNumber, Int32), F(markNaming, Int32), F(maxBars, Int32),
    F(layerMode, Int32), F(style, Int32), F(cut, Int32), F(flags, Int32), F(freeItemValue1, Int32),
    F(freeItemValue2, Int32), INSERTTEST_TEXT(EditCommandData, layerName), F(distanceKind, Int32),
    F(boundary, Int32), F(rowFlags, Int32), F(spacing, Real), F(rowLength, Real), F(countBars, Real),
    F(countBarsM, Real), F(edgeDistance, Real), F(edgeCover, Real), F(diameter, Real), F(pickScale, Real),
    F(compact, Byte), F(spacingConfirmed, Int32), F(mainWindow, Window),
};
#undef F

#define F(member, kind) INSERTTEST_FIELD(CKladeniBmData, member, kind)
// Used once for KladeniBm and for both halves of KladeniBmRada.
const std::vector<Field> kRunningMetre = {
    F(mainWindow, Window), F(markNumber, Int32), F(layingMode, Int32), F(distributionRule, Int32),
    F(spacingConfirmed, Int32), F(cut2dGiven, Byte), F(angle, Real), F(spacing, Real), F(edgeDistance, Real),
    F(extraLength, Real), F(endCover, Real), F(countBars, Real), F(barsPerMetre, Real), F(viewScale, Real),
    F(endSpacing, Real), F(laidWidth, Real), F(wallThickness, Real), F(diameter, Real),
    INSERTTEST_TEXT(CKladeniBmData, steelGrade), INSERTTEST_TEXT(CKladeniBmData, steelGrade2),
    INSERTTEST_TEXT(CKladeniBmData, layerName), F(dialogFlag, Byte), F(extraValue, Real),
};
#undef F

#define F(member, kind) INSERTTEST_FIELD(TangentialLayingData, member, kind)
const std::vector<Field> kTangential = {
    F(mainWindow, Window), F(layingType, Int32), F(style, Int32), F(cutGiven, Byte), F(create, Byte),
    F(firstGiven, Int32), F(firstAxis, Real), F(firstCover, Real), F(lastGiven, Int32), F(lastAxis, Real),
    F(lastCover, Real), F(variableDistances, Int32), F(distanceSide, Int32), F(spacing, Real),
    INSERTTEST_ARRAY(TangentialLayingData, distances, RealArray, spacing),
    INSERTTEST_ARRAY(TangentialLayingData, distanceCounts, IntArray, spacing), F(unlimited, Byte),
    F(maxLength, Real), F(minCount, Int32), F(countBars, Real), F(countBarsM, Real), F(diameter, Real),
    F(minOverlap, Real), F(scale, Real), INSERTTEST_TEXT(TangentialLayingData, layerName),
    INSERTTEST_TEXT(TangentialLayingData, steelClass), INSERTTEST_TEXT(TangentialLayingData, secondSteelClass),
};
#undef F

#define F(member, kind) INSERTTEST_FIELD(RadialLayingData, member, kind)
const std::vector<Field> kRadial = {
    F(mainWindow, Window), F(style, Int32), F(cutGiven, Byte), F(orto, Byte), F(minDistance, Real),
    F(standardDistance, Real), F(maxDistance, Real), F(middleCover, Real), F(edgeCover, Real),
    F(diameter, Real), F(minOverlap, Real), F(scale, Real), INSERTTEST_TEXT(RadialLayingData, layerName),
    INSERTTEST_TEXT(RadialLayingData, steelClass), INSERTTEST_TEXT(RadialLayingData, secondSteelClass),
};
#undef F

// Exports that take two records: the second one's fields as "result." or "second.".
template <class Record>
struct TwoRecords {
    // Must stay the first member: its fields keep their plain offsets, which holds only while the
    // record starts at offset 0 of the block.
    Record first;
    Record second;
};

// The export takes loose arguments instead of a record, so this block gives them names and
// offsets. The defaults agree with each other: 5 bars at 200 fill a row of 1000.
struct ModifyRowArgs {
    HWND parent = nullptr;
    double barCount = 5;
    double spacing = 200;
    double rowLength = 1000;
    int32_t mode = 0;
    int32_t countLimit = -1;
    double scale = 1;
};

struct ZmenaVKladeniArgs {
    HWND parent = nullptr;
    // The text lives inside the block, with room for 255 characters and the closing zero.
    char16_t objectText[256] = {};
    uint8_t followUp = 0;
};

struct ContinueArgs {
    HWND parent = nullptr;
};

// The adjusted value is not a member; it reaches the call through the separate double pointer of
// the call function.
struct AdjustArgs {
    HWND parent = nullptr;
    uint8_t close = 0;
    int32_t mode = 0;
    uint8_t nullValue = 0;  // 1: no value pointer
};

struct ChangeLengthArgs {
    HWND parent = nullptr;
    int32_t choice = 0;
    // The export gets the address of this pointer, so it can put another array in its place;
    // flagCount is passed by value and keeps what the test gave.
    int32_t* segmentFlags = nullptr;
    int32_t flagCount = 0;
    int32_t mode = 0;
    int32_t allowPick = 1;
    int32_t selectionMode = 0;
    uint8_t keepCut = 0;
};

// makeEntry needs a block type even for an export without arguments.
struct NoArgs {};

// The cast is unchecked: the type given must match the export's real signature, or the arguments
// arrive garbled.
template <class Fn>
Fn as(void* fn)
{
    return reinterpret_cast<Fn>(fn);
}

// Makes the call function for exports that take a single record. The block is the record itself,
// so whatever the export writes can be read back through the same fields.
template <class Record>
CallFn oneRecord()
{
    return [](void* fn, void* block, double*) -> std::optional<int32_t> {
        return as<int32_t (*)(Record*)>(fn)(static_cast<Record*>(block));
    };
}

// As with one record, but both addresses come from one TwoRecords block, so a test fills and reads
// the two through a single field list.
template <class Record>
CallFn twoRecords()
{
    return [](void* fn, void* block, double*) -> std::optional<int32_t> {
        auto* b = static_cast<TwoRecords<Record>*>(block);
        return as<int32_t (*)(Record*, Record*)>(fn)(&b->first, &b->second);
    };
}

// The first record's fields keep their names and the second's get a prefix: with "result",
// cenDistance appears again as result.cenDistance, further on by the offset of the second record.
// Inside offsetof, second is the member, not the text parameter.
template <class Record>
std::vector<Field> pairOf(const std::vector<Field>& fields, const std::string& second)
{
    std::vector<Field> all = fields;
    for (const Field& f : nested(fields, second + ".", offsetof(TwoRecords<Record>, second))) all.push_back(f);
    return all;
}

std::vector<ExportEntry> makeTable()
{
    std::vector<ExportEntry> table;
    table.push_back(makeEntry<ModifyRowArgs>(
        "ModifyRow",
        {INSERTTEST_FIELD(ModifyRowArgs, parent, Window), INSERTTEST_FIELD(ModifyRowArgs, barCount, Real),
         INSERTTEST_FIELD(ModifyRowArgs, spacing, Real), INSERTTEST_FIELD(ModifyRowArgs, rowLength, Real),
         INSERTTEST_FIELD(ModifyRowArgs, mode, Int32), INSERTTEST_FIELD(ModifyRowArgs, countLimit, Int32),
         INSERTTEST_FIELD(ModifyRowArgs, scale, Real)},
        [](void* fn, void* block, double*) -> std::optional<int32_t> {
            auto* a = static_cast<ModifyRowArgs*>(block);
            // Spacing and mode go in as writable pointers into the block, so changes by the export
            // are seen there; count and length are read-only to it.
            return as<int32_t (*)(HWND, const double*, double*, const double*, int32_t*, int32_t, double)>(fn)(
                a->parent, &a->barCount, &a->spacing, &a->rowLength, &a->mode, a->countLimit, a->scale);
        }));
    table.push_back(makeEntry<ZmenaVKladeniArgs>(
        "ZmenaVKladeni",
        {INSERTTEST_FIELD(ZmenaVKladeniArgs, parent, Window), INSERTTEST_TEXT(ZmenaVKladeniArgs, objectText),
         INSERTTEST_FIELD(ZmenaVKladeniArgs, followUp, Byte)},
        [](void* fn, void* block, double*) -> std::optional<int32_t> {
            auto* a = static_cast<ZmenaVKladeniArgs*>(block);
            // followUp is passed by address and can come back changed.
            return as<int32_t (*)(HWND, const char16_t*, uint8_t*)>(fn)(a->parent, a->objectText, &a->followUp);
        }));
    table.push_back(makeEntry<ContinueArgs>(
        "Continue", {INSERTTEST_FIELD(ContinueArgs, parent, Window)},
        [](void* fn, void* block, double*) -> std::optional<int32_t> {
            as<void (*)(HWND)>(fn)(static_cast<ContinueArgs*>(block)->parent);
            // The export returns nothing, and an empty optional keeps that apart from a returned
            // 0.
            return std::nullopt;
        }));
    table.push_back(makeEntry<AdjustArgs>(
        "AdjustDlg",
        {INSERTTEST_FIELD(AdjustArgs, parent, Window), INSERTTEST_FIELD(AdjustArgs, close, Byte),
         INSERTTEST_FIELD(AdjustArgs, mode, Int32), INSERTTEST_FIELD(AdjustArgs, nullValue, Byte)},
        [](void* fn, void* block, double* value) -> std::optional<int32_t> {
            auto* a = static_cast<AdjustArgs*>(block);
            // With nullValue set the export gets a null pointer, which lets a test cover the call
            // without a value.
            return as<int32_t (*)(HWND, uint8_t, int32_t, double*)>(fn)(a->parent, a->close, a->mode,
                                                                         a->nullValue ? nullptr : value);
        }));
    // Neither block nor value is used, and there is no result to report.
    table.push_back(makeEntry<NoArgs>("UpdateAdjust", {}, [](void* fn, void*, double*) -> std::optional<int32_t> {
        as<void (*)()>(fn)();
        return std::nullopt;
    }));
    table.push_back(makeEntry<ChangeLengthArgs>(
        "ChangeLengthDlg",
        {INSERTTEST_FIELD(ChangeLengthArgs, parent, Window), INSERTTEST_FIELD(ChangeLengthArgs, choice, Int32),
         INSERTTEST_ARRAY(ChangeLengthArgs, segmentFlags, IntArray, flagCount),
         INSERTTEST_FIELD(ChangeLengthArgs, flagCount, Int32), INSERTTEST_FIELD(ChangeLengthArgs, mode, Int32),
         INSERTTEST_FIELD(ChangeLengthArgs, allowPick, Int32),
         INSERTTEST_FIELD(ChangeLengthArgs, selectionMode, Int32), INSERTTEST_FIELD(ChangeLengthArgs, keepCut, Byte)},
        [](void* fn, void* block, double*) -> std::optional<int32_t> {
            auto* a = static_cast<ChangeLengthArgs*>(block);
            // choice, segmentFlags and keepCut are passed by address, so their new values land in
            // the block; the other numbers are copies.
            return as<int32_t (*)(HWND, int32_t*, int32_t**, int32_t, int32_t, int32_t, int32_t, uint8_t*)>(fn)(
                a->parent, &a->choice, &a->segmentFlags, a->flagCount, a->mode, a->allowPick, a->selectionMode,
                &a->keepCut);
        }));
    table.push_back(makeEntry<CKladeniData>("Kladeni", kLaying, oneRecord<CKladeniData>()));
    // Both exports have the same signature and block, so they differ by name alone. The second
    // record's fields start with "result." here, but with "second." for KladeniBmRada.
    for (const char* name : {"KladeniRada", "KladeniOblouk"})
        table.push_back(makeEntry<TwoRecords<CKladeniData>>(name, pairOf<CKladeniData>(kLaying, "result"),
                                                            twoRecords<CKladeniData>()));
    table.push_back(makeEntry<CKladeniBmData>("KladeniBm", kRunningMetre, oneRecord<CKladeniBmData>()));
    table.push_back(makeEntry<TwoRecords<CKladeniBmData>>(
        "KladeniBmRada", pairOf<CKladeniBmData>(kRunningMetre, "second"), twoRecords<CKladeniBmData>()));
    for (const char* name : {"IndirectRow", "RowBetweenBars"})
        table.push_back(makeEntry<EditCommandData>(name, kEditCommand, oneRecord<EditCommandData>()));
    table.push_back(makeEntry<RadialLayingData>("KladeniVyztuze", kRadial, oneRecord<RadialLayingData>()));
    table.push_back(
        makeEntry<TangentialLayingData>("KladeniTVyztuze", kTangential, oneRecord<TangentialLayingData>()));
    return table;
}

}  // namespace

// Moves a field list into a larger block by prefixing the names and shifting the offsets. The list
// passed in stays unchanged, because the loop works on copies.
std::vector<Field> nested(const std::vector<Field>& fields, const std::string& prefix, size_t offset)
{
    std::vector<Field> out;
    for (Field f : fields) {
        f.name = prefix + f.name;
        f.offset += offset;
        // An array field finds its length through another field's name, so that name needs the
        // prefix too. An empty name must stay empty, or a plain field would seem to have a count
        // field called just the prefix.
        if (!f.countField.empty()) f.countField = prefix + f.countField;
        out.push_back(std::move(f));
    }
    return out;
}

const std::vector<ExportEntry>& exportTable()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // entries stay valid.
    static const std::vector<ExportEntry> table = makeTable();
    return table;
}

}  // namespace inserttest
