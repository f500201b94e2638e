// OrvaHostPlot.orx: the host's PLOT and PREVIEW commands over the plot library. It asks for the job's settings, checks
// them with the plot-information validator and runs the publish engine's sequence, which prepares the
// printer and prints the layout's page through the spooler.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbMemoryFiler.h"
#include "DbPlotSettingsValidator.h"
#include "OrvaCommon.h"
#include "OrvaView.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvOutput.h"
#include "OvPicture.h"
#include "OvPlPageRender.h"
#include "OvPlPlotConfig.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPlotEngine.h"
#include "OvPlPlotFactory.h"
#include "OvPlHostAppServices.h"
#include "OvPlPlotInfo.h"
#include "OvPlSystem.h"
#include "OvPlUtils.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "print/afxprint.h"
#include "print/winspool.h"
#include "sds.h"
#include "win/path.h"
#include "ui/hooks.h"
#include "win/text.h"

namespace {

struct Failed {
  std::u16string why;
};
struct Cancelled {};
// The plot ran, but nothing of the layout was drawn: the page is blank.
struct NothingDrawn {
  std::u16string layout;
};

std::u16string lower(std::u16string s) {
  for (char16_t& c : s) c = static_cast<char16_t>(std::towlower(c));
  return s;
}

// One answer; Enter gives the default.
std::u16string ask(const std::u16string& prompt, const std::u16string& fallback) {
  char16_t buf[512] = {};
  int32_t rc = sds_getstring(1, prompt.c_str(), buf, 512);
  if (rc == RTCAN) throw Cancelled{};
  std::u16string answer = rc == RTNORM ? std::u16string(buf) : std::u16string();
  while (!answer.empty() && answer.back() == u' ') answer.pop_back();
  while (!answer.empty() && answer.front() == u' ') answer.erase(0, 1);
  if (answer.size() >= 2 && answer.front() == u'"' && answer.back() == u'"') answer = answer.substr(1, answer.size() - 2);
  return answer.empty() ? fallback : answer;
}

// A keyword answer: the first keyword the answer begins (any case); else the prompt is asked again.
size_t askKeyword(const std::u16string& prompt, const std::vector<std::u16string>& words, size_t fallback) {
  for (int tries = 0; tries < 5; ++tries) {
    std::u16string a = lower(ask(prompt, words[fallback]));
    for (size_t i = 0; i < words.size(); ++i)
      if (!a.empty() && lower(words[i]).compare(0, a.size(), a) == 0) return i;
    ovPrintf(u"Invalid option keyword.\n");
  }
  throw Failed{u"No valid answer."};
}

bool askYes(const std::u16string& prompt, bool fallback) {
  return askKeyword(prompt + u" [Yes/No] <" + (fallback ? u"Y" : u"N") + u">: ", {u"Yes", u"No"}, fallback ? 0 : 1) == 0;
}

// "x,y" (spaces allowed around each number); false for anything else.
bool parsePair(const std::u16string& text, double& x, double& y) {
  const size_t comma = text.find(u',');
  if (comma == std::u16string::npos) return false;
  const std::string a = win::utf16ToUtf8(text.substr(0, comma)), b = win::utf16ToUtf8(text.substr(comma + 1));
  char* endA = nullptr;
  char* endB = nullptr;
  x = std::strtod(a.c_str(), &endA);
  y = std::strtod(b.c_str(), &endB);
  auto rest = [](const char* e) {
    while (*e == ' ') ++e;
    return *e == '\0';
  };
  return endA != a.c_str() && endB != b.c_str() && rest(endA) && rest(endB) && std::isfinite(x) && std::isfinite(y);
}

std::u16string pairText(double x, double y) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f,%.2f", x, y);
  return win::utf8ToUtf16(buf);
}

// A point "x,y"; Enter keeps the one given. True when another was typed.
bool askPair(const std::u16string& prompt, double& x, double& y) {
  const std::u16string fallback = pairText(x, y);
  const std::u16string answer = ask(prompt + u" <" + fallback + u">: ", fallback);
  if (answer == fallback) return false;  // kept as it is, not as rounded for the prompt
  if (!parsePair(answer, x, y)) throw Failed{u"Bad point " + answer + u"."};
  return true;
}

// The scale the settings hold, as the scale prompt offers it: "Fit", or paper units "=" drawing units.
std::u16string scaleText(const OdDbPlotSettings& ps) {
  if (ps.useStandardScale() && ps.stdScaleType() == OdDbPlotSettings::kScaleToFit) return u"Fit";
  double num = 1, den = 1;
  if (ps.useStandardScale()) {
    double s = 0;
    ps.getStdScale(s);
    if (s >= 1) num = s;
    else if (s > 0) den = 1 / s;
  } else {
    ps.getCustomPrintScale(num, den);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10g=%.10g", num, den);
  return win::utf8ToUtf16(buf);
}

void check(OdResult r, const std::u16string& what) {
  if (r != eOk) throw Failed{what};
}

// The last component of a name, without its extension: a document's name never picks a folder.
std::u16string stemOf(std::u16string name) {
  size_t cut = name.find_last_of(u"\\/:");
  if (cut != std::u16string::npos) name = name.substr(cut + 1);
  size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) name = name.substr(0, dot);
  return name.empty() ? std::u16string(u"Drawing") : name;
}

