// The document's drawing view and its plots through the plot module's plotter.
#include <atomic>
#include <memory>
#include <string_view>

#include "OrvaView.h"
#include "OvEd.h"

namespace {

// Null until setViewPlotter stores a plotter, and null again if it stores null. It is atomic, so
// setting it and plotting may happen on different threads.
std::atomic<ovhost::ViewPlotter> g_plotter{nullptr};
// A count, not a flag: it is above zero as long as at least one Plotting object lives.
std::atomic<int32_t> g_plotting{0};

// The plotting state is the main window's while a view plots; a plot inside one is refused.
class Plotting {
public:
  Plotting() { g_plotting.fetch_add(1); }
  ~Plotting() { g_plotting.fetch_sub(1); }
  Plotting(const Plotting&) = delete;
  Plotting& operator=(const Plotting&) = delete;
};

}  // namespace

bool COrvaView::run(int mode, const std::u16string& file, const std::vector<std::u16string>& layouts, bool fromLayout,
                    std::u16string* failure) {
  // Loaded once, so the pointer tested below is the one called even if setViewPlotter runs in
  // between.
  const ovhost::ViewPlotter plotter = g_plotter.load();
  std::u16string why;
  bool plotted = false;
  if (!m_document) {
    why = u"The view shows no drawing. Nothing was plotted.";
  } else if (!plotter) {
    why = u"No plot module is loaded (OrvaHostPlot.orx). Nothing was plotted.";
  } else {
    // Lives just for this branch, so the count falls again even when the plotter throws, and a
    // refused plot never raises it.
    Plotting plotting;
    plotted = plotter(m_document, layouts, fromLayout, mode, file, why);
  }
  // Written on success too, which clears a reason left in the caller's string by an earlier plot.
  if (failure) *failure = why;
  return plotted;
}

bool COrvaView::plot(const std::vector<std::u16string>& layouts, bool useSettingsFromLayout, std::u16string* failure) {
  return run(0, std::u16string(), layouts, useSettingsFromLayout, failure);
}

bool COrvaView::preview(const std::vector<std::u16string>& layouts, bool useSettingsFromLayout) {
  return run(1, std::u16string(), layouts, useSettingsFromLayout);
}

bool COrvaView::plotToFile(const std::u16string& file, const std::vector<std::u16string>& layouts,
                           bool useSettingsFromLayout, std::u16string* failure) {
  // Checked here because run() hands the name on unchecked; plot and preview pass it empty on
  // purpose.
  if (file.empty()) {
    if (failure) *failure = u"No plot file is named. Nothing was plotted.";
    return false;
  }
  return run(2, file, layouts, useSettingsFromLayout, failure);
}

COrvaView* ovActiveView() {
  OvApDocument* current = curDoc();
  if (!current) return nullptr;
  // One view object, made again for each newly current document.
  thread_local std::unique_ptr<COrvaView> view;
  // Making a new view destroys the old one, so a pointer returned earlier on this thread dies once
  // another document is current here.
  if (!view || view->document() != current) view = std::make_unique<COrvaView>(current);
  return view.get();
}

// Index 0 keeps the name as given; later ones get the layout's: "C:\out\a.pdf" with layout "A/1"
// becomes "C:\out\a-A_1.pdf".
std::u16string ovViewPlotFileName(const std::u16string& file, const std::u16string& layout, std::size_t index) {
  if (index == 0) return file;
  // The layout's name is the drawing's, not a path: what a file name cannot hold becomes '_'.
  std::u16string part = layout;
  for (char16_t& c : part)
    if (c < 32 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
  if (part.empty() || part == u"." || part == u"..") part = u"_";
  const std::size_t dot = file.rfind(u'.');
  const std::size_t slash = file.find_last_of(u"\\/");
  // A dot counts only after the last separator: "C:\v1.2\plan" has no extension, so the layout
  // goes at its end.
  const bool hasExtension = dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash);
  return hasExtension ? file.substr(0, dot) + u"-" + part + file.substr(dot) : file + u"-" + part;
}

int32_t ovMainWindowPlottingState() { return g_plotting.load(); }

void ovhost::setViewPlotter(ViewPlotter plotter) { g_plotter.store(plotter); }
