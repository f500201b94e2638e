// Thumbnails of drawing files: the host core's picture, the extractor the shell creates, and the loader
// that finds the extractor beside the host program or in the installation folder.
#include <array>
#include <cstdio>
#include <fstream>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbXRefMan.h"
#include "OvThumbnail.h"
#include "host_test_util.h"
#include "png_reader.h"
#include "ui/bitmap.h"
#include "win/msgbox.h"
#include "win/module.h"
#include "win/shellthumb.h"

namespace {

namespace fs = std::filesystem;

constexpr CLSID kExtractorClass = {0x22C88570, 0x8419, 0x4CD6, {0xB3, 0x7A, 0x53, 0x50, 0xD8, 0x47, 0xAA, 0xF0}};
constexpr CLSID kLoaderClass = {0x41C81A83, 0xF274, 0x4C12, {0x8E, 0x61, 0xCA, 0x9C, 0xD6, 0xB0, 0x3C, 0x0C}};
const std::string kBin = ORVA_BIN_DIR;

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
template <class Entry>
Entry entryOf(const char* module, const char* name) {
  HMODULE h = LoadLibraryW(win::utf8ToUtf16(kBin + "/" + module).c_str());
  return h ? reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}

// A fresh object of a server's class, asked for IExtractImage; its IPersistFile beside it.
struct Thumbnailer {
  IExtractImage* extract = nullptr;
  IPersistFile* file = nullptr;
  ~Thumbnailer() {
    if (extract) extract->Release();
    if (file) file->Release();
  }
};
void create(const char* module, const CLSID& clsid, Thumbnailer& t) {
  auto get = entryOf<GetClassObject>(module, "DllGetClassObject");
  ASSERT_NE(get, nullptr) << module;
  IClassFactory* factory = nullptr;
  ASSERT_EQ(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IExtractImage, reinterpret_cast<void**>(&t.extract)), S_OK);
  factory->Release();
  ASSERT_EQ(t.extract->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&t.file)), S_OK);
}

// A bitmap's pixels, 0xRRGGBB from the top row; empty for none.
Picture pixelsOf(HBITMAP bitmap) {
  Picture p;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  if (!bitmap || !GetDIBits(nullptr, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) return p;
  p.width = info.bmiHeader.biWidth;
  p.height = std::abs(info.bmiHeader.biHeight);
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biHeight = -p.height;
  std::vector<uint32_t> bgra(size_t(p.width) * size_t(p.height));
  if (GetDIBits(nullptr, bitmap, 0, UINT(p.height), bgra.data(), &info, DIB_RGB_COLORS) != p.height) return {};
  for (uint32_t v : bgra) p.pixels.push_back(v & 0xFFFFFF);
  return p;
}

std::u16string key(HKEY root, const std::u16string& path, const char16_t* value = nullptr) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &k) != 0) return u"<missing>";
  char16_t text[512] = {};
  DWORD type = 0, size = sizeof text - 2;
  LONG e = RegQueryValueExW(k, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(k);
  return e == 0 ? std::u16string(text) : u"<no value>";
}

void setInstallDir(const std::u16string& version, const std::string& dir) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (u"SOFTWARE\\Pelvare\\Vardaplan\\" + version).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, nullptr),
            0);
  const std::u16string value = win::utf8ToUtf16(dir);
  RegSetValueExW(k, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 DWORD((value.size() + 1) * 2));
  RegCloseKey(k);
}

