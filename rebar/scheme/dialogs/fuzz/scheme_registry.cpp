// The scheme dialogs' four settings sections over arbitrary registry values: the input gives each value a
// kind (none, text, binary of any size) and its bytes. A number is taken only from a binary value of its
// width, a flag only from 4 bytes, and every text stays within its field.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "SchemeRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Once the data runs out every read gives 0, so a short input still makes a full run: the values
// left over get kind 0 and nothing is stored for them. Pass it by reference, since each read moves
// `at`.
struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
};

// Aborts instead of returning an error, so that the fuzzer records the input as a crash.
void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "scheme settings: %s\n", what);
  std::abort();
}

// What the input stored under one name: its kind and, for a binary, its size.
struct Stored {
  int kind = 0;  // 0 none, 1 text, 2 binary
  // Stays 0 for a text, as does `first`; only a binary fills them.
  size_t size = 0;
  uint8_t first = 0;
};

Stored storeOne(TzRegistry& registry, Input& in, const char16_t* name) {
  Stored s;
  s.kind = in.byte() % 3;
  if (s.kind == 1) {
    // Either a short text of 0 to 255 characters or a long one of 200 to 710, to overrun the
    // fields. The characters run from 0x20 to 0x7E, so no zero cuts the text early.
    std::u16string text(in.byte() % 2 ? in.byte() : 2 * in.byte() + 200, u'x');
    for (char16_t& c : text) c = char16_t(0x20 + in.byte() % 0x5F);
    registry.SetTzString(name, text.c_str());
  } else if (s.kind == 2) {
    // 0 to 11 bytes: the widths 4 and 8 that the checks accept, and sizes around them.
    std::string bytes(in.byte() % 12, '\0');
    for (char& b : bytes) b = static_cast<char>(in.byte());
    s.size = bytes.size();
    s.first = s.size ? static_cast<uint8_t>(bytes[0]) : 0;
    registry.SetTzBin(name, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  return s;
}

// Gives `room` itself when no terminator lies within it, without reading further.
size_t Length(const char16_t* text, size_t room) {
  size_t n = 0;
  while (n < room && text[n]) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
  // Runs once per process. The process id in the path keeps parallel fuzzers from sharing a
  // registry file.
  static const bool ready = [] {
    static const std::string path = "/tmp/fuzz-scheme-registry-" + std::to_string(::getpid()) + ".db";
    win::registrySetPath(path);
    std::atexit([] { std::remove(path.c_str()); });
    return LoadLibraryW(regDll.c_str()) != nullptr;
  }();
  if (!ready) return 0;
  Input in{data, size};
  TzRegistry registry(0, regDll.c_str());
  // The checks below address this table by position (0, 1, 2 and 9), so a new row belongs at the
  // end.
  struct Value {
    const char16_t* section;
    const char16_t* name;
  } values[] = {{u"SummaryParam", u"BarsFrom"},   {u"SummaryParam", u"DrawOnce"},   {u"SummaryParam", u"PrimDir"},
                {u"SchemeParam", u"SegTStyle"},   {u"SchemeParam", u"RadMask"},     {u"SchemeParam", u"Mask_CSN"},
                {u"SchemeParam", u"Height"},      {u"SchemeParam", u"BubMain"},     {u"SchemeObliqueParam", u"LineType"},
                {u"SchemeObliqueParam", u"LWEIGHT"}, {u"DataIteming", u"NumTStyle"}, {u"DataIteming", u"BubDiamType"}};
  Stored stored[std::size(values)];
  for (size_t i = 0; i < std::size(values); ++i) {
    if (!registry.openTzKey(kSchemeRegistryKey, values[i].section)) return 0;
    stored[i] = storeOne(registry, in, values[i].name);
    registry.CloseTzKey();
  }
  SchemeData d;
  SchemeSettings s;
  SchemeLineSettings l;
  TZDataItemingBar items;
  const SchemeData d0;
  const SchemeLineSettings l0;
  ReadSchemeRegistry(registry, in.byte() % 5, d, s, l, items);

  auto exact = [&stored](size_t i, size_t width) { return stored[i].kind == 2 && stored[i].size == width; };
  // One-sided: with the right width any value passes, otherwise the default must survive.
  check(exact(0, 4) || d.BarsFrom == d0.BarsFrom, "BarsFrom from its 4 bytes only");
  // Checked both ways: the bytes 00 01 00 00 must read as false, since only the first counts.
  check(exact(1, 4) ? d.DrawOnce == (stored[1].first != 0) : d.DrawOnce == d0.DrawOnce, "DrawOnce from its first byte");
  check(exact(2, 8) || d.PrimDir == d0.PrimDir, "PrimDir from its 8 bytes only");
  check(exact(9, 4) || l.LWEIGHT == l0.LWEIGHT, "LWEIGHT from its 4 bytes only");
  check(Length(s.SegTStyle, kSchemeTextChars) <= kSchemeNameCopy, "SegTStyle within its room");
  check(Length(l.LineType, kSchemeTextChars) <= kSchemeNameCopy, "LineType within its room");
  for (const char16_t* mask : {s.RadMask, s.Mask, s.MaskEx})
    check(Length(mask, kSchemeTextChars) < kSchemeTextChars, "a mask terminated in its field");
  const char16_t* style = items.getTextStyleNumItem();
  // The room is one more than the limit, so an overlong name measures too long instead of being
  // capped at a passing length.
  check(!style || Length(style, kSchemeNameCopy + 1) <= kSchemeNameCopy, "NumTStyle within its room");

  // Kind 0 writes nothing, so a value left from this input would contradict the next one's
  // `stored` table.
  for (const char16_t* section : {u"SummaryParam", u"SchemeParam", u"SchemeObliqueParam", u"DataIteming"})
    registry.deleteTzKey(kSchemeRegistryKey, section);
  return 0;
}
