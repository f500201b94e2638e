// PNGOUT: a picture of the current space of the current drawing.
#include <algorithm>
#include <cstring>
#include <memory>

#include "DbDatabase.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "HostImpl.h"
#include "OvOutput.h"
#include "OvPicture.h"
#include "raster/RasterRecords.h"
#include "sds.h"
#include "ui/canvas.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace ovhost {
namespace {

// Throwing lets the prompts below abandon the command from any depth without passing a cancel code
// back.
[[noreturn]] void cancelled() { throw OdEdCancel(); }

// The raster engine beside the program, bound once a session; none when it is not there or lacks a
// function, and pictures then show images as their frames.
struct RasterEngine {
  using Alloc = void* (*)(const char16_t*, int32_t);
  using Free = int32_t (*)(void*);
  using Draw = int32_t (*)(void*);
  // These three are either all bound or all null, so testing one is enough.
  Alloc alloc = nullptr;
  Free free = nullptr;
  Draw draw = nullptr;
};

const RasterEngine* rasterEngine() {
  // The initializer runs once, and its outcome is kept even when loading failed.
  static const RasterEngine engine = [] {
    RasterEngine e;
    char16_t program[1024] = {};
    const DWORD n = GetModuleFileNameW(nullptr, program, 1024);
    std::u16string path(program, n < 1024 ? n : 0);
    const size_t slash = path.find_last_of(u"\\/");
    if (slash == std::u16string::npos) return e;
    // The full path makes the loader take the library beside the program instead of going through
    // its search order.
    path = path.substr(0, slash + 1) + u"MirenRaster.dll";
    if (HMODULE library = LoadLibraryW(path.c_str())) {
      auto bound = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); };
      e.alloc = reinterpret_cast<RasterEngine::Alloc>(bound("RasterAlloc"));
      e.free = reinterpret_cast<RasterEngine::Free>(bound("RasterFree"));
      e.draw = reinterpret_cast<RasterEngine::Draw>(bound("RasterDraw"));
      // A partly bound engine is reset as a whole, which is why the return below checks draw
      // alone.
      if (!e.alloc || !e.free || !e.draw) e = RasterEngine{};
    }
    return e;
  }();
  return engine.draw ? &engine : nullptr;
}

// IMAGE entities drawn by the engine through a memory context whose bitmap holds the picture's pixels.
class EngineImagePainter : public PictureImagePainter {
public:
  // Keeps only a reference, so the engine must outlive the painter; the one from rasterEngine is
  // static and does.
  explicit EngineImagePainter(const RasterEngine& engine) : m_engine(engine) {}
  ~EngineImagePainter() override {
    if (m_dc) {
      // The original bitmap goes back first, because a bitmap still selected into a context must
      // not be deleted.
      SelectObject(m_dc, m_old);
      DeleteDC(m_dc);
    }
    if (m_bitmap) DeleteObject(m_bitmap);
  }

  // Has to run before paint, which draws into the context made here. The pointer refers to the
  // bitmap's own memory and ends with the painter.
  uint32_t* pixels(int width, int height) override {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateCompatibleBitmap(m_dc, width, height);
    if (!m_dc || !m_bitmap) return nullptr;
    m_old = SelectObject(m_dc, m_bitmap);
    int w = 0, h = 0;
    uint32_t* p = ui::bitmapPixels(m_bitmap, &w, &h);
    // A bitmap of another size is refused, since the caller would step through its rows with the
    // wrong width.
    return w == width && h == height ? p : nullptr;
  }

  void paint(const OdDbObjectId& id, const PictureMapping& mapping) override {
    OdDbRasterImagePtr image = OdDbRasterImage::cast(id.openObject(OdDb::kForRead));
    if (image.isNull()) return;
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::cast(image->imageDefId().openObject(OdDb::kForRead));
    if (def.isNull() || def->sourceFileName().isEmpty()) return;
    // The path is copied because the definition is released before the engine loads the file.
    const std::u16string file = def->sourceFileName().c_str();
    image.release();
    def.release();
    void* handle = m_engine.alloc(file.c_str(), 0);
    if (!handle) return;
    RasterDrawRequest request{};
    sds_name name{};
    nameFromId(id, name);
    std::memcpy(request.entity, name, sizeof request.entity);
    request.dc = m_dc;
    request.image = handle;
    worldToUcs(request);
    // The mapping is set only around the draw call and cleared afterwards, so no pointer to the
    // caller's object stays behind.
    setPictureMapping(&mapping);
    m_engine.draw(&request);
    setPictureMapping(nullptr);
    m_engine.free(handle);
  }

private:
  // The engine maps entity points through the request's view, then from the UCS: the view undoes the UCS.
  static void worldToUcs(RasterDrawRequest& request) {
    sds_resbuf world{}, ucs{};
    world.restype = ucs.restype = RTSHORT;
    // In sds_trans, 0 names the world system and 1 the current UCS.
    world.resval.rint = 0;
    ucs.resval.rint = 1;
    const sds_point origin{0, 0, 0}, axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    sds_point t{}, column{};
    // The origin is converted as a point, which yields the shift: for a UCS moved to (10,0,0) it
    // is (-10,0,0). If the conversion fails, the shift is zero.
    if (sds_trans(origin, &world, &ucs, 0, t) != RTNORM) t[0] = t[1] = t[2] = 0;
    for (int c = 0; c < 3; ++c) {
      // Axes are converted as displacements, so the UCS origin has no effect; a failed one keeps
      // its world direction.
      if (sds_trans(axes[c], &world, &ucs, 1, column) != RTNORM) std::memcpy(column, axes[c], sizeof column);
      // Each converted axis fills a column of a matrix stored by rows. With the UCS turned 90
      // degrees about Z, world X becomes (0,-1,0) and goes to entries 0, 3 and 6.
      for (int r = 0; r < 3; ++r) request.view[3 * r + c] = column[r];
    }
    std::memcpy(request.translation, t, sizeof request.translation);
  }