class Thumbnails : public HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    win::msgBoxClear();
  }

  // A drawing of one red square outline, saved, and PNGOUT's picture of it at 128 x 128.
  void drawSquare() {
    startHost();
    OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const std::array<OdGePoint3d, 4> corners{OdGePoint3d(1000, 2000, 0), OdGePoint3d(1400, 2000, 0),
                                             OdGePoint3d(1400, 2400, 0), OdGePoint3d(1000, 2400, 0)};
    for (size_t i = 0; i < 4; ++i) {
      OdDbLinePtr l = OdDbLine::createObject();
      l->setDatabaseDefaults(db);
      l->setStartPoint(corners[i]);
      l->setEndPoint(corners[(i + 1) % 4]);
      l->setColorIndex(1);
      space->appendOdDbEntity(l);
    }
    space.release();
    drawing = path("square.dwg");
    ASSERT_EQ(run(u"SAVEAS\n" + drawing + u"\nPNGOUT\n" + path("square.png") + u"\n128\n128\n"), 0) << out();
    reference = readPng((dir / "square.png").string());
    ASSERT_EQ(reference.width, 128);
  }

  // The red pixels of a picture: the square must show.
  static int redPixels(const Picture& p) {
    int n = 0;
    for (uint32_t v : p.pixels) {
      const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
      n += r > 80 && r > 2 * g && r > 2 * b;
    }
    return n;
  }

  // Runs the probe copied to `program` (beside it the extractor when `withExtractor`) on the drawing.
  std::string probe(const fs::path& program, bool withExtractor) {
    fs::create_directories(program.parent_path());
    fs::copy_file(THUMB_PROBE, program, fs::copy_options::overwrite_existing);
    if (withExtractor)
      fs::copy_file(kBin + "/ThumbExtractor.dll", program.parent_path() / "ThumbExtractor.dll",
                    fs::copy_options::overwrite_existing);
    const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' '" + program.string() +
                                "' '" + kBin + "/ThumbLoader.dll' '" +
                                win::utf16ToUtf8(drawing) + "' 2>&1";
    std::string output;
    if (FILE* f = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, f)) output += buffer;
      pclose(f);
    }
    return output;
  }

  std::u16string drawing;
  Picture reference;
};

// The picture the shell gets, through the extractor and through the loader (which finds the extractor of
// the installation the registry names), is PNGOUT's picture of the drawing, pixel for pixel.
TEST_F(Thumbnails, TheThumbnailIsPngoutsPictureThroughTheExtractorAndTheLoader) {
  drawSquare();
  ASSERT_GT(redPixels(reference), 100);
  setInstallDir(u"2018", kBin + "/");
  for (const auto& [module, clsid] : {std::pair{"ThumbExtractor.dll", kExtractorClass}, {"ThumbLoader.dll", kLoaderClass}}) {
    SCOPED_TRACE(module);
    Thumbnailer t;
    create(module, clsid, t);
    ASSERT_EQ(t.file->Load(drawing.c_str(), 0), S_OK);
    const SIZE size{128, 128};
    DWORD priority = 0, flags = 0;
    ASSERT_EQ(t.extract->GetLocation(nullptr, 0, &priority, &size, 24, &flags), S_OK);
    HBITMAP bitmap = nullptr;
    ASSERT_EQ(t.extract->Extract(&bitmap), S_OK);
    const Picture got = pixelsOf(bitmap);
    ASSERT_EQ(got.width, 128);
    ASSERT_EQ(got.height, 128);
    EXPECT_EQ(got.pixels, reference.pixels);
    DeleteObject(bitmap);
  }
  // A file that cannot be read gives no bitmap, and the extractor still answers S_OK.
  EXPECT_EQ(CreateThumbnail(SIZE{128, 128}, path("missing.dwg").c_str()), nullptr);
  Thumbnailer t;
  create("ThumbExtractor.dll", kExtractorClass, t);
  ASSERT_EQ(t.file->Load(path("missing.dwg").c_str(), 0), S_OK);
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
  EXPECT_EQ(t.extract->Extract(&bitmap), S_OK);
  EXPECT_EQ(bitmap, nullptr);
}

