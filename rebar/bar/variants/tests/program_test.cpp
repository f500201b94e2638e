// The variants in the host program: a drawing holding every class opens, saves and reopens equal with
// the bar plug-in; without it the objects are proxies and the drawing saves back unchanged.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "DbDictionary.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "YlRcBarBaseDefinition.h"
#include "variants_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Class name and record of every definition of the drawing's two definition dictionaries, by
// dictionary and mark.
typedef std::map<std::u16string, std::pair<std::u16string, std::vector<OdUInt8>>> Records;
Records recordsOf(const fs::path& file) {
  const std::string saved = bytesOf(file);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbLoadDrawing(reinterpret_cast<const OdUInt8*>(saved.data()), saved.size(), strict);
  Records records;
  if (db.isNull()) return records;
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
  for (const char16_t* dictName : {u"YLRC_BAR_DICT", u"YLRC_YARD_DICT"}) {
    OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(dictName), OdDb::kForRead));
    if (dict.isNull()) continue;
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      OdDbObjectPtr object = it->getObject(OdDb::kForRead);
      OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
      f->setDatabase(db.get());
      f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      object->dwgOutFields(f.get());
      records[std::u16string(dictName) + u"/" + it->name().c_str()] = {object->isA()->name().c_str(), f->data()};
    }
  }
  return records;
}

// Orva.exe opens the drawing (with the bar plug-in or without) and saves it as `to`.
void resave(const fs::path& dir, const fs::path& from, const fs::path& to, bool withModule) {
  std::ofstream(dir / "run.scr") << "SAVEAS\n" << to.string() << "\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo " + (withModule ? "/ld PvReoBar.orx " : "") + "'" + from.string() +
                              "' /b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << bytesOf(dir / "out.txt");
  ASSERT_TRUE(fs::exists(to)) << bytesOf(dir / "out.txt");
}

TEST(VariantsProgram, EveryClassOpensSavesAndReopensAndSurvivesAsProxies) {
  const fs::path dir = fs::temp_directory_path() / ("orva-variants-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    fillEveryVariant(db.get());
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "every.dwg").string()).c_str()));
  }
  resave(dir, dir / "every.dwg", dir / "first.dwg", true);
  resave(dir, dir / "first.dwg", dir / "second.dwg", true);
  resave(dir, dir / "first.dwg", dir / "proxies.dwg", false);
  // Read back here, with the plug-in, every definition is itself again with the record it was saved with.
  const Records first = recordsOf(dir / "first.dwg");
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(first.at(u"YLRC_YARD_DICT/3").first, u"YlRcBarYardDefinitionSpring");
  EXPECT_EQ(first.at(u"YLRC_BAR_DICT/1").first, u"YlRcBarDefinitionRing");
  for (const char* again : {"second.dwg", "proxies.dwg"}) {
    const Records other = recordsOf(dir / again);
    ASSERT_EQ(other.size(), first.size()) << again;
    for (const auto& [key, record] : first) {
      EXPECT_EQ(other.at(key).first, record.first) << again;
      const std::vector<OdUInt8>& a = record.second;
      const std::vector<OdUInt8>& b = other.at(key).second;
      size_t k = 0;
      while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
      EXPECT_TRUE(a == b) << again << " " << win::utf16ToUtf8(key) << " first difference at " << k << " of " << a.size();
    }
  }
  fs::remove_all(dir);
}

}  // namespace
