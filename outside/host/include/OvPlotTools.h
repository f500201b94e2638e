// What the host tells the plot library of its plot devices and plot-style tables: the spooler's printers,
// the plotter configuration files (".pc3") of its printer-configuration folders and the plot-style tables
// of its plot-style folders, and the user's default plot device.
//
// The folders: ovhost::setPlotterFolders / setPlotStyleFolders, else the environment variables
// ORVA_PLOTTERS / ORVA_PLOT_STYLES (Windows-form paths separated by ';'), else "Plotters" and
// "Plot Styles" beside the program.
#pragma once

#include <string>
#include <vector>

#include "OdArray.h"
#include "OdString.h"
#include "OvHost.h"
#include "win/file.h"
#include "win/types.h"

class ORVA_HOST_API PlotStyleTools {
public:
  // Appends the printers the spooler knows (local, then network connections, in its order); answers their
  // number.
  static int GetPrinters(OdArray<OdString>& printers);
  // Appends the plotter configuration files of the folders, each folder sorted by name without regard to
  // case: full paths, or file names when fullPath is false. Answers their number.
  static int getPlotCfgFiles(OdArray<OdString>& files, bool fullPath);
  // Appends the file names of the colour-dependent (".ctb", true) or named (".stb", false) tables.
  static int GetPlotStyleTables(OdArray<OdString>& tables, bool colorDependent);
  // The configured plot output file or folder (CUserPreference::s_PlotOutputPath); empty when none.
  static OdString MakePlotOutputFilePath();
};

class ORVA_HOST_API LocalSearch {
public:
  // The full path of a plot-style table (a file name, with its extension) in the plot-style folders, the
  // name matched without regard to case; false when none holds it.
  static bool SearchPlotStyleTable(const OdString& fileName, OdString& fullPath);
  // The same for a plotter configuration file in the printer-configuration folders.
  static bool SearchPC3File(const OdString& fileName, OdString& fullPath);
  // Appends the full paths of the files matching the pattern ("*.acb") in the colour-book folders of the
  // main internal interface, each folder by name without regard to case; answers their number.
  static int SearchColorBookFileList(const OdString& pattern, OdArray<OdString>& paths);
  // The printer-configuration folders, separated by ';'.
  static OdString PC3FolderSetting();
  // The plot-style folders, separated by ';'.
  static OdString PlotStyleFolderSetting();
  // The host's command reference (orva.chm beside the program) on a topic, through the help control's
  // context help; false when the control is missing.
  static bool CommandRefHelp(HWND window, int32_t topic);
};

// What the host's file search calls for every entry it finds.
class ORVA_HOST_API AbstractFileProcessor {
public:
  virtual ~AbstractFileProcessor() = default;
  // An entry (file or folder) of a folder, the folder as the search passes it (ending in its separator,
  // so that the name follows it directly); false stops the search.
  virtual bool processFile(const OdString& directory, const WIN32_FIND_DATAW& found) = 0;
};

namespace FilePath {
// The first folder of a ';'-separated list (blanks around it removed); empty for an empty list.
ORVA_HOST_API OdString GetFirstPath(const OdString& folders);
// Every entry matching the pattern ("*.shx") in each folder of a ';'-separated list, folder by folder in
// the list's order, handed to the processor; false when the processor stopped the search.
ORVA_HOST_API bool FindFiles(const OdString& folders, const OdString& pattern, AbstractFileProcessor* processor);
}  // namespace FilePath

// A string preference of the host, assigned from wide text.
class ORVA_HOST_API OvStringPreference {
public:
  OvStringPreference& operator=(const char16_t* value);
  const std::u16string& value() const { return m_value; }

private:
  std::u16string m_value;
};

class ORVA_HOST_API CUserPreference {
public:
  static OvStringPreference s_DefaultPrinterName;
  // Plots to a file go into the output path rather than asking for a file (off by default).
  static bool g_bUseOutputFolder;
  static OvStringPreference s_PlotOutputPath;
  // The size of the object-snap marker, in pixels.
  static int SnapMarkerSizePreference;
};

// The automation library's plot events: told when a print job of the plot library begins and ends.
class ORVA_HOST_API OrvaComEvents {
public:
  static void commonBeginPlot(const OdString& documentName);
  static void commonEndPlot(const OdString& documentName);
  // Who hears them (begin true, then false); null: nobody.
  using Sink = void (*)(bool begin, const OdString& documentName);
  static void setSink(Sink sink);
  // Told when a module runs a modal loop of its own (a dialog), so that automation clients wait.
  static void appBeginModal();
  static void appEndModal();
  // How many modal loops are running.
  static int modalDepth();
};

namespace ovhost {
ORVA_HOST_API void setPlotterFolders(std::vector<std::u16string> folders);
ORVA_HOST_API void setPlotStyleFolders(std::vector<std::u16string> folders);
}  // namespace ovhost
