// The viewer command of PvReoViewEx.orx and the exports the 3D viewer calls back: the incremental reading
// (ReadNextObject, ReadTerminate) on the viewer's loader thread, the camera and the background on the
// dialog's thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "GLException.h"
#include "EdCommandStack.h"
#include "GLMath.h"
#include "GlRequests.h"
#include "OdArray.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "RxDynamicLinker.h"
#include "ViewerReading.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"


namespace {

using TZViewExDialogFn = void (*)(ViewCameraRecord*);
using SetDeviationFn = void (*)(int32_t);
using SetNewFunctFn = NewGLObjFunct (*)(NewGLObjFunct);
using ReadGLObjectFn = void (*)(const OdDbEntity*);

constexpr int kBatch = 10;
constexpr int32_t kFacetMissing = 1007;  // the scene graph's message of a faceting plug-in not loaded

// The objects of the running viewer command: made before the dialog opens and deleted after it closed,
// so the loader thread walks a list that does not change.
std::unique_ptr<OdDbObjectIdArray> g_objects;
int32_t g_next = 0;
// ReadTerminate may come from another thread than a batch in progress.
std::atomic<bool> g_stop{false};
HMODULE g_viewer = nullptr;
NewGLObjFunct g_factory = nullptr;
HMODULE g_facet = nullptr;
ReadGLObjectFn g_read = nullptr;
// The loader thread reads the drawing while the dialog may write its camera into it: one lock around the
// bridge's drawing access (recursive: a batch that sends nothing terminates the reading itself).
std::recursive_mutex g_drawing;

std::u16string besideBridge(const char* file) {
    const std::string folder = win::moduleFolder(GetModuleHandleW(u"PvReoViewEx.orx"));
    return win::utf8ToUtf16((folder.empty() ? std::string() : folder + "/") + file);
}

// CMDECHO is 0 for the length of the command and gets its old value back on every path.
class AcadSys {
public:
    AcadSys() {
        sds_resbuf rb{};
        if (sds_getvar(u"CMDECHO", &rb) != RTNORM || rb.restype != RTSHORT) return;
        kept = true;
        echo = rb.resval.rint;
        rb.resval.rint = 0;
        sds_setvar(u"CMDECHO", &rb);
    }
    ~AcadSys() {
        if (!kept) return;
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = echo;
        sds_setvar(u"CMDECHO", &rb);
    }
    AcadSys(const AcadSys&) = delete;
    AcadSys& operator=(const AcadSys&) = delete;

private:
    bool kept = false;
    int16_t echo = 0;
};

bool readShort(const char16_t* name, int16_t& value) {
    sds_resbuf rb{};
    if (sds_getvar(name, &rb) != RTNORM || rb.restype != RTSHORT) return false;
    value = rb.resval.rint;
    return true;
}

// The drawing the command's selection and its VIEW _SAVE act on: the document's, whatever drawing a plug-in made
// the working one.
OdDbDatabase* documentDatabase() {
    if (OvApDocument* doc = curDoc())
        if (OdDbDatabase* db = doc->database()) return db;
    return oddbHostAppServices()->workingDatabase();
}

// The paper-space view of a layout is current.
bool paperSpaceCurrent(OdDbDatabase* db) {
    int16_t cvport = 0;
    return db && !db->getTILEMODE() && readShort(u"CVPORT", cvport) && cvport == 1;
}

bool takenForView(const OdDbEntityPtr& entity) {
    if (entity.isNull() || entity->visibility() == OdDb::kInvisible) return false;
    OdDbObjectPtr object;
    if (entity->layerId().openObject(object, OdDb::kForRead) != eOk) return false;
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object);
    return !layer.isNull() && !layer->isFrozen() && !layer->isLocked() && !layer->isOff();
}

void copyPoint(double* to, double x, double y, double z) { to[0] = x, to[1] = y, to[2] = z; }

// Opened while the caller holds the drawing lock.
void readBatchLocked(int& sent) {
    g_stop = false;
    int taken = 0;
    while (taken < kBatch && g_next >= 0 && g_next < int32_t(g_objects->length()) && !g_stop) {
        const OdDbObjectId id = (*g_objects)[g_next++];
        ++taken;
        OdDbObjectPtr object;
        if (id.openObject(object, OdDb::kForRead) != eOk) continue;
        OdDbEntityPtr entity = OdDbEntity::cast(object);
        if (entity.isNull()) continue;
        g_read(entity.get());
        ++sent;
    }
}

