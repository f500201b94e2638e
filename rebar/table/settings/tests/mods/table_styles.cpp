// A text style for the settings library's run in the host: NEWSTYLE adds the style it is told to the
// drawing, so that the drawing explorer can make it current.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "EdCommandStack.h"
#include "RxModule.h"
#include "sds.h"

namespace {

const char16_t kGroup[] = u"TABLE_SETTINGS_STYLES";

void newStyle(OdEdCommandContext*) {
    char16_t name[256] = {};
    if (sds_getstring(1, u"New text style: ", name, 256) != RTNORM || !name[0]) throw OdEdCancel();
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    if (!db) throw OdEdCancel();
    OdDbSymbolTablePtr styles = db->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    if (!styles->getAt(OdString(name)).isNull()) return;
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::createObject();
    record->setName(OdString(name));
    styles->add(record.get());
}

class TableStyles : public OdRxModule {
public:
    void initApp() override { odedRegCmds()->addCommand(kGroup, u"NEWSTYLE", u"NEWSTYLE", OdEdCommand::kModal, newStyle); }
    void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TableStyles)
