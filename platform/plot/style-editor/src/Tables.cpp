// New tables and the editing of a table file.
#include "OrvaPlotStyleEditor.h"
#include "OvPlUtils.h"
#include "RxDynamicLinker.h"
#include "RxSystemServices.h"
#include "TableEditorDlg.h"

namespace pse {
namespace {

// Reads the whole record first, so that setData puts the other settings back as they were.
void clearPensAndWeight(OvPsPlotStyle* style) {
  OvPsPlotStyleData data;
  style->getData(data);
  data.physicalPenNumber = 0;
  data.virtualPenNumber = 0;
  data.lineweight = 0.0;
  style->setData(data);
}

OdString formatted(const char16_t* format, int n) {
  OdString text;
  text.format(format, n);
  return text;
}

}  // namespace

// A colour-dependent table gets 255 entries in names, shifted by one: index 0 holds "1" and index
// 254 holds "255". A named table hands setAciTable an empty list.
OvPsPlotStyleTablePtr createNewTable(bool colorDependent) {
  OvPsPlotStyleTablePtr table = OvPlUtils::createNewTable();
  if (table.isNull()) return table;
  table->setAciTableAvailable(colorDependent);
  OdArray<OdString> names;
  if (colorDependent) {
    names.resize(255);
    for (int n = 1; n <= 255; ++n) {
      names[n - 1] = formatted(u"%d", n);
      OvPsPlotStylePtr style = OvPlUtils::createNewStyle();
      // One failed style gives up the whole table, so no caller gets a colour table with gaps.
      if (style.isNull()) return OvPsPlotStyleTablePtr();
      style->setName(formatted(u"Color %d", n));
      style->setLocalizedName(formatted(u"Color_%d", n));
      clearPensAndWeight(style.get());
      table->addPlotStyle(style.get());
    }
  } else {
    OvPsPlotStylePtr style = table->addNewPlotStyle(u"Normal");
    if (!style.isNull()) clearPensAndWeight(style.get());
  }
  table->setAciTable(names);
  table->setLineweights(OvPsCustomLineweightTable().lineweights());
  table->setScaleFactor(1.0);
  return table;
}

// False covers a file that can't be read, one that doesn't load as a table, a cancelled editor and
// a failed write; the catch turns an exception from loading or editing into false too.
bool editTableFile(const OdString& fileName, CWnd* owner) {
  try {
    OdRxSystemServices* system = odrxSystemServices();
    if (!system || !system->accessFile(fileName, Oda::kFileRead)) return false;
    OdStreamBufPtr stream = system->createFile(fileName, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OvPsPlotStyleServicesPtr services =
        OvPsPlotStyleServices::cast(odrxDynamicLinker()->loadModule(u"OrvaPlotStyleServices.orx", true).get());
    OvPsPlotStyleTablePtr table;
    if (!stream.isNull() && !services.isNull()) table = services->loadPlotStyleTable(stream.get());
    // Lets go of the reading stream before editTable runs, since that writes to the same path.
    stream.release();
    if (table.isNull()) return false;
    return editTable(fileName, table.get(), owner);
  } catch (...) {
    return false;
  }
}

bool editTable(const OdString& fileName, OvPsPlotStyleTable* table, CWnd* owner) {
  if (!table) return false;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The dialog works on a clone, so Cancel needs no undo: the caller's table is untouched until
  // copyFrom.
  OvPsPlotStyleTablePtr copy = OvPsPlotStyleTable::cast(table->clone().get());
  if (copy.isNull()) return false;
  OvPsTableEditorDlg sheet(u"Plot Style Table Editor", owner);
  sheet.setFileName(fileName);
  sheet.setTable(table, copy.get());
  if (sheet.DoModal() != IDOK) return false;
  OvPsPlotStyleTablePtr edited = sheet.editedTable();
  // The edits reach the caller's table before the write is tried. After OK, a false result
  // therefore doesn't mean that the table in memory is unchanged.
  table->copyFrom(edited.get());
  // The caller learns whether the edits are on disk: a failed write is no success.
  return OvPlUtils::writeTable(fileName, OvPsPlotStyleTablePtr(table));
}

}  // namespace pse
