// The canonical paper names by Windows paper number, with each paper's units.
#include "PaperNames.h"

namespace {
const char* const kNames[kPaperNameCount] = {
    "", "Letter", "Letter Small", "Tabloid", "Ledger", "Legal", "Statement", "Executive", "A3", "A4", "A4 Small",
    "A5", "B4 (JIS)", "B5 (JIS)", "Folio", "Quarto", "10x14", "11x17", "Note", "Envelope #9", "Envelope #10",
    "Envelope #11", "Envelope #12", "Envelope #14", "C size sheet", "D size sheet", "E size sheet", "Envelope DL",
    "Envelope C5", "Envelope C3", "Envelope C4", "Envelope C6", "Envelope C65", "Envelope B4", "Envelope B5",
    "Envelope B6", "Envelope", "Envelope Monarch", "6 3/4 Envelope", "US Std Fanfold", "German Std Fanfold",
    "German Legal Fanfold", "B4 (ISO)", "Japanese Postcard", "9x11", "10x11", "15x11", "Envelope Invite",
    "Reserved48", "Reserved49", "Letter Extra", "Legal Extra", "Tabloid Extra", "A4 Extra", "Letter Transverse",
    "A4 Transverse", "Letter Extra Transverse", "Super A", "Super B", "Letter Plus", "A4 Plus", "A5 Transverse",
    "B5 (JIS) Transverse", "A3 Extra", "A5 Extra", "B5 (ISO) Extra", "A2", "A3 Transverse", "A3 Extra Transverse",
    "Japanese Double Postcard", "A6", "Japanese Envelope Kaku #2", "Japanese Envelope Kaku #3",
    "Japanese Envelope Chou #3", "Japanese Envelope Chou #4", "Letter Rotated", "A3 Rotated", "A4 Rotated",
    "A5 Rotated", "B4 (JIS) Rotated", "B5 (JIS) Rotated", "Japanese Postcard Rotated",
    "Double Japan Postcard Rotated", "A6 Rotated", "Japan Envelope Kaku #2 Rotated",
    "Japan Envelope Kaku #3 Rotated", "Japan Envelope Chou #3 Rotated", "Japan Envelope Chou #4 Rotated",
    "B6 (JIS)", "B6 (JIS) Rotated", "12x11", "Japan Envelope You #4", "Japan Envelope You #4 Rotated", "PRC 16K",
    "PRC 32K", "PRC 32K(Big)", "PRC Envelope #1", "PRC Envelope #2", "PRC Envelope #3", "PRC Envelope #4",
    "PRC Envelope #5", "PRC Envelope #6", "PRC Envelope #7", "PRC Envelope #8", "PRC Envelope #9",
    "PRC Envelope #10", "PRC 16K Rotated", "PRC 32K Rotated", "PRC 32K(Big) Rotated", "PRC Envelope #1 Rotated",
    "PRC Envelope #2 Rotated", "PRC Envelope #3 Rotated", "PRC Envelope #4 Rotated", "PRC Envelope #5 Rotated",
    "PRC Envelope #6 Rotated", "PRC Envelope #7 Rotated", "PRC Envelope #8 Rotated", "PRC Envelope #9 Rotated",
    "PRC Envelope #10 Rotated"};

bool millimetres(int n) {
  return (n >= 8 && n <= 13) || n == 15 || (n >= 27 && n <= 36) || n == 42 || n == 43 || n == 47 || n == 55 ||
         n == 57 || n == 58 || (n >= 60 && n <= 70) || (n >= 76 && n <= 83) || n == 88 || n == 89 || n >= 93;
}
}  // namespace

const PaperName& paperName(int number) {
  // Built when the library loads; never changes.
  static const struct Table {
    PaperName entries[kPaperNameCount];
    Table() {
      for (int i = 0; i < kPaperNameCount; ++i) entries[i] = PaperName{millimetres(i) ? 1 : 0, OdString(kNames[i])};
    }
  } table;
  return table.entries[number];
}