// A print job to "FILE:" asks the user for its file.
bool askOutputFile(const std::u16string& document, std::u16string& file) {
  try {
    file = ask(u"Enter the output file name <" + stemOf(document) + u">: ", stemOf(document));
    return !file.empty();
  } catch (const Cancelled&) {
    return false;
  }
}

// The file of a plot to a file, answered when the driver asks; else the user is asked.
std::u16string g_plotFile;
bool answerOutputFile(const std::u16string& document, std::u16string& file) {
  if (g_plotFile.empty()) return askOutputFile(document, file);
  file = g_plotFile;
  return true;
}

// The publish engine, with what its page rendering drew and skipped kept for the command's report.
class PlotEngine : public OvPlPlotPublishEngine {
public:
  void onPrint(CDC* dc, CPrintInfo* info) override {
    const CString device = info ? info->m_pPD->GetDeviceName() : CString();
    const int turn = DeviceCapabilitiesW(device.GetString(), nullptr, DC_ORIENTATION, nullptr, nullptr);
    rendered = dc && plotSettings() && plotInfo() &&
               ovplRenderLayout(dc->GetSafeHdc(), *plotSettings(), plotInfo()->layout(), false, turn, why, &skipped, &drawn);
  }
  bool rendered = false;
  std::u16string why;
  std::vector<std::u16string> skipped;
  size_t drawn = 0;
};

// The printer and its settings for the job: a configuration file's stored printer and settings, else
// the printer's own default settings. PLOT asks it first so that a missing printer is named.
std::vector<uint8_t> printerSettings(const OdString& device, std::u16string& printer) {
  std::vector<uint8_t> image;
  printer = device.c_str();
  if (lower(printer).size() > 4 && lower(printer).substr(printer.size() - 4) == u".pc3") {
    OdString name;
    OdBinaryData stored;
    if (!OvPlUtils::usePC3PlotCfg(device, name, stored)) throw Failed{u"The plotter configuration " + printer + u" names no printer."};
    printer = name.c_str();
    image.assign(stored.begin(), stored.end());
  }
  HANDLE h = nullptr;
  if (!OpenPrinterW(printer.data(), &h, nullptr)) throw Failed{u"No printer " + printer + u"."};
  LONG size = DocumentPropertiesW(nullptr, h, printer.data(), nullptr, nullptr, 0);
  std::vector<uint8_t> own(size > 0 ? static_cast<size_t>(size) : 0);
  LONG rc = size > 0 ? DocumentPropertiesW(nullptr, h, printer.data(), reinterpret_cast<DEVMODEW*>(own.data()),
                                           image.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(image.data()),
                                           DM_OUT_BUFFER | (image.empty() ? 0u : static_cast<DWORD>(DM_IN_BUFFER)))
                       : -1;
  ClosePrinter(h);
  if (rc < 0 || own.size() < sizeof(DEVMODEW)) throw Failed{u"The printer " + printer + u" gives no settings."};
  return own;
}

// The current drawing and its current layout (its layouts made when it has none yet).
struct CurrentLayout {
  OvApDocument* doc;
  OdDbDatabase* db;
  OdDbLayoutManager* layouts;
  OdDbObjectId layoutId;
};
CurrentLayout currentLayout() {
  OvApDocument* doc = ovDocManagerPtr()->curDocument();
  if (!doc || !doc->database()) throw Failed{u"No drawing is open."};
  OdDbDatabase* db = doc->database();
  OdDbLayoutManager* layouts = db->appServices()->layoutManager();
  layouts->ensureLayouts(db);
  OdDbBlockTableRecordPtr activeBlock = db->getActiveLayoutBTRId().safeOpenObject();
  return {doc, db, layouts, activeBlock->getLayoutId()};
}

// A copy of the layout's plot settings, for a job that must not change the layout.
OdDbPlotSettingsPtr layoutSettings(OdDbDatabase* db, OdDbLayout& layout, bool model) {
  OdDbPlotSettingsPtr ps = OdDbPlotSettings::createObject();
  OdSmartPtr<OdDbMemoryFiler> filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kCopyFiler);
  filer->setDatabase(db);
  layout.OdDbPlotSettings::dwgOutFields(filer);  // the plot settings part of the layout
  filer->rewind();
  if (ps->dwgInFields(filer) != eOk) throw Failed{u"The layout's plot settings cannot be read."};
  ps->setDatabase(db);
  ps->setModelType(model);
  return ps;
}

