// DGN v7 design files (3D): written from a database's default model, and read back with bounds on
// every field (docs/dgn.md gives the layout and what a v7 file cannot hold).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "DgDatabase.h"

// One element of a file as stored. Coordinates are in master units, angles in degrees.
struct ORVA_DGN_API OdDgV7Element {
  enum Type : OdUInt8 {
    kCellHeader = 2, kLine = 3, kLineString = 4, kColorTable = 5, kShape = 6, kTextNode = 7, kComplexString = 12,
    kComplexShape = 14, kEllipse = 15, kArc = 16, kText = 17, kTagValue = 37,
    // A reference file attachment: stored as type 5 on level 9, given back under the v8 number.
    kReferenceAttachment = 100,
  };
  OdUInt8 type = 0;
  OdUInt8 level = 0;       // 1..63
  bool complex = false;    // a component of the complex element before it
  OdUInt8 color = 0;       // 0..255
  OdUInt8 weight = 0;      // 0..31
  OdUInt8 style = 0;       // 0..7
  OdUInt16 properties = 0;
  OdUInt16 graphicGroup = 0;
  std::vector<OdGePoint3d> points;  // line ends, vertices; for arcs, ellipses and cells the origin
  double primaryAxis = 0.0, secondaryAxis = 0.0;
  double startAngle = 0.0, sweepAngle = 0.0;  // arcs; a full sweep reads 360
  double quaternion[4] = {1.0, 0.0, 0.0, 0.0};  // w, x, y, z of the rotation of arcs, ellipses, texts
  OdGeMatrix3d transformation;  // cells
  OdString name;                // cells (six letters of radix 50)
  OdUInt16 numComponents = 0;   // complex strings, shapes, cells and text nodes
  // Texts and text nodes: the font number, justification code and multipliers (master units); the
  // text's characters (8-bit); a node's line spacing.
  OdString text;
  OdUInt8 font = 0, justification = 0;
  double heightMultiplier = 0.0, lengthMultiplier = 0.0, lineSpacing = 0.0;
  // Tags: the set and definition numbers, the data type, the offset from the origin (master units) and
  // the low word of the associated element's handle.
  OdUInt16 tagSet = 0, tagIndex = 0, tagType = 0;
  OdGeVector3d offset;
  OdUInt32 association = 0;
  // Reference attachments: the file number, display, snap and locate flags (bits 0-2), scale, the names
  // and the master origin as points[0]; transformation holds the rotation and scaling.
  OdUInt16 fileNumber = 0, referenceFlags = 0;
  double scale = 1.0;
  OdString fullFileName, fileName, logicalName, description;
  std::vector<OdDgAttributeLinkage> linkages;
};

struct ORVA_DGN_API OdDgV7File {
  OdInt32 subPerMaster = 0;
  OdInt32 uorPerSub = 0;
  OdString masterName, subName;  // two letters each
  OdGePoint3d globalOrigin;      // master units
  bool is3d = false;
  bool hasColorTable = false;
  std::vector<OdUInt32> palette;  // 256 entries 0x00RRGGBB when the file has a colour table
  std::vector<OdDgV7Element> elements;
  double uorPerMaster() const { return double(subPerMaster) * double(uorPerSub); }
};

// The file of the database's default model. Level numbers, symbology and coordinates follow docs/dgn.md;
// what does not fit a v7 file is told to the database's services as a warning. Throws OdError for a
// database without default model or coordinates that no v7 resolution holds.
ORVA_DGN_API std::vector<OdUInt8> odDgWriteV7(OdDgDatabase* database);
// As odDgWriteV7, into a file; throws OdError(eCantOpenFile) when the file cannot be written.
ORVA_DGN_API void odDgWriteV7File(OdDgDatabase* database, const OdString& path);

// Throws OdError(eInvalidInput) with a description for data that is not a v7 design file or is cut
// short; elements of types it does not know are kept with their header only.
ORVA_DGN_API OdDgV7File odDgReadV7(const OdUInt8* data, size_t size);
// A path that does not exist or does not open: eCantOpenFile; one that is no regular file (a folder, a
// device, a pipe): eInvalidInput, before it is opened.
ORVA_DGN_API OdDgV7File odDgReadV7File(const OdString& path);
// As odDgReadV7, but each element goes to each in file order as it is read and the answer holds none:
// a file of many small elements costs its bytes, not theirs.
typedef std::function<void(OdDgV7Element&&)> OdDgV7ElementSink;
ORVA_DGN_API OdDgV7File odDgReadV7(const OdUInt8* data, size_t size, const OdDgV7ElementSink& each);
ORVA_DGN_API OdDgV7File odDgReadV7File(const OdString& path, const OdDgV7ElementSink& each);
// The database of a file as OdDgHostAppServices::readFile makes it.
ORVA_DGN_API OdDgDatabasePtr odDgDatabaseOfV7(OdDgHostAppServices* services, const OdDgV7File& file);
