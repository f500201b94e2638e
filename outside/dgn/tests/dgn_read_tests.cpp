// Reading a file through the services and the kit's importer: what the read keeps while it reads, and
// how a read that fails in any way becomes the importer's error.
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

#include "DgV7File.h"
#include "DgnImport.h"
#include "DgnTestSupport.h"
#include "RxVariant.h"

// The heap in use while counting is on, and its peak: every allocation of the process goes through here.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_live{0}, g_peak{0};

void counted(void* p, bool added) {
  if (!p || !g_counting.load(std::memory_order_relaxed)) return;
  const long long size = (long long)malloc_usable_size(p);
  if (!added) {
    g_live -= size;
    return;
  }
  const long long now = g_live += size;
  long long peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
  }
}

// The peak of the heap above what it held when f started.
long long peakDuring(const std::function<void()>& f) {
  g_live = 0, g_peak = 0;
  g_counting = true;
  f();
  g_counting = false;
  return g_peak.load();
}
}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  counted(p, true);
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
  counted(p, false);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {
// DGN services that count their reads and can fail before reading.
class FailingDgnServices : public OdDgHostAppServices {
public:
  OdDgDatabasePtr readFile(const OdString& path, OdDg::FileShareMode mode) override {
    ++reads;
    if (fail) fail();
    return OdDgHostAppServices::readFile(path, mode);
  }
  std::function<void()> fail;
  int reads = 0;
};

class DgnReadTest : public DgnKitTest {
protected:
  void SetUp() override {
    DgnKitTest::SetUp();
    path = (std::filesystem::temp_directory_path() / ("dgn_read_" + std::to_string(getpid()) + ".dgn")).string();
  }
  void TearDown() override {
    std::filesystem::remove(path);
    DgnKitTest::TearDown();
  }
  // A file of that many lines and two attachments after them; answers its size.
  long long writeLines(int lines) {
    for (int i = 0; i < lines; ++i) {
      OdDgLine3dPtr l = OdDgLine3d::createObject();
      l->setDatabaseDefaults(db.get());
      l->setStartPoint(OdGePoint3d(i, 0, 0));
      l->setEndPoint(OdGePoint3d(i, 1e6, 0));
      model()->addElement(l.get());
    }
    for (const char16_t* name : {u"a.dgn", u"b.dgn"}) {
      OdDgReferenceAttachmentHeaderPtr a = OdDgReferenceAttachmentHeader::createObject();
      a->setFullFileName(name);
      model()->addElement(a.get());
    }
    odDgWriteV7File(db.get(), OdString(path.c_str()));
    return (long long)std::filesystem::file_size(path);
  }
  TD_DGN_IMPORT::OdDgnImport::ImportResult import(TD_DGN_IMPORT::DgnImporter& importer, OdDgHostAppServices* dgnServices) {
    OdRxVariantPtr p = OdRxVariant::create();
    p->setString(OdString(path.c_str()));
    importer.properties()->putAt(u"DgnPath", p.get());
    importer.properties()->putAt(u"Database", OdDbDatabase::create().get());
    importer.properties()->putAt(u"DgnServices", dgnServices);
    return importer.import();
  }
  std::string path;
};
}  // namespace

TEST_F(DgnReadTest, AReadKeepsTheFileAndItsAttachmentsNotItsElements) {
  // Some 60 bytes a line in the file; an element kept as read takes about a kilobyte.
  const long long size = writeLines(20000);
  ASSERT_GT(size, 1000000);
  OdDgDatabasePtr read;
  const long long byServices = peakDuring([&] { read = services->readFile(OdString(path.c_str())); });
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(OdDgModel::cast(read->getDefaultModelId().openObject().get())->controlElementIds().size(), 2u);
  EXPECT_GE(byServices, size);  // the file's bytes, in one buffer
  EXPECT_LT(byServices, 2 * size) << "bytes of the file: " << size;

  OdSmartPtr<TD_DGN_IMPORT::DgnImporter> importer = OdRxObjectImpl<TD_DGN_IMPORT::DgnImporter>::createObject();
  const long long byImport = peakDuring([&] { EXPECT_EQ(import(*importer, services.get()), TD_DGN_IMPORT::OdDgnImport::success); });
  EXPECT_LT(byImport, 2 * size) << "bytes of the file: " << size;
  RecordProperty("file_bytes", std::to_string(size));
  RecordProperty("peak_read_bytes", std::to_string(byServices));
  RecordProperty("peak_import_bytes", std::to_string(byImport));
}

TEST_F(DgnReadTest, AnyFailureOfTheReadIsTheImportersErrorAndTheFileIsReadOnce) {
  writeLines(1);
  struct Case {
    const char* what;
    std::function<void()> fail;
    OdResult code;
    const char16_t* description;
  } cases[] = {
      {"no failure", nullptr, eOk, u""},
      {"memory runs out", [] { throw std::bad_alloc(); }, eOutOfMemory, u"Not enough memory to read the file"},
      {"a standard exception", [] { throw std::runtime_error("the disk went away"); }, eInvalidInput, u"the disk went away"},
      {"a kit error", [] { throw OdError(eInvalidInput, u"Not a v7 design file: no control block at byte 0"); }, eInvalidInput,
       u"Not a v7 design file: no control block at byte 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdSmartPtr<FailingDgnServices> failing = OdRxObjectImpl<FailingDgnServices>::createObject();
    failing->fail = c.fail;
    OdSmartPtr<TD_DGN_IMPORT::DgnImporter> importer = OdRxObjectImpl<TD_DGN_IMPORT::DgnImporter>::createObject();
    TD_DGN_IMPORT::OdDgnImport::ImportResult result = TD_DGN_IMPORT::OdDgnImport::fail;
    EXPECT_NO_THROW(result = import(*importer, failing.get()));
    EXPECT_EQ(result, c.code == eOk ? TD_DGN_IMPORT::OdDgnImport::success : TD_DGN_IMPORT::OdDgnImport::fail);
    EXPECT_EQ(failing->reads, 1);
    EXPECT_EQ(importer->readErrorCode(), c.code);
    EXPECT_EQ(importer->readErrorDescription(), c.description);
    EXPECT_EQ(importer->readDatabase().isNull(), c.code != eOk);
  }
}