// The plot information of a job on the layout with the settings; their device becomes the current
// configuration.
OvPlPlotInfoPtr plotInfoFor(const OdDbObjectId& layoutId, const OdDbPlotSettingsPtr& ps, OdSmartPtr<OvPlPlotConfig>& config) {
  OvPlPlotInfoPtr info = OvPlPlotInfo::createObject();
  info->setLayout(layoutId);
  info->setOverrideSettings(ps.get());
  if (ovplPlotConfigManagerPtr()->setCurrentConfig(config, OvString(ps->getPlotCfgName().c_str())) != Orva::eOk)
    throw Failed{u"No plot configuration for " + std::u16string(ps->getPlotCfgName().c_str()) + u"."};
  return info;
}

// The papers of the configuration, by canonical and local name.
struct PaperName {
  OdString canonical, local;
};
std::vector<PaperName> papersOf(OvPlPlotConfig& config) {
  config.refreshMediaNameList();
  OdArray<OdString> names;
  config.getCanonicalMediaNameList(names);
  std::vector<PaperName> papers;
  for (const OdString& n : names) {
    OdString local;
    config.getLocalMediaName(n, local);
    papers.push_back({n, local});
  }
  return papers;
}
// " Its papers: A4, A3." as a refusal tells them; empty without any.
std::u16string papersText(const std::vector<PaperName>& papers) {
  std::u16string text;
  for (const PaperName& p : papers)
    text += (text.empty() ? u"" : u", ") + std::u16string((p.local.isEmpty() ? p.canonical : p.local).c_str());
  return text.empty() ? text : u" Its papers: " + text + u".";
}

// Why the validator refused a device: a plotter configuration listed in the plotters' folder but unusable
// (damaged, cut short, naming no printer of the system) is not "no device".
std::u16string refusedDevice(OdDbPlotSettingsValidator& v, const std::u16string& device) {
  OdArray<OdString> devices;
  v.plotDeviceList(devices);
  for (const OdString& d : devices)
    if (lower(d.c_str()) == lower(device))
      return u"The output device " + device + u" cannot be used: its plotter configuration cannot be read or names no printer.";
  return u"No output device " + device + u".";
}

// Why the plot's file could not be begun, as far as the file system tells: a missing folder is named as
// the user typed it (C:\plots, not the folder the drive stands for).
std::u16string unwritable(const std::u16string& file) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(win::hostPath(file)).parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return u"The plot file " + file + u" cannot be written there.";
  const size_t cut = file.find_last_of(u"\\/");
  // A root ("\\", "C:\") keeps its separator.
  const std::u16string typed = cut == std::u16string::npos ? win::utf8ToUtf16(folder.string())
                               : file.substr(0, cut == 0 || file[cut - 1] == u':' ? cut + 1 : cut);
  return u"The plot file " + file + u" cannot be written: its folder " + typed + u" does not exist.";
}

// A refusal says what the user can change: a code alone tells nothing.
void validate(OvPlPlotInfo& info, const OdDbPlotSettings& ps, OvPlPlotConfig* config) {
  OvPlPlotInfoValidator validator;
  const Orva::ErrorStatus s = validator.validate(info);
  if (s == Orva::eOk) return;
  const std::u16string device = ps.getPlotCfgName().c_str();
  switch (s) {
    case Orva::eInvalidMedia:
      // The layout keeps a paper its device no longer has (another driver, a changed configuration).
      throw Failed{u"The paper " + std::u16string(ps.getCanonicalMediaName().c_str()) + u" is not offered by " +
                   device + u": choose one of its papers." + (config ? papersText(papersOf(*config)) : u"")};
    case Orva::eModelSpaceMismatch:
      throw Failed{u"The plot settings are for " + std::u16string(ps.modelType() ? u"model space" : u"a paper layout") +
                   u" and the layout is not."};
    case Orva::eNoViewName:
      throw Failed{u"The plot of a view names no view."};
    case Orva::eNoLayout:
      throw Failed{u"There is no layout to plot."};
    case Orva::eInvalidPlotInfo:
      if (lower(device) == u"none" || lower(device) == u"none_device") throw Failed{u"The layout has no output device."};
      if (ps.plotType() == OdDbPlotSettings::kLayout) throw Failed{u"Model space has no layout to plot: choose another plot area."};
      break;
    default:
      break;
  }
  throw Failed{u"The plot settings were refused (" + win::utf8ToUtf16(std::to_string(int(s))) + u")."};
}

