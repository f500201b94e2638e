/*
 * Saves a settings store to an INI file and reads it back through the Windows profile calls.
 * SettingsSections builds one table of sections and keys, and both directions walk it, so a key is
 * named and ordered in a single place. Each entry reaches into the store by address or closure, so
 * the table is usable only while that store lives. Import changes a field when its key holds an
 * accepted value; a flag may also count as off when missing. The documentation record lies outside
 * the table and follows it as numbered name and value keys.
 */
#include "SettingsFile.h"

#include <initializer_list>
#include <string>

#include "TZDataStore.h"
#include "win/file.h"
#include "win/profile.h"
#include "win/text.h"

namespace {

using Kind = SettingsField::Kind;

// Every value becomes a divisor or a table index of the records' users.
bool positive(double value) { return value > 0.0; }
// -1 is a marker, not a factor, and it is compared exactly. That works because "%f" writes it as
// -1.000000, which parses back to precisely -1; 0 and -2 are refused, and so is NaN, for which
// both comparisons are false.
bool positiveOrMetreFormat(double value) { return value > 0.0 || value == -1.0; }
// Takes a double so that integer and real fields can share one type of check function; an int32_t
// converts to double without loss. 4 passes, 7 does not.
bool designCode(double value) { return value >= 0.0 && value <= 4.0; }

// The entry keeps the address of the field, not its value, so export reads what the record holds
// at that moment and import writes into the record itself. With accepts left null, import stores
// whatever number the text yields.
SettingsField real(const char16_t* key, double& field, bool (*accepts)(double) = nullptr)
{
    SettingsField f;
    f.key = key;
    f.kind = Kind::Real;
    f.real = &field;
    f.accepts = accepts;
    return f;
}

// The check, if given, sees the parsed number widened to double.
SettingsField integer(const char16_t* key, int32_t& field, bool (*accepts)(double) = nullptr)
{
    SettingsField f;
    f.key = key;
    f.kind = Kind::Integer;
    f.integer = &field;
    f.accepts = accepts;
    return f;
}

// Takes no check function: import turns a number into true or false by comparing it with 0.
SettingsField flag(const char16_t* key, bool& field)
{
    SettingsField f;
    f.key = key;
    f.kind = Kind::Flag;
    f.flag = &field;
    return f;
}

// Text goes through the record's accessors instead of a bare pointer. Owner is a separate
// parameter because a pointer to an inherited member function has the base class as its type,
// which need not be Record. The closures hold the record by reference and the member pointers by
// value.
template <class Record, class Owner>
SettingsField text(const char16_t* key, Record& record, const char16_t* (Owner::*get)() const,
                   void (Owner::*set)(const char16_t*))
{
    SettingsField f;
    f.key = key;
    f.kind = Kind::Text;
    f.text = [&record, get] { return (record.*get)(); };
    f.setText = [&record, set](const char16_t* value) { (record.*set)(value); };
    return f;
}

// The item-text part shared by the two itemising records, in the order both sections begin with.
template <class Record>
std::vector<SettingsField> itemTexts(Record& r)
{
    return {text(u"TextStyleNumItem", r, &Record::getTextStyleNumItem, &Record::setTextStyleNumItem),
            text(u"TextStyleDescItem", r, &Record::getTextStyleDescItem, &Record::setTextStyleDescItem),
            real(u"TextHeightNumItem", r.TextHeightNumItem), real(u"WidthFactorNumItem", r.WidthFactorNumItem),
            real(u"TextHeightDescItem", r.TextHeightDescItem), real(u"WidthFactorDescItem", r.WidthFactorDescItem)};
}

// Elements of an initializer_list are const, so the entries are copied, closures included.
void append(std::vector<SettingsField>& to, std::initializer_list<SettingsField> fields)
{
    to.insert(to.end(), fields.begin(), fields.end());
}

// The key is returned by value; callers use c_str() within the same full expression, which keeps
// the temporary alive for the call. Index 5 with "Value_%02d" gives Value_05.
std::u16string entryKey(const char16_t* pattern, int index) { return win::format(pattern, index); }

// At most 499 characters; an empty value counts as missing.
bool readValue(const char16_t* section, const char16_t* key, const char16_t* path, std::u16string& value)
{
    char16_t buffer[500] = u"";
    // The empty default makes a missing key look like a key without a value, and the caller treats
    // both alike. The size counts the terminator, hence 499 usable characters out of 500.
    GetPrivateProfileStringW(section, key, u"", buffer, 500, path);
    buffer[499] = u'\0';
    value = buffer;
    return !value.empty();
}

}  // namespace

