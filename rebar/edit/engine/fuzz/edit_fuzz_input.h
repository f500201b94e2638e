// The edit engine's fuzz targets: their input read as bytes and doubles (zeros once it runs out), and the kit
// started once (the seed replay runner does not call LLVMFuzzerInitialize, so each run starts it too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "OdaKit.h"

struct EditFuzzReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  double real() {
    double v = 0.0;
    if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
    at += sizeof v;
    return v;
  }
};

inline void StartEditFuzzKit() {
  static bool started = false;
  if (started) return;
  started = true;
  odInitialize(nullptr);
}
