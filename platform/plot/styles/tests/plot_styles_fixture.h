// The plot-style services as their callers reach them (the module loaded by file name), and table files
// in memory: written, read, their body text, and files made from a body text.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "OdaKit.h"
#include "OvPsPlotStyleServices.h"
#include "PlotStyleFile.h"
#include "RxDynamicLinker.h"

namespace pstest {

inline const OdString kModule(u"OrvaPlotStyleServices.orx");

class PlotStyles : public ::testing::Test {
protected:
  static void SetUpTestSuite() { odInitialize(nullptr); }
  static void TearDownTestSuite() { odUninitialize(); }
  void SetUp() override {
    services = OvPsPlotStyleServices::cast(odrxDynamicLinker()->loadModule(kModule, false).get());
    ASSERT_FALSE(services.isNull());
  }
  void TearDown() override {
    services.release();
    odrxDynamicLinker()->unloadModule(kModule);
  }

  std::string write(OvPsPlotStyleTable* table) {
    OdMemoryStreamPtr s = OdMemoryStream::createNew();
    services->savePlotStyleTable(s.get(), table);
    std::string bytes(static_cast<size_t>(s->length()), '\0');
    s->rewind();
    s->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    return bytes;
  }
  OvPsPlotStyleTablePtr read(const std::string& bytes) {
    OdMemoryStreamPtr s = OdMemoryStream::createNew();
    s->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
    s->rewind();
    return services->loadPlotStyleTable(s.get());
  }

  OvPsPlotStyleServicesPtr services;
};

inline uint32_t le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The body text of a file written here.
inline std::string bodyOf(const std::string& file) {
  std::string body(le32(file, 52), '\0');
  uLongf n = body.size();
  if (file.size() < 60 || uncompress(reinterpret_cast<Bytef*>(body.data()), &n,
                                     reinterpret_cast<const Bytef*>(file.data() + 60), le32(file, 56)) != Z_OK)
    return "<not a table file>";
  body.resize(n);
  return body;
}

// A file of that body, with the head of the kind (the lengths as stated, or the true ones).
inline std::string fileOf(const std::string& body, bool colorDependent = true, int64_t statedU = -1,
                          int64_t statedC = -1) {
  std::string packed(compressBound(body.size()), '\0');
  uLongf n = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &n, reinterpret_cast<const Bytef*>(body.data()), body.size());
  packed.resize(n);
  OvPsFileHead head{};
  std::memcpy(head.text, colorDependent ? "PIAFILEVERSION_2.0,CTBVER1,compress\r\npmzlibcodec"
                                        : "PIAFILEVERSION_2.0,STBVER1,compress\r\npmzlibcodec", 48);
  const uint8_t mark[2][4] = {{0x20, 0x2E, 0x5A, 0x74}, {0x31, 0xB1, 0x48, 0x49}};
  std::memcpy(head.mark, mark[colorDependent], 4);
  head.lengths.uncompressed = statedU < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(statedU);
  head.lengths.compressed = statedC < 0 ? static_cast<uint32_t>(packed.size()) : static_cast<uint32_t>(statedC);
  return std::string(reinterpret_cast<const char*>(&head), sizeof head) + packed;
}

inline OvPsPlotStyleData dataOf(const OvPsPlotStylePtr& style) {
  OvPsPlotStyleData d;
  style->getData(d);
  return d;
}

}  // namespace pstest
