// The plot settings record read from arbitrary registry values: each text value present or not, of any
// type and length, and the two device-settings values of any size with sizes of their own choosing. The
// record's texts must stay terminated in their fields, device settings must hold what their sizes claim,
// and what is read writes back and reads again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "PlotCfg.h"
#include "fuzz_input.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "plot settings: %s\n", what);
  std::abort();
}

const char16_t* const kTexts[] = {u"Version",  u"Units",      u"Origin",       u"Size",     u"Rotate",
                                  u"Hide",     u"PenWidth",   u"Scale",        u"PlotFile", u"FillAdjust",
                                  u"OptimizeLevel", u"Color-1", u"Color-2",    u"PrintArea", u"OnlyWindowArea",
                                  u"FromX",    u"ToY",        u"View",         u"Header",   u"Footer",
                                  u"PlotStampOn", u"CenterOnPage", u"StyleSheet", u"PlotCfg", u"PrinterName"};

void store(HKEY key, const char16_t* name, DWORD type, const std::string& bytes) {
  RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size()));
}

void terminated(const char16_t* field, size_t capacity, const char* what) {
  check(win::lengthBounded(field, capacity) < capacity, what);
}

void checkRecord(const PlotCfg& cfg) {
  terminated(cfg.m_hide, PlotCfg::kShortText, "hide");
  terminated(cfg.m_size, PlotCfg::kShortText, "size");
  terminated(cfg.m_fillAdjust, PlotCfg::kShortText, "fill adjust");
  terminated(cfg.m_plotFile, PlotCfg::kPlotFileText, "plot file");
  terminated(cfg.m_view, PlotCfg::kLongText, "view");
  terminated(cfg.m_header, PlotCfg::kLongText, "header");
  terminated(cfg.m_footer, PlotCfg::kLongText, "footer");
  check(cfg.m_pens.size() == PlotCfg::kPens, "pen count");
  if (const DEVMODEW* d = cfg.devMode()) {
    check(d->dmSize >= 1 && d->dmSize <= 439, "public size");
    check(d->dmDriverExtra <= 15999, "private size");
    // Every byte the sizes claim, and the whole DEVMODEW, can be read.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(d);
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < std::max<size_t>(sizeof(DEVMODEW), size_t(d->dmSize) + d->dmDriverExtra); ++i)
      sum = uint8_t(sum + bytes[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    static const std::string path = "/tmp/fuzz-plot-config-" + std::to_string(::getpid()) + ".db";
    win::registrySetPath(path);
    winspool::setPrinters({});
    std::atexit([] {
      for (const char* end : {"", "-wal", "-shm"}) std::remove((path + end).c_str());
    });
    return true;
  }();
  (void)ready;
  static const std::u16string keyPath = PlotCfg::registryKeyPath().c_str();
  if (keyPath.empty()) return 0;
  FuzzInput in{data, size};
  RegDeleteTreeW(HKEY_CURRENT_USER, keyPath.c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return 0;
  for (const char16_t* name : kTexts) {
    const uint8_t choice = in.byte();
    if (choice % 3 == 0) continue;
    // Mostly texts near the fields' widths; now and then long or of another type.
    const size_t length = choice % 7 == 0 ? size_t(in.byte()) * 4 : in.byte();
    store(key, name, choice % 11 == 0 ? REG_BINARY : REG_SZ, in.bytes(length));
  }
  const uint8_t device = in.byte();
  if (device % 4) {
    std::string pub = in.bytes(size_t(in.byte()) * 4);
    // Sizes of the input's choosing at their places, where the value reaches them.
    if ((device & 4) && pub.size() >= 72) {
      pub[68] = char(in.byte());
      pub[69] = char(in.byte() % 2);
      pub[70] = char(in.byte());
      pub[71] = char(in.byte() % 4);
    }
    store(key, u"PrinterSettingsPublic", REG_BINARY, pub);
    if (device & 8) store(key, u"PrinterSettingsPrivate", REG_BINARY, in.bytes(size_t(in.byte()) * 2));
  }
  RegCloseKey(key);

  PlotCfg cfg;
  check(cfg.readPlotConfigFromReg() == 5100, "read status");
  checkRecord(cfg);
  DEVMODEW out = {};
  const std::string caller = in.bytes(sizeof(DEVMODEW));
  std::memcpy(&out, caller.data(), caller.size());
  out.dmDriverExtra = 0;
  out.dmSize = sizeof(DEVMODEW);
  cfg.getDevMode(&out);
  check(out.dmSize == sizeof(DEVMODEW) && out.dmDriverExtra == 0, "caller's sizes");

  // What was read goes back and reads the same.
  if (device & 16) {
    check(cfg.writePlotConfigToReg() == 5100, "write status");
    PlotCfg again;
    check(again.readPlotConfigFromReg() == 5100, "read again");
    checkRecord(again);
    check(std::u16string(again.m_plotFile) == cfg.m_plotFile && std::u16string(again.m_view) == cfg.m_view,
          "texts read back");
    check((again.devMode() == nullptr) == (cfg.devMode() == nullptr), "device settings read back");
    if (cfg.devMode())
      check(std::memcmp(again.devMode(), cfg.devMode(), cfg.devMode()->dmSize + cfg.devMode()->dmDriverExtra) == 0,
            "device bytes read back");
  }
  return 0;
}
