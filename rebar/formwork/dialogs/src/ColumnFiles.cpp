#include "ColumnFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "win/file.h"
#include "win/profile.h"
#include "win/text.h"

namespace column_files {

#define COLUMN_KEY(section, field, kind) \
    {u"" section, u"" #field, ValueKind::kind, offsetof(ColumnData, field), sizeof(ColumnData::field) / sizeof(char16_t)}

const ParameterKey kParameterKeys[60] = {
    COLUMN_KEY("CShape", ColDepth, Number), COLUMN_KEY("CShape", ColWidth, Number),
    COLUMN_KEY("CShape", ColHeight, Number), COLUMN_KEY("CShape", ColThick, Number),
    COLUMN_KEY("CShape", ColumnType, Integer), COLUMN_KEY("CShape", ColDepthA1, Number),
    COLUMN_KEY("CShape", ColWidthB1, Number),
    COLUMN_KEY("CBinder", BClass, Text), COLUMN_KEY("CBinder", BMark, Text), COLUMN_KEY("CBinder", BLayer, Text),
    COLUMN_KEY("CBinder", BMainDiam, Number), COLUMN_KEY("CBinder", BMainCover, Number),
    COLUMN_KEY("CBinder", BMainLenD1, Number), COLUMN_KEY("CBinder", BMainLenD2, Number),
    COLUMN_KEY("CBinder", BMainLenD3, Number), COLUMN_KEY("CBinder", BMainPitchD1, Number),
    COLUMN_KEY("CBinder", BMainPitchD2, Number), COLUMN_KEY("CBinder", BMainPitchD3, Number),
    COLUMN_KEY("CBinder", BMainOffD1, Number), COLUMN_KEY("CBinder", BMainOffD3, Number),
    COLUMN_KEY("CBinder", BStructDiam, Number), COLUMN_KEY("CBinder", BStructCover, Number),
    COLUMN_KEY("CBinder", BStruct1, Integer), COLUMN_KEY("CBinder", BStructPos1, Number),
    COLUMN_KEY("CBinder", BStruct2, Integer), COLUMN_KEY("CBinder", BStructPos2, Number),
    COLUMN_KEY("CBinder", BMeasureType, Integer), COLUMN_KEY("CBinder", BRoundSeg, Number),
    COLUMN_KEY("CBinder", BRoundAll, Number), COLUMN_KEY("CBinder", BDivideSame, Flag),
    COLUMN_KEY("CBinder", BFirstLonger, Flag), COLUMN_KEY("CBinder", BRoundType, Integer),
    COLUMN_KEY("CVertPos", VertClass, Text), COLUMN_KEY("CVertPos", VertMark, Text),
    COLUMN_KEY("CVertPos", VertLayer, Text), COLUMN_KEY("CVertPos", CornerDiam, Number),
    COLUMN_KEY("CVertPos", CornerXNum, Integer), COLUMN_KEY("CVertPos", CornerXPitch, Number),
    COLUMN_KEY("CVertPos", CornerYNum, Integer), COLUMN_KEY("CVertPos", CornerYPitch, Number),
    COLUMN_KEY("CVertPos", InterX, Integer), COLUMN_KEY("CVertPos", InterXDiam, Number),
    COLUMN_KEY("CVertPos", InterXNum, Integer), COLUMN_KEY("CVertPos", InterY, Integer),
    COLUMN_KEY("CVertPos", InterYDiam, Number), COLUMN_KEY("CVertPos", InterYNum, Integer),
    COLUMN_KEY("CVertPos", Clasp, Integer), COLUMN_KEY("CVertPos", ClaspLayer, Text),
    COLUMN_KEY("CVertPos", ClaspDiam, Number), COLUMN_KEY("CVertPos", ClaspPitch, Number),
    COLUMN_KEY("CVertShape", CornerType, Integer), COLUMN_KEY("CVertShape", CornerCover, Number),
    COLUMN_KEY("CVertShape", CornerLen, Number), COLUMN_KEY("CVertShape", InterXType, Integer),
    COLUMN_KEY("CVertShape", InterXCover, Number), COLUMN_KEY("CVertShape", InterXLen, Number),
    COLUMN_KEY("CVertShape", InterYType, Integer), COLUMN_KEY("CVertShape", InterYCover, Number),
    COLUMN_KEY("CVertShape", InterYLen, Number), COLUMN_KEY("CVertShape", BottomCover, Number),
};

#undef COLUMN_KEY

namespace {

void* fieldOf(ColumnData& record, const ParameterKey& key) { return reinterpret_cast<char*>(&record) + key.offset; }
const void* fieldOf(const ColumnData& record, const ParameterKey& key)
{
    return reinterpret_cast<const char*>(&record) + key.offset;
}

std::u16string valueText(const ColumnData& record, const ParameterKey& key)
{
    const void* field = fieldOf(record, key);
    switch (key.kind) {
    case ValueKind::Number: {
        double value;
        std::memcpy(&value, field, sizeof value);
        return win::format(u"%f", value);
    }
    case ValueKind::Integer: {
        int32_t value;
        std::memcpy(&value, field, sizeof value);
        return win::intToText(value);
    }
    case ValueKind::Flag: return *static_cast<const uint8_t*>(field) ? u"1" : u"0";
    case ValueKind::Text: {
        const char16_t* text = static_cast<const char16_t*>(field);
        return std::u16string(text, std::find(text, text + key.room, u'\0'));
    }
    }
    return {};
}

void putText(ColumnData& record, const ParameterKey& key, const char16_t* text)
{
    char16_t* field = static_cast<char16_t*>(fieldOf(record, key));
    const size_t n = std::min(std::char_traits<char16_t>::length(text), key.room - 1);
    std::copy_n(text, n, field);
    field[n] = 0;
}

}  // namespace

bool WriteParameterFile(const char16_t* path, const ColumnData& record)
{
    DeleteFileW(path);
    bool all = true;
    for (const ParameterKey& key : kParameterKeys)
        all = WritePrivateProfileStringW(key.section, key.key, valueText(record, key).c_str(), path) && all;
    return all;
}

void ReadParameterFile(const char16_t* path, ColumnData& record)
{
    // The keys are read over a copy, which then becomes the record.
    ColumnData read = record;
    char16_t buffer[500];
    for (const ParameterKey& key : kParameterKeys) {
        void* field = fieldOf(read, key);
        switch (key.kind) {
        case ValueKind::Number: {
            GetPrivateProfileStringW(key.section, key.key, u"", buffer, 500, path);
            const double value = win::toDouble(buffer);
            if (buffer[0] && std::isfinite(value)) std::memcpy(field, &value, sizeof value);
            break;
        }
        case ValueKind::Integer: {
            int32_t value;
            std::memcpy(&value, field, sizeof value);
            value = static_cast<int32_t>(GetPrivateProfileIntW(key.section, key.key, value, path));
            std::memcpy(field, &value, sizeof value);
            break;
        }
        case ValueKind::Flag: {
            uint8_t& flag = *static_cast<uint8_t*>(field);
            flag = GetPrivateProfileIntW(key.section, key.key, flag ? 1 : 0, path) != 0 ? 1 : 0;
            break;
        }
        case ValueKind::Text: {
            const std::u16string current = valueText(read, key);
            GetPrivateProfileStringW(key.section, key.key, current.c_str(), buffer, 500, path);
            if (buffer[0]) putText(read, key, buffer);
            break;
        }
        }
    }
    record = read;
}

void StoreParameterFolder(ColumnData& record, const char16_t* path, size_t fileNameAt)
{
    constexpr size_t room = sizeof record.paramFolder / sizeof(char16_t);
    const size_t n = std::min(path ? std::char_traits<char16_t>::length(path) : 0, room - 1);
    std::copy_n(path, n, record.paramFolder);
    record.paramFolder[n] = 0;
    if (fileNameAt > 0 && fileNameAt <= n) record.paramFolder[fileNameAt - 1] = 0;
}

std::u16string ParameterStartFolder(const ColumnData& record)
{
    const char16_t* folder = record.paramFolder;
    const size_t n = std::find(folder, folder + 1000, u'\0') - folder;
    if (n) return std::u16string(folder, n);
    const char* environment = std::getenv("TZRCUDAT");
    return environment ? win::utf8ToUtf16(environment) : std::u16string();
}

}  // namespace column_files