// A drawing placing the square's drawing as a reference (by a path relative to its own folder) beside a
// green line of its own: the thumbnail is PNGOUT's picture of it opened, the square among it, pixel for
// pixel. The reference unloaded, or its file gone, draws nothing there either: the line shows alone, and
// nothing fails. The thumbnail showed the line alone also while the reference was loaded.
TEST_F(Thumbnails, TheThumbnailShowsTheReferencesTheDrawingLoads) {
  drawSquare();
  const auto sheet = [&](const char* name, bool unloaded) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr block =
        OdDbXRefManExt::addNewXRefDefBlock(db, OdString(u"square.dwg"), OdString(u"square"), false);
    if (unloaded) block->setIsUnloaded(true);
    const OdDbObjectId blockId = block->objectId();
    block.release();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(db);
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1400, 0, 0));
    line->setColorIndex(3);
    space->appendOdDbEntity(line);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setDatabaseDefaults(db);
    insert->setBlockTableRecord(blockId);
    space->appendOdDbEntity(insert);
    space.release();
    odDbWriteFile(db, OdString(path(name).c_str()));
  };
  sheet("loaded.dwg", false);
  sheet("unloaded.dwg", true);
  const struct {
    const char* name;
    bool squareShows;
    bool removeSquare;  // before the thumbnail is made
  } cells[] = {{"loaded", true, false}, {"unloaded", false, false}, {"loaded", false, true}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(std::string(cell.name) + (cell.removeSquare ? ", its file gone" : ""));
    if (cell.removeSquare) fs::remove(dir / "square.dwg");
    const std::u16string drawn = path((std::string(cell.name) + ".dwg").c_str());
    const std::u16string png = path((std::string(cell.name) + ".png").c_str());
    ASSERT_EQ(run(u"OPEN\n" + drawn + u"\nPNGOUT\n" + png + u"\n128\n128\n"), 0) << out();
    const Picture opened = readPng(win::utf16ToUtf8(png));
    ASSERT_EQ(opened.width, 128);
    EXPECT_EQ(redPixels(opened) > 100, cell.squareShows) << "PNGOUT of the drawing opened";
    HBITMAP bitmap = CreateThumbnail(SIZE{128, 128}, drawn.c_str());
    ASSERT_NE(bitmap, nullptr);
    const Picture got = pixelsOf(bitmap);
    DeleteObject(bitmap);
    EXPECT_EQ(redPixels(got) > 100, cell.squareShows);
    EXPECT_EQ(got.pixels, opened.pixels);
  }
}

// The extractor's calls: the size kept whatever GetLocation answers, the name refused when it cannot be
// held (the one held stays), and the persistence calls it does not do said in a box.
TEST_F(Thumbnails, TheExtractorKeepsTheSizeAndTheNameAndRefusesWhatItDoesNotDo) {
  drawSquare();
  Thumbnailer t;
  create("ThumbExtractor.dll", kExtractorClass, t);
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
  EXPECT_EQ(t.extract->Extract(&bitmap), S_OK) << "no name and no size yet";
  EXPECT_EQ(bitmap, nullptr);

  ASSERT_EQ(t.file->Load(drawing.c_str(), 0), S_OK);
  const std::u16string tooLong(500, u'a');
  EXPECT_EQ(t.file->Load(tooLong.c_str(), 0), E_INVALIDARG);
  EXPECT_EQ(t.file->Load(tooLong.substr(0, 499).c_str(), 0), S_OK) << "499 characters fit";
  EXPECT_EQ(t.file->Load(drawing.c_str(), 0), S_OK);
  EXPECT_EQ(t.file->Load((drawing + std::u16string(600, u'x')).c_str(), 0), E_INVALIDARG);

  struct Case {
    DWORD flags;
    HRESULT answer;
    LONG width, height;
  };
  for (const Case& c : {Case{1, E_PENDING, 40, 30}, Case{0, S_OK, 64, 32}, Case{IEIFLAG_ASYNC | IEIFLAG_CACHE, E_PENDING, 20, 10}}) {
    const SIZE size{c.width, c.height};
    DWORD priority = 7, flags = c.flags;
    char16_t location[8] = u"keep";
    EXPECT_EQ(t.extract->GetLocation(location, 8, &priority, &size, 24, &flags), c.answer) << c.flags;
    EXPECT_EQ(priority, 7u);
    EXPECT_EQ(std::u16string(location), u"keep");
    ASSERT_EQ(t.extract->Extract(&bitmap), S_OK);
    const Picture got = pixelsOf(bitmap);
    EXPECT_EQ(got.width, c.width) << "the drawing held before the refused names, at the size kept";
    EXPECT_EQ(got.height, c.height);
    EXPECT_GT(redPixels(got), 0);
    DeleteObject(bitmap);
  }

  IExtractImage2* two = nullptr;
  ASSERT_EQ(t.extract->QueryInterface(IID_IExtractImage2, reinterpret_cast<void**>(&two)), S_OK);
  FILETIME stamp{11, 12};
  EXPECT_EQ(two->GetDateStamp(&stamp), S_OK);
  EXPECT_EQ(stamp.dwLowDateTime, 11u);
  two->Release();

  CLSID id{};
  LPOLESTR current = nullptr;
  EXPECT_EQ(t.file->GetClassID(&id), E_NOTIMPL);
  EXPECT_EQ(t.file->IsDirty(), E_NOTIMPL);
  EXPECT_EQ(t.file->Save(drawing.c_str(), TRUE), E_NOTIMPL);
  EXPECT_EQ(t.file->SaveCompleted(drawing.c_str()), E_NOTIMPL);
  EXPECT_EQ(t.file->GetCurFile(&current), E_NOTIMPL);
  std::vector<std::u16string> boxes;
  for (const win::MsgBoxRecord& r : win::msgBoxLog()) {
    boxes.push_back(r.text);
    EXPECT_EQ(r.owner, nullptr);
    EXPECT_EQ(r.caption, u"Error") << "a box without caption";
  }
  EXPECT_EQ(boxes, (std::vector<std::u16string>{u"GetClassID", u"IsDirty", u"Save", u"SaveCompleted", u"GetCurFile"}));
}