class Job {
public:
  void run() {
    auto [doc, db, layouts, activeLayout] = currentLayout();
    OdDbLayoutPtr current = activeLayout.safeOpenObject();

    // The layout: the current one unless another is named; any layout of the drawing plots.
    std::u16string name = ask(u"Enter a layout name <" + std::u16string(current->getLayoutName().c_str()) + u">: ",
                              current->getLayoutName().c_str());
    OdDbObjectId layoutId = layouts->findLayoutNamed(db, OdString(name));
    if (layoutId.isNull()) throw Failed{u"No layout " + name + u"."};
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    const bool model = layout->modelType() || layoutId == layouts->findLayoutNamed(db, OdString(u"Model"));

    OdDbPlotSettingsValidator* v = db->appServices()->plotSettingsValidator();
    if (!v) throw Failed{u"The plot settings cannot be checked."};
    OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
    manager->refreshList(OvPlPlotConfigManager::RefreshCode(OvPlPlotConfigManager::kPrinters | OvPlPlotConfigManager::kPlotCfgFiles));
    // The job's own settings, the layout's to begin with; the layout itself is not changed.
    OdDbPlotSettingsPtr ps = layoutSettings(db, *layout, model);

    // A layout on no device offers the default device.
    std::u16string offered = ps->getPlotCfgName().c_str();
    if (lower(offered) == u"none_device" || lower(offered) == u"none") {
      OvString fallback = manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
      if (!fallback.isEmpty() && lower(fallback.c_str()) != u"none") offered = fallback.c_str();
    }
    std::u16string device = ask(u"Enter an output device name <" + offered + u">: ", offered);
    if (device != ps->getPlotCfgName().c_str() || ps->getCanonicalMediaName().isEmpty())
      if (v->setPlotCfgName(ps.get(), OdString(device)) != eOk) throw Failed{refusedDevice(*v, device)};
    std::u16string paper = ask(u"Enter paper size <" + std::u16string(ps->getCanonicalMediaName().c_str()) + u">: ",
                               ps->getCanonicalMediaName().c_str());
    if (paper != ps->getCanonicalMediaName().c_str()) {
      OdString canonical(paper);
      std::vector<PaperName> papers;  // the refusal says which papers the device has
      // The paper's local name is taken too.
      OdSmartPtr<OvPlPlotConfig> config;
      if (manager->setCurrentConfig(config, OvString(device.c_str())) == Orva::eOk && !config.isNull()) {
        papers = papersOf(*config);
        for (const PaperName& p : papers)
          if (lower(p.local.c_str()) == lower(paper) || lower(p.canonical.c_str()) == lower(paper)) canonical = p.canonical;
      }
      check(v->setCanonicalMediaName(ps.get(), canonical), u"No paper " + paper + u" on " + device + u"." + papersText(papers));
    }
    int rotation = ps->plotRotation();
    bool landscape = askKeyword(u"Enter drawing orientation [Portrait/Landscape] <" +
                                    std::u16string(rotation % 2 ? u"Landscape" : u"Portrait") + u">: ",
                                {u"Portrait", u"Landscape"}, rotation % 2) == 1;
    bool upsideDown = askYes(u"Plot upside down?", rotation >= 2);
    check(v->setPlotRotation(ps.get(), (landscape ? 1 : 0) + (upsideDown ? 2 : 0)), u"Bad rotation.");

    std::vector<std::u16string> areas{u"Display", u"Extents", u"Limits", u"Window", u"Layout"};
    const int types[] = {OdDbPlotSettings::kDisplay, OdDbPlotSettings::kExtents, OdDbPlotSettings::kLimits,
                         OdDbPlotSettings::kWindow, OdDbPlotSettings::kLayout};
    if (model) areas.pop_back();
    size_t area = askKeyword(u"Enter plot area [" + join(areas) + u"] <" + (model ? u"Extents" : u"Layout") + u">: ", areas,
                             model ? 1 : 4);
    check(v->setPlotType(ps.get(), types[area]), u"Bad plot area.");
    if (types[area] == OdDbPlotSettings::kWindow) {
      // The window's corners in drawing units, in either order.
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      ps->getPlotWindowArea(x0, y0, x1, y1);
      askPair(u"Enter lower left corner of window", x0, y0);
      askPair(u"Enter upper right corner of window", x1, y1);
      if (x0 == x1 || y0 == y1) throw Failed{u"The window needs two corners apart in x and in y."};
      check(v->setPlotWindowArea(ps.get(), std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)),
            u"Bad window.");
    }

