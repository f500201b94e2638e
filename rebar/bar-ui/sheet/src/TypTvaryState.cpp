/*
 * Holds what the shape type page must remember while the sheet is closed, together with the rules
 * that tie a shape type to its end treatment. load and save exchange it with the page's registry
 * key, the pick methods put their results into it, and fillBarParams copies it into the final call
 * and record. The end rules are free functions without state: the page asks for a rule, shows it
 * and has it stored for the group.
 */
#include "TypTvaryState.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "BarApp.h"
#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "ShapeGroupSettings.h"
#include "TtData.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"

namespace {

bool isOneOf(int32_t value, std::initializer_list<int32_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool openPageKey(TzRegistry& registry)
{
    char16_t key[64] = {};
    AppendStandardSuffix(u"BarPage_1", key, 64);
    return registry.openTzKey(kBarAppName, key);
}

void readDword(TzRegistry& registry, const char16_t* name, int32_t& member)
{
    uint32_t value = 0;
    // A missing function or value leaves the member alone, so whatever it held before the call
    // serves as the default.
    if (registry.GetTzDword && registry.GetTzDword(name, &value)) member = static_cast<int32_t>(value);
}

void writeDword(TzRegistry& registry, const char16_t* name, int32_t member)
{
    const uint32_t value = static_cast<uint32_t>(member);
    if (registry.SetTzDword) registry.SetTzDword(name, &value);
}

}  // namespace

void TypTvaryState::load(TzRegistry& registry, UnitsAndInputs& units, int32_t sheetMode)
{
    // A key that cannot be opened fails every read below, leaving the members as they are.
    const bool open = openPageKey(registry);
    // A group of -1 has not been set yet. Only then is the registry asked, so a group chosen
    // earlier in the session survives a second load. A stored 5 lies outside 0 to 2 and becomes 0.
    if (shapeGroup == -1) {
        shapeGroup = 0;
        if (sheetMode == -1) {
            readDword(registry, u"Ohyby", shapeGroup);
            if (shapeGroup < 0 || shapeGroup > 2) shapeGroup = 0;
        }
    }
    readDword(registry, u"Item", itemNumbering);
    readDword(registry, u"Separation", numberingStyle);
    readDword(registry, u"Seperator", separator);
    // The record is read through the key opened above, so this has to stay before the key is
    // closed.
    record.load(registry, units);
    if (open) registry.CloseTzKey();
}

void TypTvaryState::save(TzRegistry& registry, UnitsAndInputs& units, int32_t sheetMode)
{
    if (!openPageKey(registry)) return;
    // A laying mode dictates the group, and saving it would overwrite the one the user last chose
    // in the plain definition.
    if (sheetMode == -1) writeDword(registry, u"Ohyby", shapeGroup);
    writeDword(registry, u"Item", itemNumbering);
    writeDword(registry, u"Separation", numberingStyle);
    writeDword(registry, u"Seperator", separator);
    record.store(registry, units);
    registry.CloseTzKey();
}

bool TypTvaryState::applySheetMode(int32_t sheetMode)
{
    switch (sheetMode) {
    case -1: return true;
    case 1: shapeGroup = 0; return true;
    case 2: shapeGroup = 1; return true;
    default: return false;
    }
}

void TypTvaryState::fillBarParams(BarSheetCall& call, BarDialogParams& params, int32_t layingKind,
                                  const CTtData* shape) const
{
    params.bendKind = shapeGroup;
    if (shape) shape->fillShapeRecord(params.dims(), record.variant(shapeGroup));
    record.copyMandrelDiameter(params, shapeGroup);
    // Laying kinds 1, 6 and 9 always number their items; a plain definition never does.
    if (layingKind == 1 || layingKind == 6 || layingKind == 9) params.freeLengthItem = true;
    else params.freeLengthItem = layingKind != -1 && itemNumbering != 0;
    // These settings are passed on as they stand, whatever was decided for freeLengthItem.
    call.itemNumbering = itemNumbering;
    call.itemSeparator = separator;
    call.itemStyle = numberingStyle;
}

void TypTvaryState::pickShapePoints(ShapePointsFn getShapePoints, const BarSheetCall& call, int32_t sheetMode)
{
    if (!getShapePoints) return;
    int64_t cutView = 0;
    // The id's bytes are copied unchanged into the 64-bit integer that the callback takes.
    std::memcpy(&cutView, &call.cutViewId, sizeof cutView);
    // Success only ever sets the flag. A failed pick leaves it alone, so points taken earlier
    // still count.
    if (getShapePoints(record.shapeType(shapeGroup), record.variant(shapeGroup), sheetMode == -1 ? shapeGroup : -1,
                       cutView, call.secondId))
        geometryReady = true;
}

bool AskMandrelDiameter(TypTvaryState::MandrelDialogFn dialog, HWND owner, const char16_t* steelClass,
                        double diameter, double scale, UnitsAndInputs& units, double& mandrel)
{
    if (!dialog) return false;
    // The dialog works in millimetres, the storage unit is a thousand times larger. A stored 0.012
    // goes in as 12, and an answer of 48 comes back as 0.048 before it is turned into display
    // units. Any answer other than 1 leaves mandrel unchanged.
    units.rozmerProUlozeni(nullptr, &diameter);
    BarStartParams request = MandrelRequest(steelClass, CallGetConcreteClass(), diameter * 1000.0, scale);
    if (dialog(owner, &request) != 1) return false;
    mandrel = request.mandrelDiameter / 1000.0;
    units.rozmerProNacteni(&mandrel, nullptr, -1, 0);
    return true;
}

void TypTvaryState::pickMandrelDiameter(MandrelDialogFn dialog, HWND owner, const char16_t* steelClass,
                                        double diameter, double scale, UnitsAndInputs& units)
{
    double mandrel = 0;
    if (AskMandrelDiameter(dialog, owner, steelClass, diameter, scale, units, mandrel))
        record.setMandrelDiameter(shapeGroup, mandrel);
}

Enable EndControlsFor(int32_t endTreatment)
{
    // Treatments 0 to 3 can be set for each end, 4 cannot. Any other value, such as -1, leaves the
    // controls as they are.
    if (endTreatment >= 0 && endTreatment <= 3) return Enable::On;
    if (endTreatment == 4) return Enable::Off;
    return Enable::Unchanged;
}

EndRule ShapeTypeEndRule(int32_t shapeType, int group, int32_t endTreatment, int32_t atStart, int32_t atEnd)
{
    EndRule rule;
    // Forces a treatment and the same flag on both ends, and derives the button and the boxes from
    // the treatment. Branches that want other controls must therefore set them after this call.
    auto fixed = [&](int32_t index, int32_t flags, bool locked, int32_t viewMode) {
        rule.endTreatment = index;
        rule.atStart = rule.atEnd = flags;
        rule.storeTreatment = rule.storeFlags = true;
        rule.locked = locked;
        rule.viewMode = viewMode;
        rule.button = rule.atStartCheck = rule.atEndCheck = EndControlsFor(index);
    };
    if (isOneOf(shapeType, {14, 66})) {
        fixed(4, 0, false, 0);
    } else if (isOneOf(shapeType, {56, 103, 104})) {
        fixed(4, 0, false, 0);
        rule.combo = Enable::Off;
    } else if (isOneOf(shapeType, {50, 57, 51, 58})) {
        // Closed stirrups: their hooks are the only end treatment they can have.
        fixed(isOneOf(shapeType, {50, 57}) ? 3 : 2, 1, true, 0);
        rule.combo = rule.atStartCheck = rule.atEndCheck = Enable::Off;
        rule.button = Enable::On;
    } else if (shapeType == 54) {
        // Type 54 accepts only treatments 2 and 3: 2 stays 2, while 0 or 4 becomes 3.
        fixed(endTreatment == 2 || endTreatment == 3 ? endTreatment : 3, 1, false, 3);
        rule.flipEnabled = false;
        rule.atStartCheck = rule.atEndCheck = Enable::Off;
    } else if (shapeType == 67) {
        fixed(3, 1, false, 3);
    } else {
        rule.endTreatment = endTreatment;
        rule.atStart = atStart;
        rule.atEnd = atEnd;
        // Without a choice, group 1 starts with 2 and the others with 0. This default is marked
        // for storing, so the group has a real treatment from then on.
        if (endTreatment == -1) {
            rule.endTreatment = group == 1 ? 2 : 0;
            rule.storeTreatment = true;
        }
        rule.viewMode = EndDisplayMode(shapeType, rule.endTreatment, atStart, atEnd);
        rule.button = rule.atStartCheck = rule.atEndCheck = EndControlsFor(rule.endTreatment);
    }
    return rule;
}

int32_t EndDisplayMode(int32_t shapeType, int32_t endTreatment, int32_t atStart, int32_t atEnd)
{
    // These are the types whose rule above passes view mode 0, and 54 and 67 those with 3. A type
    // added to one place needs the other too, or the arrows would change after the first edit.
    if (isOneOf(shapeType, {14, 50, 51, 56, 57, 58, 66, 103, 104})) return 0;
    if (shapeType == 54 || shapeType == 67) return 3;
    if (endTreatment == 4) return 0;
    // Start counts 1 and end counts 2, so the end alone gives 2 and both give 3.
    return (atStart == 1 ? 1 : 0) + (atEnd == 1 ? 2 : 0);
}

bool BendDiameterFixed(int32_t shapeType)
{
    return isOneOf(shapeType, {1, 10, 12, 16, 17, 19, 54, 66, 67, 103, 104});
}

void StoreEndRule(const EndRule& rule, ShapeGroupSettings& groups, int group)
{
    // Writes only what the rule decided itself; values it merely took over from the caller are
    // already in the group.
    if (rule.storeTreatment) groups.setEndTreatment(group, rule.endTreatment);
    if (rule.storeFlags) groups.setEndFlags(group, rule.atStart, rule.atEnd);
}