// The order of sections and keys here is the order in which export writes them to the new file.
// Import looks each key up by name, so the order inside the file is free, but the order of the
// table still matters to an entry with needsPrevious. A field added here takes part in export and
// import at once.
std::vector<SettingsSection> SettingsSections(TZDataStore& store)
{
    TZDataCommon& c = store.common;
    TZDataConcrete& k = store.concrete;
    TZDataBar& b = k.dataBar;
    TZDataBarDraw& d = k.dataBarDraw;
    TZDataNetDraw& n = k.dataNetDraw;
    TZDataItemingBar& ib = k.dataItemingBar;
    TZDataItemingNet& in = k.dataItemingNet;
    TZDataFormworkDraw& f = k.dataFormworkDraw;
    TZDataConcreteDim& m = k.dataConcreteDim;

    std::vector<SettingsSection> sections;
    // The four factors are checked and the precisions are not. Units=0 therefore leaves Units
    // alone, while DrawPrecision takes any integer read.
    sections.push_back({c.className(),
                        {real(u"Units", c.Units, positive), real(u"Scale", c.Scale, positive),
                         real(u"DimUnits", c.DimUnits, positiveOrMetreFormat),
                         real(u"TextUnits", c.TextUnits, positive), integer(u"DrawPrecision", c.DrawPrecision),
                         integer(u"DimPrecision", c.DimPrecision), integer(u"ScalePrecision", c.ScalePrecision),
                         integer(u"AnglePrecision", c.AnglePrecision)}});

    SettingsField standard = integer(u"Standard", k.Standard, designCode);
    // Ties Standard to the entry directly before it in the table, ConcreteClass. A file with
    // Standard=2 but no ConcreteClass leaves both fields as they were. An entry placed between the
    // two would become the one that Standard depends on.
    standard.needsPrevious = true;
    SettingsField sizeTextScale = flag(u"SizeTextScale", k.SizeTextScale);
    // Makes an absent key switch the field off, where the other flags keep their value. It applies
    // as well when the file lacks the whole section.
    sizeTextScale.missingIsFalse = true;
    sections.push_back({k.className(),
                        {text(u"ConcreteClass", k, &TZDataConcrete::getConcreteClass, &TZDataConcrete::setConcreteClass),
                         standard, real(u"GammaC", k.GammaC), sizeTextScale}});

    sections.push_back(
        {b.className(),
         {text(u"SteelClassCSN", b, &TZDataBar::getSteelClassCSN, &TZDataBar::setSteelClassCSN),
          text(u"SteelClassEUR", b, &TZDataBar::getSteelClassEUR, &TZDataBar::setSteelClassEUR),
          text(u"SteelClassDIN", b, &TZDataBar::getSteelClassDIN, &TZDataBar::setSteelClassDIN),
          text(u"SteelClassBS", b, &TZDataBar::getSteelClassBS, &TZDataBar::setSteelClassBS),
          real(u"GammaS", b.GammaS), integer(u"FirstItem", b.FirstItem), flag(u"CheckHideItem", b.CheckHideItem),
          flag(u"SectionMeasure", b.SectionMeasure), real(u"RoundingLineSeg", b.RoundingLineSeg),
          real(u"RoundingArcSeg", b.RoundingArcSeg), real(u"Rounding", b.Rounding),
          integer(u"RoundingType", b.RoundingType), flag(u"DivideSame", b.DivideSame),
          flag(u"FirstLonger", b.FirstLonger), real(u"BarTo20Hook", b.BarTo20Hook),
          real(u"BarTo20Bend", b.BarTo20Bend), real(u"BarTo20Loop", b.BarTo20Loop),
          real(u"BarUp20Hook", b.BarUp20Hook), real(u"BarUp20Bend", b.BarUp20Bend),
          real(u"BarUp20Loop", b.BarUp20Loop), real(u"StirrupTo20Hook", b.StirrupTo20Hook),
          real(u"StirrupTo20Bend", b.StirrupTo20Bend), real(u"StirrupTo20Loop", b.StirrupTo20Loop),
          real(u"MinLenSectBar", b.MinLenSectBar), real(u"DistBarLenMin", b.DistBarLenMin),
          real(u"DistBarDiaMin", b.DistBarDiaMin), real(u"DistBarLenMax", b.DistBarLenMax),
          real(u"MinReinforcementCSN", b.MinReinforcementCSN), real(u"CoverLenMinCSN", b.CoverLenMinCSN),
          real(u"CoverDiaMinCSN", b.CoverDiaMinCSN), real(u"MinReinforcementEUR", b.MinReinforcementEUR),
          real(u"CoverLenMinEUR", b.CoverLenMinEUR), real(u"CoverDiaMinEUR", b.CoverDiaMinEUR),
          real(u"MinReinforcementDIN", b.MinReinforcementDIN), real(u"CoverLenMinDIN", b.CoverLenMinDIN),
          real(u"CoverDiaMinDIN", b.CoverDiaMinDIN), real(u"MinReinforcementBS", b.MinReinforcementBS),
          real(u"CoverLenMinBS", b.CoverLenMinBS), real(u"CoverDiaMinBS", b.CoverDiaMinBS)}});

    sections.push_back(
        {d.className(),
         {text(u"BarPerpenDescMask", d, &TZDataBarDraw::getBarPerpenDescMask, &TZDataBarDraw::setBarPerpenDescMask),
          text(u"BarParallelDescMask", d, &TZDataBarDraw::getBarParallelDescMask,
               &TZDataBarDraw::setBarParallelDescMask),
          text(u"BarInSpaceDescMask", d, &TZDataBarDraw::getBarInSpaceDescMask,
               &TZDataBarDraw::setBarInSpaceDescMask),
          text(u"BarRowPerpenDescMask", d, &TZDataBarDraw::getBarRowPerpenDescMask,
               &TZDataBarDraw::setBarRowPerpenDescMask),
          text(u"BarRowParallelDescMask", d, &TZDataBarDraw::getBarRowParallelDescMask,
               &TZDataBarDraw::setBarRowParallelDescMask),
          integer(u"BarDraw", d.BarDraw), integer(u"BarDrawInView", d.BarDrawInView),
          integer(u"BarDrawInDia", d.BarDrawInDia), integer(u"BarDrawInCutView", d.BarDrawInCutView),
          integer(u"BarDrawInCutSheme", d.BarDrawInCutSheme), integer(u"TypeProjection", d.TypeProjection),
          flag(u"ItemingBarPerpen", d.ItemingBarPerpen), flag(u"ItemingBarParallel", d.ItemingBarParallel),
          flag(u"ItemingBarInSpace", d.ItemingBarInSpace), flag(u"ItemingBarRowPerp", d.ItemingBarRowPerp),
          flag(u"ItemingBarRowParallel", d.ItemingBarRowParallel), integer(u"BarRowStyle", d.BarRowStyle),
          integer(u"BoundaryMarkSide", d.BoundaryMarkSide), integer(u"BoundaryMarkMidl", d.BoundaryMarkMidl),
          integer(u"BarRowDim", d.BarRowDim), integer(u"DescParallel", d.DescParallel),
          integer(u"RowDimStyle", d.RowDimStyle), flag(u"RowDimFirstAndLast", d.RowDimFirstAndLast),
          flag(u"RowDimFirstAndLastDist", d.RowDimFirstAndLastDist),
          integer(u"DescBarNumItemInCirc", d.DescBarNumItemInCirc),
          flag(u"DescBarWithoutRefLine", d.DescBarWithoutRefLine),
          integer(u"DescRowNumItemInCirc", d.DescRowNumItemInCirc),
          flag(u"DescRowWithoutRefLine", d.DescRowWithoutRefLine)}});

    sections.push_back(
        {n.className(),
         {text(u"NetInCutLineType", n, &TZDataNetDraw::getNetInCutLineType, &TZDataNetDraw::setNetInCutLineType),
          text(u"BinderNetInCutLineType", n, &TZDataNetDraw::getBinderNetInCutLineType,
               &TZDataNetDraw::setBinderNetInCutLineType),
          text(u"NetInCutMask", n, &TZDataNetDraw::getNetInCutMask, &TZDataNetDraw::setNetInCutMask),
          text(u"BinderNetInCutMask", n, &TZDataNetDraw::getBinderNetInCutMask,
               &TZDataNetDraw::setBinderNetInCutMask),
          integer(u"NetDraw", n.NetDraw), integer(u"NetDrawInView", n.NetDrawInView),
          integer(u"NetRowDrawInView", n.NetRowDrawInView), integer(u"NetDrawInCut", n.NetDrawInCut),
          integer(u"BinderNetDraw", n.BinderNetDraw), integer(u"BinderNetDrawInView", n.BinderNetDrawInView),
          integer(u"BinderNetRowDrawInView", n.BinderNetRowDrawInView),
          integer(u"BinderNetDrawInCut", n.BinderNetDrawInCut)}});

    // Both itemising sections start from the same six entries and then add their own. Keys such as
    // BoundMark and TextAngle occur in both, and only the section name keeps them apart.
    SettingsSection bars{ib.className(), itemTexts(ib)};
    append(bars.fields, {integer(u"BoundMark", ib.BoundMark), real(u"BoundMarkSize", ib.BoundMarkSize),
                         flag(u"AttachLine", ib.AttachLine), flag(u"AttachLinePerpToText", ib.AttachLinePerpToText),
                         real(u"AttachLineLength", ib.AttachLineLength), real(u"TextAngle", ib.TextAngle),
                         real(u"DistDescFromEdge", ib.DistDescFromEdge), integer(u"DiaType", ib.DiaType),
                         real(u"DiaCircleMultHeight", ib.DiaCircleMultHeight), real(u"DiaCircle", ib.DiaCircle)});
    sections.push_back(std::move(bars));

    SettingsSection nets{in.className(), itemTexts(in)};
    append(nets.fields,
           {flag(u"BoundMarkAlongPos", in.BoundMarkAlongPos), integer(u"BoundMarkOnObject", in.BoundMarkOnObject),
            integer(u"BoundMarkFree", in.BoundMarkFree), integer(u"BoundMark", in.BoundMark),
            real(u"BoundMarkSize", in.BoundMarkSize), flag(u"AttachLine", in.AttachLine),
            flag(u"AttachLinePerpToText", in.AttachLinePerpToText), real(u"AttachLineLength", in.AttachLineLength),
            real(u"TextAngle", in.TextAngle), real(u"DistDescFromEdge", in.DistDescFromEdge),
            flag(u"BoxWidthAlongText", in.BoxWidthAlongText), flag(u"BoxHeightMultHeight", in.BoxHeightMultHeight),
            real(u"BoxWidth", in.BoxWidth), real(u"BoxHeightMult", in.BoxHeightMult),
            real(u"BoxHeight", in.BoxHeight)});
    sections.push_back(std::move(nets));

    // Built by hand because the text helper needs a getter, and CutName is read as a plain member.
    // Writing still goes through setCutName.
    SettingsField cutName;
    cutName.key = u"CutName";
    cutName.kind = Kind::Text;
    cutName.text = [&f] { return static_cast<const char16_t*>(f.CutName); };
    cutName.setText = [&f](const char16_t* value) { f.setCutName(value); };
    sections.push_back({f.className(), {cutName, integer(u"DrawType", f.DrawType), integer(u"Color", f.Color)}});

    sections.push_back(
        {m.className(),
         {text(u"DimTextStyle", m, &TZDataConcreteDim::getDimTextStyle, &TZDataConcreteDim::setDimTextStyle),
          real(u"TextHeight", m.TextHeight), real(u"WidthFactor", m.WidthFactor),
          real(u"OffTextOverDimLine", m.OffTextOverDimLine), real(u"BoundaryMarkSize", m.BoundaryMarkSize),
          real(u"ExtensionLineLength", m.ExtensionLineLength), real(u"ExtensionLineOver", m.ExtensionLineOver),
          real(u"ExtensionLineMinOff", m.ExtensionLineMinOff), integer(u"TextColor", m.TextColor),
          integer(u"DimLineColor", m.DimLineColor), integer(u"BoundaryMarkColor", m.BoundaryMarkColor),
          integer(u"ExtensionLineColor", m.ExtensionLineColor), flag(u"TextOverDimLine", m.TextOverDimLine),
          flag(u"ExtendLinealways", m.ExtendLinealways)}});
    return sections;
}