void viewerCommand(OdEdCommandContext*) {
    AcadSys echo;
    g_next = 0;
    g_objects = std::make_unique<OdDbObjectIdArray>();
    sds_name set = {0, 0};
    bool selected = false;
    if (sds_ssget(u"_I", nullptr, nullptr, nullptr, set) == RTNORM) {
        selected = true;
        CollectViewObjects(*g_objects, set);
    } else {
        const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, set);
        int64_t count = 0;
        if (rc == RTNORM) sds_sslength(set, &count);
        if (rc == RTNORM) {
            selected = true;
            if (count > 0) CollectViewObjects(*g_objects, set);
        } else if (rc == RTNONE) {
            // Enter without a selection: what the current space shows.
            selected = true;
            CollectViewObjects(*g_objects, nullptr);
        }
    }
    if (set[0] || set[1]) sds_ssfree(set);
    if (!selected) return;

    ViewCameraRecord record{};
    CaptureCurrentView(record);
    const std::u16string path = besideBridge("PvReoViewEx.dll");
    if (HMODULE viewer = LoadLibraryW(path.c_str())) {
        if (auto dialog = GetProcAs<TZViewExDialogFn>(viewer, "TZViewExDialog")) dialog(&record);
        FreeLibrary(viewer);
    }
    g_objects.reset();
}

