// The module in Orva.exe with the test plug-in: a text whose field multiplies two child fields shows its
// value, a constrained line lengthened in a transaction carries its length to the other line, and both
// survive SAVEAS: the drawing reopened in the host and read strictly here give the same values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbField.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbText.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CustomBlocksInTheHost, FieldsAndConstraintsThroughSaveAndReopen) {
  char pattern[] = "/tmp/orva-custom-blocks-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const std::string drawing = (dir / "pair.dwg").string();
  // The module watches the drawings made after it starts: the script works in a new one.
  std::ofstream(dir / "run.scr") << "NEW\nPVTESTMAKE\nPVTESTLENGTHEN\n9\nSAVEAS\n" << drawing << "\nOPEN\n"
                                 << drawing << "\nPVTESTSHOW\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld PvCustomBlocks.tx /ld '"
                              CUSTOM_BLOCKS_TEST_PLUGIN "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  const char* const lines[] = {"PVTEST field 7.50\n", "PVTEST lines 4.00 4.00\n",  // made
                               "PVTEST field 7.50\n", "PVTEST lines 9.00 9.00\n",  // lengthened
                               "PVTEST field 7.50\n", "PVTEST lines 9.00 9.00\n"}; // reopened
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " after " << at << ":\n" << out;
    at = found + 1;
  }
  EXPECT_EQ(out.find("PVTEST error"), std::string::npos) << out;

  std::ifstream in(drawing, std::ios::binary);
  const std::vector<OdUInt8> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  OdDbFileReadOptions options;
  options.strict = true;
  std::vector<OdDbHandle> damaged;
  options.keptAsStored = &damaged;
  OdDbDatabasePtr back = odDbLoadDrawing(image.data(), image.size(), options);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(damaged.empty());
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  int texts = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbTextPtr text = OdDbText::cast(it->objectId().openObject());
    if (text.isNull()) continue;
    ++texts;
    EXPECT_EQ(text->textString(), OdString(u"7.50"));
    OdDbFieldPtr field = OdDbField::cast(odDbGetObjectField(text.get(), OdString(u"TEXT")).openObject());
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field->childCount(), 2);
  }
  EXPECT_EQ(texts, 1);
  OdDbBlockTablePtr table = back->getBlockTableId().safeOpenObject();
  OdDbBlockTableRecordPtr pair = table->getAt(OdString(u"PAIR"), OdDb::kForRead);
  ASSERT_FALSE(pair.isNull());
  int lineCount = 0;
  for (OdDbObjectIteratorPtr it = pair->newIterator(); !it->done(); it->step()) {
    OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject());
    if (line.isNull()) continue;
    ++lineCount;
    EXPECT_NEAR(line->startPoint().distanceTo(line->endPoint()), 9.0, 1e-9);
  }
  EXPECT_EQ(lineCount, 2);
  EXPECT_FALSE(pair->extensionDictionary().isNull()) << "the network stays with its block";
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
