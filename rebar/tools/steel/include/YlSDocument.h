// The model of one run of the steel profile command: the profile database, the handle tree over its
// profile tables and the seven shared views.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SteelSQLite.h"
#include "YlSHandle.h"

class YlSDocument {
public:
    using enumFunctor = YlSEnumFunctor;

    YlSDocument();
    virtual ~YlSDocument();
    YlSDocument(const YlSDocument&) = delete;
    YlSDocument& operator=(const YlSDocument&) = delete;

    YlSHandleMobrel* getRoot() const { return m_root; }
    SQLite::Database& profileDb() { return m_profileDb; }
    const std::vector<YlSHandleView*>& viewHandles() const { return m_viewHandles; }
    // The first view of that number and variant; null when none.
    YlSHandleView* findViewHandleByKey(int32_t view, bool variant) const;

private:
    std::vector<YlSHandleView*> m_viewHandles;
    SQLite::Database m_profileDb;
    YlSHandleMobrel* m_root = nullptr;
};
