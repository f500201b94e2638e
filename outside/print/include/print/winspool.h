// The print spooler stand-in: printers are configured devices read from a printer file (see
// docs/print.md), answered through the spooler calls the plot library makes and through printer
// information contexts whose device capabilities come from the printer's papers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/user.h"
#include "win/types.h"

#if defined(ORVA_PRINT_BUILD)
#define ORVA_PRINT_API __attribute__((visibility("default")))
#else
#define ORVA_PRINT_API
#endif

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// The public part of the driver's settings; the driver's private bytes follow it (dmDriverExtra).
struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    int16_t dmOrientation;
    int16_t dmPaperSize;
    int16_t dmPaperLength;
    int16_t dmPaperWidth;
    int16_t dmScale;
    int16_t dmCopies;
    int16_t dmDefaultSource;
    int16_t dmPrintQuality;
    int16_t dmColor;
    int16_t dmDuplex;
    int16_t dmYResolution;
    int16_t dmTTOption;
    int16_t dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220);
static_assert(offsetof(DEVMODEW, dmSize) == 68);
static_assert(offsetof(DEVMODEW, dmFields) == 72);
static_assert(offsetof(DEVMODEW, dmOrientation) == 76);
static_assert(offsetof(DEVMODEW, dmPaperSize) == 78);
static_assert(offsetof(DEVMODEW, dmFormName) == 102);
static_assert(offsetof(DEVMODEW, dmLogPixels) == 166);
static_assert(offsetof(DEVMODEW, dmICMMethod) == 188);
using LPDEVMODEW = DEVMODEW*;
using PDEVMODEW = DEVMODEW*;

// dmFields bits.
enum : DWORD {
    DM_ORIENTATION = 0x1,
    DM_PAPERSIZE = 0x2,
    DM_PAPERLENGTH = 0x4,
    DM_PAPERWIDTH = 0x8,
    DM_SCALE = 0x10,
    DM_COPIES = 0x100,
    DM_DEFAULTSOURCE = 0x200,
    DM_PRINTQUALITY = 0x400,
    DM_COLOR = 0x800,
    DM_DUPLEX = 0x1000,
    DM_YRESOLUTION = 0x2000,
    DM_TTOPTION = 0x4000,
    DM_COLLATE = 0x8000,
    DM_FORMNAME = 0x10000,
};
enum : int16_t { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : int16_t { DMPAPER_USER = 256 };
// DocumentPropertiesW modes.
enum : DWORD { DM_OUT_BUFFER = 2, DM_IN_PROMPT = 4, DM_IN_BUFFER = 8 };
#define DM_SPECVERSION 0x0401

// The common print dialog's device names: offsets in characters from the record's start.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);
#define DN_DEFAULTPRN 0x0001

struct SIZEL {
    LONG cx;
    LONG cy;
};
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A spooler form; sizes in thousandths of a millimetre.
struct FORM_INFO_1W {
    DWORD Flags;
    LPWSTR pName;
    SIZEL Size;
    RECTL ImageableArea;
};
static_assert(sizeof(FORM_INFO_1W) == 40);
enum : DWORD { FORM_USER = 0, FORM_BUILTIN = 1, FORM_PRINTER = 2 };

struct PRINTER_INFO_1W {
    DWORD Flags;
    LPWSTR pDescription;
    LPWSTR pName;
    LPWSTR pComment;
};
struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    LPDEVMODEW pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
struct PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
};
struct PRINTER_INFO_5W {
    LPWSTR pPrinterName;
    LPWSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};
struct DRIVER_INFO_3W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;  // zero-terminated names, ended by an empty name
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
};
struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    LPDEVMODEW pDevMode;
    DWORD DesiredAccess;
};

