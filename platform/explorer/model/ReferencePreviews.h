// Previews of referenced files for the explorer's lists and attach dialog: the bitmap a drawing file
// keeps, an image file drawn to a size, the choice of a new file for a reference, the image types the
// raster engine reads, and a drawing's active viewport.
#pragma once

#include "DbDatabase.h"
#include "OvString.h"
#include "ui/afx.h"

// The stored preview of a drawing file (.dwg, .dxf or .dwt), found by the host's file search: 5100 with a
// new buffer (the caller frees it as an array) and isBitmap 1 for a device-independent bitmap, 0 for a
// metafile; -5001 for a missing file, another type or a file without a preview. The database is unused.
int ReadDrawingFilePreview(const char16_t* fileName, OdUInt8** buffer, OdUInt32* size, int* isBitmap,
                           OdDbDatabase* database);
// Whether a stored bitmap holds its header, colour table and every row its header states.
bool IsWholeDrawingPreview(const OdUInt8* buffer, OdUInt32 size);
// The file's stored bitmap scaled into width by height, proportions kept and centred vertically; null
// without a bitmap (a metafile, a short or lying one) or without a context. The caller owns the bitmap.
CBitmap* MakeDrawingPreviewBitmap(const OvString& fileName, int width, int height, CDC* dc, OdDbDatabase* database);
// The image file stretched into width by height at the top left, proportions kept; null when it cannot be
// read or without a context.
CBitmap* MakeImageFilePreviewBitmap(const OvString& fileName, int width, int height, CDC* dc);
// Where an image of imageWidth by imageHeight goes in width by height, its proportions kept.
void FitPreview(int imageWidth, int imageHeight, int width, int height, int& fitWidth, int& fitHeight);
// The file the user picks in the host's file dialog, with slashes as backslashes and bars as blanks; empty
// when cancelled.
OvString FindReferenceFile(const OvString& currentPath, const OvString& title, const OvString& filter);
// The raster engine's readable file types in lower case ("*.bmp;*.jpg..."), empty without the engine.
void GetRasterFileFilter(OdString& filter);
// The active viewport of the current space: the model's "*Active" record, or the current layout's
// overall viewport; null for a null database.
OdDbObjectId GetActiveViewportId(OdDbDatabase* database);
