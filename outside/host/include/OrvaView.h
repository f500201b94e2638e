// The host's drawing view of a document, as the automation server plots through it: plot, preview and plot
// to file. The plotting itself is the plot module's (OrvaHostPlot.orx hands the host its plotter when it
// starts); without that module a view plots nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "OvHost.h"

class OvApDocument;

class ORVA_HOST_API COrvaView {
public:
  explicit COrvaView(OvApDocument* document) : m_document(document) {}
  OvApDocument* document() const { return m_document; }
  // Each layout named (none: the current one) with its own plot settings (useSettingsFromLayout) or with
  // the plot library's active plot settings; false when a layout was not plotted or nothing plots.
  // failure, when given, takes what was said of the layouts not plotted.
  bool plot(const std::vector<std::u16string>& layouts, bool useSettingsFromLayout, std::u16string* failure = nullptr);
  bool preview(const std::vector<std::u16string>& layouts, bool useSettingsFromLayout);
  bool plotToFile(const std::u16string& file, const std::vector<std::u16string>& layouts, bool useSettingsFromLayout,
                  std::u16string* failure = nullptr);

private:
  bool run(int mode, const std::u16string& file, const std::vector<std::u16string>& layouts, bool fromLayout,
           std::u16string* failure = nullptr);
  OvApDocument* m_document;
};

// The file the index-th layout of a plot to one file goes to: the first the file itself, each further one
// the file with "-<layout>" before its extension, the layout's name made safe as a file name's part.
ORVA_HOST_API std::u16string ovViewPlotFileName(const std::u16string& file, const std::u16string& layout,
                                                std::size_t index);

// The view of the current document, which is the main window's active view here; null without a document.
ORVA_HOST_API COrvaView* ovActiveView();
// Non-zero while the main window plots (a view's plot, preview or plot to file runs).
ORVA_HOST_API int32_t ovMainWindowPlottingState();

namespace ovhost {
// What plots a view: the document, the layouts, settings from the layout, the mode (0 device, 1 preview,
// 2 file) and the file; true when every layout was plotted, else the last argument says why.
using ViewPlotter = bool (*)(OvApDocument*, const std::vector<std::u16string>&, bool, int, const std::u16string&,
                             std::u16string&);
ORVA_HOST_API void setViewPlotter(ViewPlotter plotter);
}  // namespace ovhost
