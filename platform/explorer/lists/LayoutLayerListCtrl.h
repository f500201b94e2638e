// The explorer's layer list while a paper layout is current (category 9): the layer list's rows and
// columns, and five more that show and change the overrides of the layers' properties in the drawing's
// active viewport; a press on Current Viewport freezes or thaws the layer there. Widths and the sort order
// are kept under "Explorer\LayersForLayout".
#pragma once

#include "LayerListCtrl.h"

class OEXP_CLayerListForLayoutSpaceCtrl : public OEXP_CLayerListCtrl {
public:
  enum LayoutColumn {
    kVpColor = 12, kVpLinetype, kVpLineweight, kVpTransparency, kVpPrintStyle, kLayoutDescription, kLayoutColumnCount
  };

  OEXP_CLayerListForLayoutSpaceCtrl() : OEXP_CLayerListCtrl(9) {}

  void updateRecordRow(int row, const OdDbObjectId& id) override;
  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;

  // The sort direction of every list of this class (0 ascending, 1 descending).
  static int s_sortDescending;

protected:
  const char16_t* registryKey() const override { return u"Explorer\\LayersForLayout"; }
  int descriptionColumn() const override { return kLayoutDescription; }
  int& sortDirection() override { return s_sortDescending; }
  PFNLVCOMPARE sortFunction() const override;
  bool canEditCell(const OdDbObjectId& layer, int column) override;
  bool changeProperty(const OdDbObjectId& clicked, int col, const OdDbObjectIdArray& others, int regenMode) override;
  // This list has no key handler: F2 does nothing.
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

  bool freezeInViewport(const OdDbObjectId& clicked, const OdDbObjectIdArray& others, int regenMode);
  bool changeViewportPlotStyle(const OdDbObjectId& clicked);
};

// Whether that cell of that layer may be changed now in the layout's list; tells the refusals.
bool CanEditLayoutLayerCell(OEXP_CListCtrl* list, const OdDbObjectId& layer, int column);
// The layout list's sort order of two layers by a column (below, equal to or above zero).
int CompareLayoutLayerRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
// The text of an index colour ("BYBLOCK", the host's colour names, the number, "BYLAYER"), built in one
// buffer that every call shares (a caller keeping it copies it) and also copied to destination.
const OdChar* IndexColorText(OdInt16 index, OdString* destination = nullptr);
