// A test plug-in for the host program, until the table commands insert tables: TBLMAKE makes a bar
// schedule of three columns, three rows and a sum row at the origin, with a body of the tests' own in
// "BARTABLEBODYDICT", and prints the handles of both. TBLDRAGS prints how many texts and polylines the
// last drag sample of the host drew.
#include <memory>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdCommandStack.h"
#include "OvDrag.h"
#include "OvHost.h"
#include "RxModule.h"
#include "TableCell.h"
#include "TableRow.h"
#include "YlShTable.h"
#include "test_body.h"

namespace {

const char16_t kGroup[] = u"TABLE_MAKER";

TableRow* textRow(std::initializer_list<const char16_t*> texts) {
  TableRow* row = new TableRow();
  for (const char16_t* text : texts) row->appendCell(new TableCellStr(text));
  return row;
}

void makeTable(OdEdCommandContext*) {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return;
  YlShTablePtr table = YlShTable::createObject();
  for (auto set : {&YlShTable::setInscrTxtParams, &YlShTable::setHeadTxtParams, &YlShTable::setFootTxtParams,
                   &YlShTable::setColumnTxtParams, &YlShTable::setTableTxtParams,
                   &YlShTable::setDocumenationTxtParams})
    (table.get()->*set)(2.5, 1.0, OdDbObjectId(), 256);
  table->setSize(120, 80, 0);
  table->setBorder(5, 5, 5, 5);
  table->setCornerSignSize(3);
  table->setInscription(u"Bars of the slab", true);
  std::unique_ptr<TableRow> heading(textRow({u"Mark", u"Diameter", u"Length"}));
  table->appendHeadRow(*heading);
  for (auto texts : {std::initializer_list<const char16_t*>{u"1", u"12", u"3.25"}, {u"2", u"10", u"1.5"},
                     {u"3", u"8", u"0.75"}}) {
    std::unique_ptr<TableRow> row(textRow(texts));
    table->appendRow(*row);
  }
  std::unique_ptr<TableRow> sum(textRow({u"Sum", nullptr, u"5.5"}));
  table->appendFootRow(*sum);
  table->calculate();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId tableId = space->appendOdDbEntity(table.get());
  TestTableBodyPtr body = TestTableBody::createObject();
  body->names = {u"Slab"};
  body->tableId = tableId;
  const OdDbObjectId bodyId = AddTableBody(db, body.get());
  table->setTableBody(bodyId);
  ovPrintf(u"TBLMAKE TABLE=%s BODY=%s\n", tableId.getHandle().ascii().c_str(), bodyId.getHandle().ascii().c_str());
}

void listDrags(OdEdCommandContext*) {
  int texts = 0, polylines = 0;
  for (const OdGiRecord& r : ovhost::dragRecords()) {
    if (r.kind == OdGiRecord::kText) ++texts;
    if (r.kind == OdGiRecord::kPolyline) ++polylines;
  }
  ovPrintf(u"TBLDRAGS samples=%d texts=%d polylines=%d\n", ovhost::dragSampleCount(), texts, polylines);
}

class TableMakerModule : public OdRxModule {
public:
  void initApp() override {
    TestTableBody::rxInit();
    odedRegCmds()->addCommand(kGroup, u"TBLMAKE", u"TBLMAKE", OdEdCommand::kModal, makeTable);
    odedRegCmds()->addCommand(kGroup, u"TBLDRAGS", u"TBLDRAGS", OdEdCommand::kModal, listDrags);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(kGroup);
    TestTableBody::rxUninit();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(TableMakerModule)
