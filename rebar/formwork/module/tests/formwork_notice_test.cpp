// The notice of the old owner record format: the project settings library's message box, shown by the
// real PvReoBase.dll of the module folder.
#include "ProcAddress.h"
#include "YlRcOwner.h"
#include "factory_texts.h"
#include "formwork_env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// A record of the old format stays a proxy and its notice is shown once while the plug-in is loaded;
// nothing thrown escapes the reading.
TEST(FormworkOwner, OldFormatNoticeOnceAndNoExceptionEscapes) {
  ASSERT_TRUE(LoadTextDatabase());
  HMODULE notice = LoadLibraryW(u"PvReoBase.dll");
  ASSERT_NE(notice, nullptr) << win::moduleLoadError();
  win::msgBoxClear();
  ScratchDrawing scratch;
  const struct {
    OdInt32 version;
    OdResult expected;
  } cases[] = {{1, eMakeMeProxy}, {1, eMakeMeProxy}, {0, eMakeMeProxy}, {1002, eMakeMeProxy}, {-1, eMakeMeProxy},
               {1001, eOk}};
  for (const auto& c : cases) {
    OdDbMemoryFilerPtr filer = strictFiler(scratch.get());
    YlRcOwner::createObject()->YlRcEntity::dwgOutFields(filer.get());
    for (OdInt32 v : {31, c.version, 0, 0}) filer->wrInt32(v);
    filer->seek(0, OdDb::kSeekFromStart);
    OdResult read = eOk;
    EXPECT_NO_THROW(read = YlRcOwner::createObject()->dwgInFields(filer.get()));
    EXPECT_EQ(read, c.expected) << c.version;
  }
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type, static_cast<unsigned>(MB_OK));
  EXPECT_EQ(win::utf16ToUtf8(win::msgBoxLog()[0].text).rfind("The drawing holds an object of a format", 0), 0u)
      << win::utf16ToUtf8(win::msgBoxLog()[0].text);
  FreeLibrary(notice);
}

}  // namespace