  const RasterEngine& m_engine;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
};

int askSize(const char16_t* prompt, int fallback) {
  int32_t value = fallback;
  // The flags hold for the next input call only, so this must directly precede sds_getint. They
  // make it reject zero and negative numbers.
  sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
  int32_t rc = sds_getint(prompt, &value);
  if (rc == RTCAN) cancelled();
  // Pressing Enter returns a code other than RTNORM and gives the fallback; only a cancel ends the
  // command.
  return rc == RTNORM ? value : fallback;
}

void pngoutCommand(OdEdCommandContext*) {
  OvApDocument::Impl* doc = host().current;
  if (!doc) throw CommandFailure{u"No drawing is open."};
  // All questions come before the drawing is read, so cancelling one of them leaves nothing half
  // done.
  const std::u16string name = askOutputName(*doc, u"picture", u".png");
  int width = askSize(u"Enter width in pixels <1600>: ", 1600);
  int height = askSize(u"Enter height in pixels <1000>: ", 1000);

  OdDbDatabase* db = doc->database.get();
  // The picture shows what a save would file, also inside an automation block that changed the drawing.
  ovedOutputBegins(db);
  PictureScene scene = collectPicture(db, db->getActiveLayoutBTRId(), pictureBackground(), true);
  for (const std::u16string& s : scene.skipped) ovPrintf(u"PNGOUT skipped %s\n", s.c_str());
  std::string error;
  std::unique_ptr<EngineImagePainter> images;
  // The engine library is loaded only when the scene has an image.
  const bool anyImage = std::any_of(scene.primitives.begin(), scene.primitives.end(),
                                    [](const PicturePrimitive& p) { return p.kind == PicturePrimitive::kImage; });
  if (const RasterEngine* engine = anyImage ? rasterEngine() : nullptr) images = std::make_unique<EngineImagePainter>(*engine);
  // The error text is UTF-8 and is widened for the command failure; a null painter is passed when
  // there is no engine or no image.
  if (!paintPicture(scene, win::hostPath(name), width, height, error, images.get()))
    throw CommandFailure{win::utf8ToUtf16(error)};
  ovPrintf(u"%s written (%d x %d): %d entities drawn, %d skipped\n", name.c_str(), width, height,
           static_cast<int>(scene.drawn), static_cast<int>(scene.skipped.size()));
}

}  // namespace

std::u16string askOutputName(const OvApDocument::Impl& doc, const std::u16string& what, const std::u16string& extension) {
  std::u16string base = doc.title;
  // Cuts at the last dot only: "plan.v2.dwg" offers "plan.v2.png" as the default.
  if (size_t dot = base.rfind(u'.'); dot != std::u16string::npos) base = base.substr(0, dot);
  std::u16string name;
  if (!readAnswer(u"Enter " + what + u" file name <" + base + extension + u">: ", name)) cancelled();
  // The length test keeps a lone quote from counting as a pair. An answer of two quotes becomes
  // empty and so takes the default.
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.substr(1, name.size() - 2);
  // A typed name is used as it is, without adding the extension.
  return name.empty() ? base + extension : name;
}

uint32_t pictureBackground() {
  sds_resbuf rb{};
  if (sds_getvar(u"BKGCOLOR", &rb) != RTNORM) return 0x000000;
  OdCmEntityColor c;
  c.setColor(static_cast<OdUInt32>(rb.resval.rlong));
  // The mask drops the top byte and leaves the 24 bits of colour.
  if (c.isByColor()) return c.color() & 0xFFFFFF;
  // Only indices 1 to 255 are looked up in the palette; 0, 256 and other kinds of colour end up
  // black, as does an unreadable variable.
  if (c.isByACI() && c.colorIndex() > 0 && c.colorIndex() < 256)
    return OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(c.colorIndex())) & 0xFFFFFF;
  return 0x000000;
}

void registerPictureCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"PNGOUT", u"PNGOUT", OdEdCommand::kModal, pngoutCommand);
}

}  // namespace ovhost
