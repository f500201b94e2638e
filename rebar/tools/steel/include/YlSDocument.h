// The model of one run of the steel profile command: the profile database, the handle tree over its
// profile tables, the seven shared views, the current choice, the history and the insertion settings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "DbResBuf.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeVector3d.h"
#include "SteelSQLite.h"
#include "YlSHandle.h"
#include "tzSplitterFrame.h"

class OdDbDatabase;
struct YlSCurve;

class YlSDocument : public tzMFC::tzSplitterFrameDoc {
public:
    using enumFunctor = YlSEnumFunctor;

    YlSDocument();
    ~YlSDocument() override;
    YlSDocument(const YlSDocument&) = delete;
    YlSDocument& operator=(const YlSDocument&) = delete;

    // What the browser panes see of the tree.
    virtual enumFunctor& enumHandleChildren(YlSHandle* handle, enumFunctor& functor);
    // 1: the 16 x 16 images of the tree and the report list, 2: the 32 x 32 images of the icon list.
    virtual CImageList* getImageList(int32_t kind);
    virtual YlSHandleMobrel* getRoot() const { return m_root; }
    virtual std::u16string getHandleName(YlSHandle* handle) const;
    virtual std::u16string getHandleColumnText(YlSHandle* handle, int32_t column) const;
    // The image index of the handle's icon; the overlay is left as the caller set it.
    virtual int32_t getHandleImage(YlSHandle* handle, int32_t& overlay) const;
    virtual bool hasHandleChildren(YlSHandle* handle) const;
    virtual bool canExpandHandle(YlSHandle* handle) const { return hasHandleChildren(handle); }

    // The delivered database in the common data folder; its existence is not checked.
    bool getDatabasePath(std::u16string& path) const;
    // Opens the database and makes one profile per offered table the master table names; false when the
    // database does not open. The display names come from the language column of the configured locale.
    bool loadProfiles(const std::u16string& path);
    bool loadProfiles(const std::u16string& path, int32_t localeId);

    YlSHandle* getCurrentHandle() const { return m_currentHandle; }
    void setCurrentHandle(YlSHandle* handle) { m_currentHandle = handle; }
    YlSHandle* getListSelection() const { return m_listSelection; }
    void setListSelection(YlSHandle* handle) { m_listSelection = handle; }
    YlSHandleItem* getCurrentItem() const;
    int32_t getCurrentShapeKind() const;
    int32_t getCurrentViewNumber() const;

    // The view of that number an item of the handle's profile shows.
    YlSHandleView* findViewHandle(int32_t view, YlSHandle* handle) const;
    // The first view of that number and variant; null when none.
    YlSHandleView* findViewHandleByKey(int32_t view, bool variant) const;

    // The history of inserted items, most recent first; an item already in it is not added again (false).
    // Appending keeps the order read from the settings; the front is the latest choice, so an item already
    // in the history moves there.
    bool appendHistory(YlSHandleItem* item);
    bool pushHistoryFront(YlSHandleItem* item);
    const std::vector<std::pair<YlSHandleProfile*, YlSHandleItem*>>& history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

    bool hasValidLayout() const;

    // The insertions. The results are the host's status numbers: 5100 done, -5002 cancelled, -5001 nothing
    // to insert, or the point input's own status.
    void readDrawingContext();
    int32_t insertCrossSection();
    int32_t insertSideView();
    // The block of that name, opened for writing, emptied and based at the point; created when missing.
    OdDbBlockTableRecordPtr getOrCreateBlock(const OdString& name, const OdGePoint3d& basePoint);
    OdDbEntityPtr makeEntityFromCurve2d(const OdDbObjectId& layer, const YlSCurve& curve);
    OdDbLinePtr makeLine(const OdDbObjectId& layer, const OdGePoint2d& from, const OdGePoint2d& to);
    void addPending(OdDbEntity* entity, OdResBuf* xdata);
    // Into model space, or into the sheet while the user works on a paper-space layout itself.
    void commitPending();
    std::vector<OdDbEntityPtr> pendingEntities;
    std::vector<OdResBufPtr> pendingXData;
    double lengthTolerance = 0.001;

    // The settings file in the user's data folder; without a readable configuration nothing is read or
    // written. The forms with a path serve the tests and tools.
    void readSettings();
    void writeSettings();
    void readSettings(const std::u16string& path);
    void writeSettings(const std::u16string& path) const;
    static std::u16string settingsPath();

    SQLite::Database& profileDb() { return m_profileDb; }
    const std::vector<YlSHandleView*>& viewHandles() const { return m_viewHandles; }
    const std::vector<std::u16string>& tableNames() const { return m_tableNames; }

    // The drawing context (filled by the insertion).
    OdDbDatabase* database = nullptr;
    double unitFactor = 1000.0;
    OdGeVector3d ucsXAxis = OdGeVector3d::kXAxis;
    OdGeVector3d ucsYAxis = OdGeVector3d::kYAxis;
    uint32_t backgroundColour = 0;
    int32_t styleColourIndex[4] = {7, 7, 7, 7};
    int32_t styleRgb[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    int32_t styleLineWeight[4] = {0, 0, 0, 0};
    int32_t stylePenWidth[4] = {1, 1, 1, 1};

    // The insertion settings and the window layout, kept in the settings file.
    struct Settings {
        int32_t listType = 1;
        int32_t insertPoint = 4;
        int32_t axisCutHor = 1;
        int32_t axisCutVert = 1;
        int32_t axisCutMode = 1;
        int32_t axisViewHor = 1;
        int32_t axisViewMode = 1;
        double cutAngle = 0.0;   // radians
        double viewAngle = 0.0;  // degrees
        int32_t lengthMode = 1;
        double length = 1000.0;  // millimetres
        int32_t repeatInsert = 0;
        int32_t repeatDlg = 0;
    } settings;
    double axisOverhang = 10.0;
    int32_t windowRect[4] = {0, 0, 0, 0};
    enum Pane { kTree, kList, kPreview, kDetails, kForm };
    int32_t paneSizes[5] = {-1, -1, -1, -1, -1};
    int32_t isList = 1, isPreview = 1, isDetails = 0;
    // The image-list indexes of the eleven icons (-1: not loaded).
    int32_t smallIcon[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t largeIcon[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
    bool addToHistory(YlSHandleItem* item, bool front);

    std::vector<YlSHandleView*> m_viewHandles;
    SQLite::Database m_profileDb;
    std::vector<std::pair<YlSHandleProfile*, YlSHandleItem*>> m_history;
    YlSHandle* m_currentHandle = nullptr;
    YlSHandle* m_listSelection = nullptr;
    std::vector<std::u16string> m_tableNames;
    YlSHandleMobrel* m_root = nullptr;
    CImageList m_smallImages, m_largeImages;
};

// An icon of the current resource module; null when it has none of that id.
HICON loadSteelIcon(int32_t id);

// Texts compared without regard to case; a null text is smaller than any other.
int compareNoCase(const char16_t* a, const char16_t* b);
inline double degToRad(double value) { return value * 3.14159265358979323846 / 180.0; }
// The angle from a to b, both flattened to z = 0, about the world Z axis.
double angleInPlane(const OdGeVector3d& a, const OdGeVector3d& b);