// A null path does nothing, and an existing file is left as it was.
void ExportSettingsFile(TZDataStore& store, const char16_t* path)
{
    if (!path) return;
    // Profile writes replace single keys and keep the rest of a file, so without this step foreign
    // sections and keys of an earlier export would remain. It also matters for texts that write no
    // key: their old values would survive.
    DeleteFileW(path);
    for (const SettingsSection& section : SettingsSections(store)) {
        for (const SettingsField& field : section.fields) {
            std::u16string value;
            switch (field.kind) {
            // Six decimals are kept. 39.37007874015748 is written as 39.370079, and 0.0000004 as
            // 0.000000, which reads back as 0.
            case Kind::Real: value = win::format(u"%f", *field.real); break;
            case Kind::Integer: value = win::format(u"%d", *field.integer); break;
            case Kind::Flag: value = *field.flag ? u"1" : u"0"; break;
            case Kind::Text: {
                const char16_t* current = field.text();
                // This continue acts on the loop over the fields, so the write after the switch is
                // skipped and no key appears. A null passed on to the profile call would mean
                // deleting the key. An empty but non-null text does write its key, which import
                // later treats as missing.
                if (!current) continue;
                value = current;
                break;
            }
            }
            WritePrivateProfileStringW(section.name, field.key, value.c_str(), path);
        }
    }
    TZDataDocumentation parameters;
    // Fills a local record through the store, so the file gets the parameters as the store reports
    // them.
    store.getDocumentation(parameters);
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        // Names and values are tested apart, so an index may write both keys, one or neither.
        if (const char16_t* name = parameters.getUserText(i))
            WritePrivateProfileStringW(parameters.className(), entryKey(u"Name_%02d", i).c_str(), name, path);
        if (const char16_t* value = parameters.getUserValue(i))
            WritePrivateProfileStringW(parameters.className(), entryKey(u"Value_%02d", i).c_str(), value, path);
    }
}

