// The named levels of a formwork element: one set per cut type, each a list of levels with one marked as
// current. Shared by the formwork and bar plug-ins; both file the sets in the element's DWG data.
#pragma once

#include <cstdint>

#include "DbFiler.h"
#include "OdArray.h"
#include "OdResult.h"

class YlRcFormworkLevel {
public:
    YlRcFormworkLevel();
    YlRcFormworkLevel(const YlRcFormworkLevel& other);
    virtual ~YlRcFormworkLevel();

    virtual YlRcFormworkLevel& operator=(const YlRcFormworkLevel& other);
    // Always eOk; a failing filer throws the kit's error and leaves the level unchanged.
    virtual OdResult readDwg(OdDbDwgFiler* filer);
    virtual void writeDwg(OdDbDwgFiler* filer) const;
    // Keeps a copy of the name; null means no name.
    virtual void setName(const char16_t* name);

    // Null when the level has no name; the level keeps ownership.
    const char16_t* getName() const { return name; }

    // Names compare as texts (case-sensitive); an absent name equals only an absent name, not "".
    bool operator==(const YlRcFormworkLevel& other) const;
    bool operator!=(const YlRcFormworkLevel& other) const { return !(*this == other); }

    bool flag1 = false;
    bool flag2 = false;
    double value1 = 0.0;
    double value2 = 0.0;

private:
    char16_t* name = nullptr;
};

class YlRcFormworkLevelSet : public OdArray<YlRcFormworkLevel, OdObjectsAllocator<YlRcFormworkLevel>> {
public:
    using Base = OdArray<YlRcFormworkLevel, OdObjectsAllocator<YlRcFormworkLevel>>;

    YlRcFormworkLevelSet() = default;
    YlRcFormworkLevelSet(const YlRcFormworkLevelSet& other) = default;
    YlRcFormworkLevelSet& operator=(const YlRcFormworkLevelSet& other);
    virtual ~YlRcFormworkLevelSet();

    // eOk, or the failure a level's read reports. A failing filer throws the kit's error and leaves the
    // set unchanged.
    virtual OdResult readDwg(OdDbDwgFiler* filer);
    virtual void writeDwg(OdDbDwgFiler* filer) const;

    // The index of the current level; -1 for none, also when the stored index lies outside the set
    // (a drawing may hold any value: it is kept as read and written back unchanged).
    int getCurrent() const;
    void setCurrent(int index) { current = index; }
    // The index as stored, unchecked.
    int storedCurrent() const { return current; }

private:
    int current = 0;
};