    // The scale and the offset are in the layout's paper units (a drawing begun in inches keeps inches);
    // the settings hold the offset in millimetres whatever the units.
    const bool inches = ps->plotPaperUnits() == OdDbPlotSettings::kInches;
    const double perUnit = inches ? 25.4 : 1.0;
    // Enter keeps the scale the layout holds, exactly.
    const std::u16string heldScale = scaleText(*ps);
    std::u16string scale = lower(ask(std::u16string(u"Enter plot scale (Plotted ") + (inches ? u"Inches" : u"Millimeters") +
                                     u"=Drawing Units) or [Fit] <" + heldScale + u">: ",
                                     heldScale));
    if (scale == lower(heldScale)) {
      // kept as the layout holds it
    } else if (std::u16string(u"fit").compare(0, scale.size(), scale) == 0) {
      check(v->setUseStandardScale(ps.get(), true), u"Bad scale.");
      check(v->setStdScaleType(ps.get(), OdDbPlotSettings::kScaleToFit), u"Bad scale.");
    } else {
      size_t sep = scale.find_first_of(u"=:");
      std::string a = win::utf16ToUtf8(scale.substr(0, sep)), b = sep == std::u16string::npos ? "1" : win::utf16ToUtf8(scale.substr(sep + 1));
      char* end1 = nullptr;
      char* end2 = nullptr;
      double num = std::strtod(a.c_str(), &end1), den = std::strtod(b.c_str(), &end2);
      if (end1 == a.c_str() || *end1 || end2 == b.c_str() || *end2 || v->setCustomPrintScale(ps.get(), num, den) != eOk)
        throw Failed{u"Bad plot scale " + scale + u"."};
      check(v->setUseStandardScale(ps.get(), false), u"Bad scale.");
    }
    const bool centred = askYes(u"Center the plot?", ps->plotCentered());
    check(v->setPlotCentered(ps.get(), centred), u"Bad centring.");
    if (!centred) {
      // Where the plot lands: from the printable area's lower left as the page is turned, in the paper's
      // units. The settings keep the offset on the paper unturned: a quarter turn swaps x and y.
      const bool turned = ps->plotRotation() % 2 == 1;
      // Only a typed offset is converted: Enter keeps the stored millimetres as they are.
      double ox = 0, oy = 0;
      ps->getPlotOrigin(ox, oy);
      if (turned) std::swap(ox, oy);
      double x = ox / perUnit, y = oy / perUnit;
      if (askPair(u"Enter plot offset (x,y)", x, y)) {
        ox = x * perUnit, oy = y * perUnit;
        if (turned) std::swap(ox, oy);
        check(v->setPlotOrigin(ps.get(), ox, oy), u"Bad plot offset.");
      }
    }
    std::u16string style = ps->getCurrentStyleSheet().c_str();
    std::u16string styleAnswer = ask(u"Enter plot style table name or [.] for none <" + (style.empty() ? u"." : style) + u">: ",
                                     style.empty() ? u"." : style);
    check(v->setCurrentStyleSheet(ps.get(), OdString(styleAnswer == u"." ? u"" : styleAnswer)), u"Bad plot style table.");
    int copies = 1;
    {
      std::u16string c = ask(u"Enter number of copies <1>: ", u"1");
      copies = std::atoi(win::utf16ToUtf8(c).c_str());
      if (copies < 1 || copies > 999) throw Failed{u"Bad number of copies " + c + u"."};
    }
    // The printer must be there before the user is asked for more.
    std::u16string printer;
    printerSettings(ps->getPlotCfgName(), printer);
    std::u16string file;
    if (askYes(u"Write the plot to a file?", false)) {
      const std::u16string fallback = defaultFileName(doc, *layout, printer);
      file = ask(u"Enter file name <" + fallback + u">: ", fallback);
    }
    // The answers kept in the layout are what its next PLOT offers and what PREVIEW shows.
    if (askYes(u"Save changes to page setup?", false)) {
      layout->upgradeOpen();
      layout->copyFrom(ps.get());
    }
    execute(doc, layoutId, *layout, ps, copies, file);
  }

  // The file a plot of the layout to a file is offered: the drawing's and the layout's names, with the
  // extension of what the printer writes.
  static std::u16string defaultFileName(OvApDocument* doc, OdDbLayout& layout, const std::u16string& printer) {
    const winspool::Printer* p = winspool::findPrinter(printer);
    const std::u16string ext = p && p->output == u"png" ? u".png" : u".pdf";
    const std::u16string docName = doc->docTitle() ? doc->docTitle() : u"Drawing";
    return stemOf(docName) + u"-" + std::u16string(layout.getLayoutName().c_str()) + ext;
  }

  // The job on the layout with its settings: to the file when one is named, else where the printer's port
  // sends it.
  void execute(OvApDocument* doc, const OdDbObjectId& layoutId, OdDbLayout& layoutRecord, const OdDbPlotSettingsPtr& ps,
               int copies, const std::u16string& file) {
    OdDbLayout* layout = &layoutRecord;
    std::u16string printer;
    printerSettings(ps->getPlotCfgName(), printer);
    const std::u16string docName = doc->docTitle() ? doc->docTitle() : u"Drawing";

    // The plot information, checked before anything is drawn.
    OdSmartPtr<OvPlPlotConfig> config;
    OvPlPlotInfoPtr info = plotInfoFor(layoutId, ps, config);
    if (config->setPlotToFile(!file.empty()) != Orva::eOk && !file.empty())
      throw Failed{u"The device " + std::u16string(ps->getPlotCfgName().c_str()) + u" cannot plot to a file."};
    validate(*info, *ps, config.get());

    // A table that cannot be read stops the plot before any job begins.
    if (!ps->getCurrentStyleSheet().isEmpty() && OvPlUtils::readTableByFileName(ps->getCurrentStyleSheet()).isNull())
      throw Failed{u"Cannot read the plot style table " + std::u16string(ps->getCurrentStyleSheet().c_str()) + u"."};

    // What a save would file is what the page shows, also inside an automation block that changed it.
    ovedOutputBegins(doc->database());
    // The publish engine prepares the printer and prints the page inside beginDocument; a plot to a
    // file hands the driver "FILE:", which asks for the file: the one given here.
    g_plotFile = file;
    winspool::setOutputFilePrompt(answerOutputFile);
    OvPlPlotPageInfo page;
    const bool toFile = !file.empty();
    auto step = [&](Orva::ErrorStatus s, const char16_t* what) {
      if (s == Orva::eNoSuchDevice) throw Failed{u"The printer " + printer + u" cannot be prepared for the plot."};
      if (s == Orva::eStartDocFailed) {
        if (toFile) throw Failed{unwritable(file)};
        throw Failed{u"The printer " + printer + u" did not start the job."};
      }
      if (s != Orva::eOk) throw Failed{std::u16string(u"The plot stopped at ") + what + u" (" + win::utf8ToUtf16(std::to_string(int(s))) + u")."};
    };
    m_plotBegun = true;
    step(m_engine.beginPlot(nullptr), u"its beginning");
    step(m_engine.beginDocument(*info, OvString(docName.c_str()), nullptr, copies, toFile, OvString(file.c_str())), u"the document");
    if (!m_engine.rendered) throw Failed{m_engine.why.empty() ? u"The printer refused the page." : m_engine.why};
    for (const std::u16string& s : m_engine.skipped) ovPrintf(u"PLOT skipped %s\n", s.c_str());
    // One page a job: the engine's protocol; the engine prints the copies a printer does not make.
    step(m_engine.beginPage(page, *info, true), u"the page");
    step(m_engine.beginGenerateGraphics(), u"the graphics");
    step(m_engine.endGenerateGraphics(), u"the graphics");
    step(m_engine.endPage(), u"the page");
    step(m_engine.endDocument(), u"the document");
    m_engine.endPlot();
    m_plotBegun = false;
    std::vector<std::u16string> written = winspool::writtenFiles();
    ovPrintf(u"Plotted layout %s to %s (%d entities drawn, %d skipped): %s\n", layout->getLayoutName().c_str(),
             ps->getPlotCfgName().c_str(), static_cast<int>(m_engine.drawn), static_cast<int>(m_engine.skipped.size()),
             written.empty() ? u"" : written.back().c_str());
    if (m_engine.drawn == 0) throw NothingDrawn{std::u16string(layout->getLayoutName().c_str())};
  }

  // A spooler's refusal is not told in a message box: the caller hands the reason on.
  void quiet() { m_engine.setTellsRefusal(false); }

  // Whatever way the command leaves, a job it began is ended once; a document the engine did not finish
  // is aborted by the engine.
  ~Job() {
    winspool::setOutputFilePrompt(nullptr);
    g_plotFile.clear();
    if (m_plotBegun) m_engine.endPlot();
  }