// Fields are changed one by one in the store itself, and the file's format is not examined
// beforehand. A file without any known key passes through as one where everything is missing.
void ImportSettingsFile(TZDataStore& store, const char16_t* path)
{
    if (!path) return;
    for (const SettingsSection& section : SettingsSections(store)) {
        // Starts anew in each section, so an entry never depends on the last key of the section
        // before.
        bool previousRead = false;
        for (const SettingsField& field : section.fields) {
            // Skipping leaves previousRead false, so a further dependent entry right after this
            // one would be skipped too.
            if (field.needsPrevious && !previousRead) continue;
            if (field.kind == Kind::Flag) {
                // The fallback is returned when the key is absent, so passing the current value is
                // what preserves it. A value that is present counts as a number: 2 gives true, and
                // x reads as 0 and gives false.
                const int fallback = field.missingIsFalse ? 0 : (*field.flag ? 1 : 0);
                *field.flag = GetPrivateProfileIntW(section.name, field.key, fallback, path) != 0;
                // A flag counts as read even when its key was absent, as the call does not tell
                // the two cases apart.
                previousRead = true;
                continue;
            }
            std::u16string value;
            previousRead = readValue(section.name, field.key, path, value);
            // A missing or empty value ends here, before any parsing, so that an empty text is not
            // taken for the number 0.
            if (!previousRead) continue;
            switch (field.kind) {
            case Kind::Real: {
                const double read = win::parseDouble(value.c_str(), nullptr);
                // A refused number leaves the field unchanged, but previousRead stays true: the
                // key was there, and that is all a dependent entry asks for.
                if (!field.accepts || field.accepts(read)) *field.real = read;
                break;
            }
            case Kind::Integer: {
                // Parsing stops at the first character that does not fit: 7abc gives 7, and x12
                // gives 0. 99999999999 is held at 2147483647.
                const int32_t read = win::parseLong(value.c_str(), nullptr, 10);
                if (!field.accepts || field.accepts(read)) *field.integer = read;
                break;
            }
            case Kind::Text: field.setText(value.c_str()); break;
            // Flags never get here, as the branch above has already moved on to the next field.
            case Kind::Flag: break;
            }
        }
    }
    TZDataDocumentation parameters;
    // Starting from the store's present parameters lets each index without a key in the file keep
    // its name and value.
    store.getDocumentation(parameters);
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i) {
        std::u16string value;
        if (readValue(parameters.className(), entryKey(u"Name_%02d", i).c_str(), path, value))
            parameters.setUserText(i, value.c_str());
        if (readValue(parameters.className(), entryKey(u"Value_%02d", i).c_str(), path, value))
            parameters.setUserValue(i, value.c_str());
    }
    // The loop changed only the local record; this hands it to the store. A computed entry read
    // from the file does not last: Value_13=1:7 is replaced when the parameters are next asked
    // for.
    store.setDocumentation(parameters);
}
