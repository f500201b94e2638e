// Colour-book files of any bytes: the header, then the pages, then every entry looked up as the colour
// dialog does.
#include <cstdint>

#include "ColorBooks.h"
#include "fuzz_files.h"
#include "win/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzzFile("in.acb", data, size);
  CFileColorBook book(1, CString(win::windowsPath(file)));
  if (book.LoadHeader() && book.LoadContent()) {
    const int n = book.GetCount();
    for (int i = 0; i < n; ++i) {
      ColorBookEntry* entry = book.GetEntry(i);
      book.FindPageOfEntry(entry->id);
      book.FindEntryByName(entry->name.GetString());
    }
    book.Clear();
    book.LoadContent();
  }
  return 0;
}