private:
  static std::u16string join(const std::vector<std::u16string>& words) {
    std::u16string s;
    for (const std::u16string& w : words) s += (s.empty() ? u"" : u"/") + w;
    return s;
  }
  PlotEngine m_engine;
  bool m_plotBegun = false;
};

// A plot that does not happen fails the command (a script's exit code says so), with the reason.
void plotCommand(OdEdCommandContext*) {
  try {
    Job job;
    job.run();
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why + u" Nothing was plotted."));
  } catch (const NothingDrawn& n) {
    // The blank page is kept (it is what was asked for), but the command does not pass as a plot.
    throw OdError(eInvalidInput, OdString(u"Warning: nothing was drawn on layout " + n.layout + u": the plot is blank."));
  } catch (const Cancelled&) {
    throw OdEdCancel();
  } catch (const OdEdCancel&) {
    throw;
  } catch (const OdError& e) {
    throw OdError(e.code(), OdString(std::u16string(e.description().c_str()) + u" Nothing was plotted."));
  }
}

// The layout with the settings in the preview window, until the user closes it; what it shows is what its
// Print may keep in the layout.
void previewLayout(OvApDocument* doc, const OdDbObjectId& layoutId, OdDbLayout& layout, const OdDbPlotSettingsPtr& ps) {
  OdSmartPtr<OvPlPlotConfig> config;
  OvPlPlotInfoPtr info = plotInfoFor(layoutId, ps, config);
  validate(*info, *ps, config.get());
  ovplHostAppServices()->orvaInternalServices()->setActivePlotSettings(ps);
  std::shared_ptr<OvPlPlotEngine> engine;
  OvPlPlotFactory::createPreviewEngine(engine);
  const std::u16string docName = doc->docTitle() ? doc->docTitle() : u"Drawing";
  ovedOutputBegins(doc->database());
  OvPlPlotPageInfo page;
  Orva::ErrorStatus s = engine->beginPlot(nullptr);
  if (s == Orva::eOk) s = engine->beginDocument(*info, OvString(docName.c_str()));
  // A preview that could not show (its printer not prepared: told already) is no preview.
  const auto* preview = dynamic_cast<const OvPlPlotPreviewEngine*>(engine.get());
  const bool shown = s == Orva::eOk && preview && preview->previewOpen();
  if (s == Orva::eOk) s = engine->beginPage(page, *info, true);
  if (s == Orva::eOk) s = engine->beginGenerateGraphics();
  if (s == Orva::eOk) s = engine->endGenerateGraphics();
  if (s == Orva::eOk) s = engine->endPage();
  if (s == Orva::eOk) s = engine->endDocument();
  engine->endPlot();
  if (s != Orva::eOk)
    throw Failed{u"The preview stopped (" + win::utf8ToUtf16(std::to_string(int(s))) + u")."};
  if (!shown) throw Failed{u"The preview window could not be shown."};
  ovPrintf(u"Previewed layout %s on %s\n", layout.getLayoutName().c_str(), ps->getPlotCfgName().c_str());
}

