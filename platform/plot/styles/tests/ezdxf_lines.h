// A plot-style table in the lines tests/ezdxf_tables.py prints for what ezdxf reads, so that a test
// compares both sides line by line.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "OvPsPlotStyleServices.h"
#include "win/text.h"

namespace pstest {

inline std::filesystem::path ezdxfScriptFolder() {
  return std::filesystem::path(ORVA_SOURCE_DIR) / "platform/plot/styles/tests";
}

inline std::string narrow(const OdString& s) { return win::utf16ToUtf8(s.c_str()); }

// What a table holds, as the script prints it.
inline std::vector<std::string> linesOf(const OvPsPlotStyleTablePtr& t) {
  std::vector<std::string> out;
  out.push_back(win::formatNarrow("table description=%s scale=%.1f apply=%d units=%d", narrow(t->description()).c_str(),
                                  t->scaleFactor(), t->isApplyFactor() ? 1 : 0,
                                  t->isDisplayCustomLineweightUnits() ? 1 : 0));
  std::string weights = "weights ";
  for (OdUInt32 i = 0; i < t->lineweightSize(); ++i)
    weights += win::formatNarrow(i ? ",%.2f" : "%.2f", t->getLineweightAt(i));
  out.push_back(weights);
  for (OdUInt32 i = 0; i < t->plotStyleSize(); ++i) {
    const OvPsPlotStylePtr s = t->getPlotStyleAt(i);
    OvPsPlotStyleData d;
    s->getData(d);
    const uint32_t rgb = d.color & 0xFFFFFFu;
    const std::string color =
        rgb == 0xFFFFFFu ? "none" : win::formatNarrow("%u,%u,%u", rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
    out.push_back(win::formatNarrow("style %s color=%s lw=%d screen=%d ppen=%d vpen=%d lt=%d fill=%d end=%d join=%d",
                                    narrow(s->name()).c_str(), color.c_str(), static_cast<int>(d.lineweight),
                                    d.screen, d.physicalPenNumber, d.virtualPenNumber, d.linetype, d.fillStyle,
                                    d.endStyle, d.joinStyle));
  }
  return out;
}

// The script's output split by its "file <name>" lines: each file's lines under its name.
inline std::map<std::string, std::vector<std::string>> linesPerFile(const std::filesystem::path& output) {
  std::map<std::string, std::vector<std::string>> parts;
  std::ifstream in(output);
  std::string line, file;
  while (std::getline(in, line)) {
    if (line.rfind("file ", 0) == 0)
      file = line.substr(5);
    else
      parts[file].push_back(line);
  }
  return parts;
}

}  // namespace pstest
