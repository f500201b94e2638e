// PvReoBarTable.orx: the module object. It brings up the base plug-in, whose classes the table classes
// derive from, then registers the table classes.
#include "OdError.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "TableReactors.h"
#include "YlShBarFreeLengthTableBody.h"
#include "YlShBarRowTableBody.h"
#include "YlShBarTableBody.h"
#include "YlShTable.h"

namespace {

// One row of the class table: a class whose code is not built yet has no registration and is skipped,
// so the module loads at every stage. The folder that builds a class fills its row.
struct TableClassRow {
    const char16_t* name;
    void (*rxInit)();
    void (*rxUninit)();
};

constexpr int kClassCount = 4;

// Registration order; removal is the reverse.
const TableClassRow kClassTable[kClassCount] = {
    {u"YlShTable", &YlShTable::rxInit, &YlShTable::rxUninit},
    {u"YlShBarTableBody", &YlShBarTableBody::rxInit, &YlShBarTableBody::rxUninit},
    {u"YlShBarRowTableBody", &YlShBarRowTableBody::rxInit, &YlShBarRowTableBody::rxUninit},
    {u"YlShBarFreeLengthTableBody", &YlShBarFreeLengthTableBody::rxInit, &YlShBarFreeLengthTableBody::rxUninit},
};

class PvReoBarTable : public OdRxModule {
public:
    void initApp() override {
        OdRxDynamicLinker* linker = odrxDynamicLinker();
        if (!linker) return;
        // A failed load is the kit's to report; the registrations that need the base then fail in the kit.
        if (linker->getModule(OdString(u"PvReoBase.orx")).isNull()) {
            try {
                linker->loadModule(OdString(u"PvReoBase.orx"), false);
            } catch (const OdError& e) {
                ovPrintf(u"%s\n", e.description().c_str());
            }
        }
        for (int i = 0; i < kClassCount; ++i) {
            if (!kClassTable[i].rxInit) continue;
            kClassTable[i].rxInit();
            m_registered[i] = true;
        }
        StartTableReactors();
    }

    void uninitApp() override {
        StopTableReactors();
        for (int i = kClassCount; i-- > 0;) {
            if (!m_registered[i]) continue;
            m_registered[i] = false;
            kClassTable[i].rxUninit();
        }
    }

private:
    bool m_registered[kClassCount] = {};
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(PvReoBarTable)
