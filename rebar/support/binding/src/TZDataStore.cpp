#include "TZDataStore.h"

#include "CallFunctions.h"
#include "DllArray.h"
#include "ProcAddress.h"
#include "win/text.h"

namespace {
using GetDimUnitsFn = intptr_t (*)(char16_t* buffer, int32_t size, TZDataStore* store);
using DatabaseNameFn = void (*)(char16_t* buffer, int32_t size);

bool validIndex(int index) { return index >= 0 && index < TZDataDocumentation::kEntries; }
}  // namespace

// ---- TZDataCommon

TZDataCommon::~TZDataCommon() = default;

bool TZDataCommon::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeValue(Units);
    f.writeValue(Scale);
    f.writeValue(DimUnits);
    f.writeValue(TextUnits);
    f.writeValue(DrawPrecision);
    f.writeValue(DimPrecision);
    f.writeValue(ScalePrecision);
    f.writeValue(AnglePrecision);
    f.writeValue(commonFlag);
    return true;
}

bool TZDataCommon::load(TZFiler& f)
{
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readValue(Units);
    f.readValue(Scale);
    f.readValue(DimUnits);
    f.readValue(TextUnits);
    f.readValue(DrawPrecision);
    f.readValue(DimPrecision);
    f.readValue(ScalePrecision);
    f.readValue(AnglePrecision);
    f.readValue(commonFlag);
    return true;
}

TZDataCommon& TZDataCommon::copyFrom(const TZDataCommon& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

// ---- TZDataDocumentation

TZDataDocumentation::TZDataDocumentation()
{
    setLogoDwgName(u"Logo.Dwg");
    setDefaultUserTexts();
}

TZDataDocumentation::~TZDataDocumentation()
{
    releaseAll();
}

void TZDataDocumentation::releaseAll()
{
    releaseText(LogoDwgName);
    for (int i = 0; i < kEntries; ++i) {
        releaseText(userTexts[i]);
        releaseText(userValues[i]);
    }
}

bool TZDataDocumentation::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(2));
    f.writeWideString(LogoDwgName);
    for (const char16_t* text : userTexts) f.writeWideString(text);
    for (const char16_t* value : userValues) f.writeWideString(value);
    return true;
}

bool TZDataDocumentation::load(TZFiler& f)
{
    releaseAll();
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readWideString(&LogoDwgName);
    if (version <= 1) {
        setDefaultUserTexts();
        return true;
    }
    bool anyNull = false;
    for (char16_t*& text : userTexts) {
        f.readWideString(&text);
        anyNull = anyNull || !text;
    }
    if (anyNull) {
        for (char16_t*& text : userTexts) releaseText(text);
        setDefaultUserTexts();
    }
    for (char16_t*& value : userValues) f.readWideString(&value);
    return true;
}

TZDataDocumentation& TZDataDocumentation::copyFrom(const TZDataDocumentation& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

const char16_t* TZDataDocumentation::getUserText(int index) const
{
    return validIndex(index) ? userTexts[index] : nullptr;
}

const char16_t* TZDataDocumentation::getUserValue(int index) const
{
    return validIndex(index) ? userValues[index] : nullptr;
}

bool TZDataDocumentation::setUserText(int index, const char16_t* text)
{
    if (!validIndex(index)) return false;
    assignText(userTexts[index], text);
    return true;
}

bool TZDataDocumentation::setUserValue(int index, const char16_t* text)
{
    if (!validIndex(index)) return false;
    assignText(userValues[index], text);
    return true;
}

void TZDataDocumentation::setDefaultUserTexts()
{
    char16_t buffer[300];
    for (int i = 0; i < kEntries; ++i) {
        buffer[0] = u'\0';
        CallTzODBCStringW(12, 2011 + i, buffer, 300, 0, nullptr, 0);
        buffer[299] = u'\0';
        assignText(userTexts[i], buffer);
    }
}

// ---- TZDataStore

TZDataStore::~TZDataStore() = default;

bool TZDataStore::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(2));
    bool ok = common.save(f);
    if (ok) ok = concrete.save(f);
    if (ok) ok = documentation.save(f);
    return ok;
}

bool TZDataStore::load(TZFiler& f)
{
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    bool ok = common.load(f);
    if (ok) ok = concrete.load(f);
    if (ok && version > 1) ok = documentation.load(f);
    return ok;
}

TZDataStore& TZDataStore::copyFrom(const TZDataStore& other)
{
    if (&other == this) return *this;
    common.copyFrom(other.common);
    concrete.copyFrom(other.concrete);
    documentation.copyFrom(other.documentation);
    return *this;
}

void FormatScaleText(double scale, char16_t* buffer, size_t size)
{
    if (!buffer || size == 0) return;
    win::formatToBuffer(buffer, size, u"1:%.2f", scale);
    for (size_t i = win::length(buffer); i > 0; --i) {
        char16_t c = buffer[i - 1];
        if (c == u'.') {
            buffer[i - 1] = u'\0';
            break;
        }
        if (c != u'0') break;
    }
}

void TZDataStore::refreshDocumentation()
{
    char16_t buffer[260];
    documentation.setUserValue(0, u"...");
    FormatScaleText(common.Scale, buffer, 260);
    documentation.setUserValue(13, buffer);

    // Each lookup starts from an empty buffer, so a missing module or a drawing without a file name
    // gives an empty value rather than the text of the step before.
    buffer[0] = u'\0';
    if (HINSTANCE dialogs = GetDllHandle(u"PvReoBase.dll"))
        if (auto fn = GetProcAs<GetDimUnitsFn>(dialogs, "GetDimUnits")) fn(buffer, 260, this);
    buffer[259] = u'\0';
    documentation.setUserValue(14, buffer);

    buffer[0] = u'\0';
    if (HINSTANCE base = GetDllHandle(u"PvReoBase.orx"))
        if (auto fn = GetProcAs<DatabaseNameFn>(base, "DatabaseName")) fn(buffer, 260);
    buffer[259] = u'\0';
    documentation.setUserValue(20, buffer);
}

TZDataDocumentation& TZDataStore::getDocumentation()
{
    refreshDocumentation();
    return documentation;
}

void TZDataStore::getDocumentation(TZDataDocumentation& target)
{
    refreshDocumentation();
    target.copyFrom(documentation);
}

void TZDataStore::setDocumentation(const TZDataDocumentation& source)
{
    documentation.copyFrom(source);
}
