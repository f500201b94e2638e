// PNGOUT: a picture of the current space of the current drawing.
#include "DbDatabase.h"
#include "HostImpl.h"
#include "OvPicture.h"
#include "sds.h"
#include "win/path.h"
#include "win/text.h"

namespace ovhost {
namespace {

[[noreturn]] void cancelled() { throw OdEdCancel(); }

int askSize(const char16_t* prompt, int fallback) {
  int32_t value = fallback;
  sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
  int32_t rc = sds_getint(prompt, &value);
  if (rc == RTCAN) cancelled();
  return rc == RTNORM ? value : fallback;
}

void pngoutCommand(OdEdCommandContext*) {
  OvApDocument::Impl* doc = host().current;
  if (!doc) throw CommandFailure{u"No drawing is open."};
  const std::u16string name = askOutputName(*doc, u"picture", u".png");
  int width = askSize(u"Enter width in pixels <1600>: ", 1600);
  int height = askSize(u"Enter height in pixels <1000>: ", 1000);

  OdDbDatabase* db = doc->database.get();
  PictureScene scene = collectPicture(db, db->getActiveLayoutBTRId(), pictureBackground());
  for (const std::u16string& s : scene.skipped) ovPrintf(u"PNGOUT skipped %s\n", s.c_str());
  std::string error;
  if (!paintPicture(scene, win::hostPath(name), width, height, error))
    throw CommandFailure{win::utf8ToUtf16(error)};
  ovPrintf(u"%s written (%d x %d): %d entities drawn, %d skipped\n", name.c_str(), width, height,
           static_cast<int>(scene.drawn), static_cast<int>(scene.skipped.size()));
}

}  // namespace

std::u16string askOutputName(const OvApDocument::Impl& doc, const std::u16string& what, const std::u16string& extension) {
  std::u16string base = doc.title;
  if (size_t dot = base.rfind(u'.'); dot != std::u16string::npos) base = base.substr(0, dot);
  std::u16string name;
  if (!readAnswer(u"Enter " + what + u" file name <" + base + extension + u">: ", name)) cancelled();
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.substr(1, name.size() - 2);
  return name.empty() ? base + extension : name;
}

uint32_t pictureBackground() {
  sds_resbuf rb{};
  if (sds_getvar(u"BKGCOLOR", &rb) != RTNORM) return 0x000000;
  OdCmEntityColor c;
  c.setColor(static_cast<OdUInt32>(rb.resval.rlong));
  if (c.isByColor()) return c.color() & 0xFFFFFF;
  if (c.isByACI() && c.colorIndex() > 0 && c.colorIndex() < 256)
    return OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(c.colorIndex())) & 0xFFFFFF;
  return 0x000000;
}

void registerPictureCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"PNGOUT", u"PNGOUT", OdEdCommand::kModal, pngoutCommand);
}

}  // namespace ovhost
