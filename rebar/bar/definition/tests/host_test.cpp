// The host program with the plug-in: a drawing with definitions opened, saved and read back.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "definition_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

TEST(BarDefinitionHost, TheHostOpensAndSavesDefinitionsUnchanged) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-definition-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdDbDatabasePtr db = OdDbDatabase::create();
  {
    YlRcBarItems items(db.get());
    for (int i = 1; i <= 4; ++i) {
      YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1.0 + 0.1 * i, 0, 0}, {1.0 + 0.1 * i, 0.5, 0}}, 0.012);
      d->setNrItemSimple(u"1");
      d->solveBar(true, false);
      OdDbObjectId id;
      ASSERT_EQ(items.mergeDef(d.get(), id), 0);
    }
  }
  // The reference is the drawing as this process reads it back: reading pairs the anchors' lengths.
  odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr reference = odDbReadFile(OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()), strict);
  ASSERT_FALSE(reference.isNull());

  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "in.dwg").string() << "\nSAVEAS\n" << (dir / "out.dwg").string() << "\n";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoBar.orx /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  const std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << output;
  OdDbDatabasePtr back = odDbReadFile(OdString(win::utf8ToUtf16((dir / "out.dwg").string()).c_str()), strict);
  ASSERT_FALSE(back.isNull()) << output;
  YlRcBarItems items(back.get());
  OdArray<int32_t> want;
  for (int32_t m : {1, 2, 3, 4}) want.append(m);
  EXPECT_EQ(items.items(), want);
  for (const char16_t* mark : {u"1", u"2", u"3", u"4"}) {
    OdDbObjectId a, b;
    ASSERT_EQ(GetBarDefinitionIdInDatabase(mark, a, reference.get()), 0);
    ASSERT_EQ(GetBarDefinitionIdInDatabase(mark, b, back.get()), 0);
    YlRcBarDefinitionPtr da = YlRcBarDefinition::cast(a.openObject());
    YlRcBarDefinitionPtr dbk = YlRcBarDefinition::cast(b.openObject());
    ASSERT_FALSE(dbk.isNull()) << "kept as a proxy";
    OdDbMemoryFilerPtr fa = OdDbMemoryFiler::createObject(), fb = OdDbMemoryFiler::createObject();
    fa->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    fb->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    da->dwgOutFields(fa.get());
    dbk->dwgOutFields(fb.get());
    EXPECT_EQ(fa->data(), fb->data()) << win::utf16ToUtf8(mark);
  }
  fs::remove_all(dir);
}

}  // namespace
