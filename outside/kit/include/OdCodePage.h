// Code-page identifiers of the kit. The numbers are the kit's own, not the Windows code-page numbers;
// odCodePageToWindows and odWindowsToCodePage translate between the two.
#pragma once

#include "OdaCommon.h"

enum OdCodePageId {
  CP_UNDEFINED = 0,
  CP_ANSI_1250 = 28,
  CP_ANSI_1251 = 29,
  CP_ANSI_1252 = 30,
  CP_ANSI_1253 = 32,
  CP_ANSI_1254 = 33,
  CP_ANSI_1255 = 34,
  CP_ANSI_1256 = 35,
  CP_ANSI_1257 = 36,
  CP_ANSI_874 = 37,
  CP_ANSI_932 = 38,
  CP_ANSI_936 = 39,
  CP_ANSI_949 = 40,
  CP_ANSI_950 = 41,
  CP_UNICODE_1200 = 43,
  // The ANSI code page of the process, whatever it is set to: the conversion OdAnsiString uses, so a
  // text written through OdAnsiString reads back unchanged through this identifier.
  CP_ANSI_CURRENT = 45,
};

// The Windows code page of a kit identifier (0 for CP_UNDEFINED and unknown identifiers; the process
// ANSI code page for CP_ANSI_CURRENT).
ORVA_KIT_API OdUInt32 odCodePageToWindows(OdCodePageId id);
// The kit identifier of a Windows code page (CP_UNDEFINED when the kit has none).
ORVA_KIT_API OdCodePageId odWindowsToCodePage(OdUInt32 windowsCodePage);

// The kit's character mapping between a drawing's code page and the ANSI code page of Windows.
class ORVA_KIT_API OdCharMapper {
public:
  // The Windows ANSI code page of a kit identifier (what odCodePageToWindows answers; 0 for none).
  static OdUInt32 acadCpToAnsiCp(OdCodePageId id);
};