// Registration writes the class, its ProgIDs and the shell's hook for drawings; unregistration takes all
// of it back but the keys marked never to be removed. The module stays while an object or a class object
// is alive, and an aggregating creator must ask for IUnknown.
TEST_F(Thumbnails, RegistrationAndTheModuleLifetimeOfTheExtractor) {
  auto reg = entryOf<HRESULT (*)()>("ThumbExtractor.dll", "DllRegisterServer");
  auto unreg = entryOf<HRESULT (*)()>("ThumbExtractor.dll", "DllUnregisterServer");
  auto canUnload = entryOf<HRESULT (*)()>("ThumbExtractor.dll", "DllCanUnloadNow");
  ASSERT_TRUE(reg && unreg && canUnload);
  ASSERT_EQ(reg(), S_OK);
  const std::u16string classes = u"Software\\Classes\\";
  const std::u16string clsid = u"{22C88570-8419-4CD6-B37A-5350D847AAF0}";
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u".dwg\\shellex\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}"), clsid);
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid), u"Extractor Class");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\ProgID"), u"ThumbThumbExtractor.Extractor.1");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\VersionIndependentProgID"),
            u"ThumbThumbExtractor.Extractor");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_NE(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\InprocServer32").find(u"ThumbExtractor.dll"),
            std::u16string::npos);
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\Programmable"), u"<no value>");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"CLSID\\" + clsid + u"\\TypeLib"), u"{4C207FB9-04D1-422A-9157-D7858EAE8D83}");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"ThumbThumbExtractor.Extractor"), u"ThumbExtractor Thumbnail Extractor Class");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"ThumbThumbExtractor.Extractor\\CurVer"), u"ThumbThumbExtractor.Extractor.1");
  EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + u"ThumbThumbExtractor.Extractor.1\\CLSID"), clsid);
  EXPECT_NE(key(HKEY_LOCAL_MACHINE, classes + u"TypeLib\\{4C207FB9-04D1-422A-9157-D7858EAE8D83}"), u"<missing>");
  // The shell finds the class through the registration alone.
  IUnknown* viaCom = nullptr;
  ASSERT_EQ(CoCreateInstance(kExtractorClass, nullptr, CLSCTX_INPROC_SERVER, IID_IExtractImage,
                             reinterpret_cast<void**>(&viaCom)),
            S_OK);
  viaCom->Release();

  ASSERT_EQ(unreg(), S_OK);
  EXPECT_EQ(unreg(), S_OK) << "nothing left to take back is no failure";
  EXPECT_NE(key(HKEY_LOCAL_MACHINE, classes + u"CLSID"), u"<missing>");
  EXPECT_NE(key(HKEY_LOCAL_MACHINE, classes + u".dwg\\shellex"), u"<missing>");
  for (const std::u16string& gone : {u"CLSID\\" + clsid, std::u16string(u"ThumbThumbExtractor.Extractor"),
                                     std::u16string(u"ThumbThumbExtractor.Extractor.1"),
                                     std::u16string(u".dwg\\shellex\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}"),
                                     std::u16string(u"TypeLib\\{4C207FB9-04D1-422A-9157-D7858EAE8D83}")})
    EXPECT_EQ(key(HKEY_LOCAL_MACHINE, classes + gone), u"<missing>") << win::utf16ToUtf8(gone);

  auto get = entryOf<GetClassObject>("ThumbExtractor.dll", "DllGetClassObject");
  EXPECT_EQ(canUnload(), S_OK);
  IClassFactory* factory = nullptr;
  ASSERT_EQ(get(kExtractorClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE) << "a class object held";
  EXPECT_EQ(get(kLoaderClass, IID_IClassFactory, reinterpret_cast<void**>(&viaCom)), CLASS_E_CLASSNOTAVAILABLE);
  IExtractImage* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IExtractImage, reinterpret_cast<void**>(&object)), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE) << "an object alive";

  // Aggregation: the outer object asks for the inner unknown, through which the interfaces answer with the
  // outer identity.
  ASSERT_EQ(get(kExtractorClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  void* refused = nullptr;
  EXPECT_EQ(factory->CreateInstance(object, IID_IExtractImage, &refused), CLASS_E_NOAGGREGATION);
  IUnknown* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(object, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  factory->Release();
  IPersistFile* aggregated = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&aggregated)), S_OK);
  IUnknown* identity = nullptr;
  ASSERT_EQ(aggregated->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  IUnknown* outerIdentity = nullptr;
  object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&outerIdentity));
  EXPECT_EQ(identity, outerIdentity) << "an aggregated interface answers the outer object's identity";
  identity->Release();
  outerIdentity->Release();
  aggregated->Release();
  inner->Release();
  object->Release();
  EXPECT_EQ(canUnload(), S_OK);
}

