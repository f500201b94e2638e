// Printers built in code for the plot library's tests, and a test command that answers for plotter
// configuration files as the configuration editor will.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "DbResBuf.h"
#include "EdCommandStack.h"
#include "OvPlPlotConfigManager.h"
#include "OvPlPrinterInfo.h"
#include "OvPlotTools.h"
#include "print/winspool.h"

namespace plottest {

inline winspool::Paper paper(int16_t number, const char16_t* name, int32_t w, int32_t h, bool landscapeOnly = false) {
  winspool::Paper p;
  p.number = number;
  p.name = name;
  p.width = w;
  p.height = h;
  p.landscapeOnly = landscapeOnly;
  return p;
}

// "Office": Letter (a form), A4 without a form, paper 300 and the user paper 256; 300 dpi, offsets of
// 4.2 and 5.0 mm; its default paper A4.
inline winspool::Printer office() {
  winspool::Printer p;
  p.name = u"Office";
  p.driver = u"Orva Laser";
  p.port = u"FILE:";
  p.location = u"Room 2";
  p.comment = u"First floor";
  p.server = u"\\\\srv";
  p.dpi = 300;
  p.offsetX = 42;
  p.offsetY = 50;
  p.papers = {paper(1, u"Letter", 2159, 2794), paper(9, u"A4", 2100, 2970), paper(300, u"Big", 6000, 8000),
              paper(256, u"Custom", 1000, 1000)};
  p.forms = {u"Letter"};
  p.defaultPaper = 9;
  p.isDefault = true;
  return p;
}

// Stored plotter configurations: file name -> (printer name, settings image).
inline std::map<std::u16string, std::pair<std::u16string, std::vector<uint8_t>>>& storedConfigs() {
  static std::map<std::u16string, std::pair<std::u16string, std::vector<uint8_t>>> m;
  return m;
}
inline int& pc3Runs() {
  static int n = 0;
  return n;
}

inline void pc3GetDevMode(OdEdCommandContext* context) {
  ++pc3Runs();
  OdResBufPtr device = OdResBuf::cast(context->arbitraryData(u"deviceName").get());
  if (device.isNull()) return;
  std::u16string name = device->getString().str();
  for (auto& c : name) c = static_cast<char16_t>(std::towlower(c));
  auto it = storedConfigs().find(name);
  OdResBufPtr result = OdResBuf::newRb(290);
  result->setBool(it != storedConfigs().end());
  context->setArbitraryData(u"result", result.get());
  if (it == storedConfigs().end()) return;
  context->setArbitraryData(u"printerName", OdResBuf::newRb(OdResBufType::kRtString, OdString(it->second.first)).get());
  OdResBufPtr devMode = OdResBuf::newRb(310);
  OdArray<OdUInt8> bytes;
  for (uint8_t b : it->second.second) bytes.append(b);
  devMode->setBinaryChunk(bytes);
  context->setArbitraryData(u"devMode", devMode.get());
}

class PlotTest : public ::testing::Test {
protected:
  void SetUp() override {
    winspool::setPrinters({office()});
    OvPlPrinterInfo::resetCache();
    if (odedRegCmds()->lookupCmd(u"_PC3GETDEVMODE").isNull())
      odedRegCmds()->addCommand(u"PLOT_TESTS", u"PC3GETDEVMODE", u"PC3GETDEVMODE", 0, pc3GetDevMode);
    storedConfigs().clear();
    m_defaultDevice = ovplPlotConfigManagerPtr()->getStdConfigName(OvPlPlotConfigManager::kDefaultDevice);
    m_defaultPrinter = CUserPreference::s_DefaultPrinterName.value();
  }
  // The configuration manager and the user's preferences live as long as the process: the default device
  // one test chose must not be the next test's.
  void TearDown() override {
    ovplPlotConfigManagerPtr()->setStdConfigName(OvPlPlotConfigManager::kDefaultDevice, m_defaultDevice);
    CUserPreference::s_DefaultPrinterName = m_defaultPrinter.c_str();
    OvPlPrinterInfo::resetCache();
  }

private:
  OvString m_defaultDevice;
  std::u16string m_defaultPrinter;
};

}  // namespace plottest
