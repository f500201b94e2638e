// The lists' remembered column widths and sort order from registry values of any type, size and content:
// a width read is a column's width the list can take, and sorting by whatever column and direction were
// read keeps every row.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "DbSymbolTable.h"
#include "LayerListCtrl.h"
#include "OvHost.h"
#include "ui/listsort.h"
#include "win/registry.h"

namespace {

// The input's values are written under the host's user key joined with this path, while
// LoadColumnWidths, LoadSortState and SaveColumnWidths are handed this path alone.
const char16_t* const kKey = u"Explorer\\Layers";
constexpr int kColumns = 13;

// Built once and reused by each input. The rows carry ids of layer records in db, so the database
// has to live as long as the list.
struct Fixture {
  OdDbDatabasePtr db;
  CWnd owner;
  CListCtrl list;
};

Fixture& fixture() {
  static Fixture* made = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("orva-fuzz-explists-" + std::to_string(::getpid()) + ".db");
    // The process id in the name gives fuzzers running side by side separate registries; the path
    // is set before any registry call is made.
    win::registrySetPath(file.string());
    // Held on the heap and not deleted, so the exit handler, which captures nothing, can still
    // read the path.
    static const std::filesystem::path* const kept = new std::filesystem::path(file);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove(*kept, error);
    });
    auto* f = new Fixture;
    f->db = OdDbDatabase::create();
    f->owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 600, 200, nullptr, nullptr);
    f->list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 600, 200), &f->owner, 1001);
    for (int col = 0; col < kColumns; ++col) f->list.InsertColumn(col, u"", LVCFMT_LEFT, 50);
    OdDbSymbolTablePtr layers = f->db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (const char16_t* name : {u"b", u"A", u"c"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      layers->add(layer);
    }
    int row = 0;
    // Each row is given its layer's record id, which the sort below reads back as item data.
    for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
      InsertExplorerListItem(&f->list, OvString(u"x"), row++, it->getRecordId());
    return f;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fixture& f = fixture();
  HKEY key = nullptr;
  const std::u16string path = ovhost::hostUserKey() + u"\\" + kKey;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return 0;
  // Input bytes are spent in this order: the column numbers "0" to "12" first, then the sort
  // column and direction.
  std::vector<std::u16string> names;
  for (int col = 0; col < kColumns; ++col) {
    const std::string n = std::to_string(col);
    names.emplace_back(n.begin(), n.end());
  }
  names.push_back(u"SortColumn");
  names.push_back(u"SortType");
  size_t at = 0;
  for (const std::u16string& name : names) {
    if (at >= size) {
      // Once the input runs out, the remaining values are deleted, so none from an earlier input
      // takes part in this one.
      RegDeleteValueW(key, name.c_str());
      continue;
    }
    // A type, a length and that many bytes (or what is left).
    const DWORD type = data[at++] % 12;
    // The length is 0 to 8 and is then cut to what remains: bytes 16, 12 and two more give type 4
    // and length 3, of which 2 are taken.
    const size_t length = at < size ? data[at++] % 9 : 0;
    const size_t taken = length < size - at ? length : size - at;
    RegSetValueExW(key, name.c_str(), 0, type, data + at, DWORD(taken));
    at += taken;
  }
  RegCloseKey(key);

  // Widths from the previous input are wiped, so a column whose value is not taken starts from 50.
  for (int col = 0; col < kColumns; ++col) f.list.SetColumnWidth(col, 50);
  LoadColumnWidths(&f.list, OvString(kKey), kColumns);
  for (int col = 0; col < kColumns; ++col) {
    const int width = f.list.GetColumnWidth(col);
    if (width < 0 || width > 0xFFFF) __builtin_trap();
  }
  int column = 0, direction = 0;
  if (LoadSortState(OvString(kKey), column, direction)) {
    // The comparator is passed only the column, so the direction goes through this static.
    OEXP_CLayerListCtrl::s_sortDescending = direction;
    // Sets ignore order; as the layers' ids differ, a row lost or overwritten by another one's
    // data makes them unequal.
    std::set<DWORD_PTR> before, after;
    for (int row = 0; row < f.list.GetItemCount(); ++row) before.insert(f.list.GetItemData(row));
    ui::sortListItems(f.list.m_hWnd, [](LPARAM a, LPARAM b, LPARAM c) {
      return CompareLayerRows(OdDbObjectId(reinterpret_cast<OdDbStub*>(a)), OdDbObjectId(reinterpret_cast<OdDbStub*>(b)), int(c));
    }, column);
    for (int row = 0; row < f.list.GetItemCount(); ++row) after.insert(f.list.GetItemData(row));
    if (before != after) __builtin_trap();
  }
  SaveColumnWidths(&f.list, OvString(kKey), kColumns);
  return 0;
}