// The loader finds the extractor of the newest installation the registry records, or none; a path it
// cannot build gives none. Without an extractor every forwarded call fails and no bitmap is handed out.
TEST_F(Thumbnails, TheLoaderTakesTheNewestInstallationOrNone) {
  drawSquare();
  struct Case {
    const char* what;
    std::vector<std::pair<std::u16string, std::string>> versions;  // subkey, InstallDir
    bool bound;
  };
  const std::string bin = kBin + "/";
  const std::vector<Case> cases = {
      {"7, 2018 and x: 2018", {{u"7", "/nowhere/"}, {u"2018", bin}, {u"x", "/nowhere/"}}, true},
      {"ties: the first enumerated", {{u"2018", "/nowhere/"}, {u"02018", bin}}, true},
      {"no numbered subkey", {{u"x", bin}, {u"0", bin}, {u"-5", bin}}, false},
      {"no key at all", {}, false},
      // The value fits its buffer, the extractor's name does not fit after it.
      {"a folder too long for the path", {{u"2018", bin + std::string(984 - bin.size(), 'd') + "/"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Pelvare\\Vardaplan");
    for (const auto& [version, installDir] : c.versions) setInstallDir(version, installDir);
    Thumbnailer t;
    create("ThumbLoader.dll", kLoaderClass, t);
    const SIZE size{32, 32};
    DWORD priority = 0, flags = 0;
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    if (c.bound) {
      EXPECT_EQ(t.file->Load(drawing.c_str(), 0), S_OK);
      EXPECT_EQ(t.extract->GetLocation(nullptr, 0, &priority, &size, 24, &flags), S_OK);
      EXPECT_EQ(t.extract->Extract(&bitmap), S_OK);
      EXPECT_EQ(pixelsOf(bitmap).width, 32);
      DeleteObject(bitmap);
    } else {
      EXPECT_EQ(t.file->Load(drawing.c_str(), 0), E_FAIL);
      EXPECT_EQ(t.extract->GetLocation(nullptr, 0, &priority, &size, 24, &flags), E_FAIL);
      EXPECT_EQ(t.extract->Extract(&bitmap), E_FAIL);
      EXPECT_EQ(bitmap, nullptr);
    }
    CLSID id{};
    EXPECT_EQ(t.file->GetClassID(&id), E_NOTIMPL);
    EXPECT_EQ(t.file->Save(nullptr, FALSE), E_NOTIMPL);
  }
  EXPECT_TRUE(win::msgBoxLog().empty()) << "the loader's own refusals show no box";
}

// Run by a program named orva.exe, the loader takes the extractor beside it and reads no registry; a path
// that only contains that name gives no extractor; Orva.exe goes the registry way.
TEST_F(Thumbnails, TheLoaderInsideTheHostTakesTheExtractorBesideTheProgram) {
  drawSquare();
  setInstallDir(u"2018", "/nowhere/");
  const std::string bound = "Load 0x00000000\nGetLocation 0x00000000\nExtract 0x00000000 bitmap\n";
  const std::string unbound = "Load 0x80004005\nGetLocation 0x80004005\nExtract 0x80004005 null\n";
  EXPECT_EQ(probe(dir / "host" / "orva.exe", true), bound);
  EXPECT_EQ(probe(dir / "tools" / "orva.exe.old" / "probe", true), unbound);
  EXPECT_EQ(probe(dir / "upper" / "Orva.exe", true), unbound) << "the registry names no installation here";
  setInstallDir(u"2018", kBin + "/");
  EXPECT_EQ(probe(dir / "upper" / "Orva.exe", false), bound);
}

// shellthumb.exe, as the shell: the registered loader's class, the drawing, a PNG of the bitmap.
TEST_F(Thumbnails, TheShellToolWritesTheRegisteredLoadersThumbnail) {
  drawSquare();
  setInstallDir(u"2018", kBin + "/");
  const std::string registry = (dir / "registry.db").string();
  const std::string env = "ORVA_REGISTRY='" + registry + "' ";
  ASSERT_EQ(std::system((env + "'" + kBin + "/regsvr32.exe' /s '" + kBin + "/ThumbLoader.dll'").c_str()), 0);
  const std::string png = (dir / "thumb.png").string();
  const std::string command = env + "'" + kBin + "/shellthumb.exe' {41C81A83-F274-4C12-8E61-CA9CD6B03C0C} '" +
                              win::utf16ToUtf8(drawing) + "' '" + png + "' 128 128 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Picture got = readPng(png);
  EXPECT_EQ(got.width, 128);
  EXPECT_EQ(got.pixels, reference.pixels);
  EXPECT_NE(std::system((env + "'" + kBin + "/shellthumb.exe' {41C81A83-F274-4C12-8E61-CA9CD6B03C0C} '" +
                         (dir / "none.dwg").string() + "' '" + png + "' 2>/dev/null").c_str()),
            0);
  ASSERT_EQ(std::system((env + "'" + kBin + "/regsvr32.exe' /u /s '" + kBin + "/ThumbLoader.dll'").c_str()), 0);
  EXPECT_NE(std::system((command + " 2>/dev/null").c_str()), 0) << "unregistered, the class is not found";
}

}  // namespace

// An empty drawing gives the background's picture, as PNGOUT paints it; sizes the shell should not ask
// for give none.
TEST_F(Thumbnails, AnEmptyDrawingGivesTheBackgroundAndOddSizesNone) {
  startHost();
  const std::u16string empty = path("empty.dwg");
  ASSERT_EQ(run(u"SAVEAS\n" + empty + u"\nPNGOUT\n" + path("empty.png") + u"\n64\n48\n"), 0) << out();
  const Picture reference = readPng((dir / "empty.png").string());
  HBITMAP bitmap = CreateThumbnail(SIZE{64, 48}, empty.c_str());
  const Picture got = pixelsOf(bitmap);
  ASSERT_EQ(got.width, 64);
  ASSERT_EQ(got.height, 48);
  EXPECT_EQ(got.pixels, reference.pixels);
  DeleteObject(bitmap);
  for (const SIZE size : {SIZE{0, 48}, SIZE{64, -1}, SIZE{16385, 16}})
    EXPECT_EQ(CreateThumbnail(size, empty.c_str()), nullptr) << size.cx << " x " << size.cy;
}
