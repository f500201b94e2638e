// Page rendering: where a layout's plotted field lands on a printer's page (layout mapping), and the
// drawing of a space's picture into the page's device context through the drawing calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "DbLayout.h"
#include "OvPicture.h"
#include "OvPlExport.h"
#include "OvPsPlotStyleServices.h"
#include "ui/gdi.h"

// What layout mapping reads of the output device context.
struct OVPL_API OvPlPageDevice {
  int physicalWidth = 0, physicalHeight = 0;  // device pixels
  int offsetX = 0, offsetY = 0;               // of the printable area
  int printableWidth = 0, printableHeight = 0;  // device pixels; 0: up to the page's far edges
  int dpiX = 0, dpiY = 0;
  int landscapeTurn = 90;                     // 90 or 270: how the printer turns a landscape page
  static OvPlPageDevice of(HDC dc, int landscapeTurn = 90);
};

// The drawing's fields the plot types take, in drawing units.
struct OvPlPlotArea {
  bool hasExtents = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;                       // what is plotted
  double limitsMinX = 0, limitsMinY = 0, limitsMaxX = 0, limitsMaxY = 0;  // the drawing's limits
  double viewCentreX = 0, viewCentreY = 0, viewWidth = 0, viewHeight = 0;  // the current display
};

struct OVPL_API OvPlPageMapping {
  int rotation = 0;                                 // the layout's, after the printer's landscape turn
  double left = 0, right = 0, top = 0, bottom = 0;  // margins in millimetres after the turn and offsets
  double printableWidth = 0, printableHeight = 0;   // millimetres
  double scale = 1;                                 // paper units per drawing unit (fit applied)
  double originX = 0, originY = 0;                  // millimetres
  double centreX = 0, centreY = 0, fieldWidth = 0, fieldHeight = 0;  // the plotted field, drawing units
  double rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;   // the plotted device rectangle
  // Where the field's lower left and upper right corners land: rotations 0 and 1 put the lower left at
  // (left, bottom), rotations 2 and 3 at (right, top).
  double minCornerX = 0, minCornerY = 0, maxCornerX = 0, maxCornerY = 0;
  double deviceX(double x) const;
  double deviceY(double y) const;
  double pixelsPerUnit() const;  // device pixels per drawing unit along x
};

// Maps the layout's plotted field onto the device. `preview` keeps the layout's rotation; printing swaps
// rotations 1 and 3 for a printer that turns landscape pages by 270. `lineweight` is the default
// lineweight in hundredths of a millimetre (0 or less: 0.5 mm of allowance around extents). False for a
// device without resolution or size, a scale that is not positive, or a field of no size.
OVPL_API bool ovplMapLayout(const OdDbPlotSettings& layout, const OvPlPageDevice& device, const OvPlPlotArea& area,
                            bool preview, int lineweight, OvPlPageMapping& mapping);

// A plot-style table's colours and lineweights by colour index, as a plot applies them: a style's colour
// replaces the entity's unless it is white; a style's lineweight (a millimetre value) replaces the
// entity's unless the style uses the object's.
struct OVPL_API OvPlStyleColours {
  std::array<int64_t, 256> rgb;      // 0xRRGGBB, or -1: the entity's own
  std::array<double, 256> weightMm;  // or -1: the entity's own
  OvPlStyleColours();
  static OvPlStyleColours fromTable(const OvPsPlotStyleTable* table);
};

// Draws the picture onto the device context through the drawing calls (pens, polylines, polygons, texts)
// as the mapping places it; lineweights scale from screen pixels (96 per inch) to the context's
// resolution. Null styles: every entity keeps its colour and lineweight. Answers the primitives drawn.
OVPL_API size_t ovplDrawPicture(HDC dc, const ovhost::PictureScene& scene, const OvPlPageMapping& mapping, int dpi,
                                const OvPlStyleColours* styles = nullptr);

// The plot stamp of the configuration manager, when it is on, in the context's current font: the header
// at the top edge, the footer bottom-aligned at the bottom edge of the printable area. Each text splits at
// commas into up to three parts (empty ones left out): one centred; two centred and right-aligned at the
// right edge; three left-aligned, centred and right-aligned. True when something was drawn.
OVPL_API bool ovplDrawPlotStamp(HDC dc);

// Renders the layout of `layoutId` with the plot settings onto the page of the device context: its
// space's picture on white paper, mapped as the settings say, in the colours and lineweights of their
// plot-style table, and the plot stamp. False with the reason in `why` when the table cannot be read or
// the layout cannot be mapped; `skipped` gets what the picture could not draw, `drawn` the number of
// entities it drew.
// `landscapeTurn` is the printer's (90 or 270).
OVPL_API bool ovplRenderLayout(HDC dc, const OdDbPlotSettings& settings, const OdDbObjectId& layoutId, bool preview,
                               int landscapeTurn, std::u16string& why, std::vector<std::u16string>* skipped = nullptr,
                               size_t* drawn = nullptr);
