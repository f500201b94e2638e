// What the relay tests facet: an entity that draws what the test gives it, in a drawing of the test.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "GiWorldDraw.h"
#include "OdArray.h"
#include "win/module.h"
#include "win/text.h"

namespace relay {

using ReadObjectsFn = void (*)(const OdDbObjectIdArray*, const OdArray<const char16_t*>*, const OdArray<int32_t>*,
                               const OdArray<int32_t>*, const double*, const double*, const double*, int32_t);

inline HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class Probe : public OdDbEntity {
public:
    // Left empty, the entity draws nothing.
    std::function<void(OdGiWorldDraw*)> world;
    bool subWorldDraw(OdGiWorldDraw* wd) const override
    {
        if (world) world(wd);
        // True tells the kit that the drawing is complete without a pass per viewport, so the
        // empty subViewportDraw loses nothing.
        return true;
    }
    void subViewportDraw(OdGiViewportDraw*) const override {}
};

// Recorded as "(0,0,0) (1,0,0)" when a probe draws it as a polyline.
inline const OdGePoint3d kSegment[2] = {{0, 0, 0}, {1, 0, 0}};

inline OdDbObjectId addProbe(const OdDbDatabasePtr& db, std::function<void(OdGiWorldDraw*)> draw, OdUInt16 colour = 1)
{
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().openObject(OdDb::kForWrite);
    // Attaching takes over the reference that new created; adding another would keep the probe
    // from ever being freed.
    OdSmartPtr<Probe> probe(new Probe, kOdRxObjAttach);
    probe->world = std::move(draw);
    probe->setColorIndex(colour);
    // The id belongs to the drawing, so the caller has to keep db alive as long as it uses the id.
    return space->appendOdDbEntity(probe);
}

}  // namespace relay
