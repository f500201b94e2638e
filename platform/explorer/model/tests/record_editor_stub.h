// A record editor for tests that do nothing with most of its operations: no selection, no current record,
// every request ignored. Tests derive from it and answer what they need.
#pragma once

#include "OrvaExplorerModel.h"

class RecordEditorStub : public IOrvaExplorerTableRecordEditor {
public:
  void showNewRecord(const OdDbObjectId&) override {}
  void loadLinetype(OdDbObjectId&) override {}
  void getSelectedId(OdDbObjectId& id, int) override { id = OdDbObjectId(); }
  void getCurrentRecordId(OdDbObjectId& id, int, OdDbDatabase*) override { id = OdDbObjectId(); }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override { ids.clear(); }
  int getSelectedIndex(int) override { return -1; }
  void startRename(int) override {}
  void deleteSelected(int) override {}
  void selectAll(int) override {}
  void selectNone(int) override {}
  void refreshCurrentMark() override {}
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}
};