// The spooler's default printer; empty without one.
std::u16string defaultPrinter() {
  char16_t name[256] = u"";
  DWORD size = 256;
  return GetDefaultPrinterW(name, &size) ? std::u16string(name) : std::u16string();
}

OvPlPlotConfigManager* refreshedConfigurations() {
  OvPlPlotConfigManager* manager = ovplPlotConfigManagerPtr();
  manager->refreshList(OvPlPlotConfigManager::RefreshCode(OvPlPlotConfigManager::kPrinters | OvPlPlotConfigManager::kPlotCfgFiles));
  return manager;
}

bool isModelLayout(OdDbDatabase* db, OdDbLayoutManager* layouts, const OdDbObjectId& layoutId, OdDbLayout& layout) {
  return layout.modelType() || layoutId == layouts->findLayoutNamed(db, OdString(u"Model"));
}

// PREVIEW: the current layout with its own settings in the preview window, until the user closes it.
// Printing from the preview hands the host the command 1003 (its PLOT).
void previewCommand(OdEdCommandContext*) {
  try {
    auto [doc, db, layouts, layoutId] = currentLayout();
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    const std::u16string device = lower(layout->getPlotCfgName().c_str());
    if (device.empty() || device == u"none_device" || device == u"none")
      throw Failed{u"The layout " + std::u16string(layout->getLayoutName().c_str()) +
                   u" keeps no output device: give it one with PLOT, answering Yes to \"Save changes to page setup?\"."};
    refreshedConfigurations();
    previewLayout(doc, layoutId, *layout, layoutSettings(db, *layout, isModelLayout(db, layouts, layoutId, *layout)));
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why + u" Nothing was previewed."));
  }
}

