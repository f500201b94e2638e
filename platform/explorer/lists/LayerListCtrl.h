// The explorer's layer list (category 0): a row per layer with its properties, changed in place: a press
// toggles a state or opens the host's dialog of the property (for every selected layer when the pressed
// row is one of them), a label edit renames, the description is edited in its cell, a release over the
// name makes the layer current. Column widths and the sort order are kept under "Explorer\Layers".
#pragma once

#include "OEXP_CListCtrl.h"
#include "OvPsPlotStyleServices.h"
#include "ui/afxext.h"
#include "ui/listsort.h"

class OEXP_CLayerListCtrl : public OEXP_CListCtrl {
public:
  // Positions of the pictures of LayerListImages.
  enum Picture {
    kLayerOff = 0, kLayerOn, kLockedPicture, kUnlocked, kFrozen, kThawed, kNoPaperViewport, kFrozenInViewport,
    kThawedInViewport, kNotApplicable, kFrozenInNewViewports, kThawedInNewViewports, kNotPlotted, kPlotted,
    kLineweightClasses, kPictureCount = kLineweightClasses + 8
  };
  enum Column {
    kName = 0, kColor, kLinetype, kOnOff, kLocked, kAllViewports, kLineweight, kTransparency, kPrintStyle,
    kPrint, kCurrentViewport, kNewViewports, kDescription, kColumnCount
  };

  OEXP_CLayerListCtrl() : OEXP_CLayerListCtrl(0) {}

  void setDatabase(OdDbDatabase* database, bool force) override;
  int insertRecordRow(OdDbObject* record, int row) override;
  void updateRecordRow(int row, const OdDbObjectId& id) override;
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) override;
  bool beginCellEdit(int row, int col) override;
  bool onCellClick(int row, int col) override;
  bool canDelete(const OdDbObjectId& id) override;
  int onColumnClick(NMHDR* notification) override;
  void onObjectModified(const OdDbDatabase* database, const OdDbObject* object) override;

  // The sort direction of every layer list of this class (0 ascending, 1 descending).
  static int s_sortDescending;
  // The list's pictures (15 by 15): state pictures by Picture, the lineweight classes last.
  CImageList m_images;
  OvPsPlotStyleTablePtr plotStyleTable() const { return m_plotStyles; }

protected:
  explicit OEXP_CLayerListCtrl(int category);
  // The registry key of the widths and sort order, and the column of the in-place description.
  virtual const char16_t* registryKey() const { return u"Explorer\\Layers"; }
  virtual int descriptionColumn() const { return kDescription; }
  // The sort direction flag of the list's class and its order of two rows.
  virtual int& sortDirection() { return s_sortDescending; }
  virtual PFNLVCOMPARE sortFunction() const;
  // The edit check of the list's columns (CanEditLayerCell here).
  virtual bool canEditCell(const OdDbObjectId& layer, int column);

  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void onBeginLabelEdit(NMHDR* header, LRESULT* result);
  void onEndLabelEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  // A press on a property cell of the clicked layer (and the selected ones); the plot-style flow.
  virtual bool changeProperty(const OdDbObjectId& clicked, int col, const OdDbObjectIdArray& others, int regenMode);
  bool changePlotStyle(const OdDbObjectId& clicked);
  // The swatch of a plot style of the held table (colour-dependent mode only); false when none is drawn.
  bool drawPlotStyleSwatch(const OdString& name, const RECT& cell, int s, CDC* dc);
  // Draws picture `picture` centred in the cell.
  void drawCellPicture(int picture, const RECT& cell, int width, CDC* dc);

  // The layer of a row; while the row is drawn, the one DrawItem opened for all of its cells.
  OdDbLayerTableRecordPtr rowLayer(int row);
  // LayerCellSpace of the row being drawn, measured once for its cells.
  int rowCellSpace(CDC* dc);

  OvPsPlotStyleTablePtr m_plotStyles;
  bool m_plotStylesRead = false;

private:
  int m_drawnRow = -1;
  OdDbLayerTableRecordPtr m_drawnLayer;
  int m_drawnSpace = 0;
};

// A per cent as the lists write it ("%i").
OdString LayerPercentText(int percent);
// The name of a linetype record; empty when it cannot be opened.
OdString LinetypeNameOf(const OdDbObjectId& linetype);
// A colour swatch in a cell, `left` its left edge, s the width of a space; framed in black.
void DrawLayerSwatch(CDC* dc, int left, const RECT& cell, int s, COLORREF color);
// The width of a space in the cell's font (4 when it has none).
int LayerCellSpace(CDC* dc);
// Whether the drawing keeps colour-dependent plot styles (PSTYLEMODE 1).
bool IsColorDependentDatabase(OdDbDatabase* database);

// Whether that cell of that layer may be changed now; tells the refusals and asks the questions itself.
bool CanEditLayerCell(OEXP_CListCtrl* list, const OdDbObjectId& layer, int column);
// The text of a colour that has no name of its own.
OvString LayerColorText(CListCtrl* list, const OdCmColor& color);
// The layer list's sort order of two layers by a column (below, equal to or above zero).
int CompareLayerRows(const OdDbObjectId& first, const OdDbObjectId& second, int column);
// Fills a row's cells again from its record.
void RefreshListRow(OEXP_CListCtrl* list, int row);
// A transparency as the lists show it: the per cent of an alpha byte (255: 0, 0: 100).
int TransparencyPercent(OdUInt8 alpha);
// The class (0 to 7) of a lineweight's picture.
int LineweightClass(int lineweight);
// The active viewport of the drawing when it is a paper-space viewport entity; null otherwise.
OdDbObjectId PaperViewportOf(OdDbDatabase* database);
