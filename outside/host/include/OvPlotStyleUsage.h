// The document's record of the named plot styles used from each plot-style table, shared between the
// host's document (which holds it) and the plug-ins' plot-style dialogs (which fill it). Counted: the
// document keeps one reference; whoever stores another record through COrvaDoc::setPlotStyleUsage hands
// the old one back.
#pragma once

#include <map>

#include "OdString.h"

class PlotStyleUsage {
public:
  // Per table name, the style names seen with whether one was chosen.
  std::map<OdString, std::map<OdString, bool>> tables;
  // The table whose styles markUsed marks.
  OdString currentTable;

  void addRef() { ++m_refs; }
  // Deletes the record with its last reference.
  void release() {
    if (--m_refs <= 0) delete this;
  }
  int refCount() const { return m_refs; }

  // Marks a style of the current table as used, when the record knows both (exact names).
  void markUsed(const OdString& style) {
    auto table = tables.find(currentTable);
    if (table == tables.end()) return;
    auto entry = table->second.find(style);
    if (entry != table->second.end()) entry->second = true;
  }
  // Brings a known table's names in line with the styles that drawing and table hold now: new names
  // unused, gone names dropped, the others' flags kept. Defined by the plug-ins' plot-style services,
  // which collect the names.
  void syncWithTable(const OdString& table);

private:
  int m_refs = 0;
};
