// The masks a drawing keeps (LoadSchemeMasks) over random xrecord chains: each group is a byte choosing
// its code (1, 2, 90, 91, 70 or 999 by its value mod 6), then for a text a byte n and 2n bytes taken two by two
// as characters, for a number four bytes. The settings read must stay terminated, and stored back and loaded
// again they give the same values.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "OdaKit.h"
#include "PvReoBaseExports.h"
#include "RxDynamicLinker.h"
#include "SchemeMasks.h"
#include "SchemeRecords.h"

namespace {
OdResBufPtr ChainOf(const uint8_t* data, size_t size) {
  static const int kCodes[] = {1, 2, 90, 91, 70, 999};
  OdResBufPtr head, tail;
  size_t at = 0;
  while (at < size) {
    const int code = kCodes[data[at++] % 6];
    OdResBufPtr rb = OdResBuf::newRb(code);
    if (code == 90 || code == 91 || code == 70) {
      int32_t v = 0;
      const size_t n = std::min<size_t>(4, size - at);
      std::memcpy(&v, data + at, n);
      at += n;
      if (code == 70) rb->setInt16(static_cast<OdInt16>(v));
      else rb->setInt32(v);
    } else {
      const size_t chars = at < size ? size_t(data[at++]) * 2 : 0;
      std::u16string text;
      for (size_t i = 0; i < chars && at + 1 < size; ++i, at += 2)
        text += static_cast<char16_t>(data[at] | (data[at + 1] << 8));
      rb->setString(OdString(text.c_str()));
    }
    if (tail.isNull()) head = rb;
    else tail->setNext(rb.get());
    tail = rb;
  }
  return head;
}

bool Terminated(const char16_t (&text)[kSchemeTextChars]) {
  for (char16_t c : text)
    if (c == u'\0') return true;
  return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    odInitialize(nullptr);
    odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
    return true;
  }();
  (void)started;
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr masks = OdDbDictionary::createObject();
    named->setAt(OdString(u"YlRc_SummaryDict"), masks.get());
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    masks->setAt(SchemeMaskEntryName(getConcreteStandard()), record.get());
    const OdResBufPtr chain = ChainOf(data, size);
    record->setFromRbChain(chain.get(), db.get());
  }
  SchemeSettings s;
  LoadSchemeMasks(&s, db.get());
  if (!Terminated(s.Mask) || !Terminated(s.MaskEx)) __builtin_trap();
  StoreSchemeMasks(&s, db.get());
  SchemeSettings back;
  LoadSchemeMasks(&back, db.get());
  // Stored, all four are there; an empty mask stays out.
  if (s.Mask[0] && s.MaskEx[0] && !back.MasksFromDrawing) __builtin_trap();
  if (back.BubMain != s.BubMain || back.BubEx != s.BubEx) __builtin_trap();
  if (std::u16string(back.Mask) != std::u16string(s.Mask)) __builtin_trap();
  return 0;
}