// EnumPrintersW flags and printer attributes.
enum : DWORD {
    PRINTER_ENUM_DEFAULT = 0x1,
    PRINTER_ENUM_LOCAL = 0x2,
    PRINTER_ENUM_CONNECTIONS = 0x4,
    PRINTER_ENUM_NAME = 0x8,
    PRINTER_ENUM_REMOTE = 0x10,
    PRINTER_ENUM_SHARED = 0x20,
    PRINTER_ENUM_NETWORK = 0x40,
};
enum : DWORD {
    PRINTER_ATTRIBUTE_DEFAULT = 0x4,
    PRINTER_ATTRIBUTE_SHARED = 0x8,
    PRINTER_ATTRIBUTE_NETWORK = 0x10,
    PRINTER_ATTRIBUTE_LOCAL = 0x40,
};
enum : DWORD { PRINTER_ENUM_ICON8 = 0x00800000 };

// DeviceCapabilitiesW queries.
enum : WORD {
    DC_PAPERS = 2,
    DC_PAPERSIZE = 3,
    DC_ORIENTATION = 17,
    DC_PAPERNAMES = 16,
};
// GetDeviceCaps indices of a printer context (LOGPIXELSX and LOGPIXELSY are in ui/hooks.h).
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113

extern "C" {
ORVA_PRINT_API BOOL OpenPrinterW(LPWSTR printerName, HANDLE* printer, PRINTER_DEFAULTSW* defaults);
ORVA_PRINT_API BOOL ClosePrinter(HANDLE printer);
// Levels 2 and 5; the strings and the settings follow the record inside the buffer.
ORVA_PRINT_API BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed);
// Level 3.
ORVA_PRINT_API BOOL GetPrinterDriverW(HANDLE printer, LPWSTR environment, DWORD level, LPBYTE buffer, DWORD size,
                                      LPDWORD needed);
// Levels 1, 2, 4 and 5. Local printers answer PRINTER_ENUM_LOCAL, network ones PRINTER_ENUM_CONNECTIONS (and
// PRINTER_ENUM_NETWORK), shared ones PRINTER_ENUM_SHARED; PRINTER_ENUM_DEFAULT answers the default printer.
ORVA_PRINT_API BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                  LPDWORD returned);
ORVA_PRINT_API BOOL EnumFormsW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                               LPDWORD returned);
// Mode 0: the size of the settings (public part and private bytes); DM_OUT_BUFFER: the printer's settings,
// merged with the input's when DM_IN_BUFFER is given. IDOK (1), or a negative number on failure. With
// DM_IN_PROMPT the driver's dialog (template 2000 of this library: copies, orientation, paper) shows the
// settings first; cancelled, the answer is IDCANCEL (2) and the output is not written.
ORVA_PRINT_API LONG DocumentPropertiesW(HWND window, HANDLE printer, LPWSTR deviceName, PDEVMODEW output,
                                        PDEVMODEW input, DWORD mode);
// -1 on failure; the count without an output buffer.
ORVA_PRINT_API int32_t DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                                           const DEVMODEW* settings);
ORVA_PRINT_API BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size);
// Only the section "windows" and the key "device" are known: "<printer>,<driver>,<port>" of the default
// printer; every other entry answers the default text.
ORVA_PRINT_API DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultText, LPWSTR buffer, DWORD size);
// Printer contexts: driver "WINSPOOL" (any case) and a printer name; the settings choose paper and
// orientation. The context is a recording context of the UI stand-in; DeleteDC ends it.
ORVA_PRINT_API HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* settings);
ORVA_PRINT_API HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* settings);
}

// Print jobs on a printer context: what is drawn between StartPage and EndPage becomes one page.
struct DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;  // the file to write ("FILE:": the one asked for); null: the printer's port
    LPCWSTR lpszDatatype;
    DWORD fwType;
};
using ABORTPROC = BOOL (*)(HDC dc, int error);
#define SP_ERROR (-1)
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13

