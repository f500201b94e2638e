// The notice of the old owner record format, in a process of its own: a module name means the first module
// of that name the process loaded, and the other formwork tests load the real project settings library by
// name, so only here is the test's library the one the owner of shapes finds.
#include "ProcAddress.h"
#include "YlRcOwner.h"
#include "formwork_env.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// A record of the old format stays a proxy and its notice is shown once while the plug-in is loaded; the
// notice's exception ends there, so reading goes on.
TEST(FormworkOwner, OldFormatNoticeOnceAndNoExceptionEscapes) {
  HMODULE notice = LoadLibraryW(win::utf8ToUtf16(OLD_FORMAT_NOTICE_DLL).c_str());
  ASSERT_NE(notice, nullptr);
  ASSERT_EQ(GetModuleHandleW(u"PvReoBase.dll"), notice) << "another library of that name came first";
  auto calls = GetProcAs<int32_t (*)()>(notice, "NoticeCalls");
  ASSERT_NE(calls, nullptr);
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
  EXPECT_EQ(calls(), 1);
  FreeLibrary(notice);
}

}  // namespace