class PvReoViewEx : public OdRxModule {
public:
    void initApp() override {
        odedRegCmds()->addCommand(u"PVREOVIEW", u"PvReoViewEx", u"PvReoViewEx", OdEdCommand::kUsePickset,
                                  viewerCommand);
    }
    void uninitApp() override { odedRegCmds()->removeGroup(u"PVREOVIEW"); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoViewEx)

void CollectViewObjects(OdDbObjectIdArray& list, const int64_t* set) {
    if (set) {
        int64_t count = 0;
        sds_sslength(set, &count);
        list.setGrowLength(int(count > 0 ? count : 8));
        for (int64_t i = 0; i < count; ++i) {
            sds_name entity = {0, 0};
            OdDbObjectId id;
            if (sds_ssname(set, i, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk) list.append(id);
        }
        return;
    }
    OdDbDatabase* db = documentDatabase();
    if (!db) return;
    const OdString name = paperSpaceCurrent(db) ? OdString(u"*Paper_Space") : OdString(u"*Model_Space");
    OdDbObjectPtr object;
    if (db->getBlockTableId().openObject(object, OdDb::kForRead) != eOk) return;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
    if (table.isNull()) return;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(table->getAt(name, OdDb::kForRead));
    if (space.isNull()) return;
    // Doubling: the space may hold 100,000 entities, a fixed step would copy the list every 100.
    list.setGrowLength(-100);
    for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step(true, true))
        if (takenForView(it->entity(OdDb::kForRead))) list.append(it->objectId());
}

namespace {

// The view saved as TZVIEWTMP, read into the record and erased.
bool readSavedView(ViewCameraRecord& record) {
    OdDbDatabase* db = documentDatabase();
    if (!db) return false;
    OdDbObjectPtr object;
    if (db->getViewTableId().openObject(object, OdDb::kForRead) != eOk) return false;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
    if (table.isNull()) return false;
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(table->getAt(OdString(u"TZVIEWTMP"), OdDb::kForRead));
    if (view.isNull()) return false;
    sds_resbuf rb{};
    if (sds_getvar(u"VIEWCTR", &rb) == RTNORM)
        copyPoint(record.viewCentre, rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    const OdGePoint2d centre = view->centerPoint();
    copyPoint(record.centrePoint, centre.x, centre.y, 0);
    const OdGePoint3d target = view->target();
    copyPoint(record.target, target.x, target.y, target.z);
    const OdGeVector3d direction = view->viewDirection();
    copyPoint(record.viewDirection, direction.x, direction.y, direction.z);
    // The drawing's extents; no reader uses them.
    if (sds_getvar(u"EXTMIN", &rb) == RTNORM)
        copyPoint(record.databasePoint1, rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    if (sds_getvar(u"EXTMAX", &rb) == RTNORM)
        copyPoint(record.databasePoint2, rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    record.perspective = view->perspectiveEnabled() ? 1 : 0;
    record.paperSpace = paperSpaceCurrent(db) ? 1 : 0;
    record.lensLength = view->lensLength();
    record.twist = view->viewTwist();
    record.height = view->height();
    record.width = view->width();
    GLVector x, y, z;
    MakeViewAxes(GLVector(direction.x, direction.y, direction.z), x, y, z);
    copyPoint(record.xAxis, x.x, x.y, x.z);
    copyPoint(record.yAxis, y.x, y.y, y.z);
    copyPoint(record.zAxis, z.x, z.y, z.z);
    view->upgradeOpen();
    view->erase();
    return true;
}

}  // namespace

bool CaptureCurrentView(ViewCameraRecord& record) {
    // The view is saved in the world system; the user's UCS comes back whole (name, kind, UCS P's list)
    // whether the view could be read or not.
    const OvSavedUcs saved = ovedSaveUCS();
    sds_command(RTSTR, u"._UCS", RTSTR, u"_W", RTNONE);
    sds_command(RTSTR, u"._VIEW", RTSTR, u"_SAVE", RTSTR, u"TZVIEWTMP", RTNONE);
    const bool read = readSavedView(record);
    ovedRestoreUCS(saved);
    return read;
}

VIEWEX_EXPORT uint8_t ReadNextObject(int32_t density) {
    std::lock_guard<std::recursive_mutex> lock(g_drawing);
    if (!g_objects) return 0;
    try {
        if (!g_viewer || !g_factory) {
            if (!g_viewer) g_viewer = LoadLibraryW(besideBridge("PvReoViewEx.dll").c_str());
            g_factory = g_viewer ? GetProcAs<NewGLObjFunct>(g_viewer, "newGLObj") : nullptr;
            if (!g_factory) return 0;
        }
        if (!g_facet || !g_read) {
            const std::u16string path = besideBridge("PvReoFacetObj.orx");
            if (!g_facet) {
                if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
                    try {
                        linker->loadModule(OdString(path.c_str()), false);
                    } catch (const OdError&) {
                    }
                }
                g_facet = GetModuleHandleW(path.c_str());
            }
            if (!g_facet) {
                // Named as ReadObjects names it; the reading ends as after a batch that sent nothing.
                ReadTerminate();
                GLException(kFacetMissing).showMessage(nullptr, MB_ICONERROR);
                return 0;
            }
            g_read = GetProcAs<ReadGLObjectFn>(g_facet, "ReadGLObject");
            // A density below 0 would reach the faceting as a huge count (its deviation all but 0): refused,
            // the faceting keeps its deviation as for 0.
            if (auto setDeviation = GetProcAs<SetDeviationFn>(g_facet, "SetDeviation"); setDeviation && density >= 0)
                setDeviation(density);
            if (auto setNewFunct = GetProcAs<SetNewFunctFn>(g_facet, "SetNewFunct")) setNewFunct(g_factory);
            if (!g_read) return 0;
        }
        int sent = 0;
        readBatchLocked(sent);
        if (sent == 0) ReadTerminate();
        return sent > 0 ? 1 : 0;
    } catch (...) {
        // The loader thread gets no exception: the reading ends as after a batch that sent nothing.
        ReadTerminate();
        return 0;
    }
}

VIEWEX_EXPORT void ReadTerminate() {
    // A batch in progress on another thread stops before its next object; its libraries go once it has.
    g_stop = true;
    std::lock_guard<std::recursive_mutex> lock(g_drawing);
    if (g_facet) {
        if (auto setNewFunct = GetProcAs<SetNewFunctFn>(g_facet, "SetNewFunct")) setNewFunct(nullptr);
    }
    if (g_viewer) {
        FreeLibrary(g_viewer);
        g_viewer = nullptr;
    }
    if (g_facet) {
        if (OdRxDynamicLinker* linker = odrxDynamicLinker()) linker->unloadModule(OdString(u"PvReoFacetObj.orx"));
        g_facet = nullptr;
    }
    g_next = 0;
    g_stop = true;
}

VIEWEX_EXPORT void SetCameraToAcad(const ViewCameraRecord* record) {
    if (!record) return;
    std::lock_guard<std::recursive_mutex> lock(g_drawing);
    try {
        OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
        view->setLensLength(record->lensLength);
        view->setViewDirection(OdGeVector3d(record->viewDirection[0], record->viewDirection[1], record->viewDirection[2]));
        view->setWidth(record->width);
        view->setHeight(record->height);
        if (record->perspective) {
            view->setPerspectiveEnabled(true);
            view->setTarget(OdGePoint3d(record->target[0], record->target[1], record->target[2]));
            view->setCenterPoint(OdGePoint2d(0, 0));
        } else {
            view->setPerspectiveEnabled(false);
            view->setTarget(OdGePoint3d(0, 0, 0));
            view->setCenterPoint(OdGePoint2d(record->centrePoint[0], record->centrePoint[1]));
        }
        ovedSetCurrentView(view.get(), nullptr);
    } catch (...) {
    }
}

VIEWEX_EXPORT uint8_t GetAcadBackground(int32_t* colour) {
    if (!colour) return 1;
    auto rgbOf = [](const char16_t* name) {
        OdCmColor c;
        sds_resbuf rb{};
        if (sds_getvar(name, &rb) == RTNORM) c.setColor(OdUInt32(rb.resval.rlong));
        return int32_t(c.red() | c.green() << 8 | c.blue() << 16);
    };
    const int32_t model = rgbOf(u"BKGCOLOR"), paper = rgbOf(u"PSPACEPCOLOR");
    *colour = paperSpaceCurrent(documentDatabase()) ? paper : model;
    return 1;
}