extern "C" {
// Starts a job (the job number, > 0), or SP_ERROR: not a printer context, a job already under way, no file
// to write (the port "FILE:" and no file name given or asked), or a file that cannot be made. The output
// goes to lpszOutput, else to the port: a folder takes "<document name>.<pdf|png>" (the name's last
// component only), any other port but "FILE:" is the file itself.
ORVA_PRINT_API int StartDocW(HDC dc, const DOCINFOW* info);
ORVA_PRINT_API int StartPage(HDC dc);
// A pdf printer adds a vector page of the paper's size in points; a png printer writes a picture of the
// page at its resolution: the job's file for the first page, "<file>-<n>.png" for page n after it.
ORVA_PRINT_API int EndPage(HDC dc);
ORVA_PRINT_API int EndDoc(HDC dc);
// Ends the job and removes what it wrote.
ORVA_PRINT_API int AbortDoc(HDC dc);
// Asked (with 0) before each page; FALSE aborts the job.
ORVA_PRINT_API int SetAbortProc(HDC dc, ABORTPROC proc);
// GETPHYSPAGESIZE and GETPRINTINGOFFSET into a POINT; 0 for another escape or context.
ORVA_PRINT_API int Escape(HDC dc, int escape, int inSize, LPCSTR in, LPVOID out);
}

namespace winspool {
// Asks for the file of a job printed to "FILE:" without one (the host asks its scripted user); false:
// the job is not started. Null removes it.
using OutputFilePrompt = bool (*)(const std::u16string& documentName, std::u16string& file);
ORVA_PRINT_API void setOutputFilePrompt(OutputFilePrompt prompt);
// The files the jobs of this process wrote, oldest first (tests and the host's report).
ORVA_PRINT_API std::vector<std::u16string> writtenFiles();
}  // namespace winspool

namespace winspool {

struct Paper {
    int16_t number = 0;
    std::u16string name;
    int32_t width = 0;   // tenths of a millimetre
    int32_t height = 0;
    bool landscapeOnly = false;  // offered only while the settings say landscape
    bool nameOnly = false;       // listed among the names but with no number and size (a faulty driver)
};

struct Printer {
    std::u16string name, driver, port, server, share, location, comment;
    bool network = false;
    bool shared = false;
    std::u16string output = u"pdf";  // pdf or png
    int32_t dpi = 600;
    int32_t offsetX = 0, offsetY = 0;  // physical offsets, tenths of a millimetre
    int16_t landscapeTurn = 90;        // 90 or 270
    std::vector<Paper> papers;
    std::vector<std::u16string> forms;
    int16_t defaultPaper = 0;  // the paper of the default settings (0: the first)
    int16_t defaultOrientation = DMORIENT_PORTRAIT;
    std::vector<uint8_t> privateBytes;
    std::u16string driverFile, configFile;
    std::vector<std::u16string> dependentFiles;
    bool isDefault = false;
};

// Reads a printer file's text (UTF-8). False with a message naming the line when a line is malformed;
// `printers` is then unchanged. At most kMaxPrinters printers of kMaxPapers papers each.
constexpr size_t kMaxPrinters = 256;
constexpr size_t kMaxPapers = 1024;
constexpr size_t kMaxPrivateBytes = 4096;
ORVA_PRINT_API bool parsePrinterFile(std::string_view text, std::vector<Printer>& printers, std::string& error);

// The printer file in use: ORVA_PRINTERS unless a test sets another; read again when it is set. An empty
// path (or a file that cannot be read) gives no printers.
ORVA_PRINT_API void setPrinterFile(const std::u16string& path);
ORVA_PRINT_API bool reloadPrinters(std::string* error = nullptr);
ORVA_PRINT_API const std::vector<Printer>& printers();
// Replaces the printers (tests that build them in code).
ORVA_PRINT_API void setPrinters(std::vector<Printer> printers);
ORVA_PRINT_API const Printer* findPrinter(std::u16string_view name);

// The printer's default settings image (public part and private bytes).
ORVA_PRINT_API std::vector<uint8_t> defaultDevMode(const Printer& printer);
// Merges a foreign settings image of `size` bytes into `settings` (an image of the printer's own layout):
// only the fields its dmFields marks and its dmSize covers are taken, a paper only when the printer has
// it, the private bytes only when the image names the same device and carries as many.
ORVA_PRINT_API void mergeDevMode(const Printer& printer, std::vector<uint8_t>& settings, const uint8_t* image,
                                 size_t size);

}  // namespace winspool
