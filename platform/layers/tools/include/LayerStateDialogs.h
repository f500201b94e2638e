// The layer states dialogs of Lavrent.orx and their lists: the Layer States Manager (6000), New Layer
// State (6001), Edit Layer State (6002) and Select Layers to Add (6003). Templates and texts (module
// "LAVRENT") are the plug-in's own; the edit list's pictures come from OrvaExplorerRes.dll.
#pragma once

#include <map>

#include "DbDatabase.h"
#include "LayerStateMngSettings.h"
#include "LayerStateStore.h"
#include "OrvaListCtrl.h"
#include "ui/afx.h"

// A text of module "LAVRENT".
CString LavrentText(uint32_t id);

// The list of the Edit Layer State dialog: a row per layer of the state, pictures that a press toggles
// and cells edited through the colour, linetype, lineweight, transparency and plot-style dialogs.
class OrvaLayerStEditListCtrl : public COrvaListCtrl {
public:
  enum Column {
    kName, kOn, kFreeze, kLock, kColor, kLinetype, kLineweight, kTransparency, kPrintStyle, kPrint, kNewVpFreeze
  };
  OrvaLayerStEditListCtrl();
  ~OrvaLayerStEditListCtrl() override;

  // The text and picture of a lineweight cell; false (nothing produced) above 211.
  bool getLineweightDisplay(int lineWeight, CString& text, int& picture) const;

  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;

  CImageList pictures;
  // Positions in `pictures` of each picture loaded (-1: not loaded).
  int layerOff = -1, layerOn = -1, locked = -1, unlocked = -1, frozen = -1, thawed = -1, newVpFrozen = -1,
      newVpThawed = -1, notPlotted = -1, plotted = -1, current = -1;
  int lineweightClasses[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

  // A cell without a picture (-1 would ask the parent for one).
  static constexpr int kNoPicture = -2;
  int cellPicture(int row, int col) const;
  void setCellPicture(int row, int col, int picture);

protected:
  void onCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// The list of the Layer States Manager: a row per state; name and description are edited in place and
// the edit renames the state or changes its description in the drawing.
class OrvaLayerStMngListCtrl : public COrvaListCtrl {
public:
  OrvaLayerStMngListCtrl();
  CEdit* startCellEdit(int row, int col);
  bool beginCellEdit(int row, int col) override;

  OdString editedStateName;
  bool editStarted = false;

protected:
  BOOL onEndStateLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class DlgLayerStatesMng : public CDialog {
public:
  enum { IDD = 6000 };
  DlgLayerStatesMng();

  OdDbDatabase* database = nullptr;
  OdString currentStateText;
  bool layoutActive = false;
  // The drawing that holds each listed state (the kit's databases are no objects with ids).
  std::map<OdString, OdDbDatabase*> stateDatabaseIds;
  std::map<OdString, OdString> stateStoredNames;
  OrvaLayerStMngListCtrl stateList;
  int32_t properties[kPropCount] = {};
  int32_t applyAsViewportOverrides = 0, hideXrefStates = 0, turnOffLayersNotInState = 0;

  void RefillStateList();
  void EnableStateControls();
  void DisableStateControls();
  void LoadRestoreMask();
  void RestoreListedState(const OdString& name, bool allProperties);
  int selectedRow() const;
  OdString selectedName() const;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void FillStateRows(OdDbDatabase* db, const OdStringArray& names, const OdStringArray& xrefNames);
  void enableControl(int id, bool enable);

  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnListDblClk(NMHDR* header, LRESULT* result);
  void OnNew();
  void OnSave();
  void OnEdit();
  void OnRename();
  void OnDelete();
  void OnRestore();
  void OnSelectAll();
  void OnClearAll();
  void OnHideXrefs();
  void OnTurnOff();
  void OnViewportOverrides();
  void OnProperty();
  void OnCloseButton();
  void OnHelpButton() {}
  void OnClose();
  DECLARE_MESSAGE_MAP()
};

class DlgLayerStateEdit : public CDialog {
public:
  enum { IDD = 6002 };
  explicit DlgLayerStateEdit(const OdString& stateName);

  OdDbDatabase* database = nullptr;
  OdString stateName;
  OrvaLayerStEditListCtrl layerList;
  CButton removeButton;

  // A row read back into an entry.
  LayerStateEntry readRow(int row) const;
  void appendEntryRow(int row, const LayerStateEntry& entry);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnAdd();
  void OnRemove();
  void OnOK() override { OnOkButton(); }  // Enter: the default button
  void OnOkButton();
  void OnCancelButton() { EndDialog(IDCANCEL); }
  void OnHelpButton() {}
  DECLARE_MESSAGE_MAP()
};

class DlgNewLayerState : public CDialog {
public:
  enum { IDD = 6001 };
  DlgNewLayerState();

  CButton okButton;
  CString stateName;
  CString description;
  CEdit nameBox;
  OdDbDatabase* database = nullptr;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnNameChanged();
  void OnDescriptionChanged();
  void OnOK() override { OnOkButton(); }  // Enter: the default button
  void OnOkButton();
  void OnCancelButton() { EndDialog(IDCANCEL); }
  void OnHelpButton() {}
  DECLARE_MESSAGE_MAP()
};

class DlgLayersToAddToLayerState : public CDialog {
public:
  enum { IDD = 6003 };
  explicit DlgLayersToAddToLayerState(const OdDbObjectIdArray& candidates);

  OdDbDatabase* database = nullptr;
  OdDbObjectIdArray candidateLayers;
  OdDbObjectIdArray chosenLayers;
  CListCtrl layerList;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override { OnOkButton(); }  // Enter: the default button
  void OnOkButton();
  void OnCancelButton() { EndDialog(IDCANCEL); }
  void OnHelpButton() {}
  DECLARE_MESSAGE_MAP()
};

// LAYERSTATE: the manager, run with the plug-in's resources.
void RunLayerStatesManager();