// The host view's plot (mode 0), preview (1) and plot to file (2), as the automation server asks them: each
// layout named (none: the current one) with its own plot settings, or with the plot library's active
// settings when not from the layout (the layout's when there are none), run as PLOT and PREVIEW run them
// but without a question; a layout on no device takes the default device. Several layouts to one file
// name: the first takes the name, each further one the name with its layout's. False when a layout was
// not plotted (said on the command line, and in failure); the others still are. No message box waits
// for a user: the caller is a client program.
bool viewPlot(OvApDocument* doc, const std::vector<std::u16string>& names, bool fromLayout, int mode,
              const std::u16string& file, std::u16string& failure) {
  failure.clear();
  if (!doc || !doc->database()) return false;
  // Said on the command line and kept for the caller, one line a layout.
  auto fail = [&](const std::u16string& line) {
    ovPrintf(u"%s\n", line.c_str());
    failure += (failure.empty() ? u"" : u"\n") + line;
  };
  OdDbDatabase* db = doc->database();
  OdDbLayoutManager* layouts = db->appServices()->layoutManager();
  std::vector<std::u16string> wanted = names;
  if (wanted.empty()) {
    try {
      auto current = currentLayout();
      OdDbLayoutPtr layout = current.layoutId.safeOpenObject();
      wanted.push_back(layout->getLayoutName().c_str());
    } catch (const Failed& f) {
      fail(f.why + u" Nothing was plotted.");
      return false;
    }
  }
  bool all = true;
  for (size_t i = 0; i < wanted.size(); ++i) {
    const std::u16string& name = wanted[i];
    try {
      layouts->ensureLayouts(db);
      const OdDbObjectId layoutId = layouts->findLayoutNamed(db, OdString(name));
      if (layoutId.isNull()) throw Failed{u"No layout " + name + u"."};
      OdDbLayoutPtr layout = layoutId.safeOpenObject();
      const bool model = isModelLayout(db, layouts, layoutId, *layout);
      OvPlPlotConfigManager* manager = refreshedConfigurations();
      OdDbPlotSettingsPtr ps = layoutSettings(db, *layout, model);
      if (!fromLayout) {
        const OdDbPlotSettingsPtr& active = ovplHostAppServices()->orvaInternalServices()->activePlotSettings();
        if (!active.isNull()) {
          OdDbPlotSettingsPtr copy = OdDbPlotSettings::createObject();
          copy->copyFrom(active.get());
          copy->setDatabase(db);
          copy->setModelType(model);
          ps = copy;
        }
      }
      OdDbPlotSettingsValidator* v = db->appServices()->plotSettingsValidator();
      if (!v) throw Failed{u"The plot settings cannot be checked."};
      const std::u16string device = ps->getPlotCfgName().c_str();
      if (lower(device) == u"none_device" || lower(device) == u"none" || device.empty()) {
        std::u16string fallback = manager->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice).c_str();
        if (fallback.empty() || lower(fallback) == u"none") fallback = defaultPrinter();
        if (fallback.empty() || v->setPlotCfgName(ps.get(), OdString(fallback)) != eOk)
          throw Failed{u"The layout " + name + u" has no output device."};
      } else if (ps->getCanonicalMediaName().isEmpty() && v->setPlotCfgName(ps.get(), OdString(device)) != eOk) {
        throw Failed{refusedDevice(*v, device)};
      }
      if (mode == 1) {
        previewLayout(doc, layoutId, *layout, ps);
        continue;
      }
      const std::u16string target = mode == 2 ? ovViewPlotFileName(file, name, i) : std::u16string();
      Job job;
      job.quiet();
      job.execute(doc, layoutId, *layout, ps, 1, target);
    } catch (const Failed& f) {
      fail(f.why + u" Nothing was plotted.");
      all = false;
    } catch (const NothingDrawn& n) {
      fail(u"Warning: nothing was drawn on layout " + n.layout + u": the plot is blank.");
      all = false;
    } catch (const Cancelled&) {
      fail(u"The plot of layout " + name + u" was cancelled. Nothing was plotted.");
      all = false;
    } catch (const OdError& e) {
      fail(std::u16string(e.description().c_str()) + u" Nothing was plotted.");
      all = false;
    }
  }
  return all;
}

class OrvaHostPlotModule : public OdRxModule {
public:
  void initApp() override {
    // The plot library's classes and the plot-settings validator the settings are checked with.
    // The plot system starts with the module (its classes, reactors and default device); the classes it
    // leaves to their users are registered here and go again with the module.
    try {
      OvPlSystem::initialize();
      m_system = true;
    } catch (const OdError& e) {
      ovPrintf(u"The plot system did not start: %s\n", e.description().c_str());
    }
    m_registered.clear();
    auto init = [&](OdRxClass* (*desc)(), void (*rxInit)(), void (*rxUninit)()) {
      if (desc()) return;
      rxInit();
      m_registered.push_back(rxUninit);
    };
    init(&OvPlObject::desc, &OvPlObject::rxInit, &OvPlObject::rxUninit);
    init(&OvPlPlotConfig::desc, &OvPlPlotConfig::rxInit, &OvPlPlotConfig::rxUninit);
    init(&OvPlPlotConfigInfo::desc, &OvPlPlotConfigInfo::rxInit, &OvPlPlotConfigInfo::rxUninit);
    init(&OvPlPlotInfo::desc, &OvPlPlotInfo::rxInit, &OvPlPlotInfo::rxUninit);
    init(&OvPlPlotPageInfo::desc, &OvPlPlotPageInfo::rxInit, &OvPlPlotPageInfo::rxUninit);
    m_validator = odrxDynamicLinker()->loadModule(OdString(u"OrvaPlotSettingsValidator.orx"), false);
    // The engine asks the plotter-configuration editor for every device's printer and settings.
    m_pc3Editor = odrxDynamicLinker()->loadModule(OdString(u"OrvaPC3Editor.orx"), false);
    CommandUtils::registerCommand(u"ORVA_PLOT", u"PLOT", u"PLOT", OdEdCommand::kModal, plotCommand, this);
    CommandUtils::registerCommand(u"ORVA_PLOT", u"PREVIEW", u"PREVIEW", OdEdCommand::kModal, previewCommand, this);
    ovhost::setViewPlotter(viewPlot);
  }
  void uninitApp() override {
    ovhost::setViewPlotter(nullptr);
    odedRegCmds()->removeGroup(u"ORVA_PLOT");
    m_pc3Editor.release();
    m_validator.release();
    for (auto it = m_registered.rbegin(); it != m_registered.rend(); ++it) (*it)();
    m_registered.clear();
    if (m_system) {
      try {
        OvPlSystem::uninitialize();
      } catch (const OdError&) {
      }
      m_system = false;
    }
  }

private:
  OdRxModulePtr m_validator, m_pc3Editor;
  std::vector<void (*)()> m_registered;
  bool m_system = false;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OrvaHostPlotModule)
