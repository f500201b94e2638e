#include "YlRcFormworkLevel.h"

#include <cstring>
#include <string>

#include "OdString.h"

namespace {
constexpr OdInt32 kVersion = 1;

char16_t* copyText(const char16_t* text) {
    if (!text) return nullptr;
    std::size_t n = std::char_traits<char16_t>::length(text);
    char16_t* copy = new char16_t[n + 1];
    std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}
}  // namespace

YlRcFormworkLevel::YlRcFormworkLevel() = default;

YlRcFormworkLevel::YlRcFormworkLevel(const YlRcFormworkLevel& other) : YlRcFormworkLevel() { *this = other; }

YlRcFormworkLevel::~YlRcFormworkLevel() { delete[] name; }

YlRcFormworkLevel& YlRcFormworkLevel::operator=(const YlRcFormworkLevel& other) {
    if (this == &other) return *this;
    setName(other.name);
    flag1 = other.flag1;
    flag2 = other.flag2;
    value1 = other.value1;
    value2 = other.value2;
    return *this;
}

void YlRcFormworkLevel::setName(const char16_t* newName) {
    char16_t* copy = copyText(newName);  // before freeing: newName may be our own name
    delete[] name;
    name = copy;
}

bool YlRcFormworkLevel::operator==(const YlRcFormworkLevel& other) const {
    bool namesEqual = (name == nullptr || other.name == nullptr)
                          ? name == other.name
                          : std::u16string_view(name) == std::u16string_view(other.name);
    return namesEqual && flag1 == other.flag1 && flag2 == other.flag2 && value1 == other.value1 &&
           value2 == other.value2;
}

OdResult YlRcFormworkLevel::readDwg(OdDbDwgFiler* filer) {
    // Read into locals first: a filer that fails part way throws and the level stays as it was.
    filer->rdInt32();  // version, any value accepted
    bool hasName = filer->rdBool();
    OdString text;
    if (hasName) text = filer->rdString();
    bool f1 = filer->rdBool();
    bool f2 = filer->rdBool();
    double v1 = filer->rdDouble();
    double v2 = filer->rdDouble();

    setName(hasName ? text.c_str() : nullptr);
    flag1 = f1;
    flag2 = f2;
    value1 = v1;
    value2 = v2;
    return eOk;
}

void YlRcFormworkLevel::writeDwg(OdDbDwgFiler* filer) const {
    filer->wrInt32(kVersion);
    filer->wrBool(name != nullptr);
    if (name) filer->wrString(OdString(name));
    filer->wrBool(flag1);
    filer->wrBool(flag2);
    filer->wrDouble(value1);
    filer->wrDouble(value2);
}

YlRcFormworkLevelSet::~YlRcFormworkLevelSet() = default;

YlRcFormworkLevelSet& YlRcFormworkLevelSet::operator=(const YlRcFormworkLevelSet& other) {
    Base::operator=(other);
    current = other.current;
    return *this;
}

int YlRcFormworkLevelSet::getCurrent() const {
    return (current >= 0 && current < static_cast<int>(size())) ? current : -1;
}

OdResult YlRcFormworkLevelSet::readDwg(OdDbDwgFiler* filer) {
    filer->rdInt32();  // version, any value accepted
    OdInt32 count = filer->rdInt32();

    // Collected apart and taken over at the end: a filer that throws leaves the set unchanged. A hostile
    // count costs nothing up front; the filer fails at the end of its data.
    YlRcFormworkLevelSet read;
    for (OdInt32 i = 0; i < count; ++i) {
        YlRcFormworkLevel level;
        OdResult result = level.readDwg(filer);
        if (result != eOk) {
            *this = read;  // the levels read so far, current 0
            return result;
        }
        read.append(level);
    }
    read.current = filer->rdInt32();
    *this = read;
    return eOk;
}

void YlRcFormworkLevelSet::writeDwg(OdDbDwgFiler* filer) const {
    filer->wrInt32(kVersion);
    filer->wrInt32(static_cast<OdInt32>(size()));
    for (const YlRcFormworkLevel& level : *this) level.writeDwg(filer);
    filer->wrInt32(current);
}
