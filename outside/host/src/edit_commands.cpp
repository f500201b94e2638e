// STRETCH and GRIP: what a CAD host does with an entity's stretch and grip points, and LIST. Each is one
// command, so one undo step.
#include <algorithm>
#include <string>
#include <vector>

#include "DbEntity.h"
#include "HostImpl.h"
#include "OvEd.h"
#include "OdError.h"
#include "sds.h"
#include "win/text.h"

namespace ovhost {
namespace {

[[noreturn]] void cancelled() { throw OdEdCancel(); }

std::vector<std::u16string> split(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

OdGePoint3d worldPoint(const sds_point p) {
  sds_point w{0, 0, 0};
  ovdbUcs2Wcs(p, w, false);
  return OdGePoint3d(w[0], w[1], w[2]);
}

OdGePoint3d askPoint(const sds_point base, const char16_t* prompt, bool corner) {
  sds_point p{0, 0, 0};
  const int32_t rc = corner ? sds_getcorner(base, prompt, p) : sds_getpoint(base, prompt, p);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No point was given."};
  return worldPoint(p);
}

// STRETCH: a crossing window, a base point and a second point. Every entity the window crosses gets its
// stretch points inside the window moved by the offset (through moveStretchPointsAt).
void stretchCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  sds_point first{0, 0, 0}, second{0, 0, 0};
  int32_t rc = sds_getpoint(nullptr, u"Select objects to stretch by crossing-window. Specify first corner: ", first);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No window was given."};
  rc = sds_getcorner(first, u"Specify opposite corner: ", second);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No window was given."};
  sds_name set{0, 0};
  if (sds_ssget(u"_C", first, second, nullptr, set) != RTNORM) {
    ovPrintf(u"0 found\n");
    return;
  }
  const OdGePoint3d a(first[0], first[1], first[2]), b(second[0], second[1], second[2]);
  const OdGePoint3d base = askPoint(nullptr, u"Specify base point: ", false);
  sds_point basePoint{base.x, base.y, base.z};
  const OdGePoint3d to = askPoint(basePoint, u"Specify second point: ", false);
  const OdGeVector3d offset = to - base;
  const std::vector<OdDbObjectId> ids = *selectionSetIds(set);
  sds_ssfree(set);
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    if (entity.isNull()) continue;
    OdGePoint3dArray points;
    if (entity->getStretchPoints(points) != eOk) continue;
    OdIntArray inside;
    for (int i : insideUcsWindow(a, b, points)) inside.append(i);
    if (inside.isEmpty()) continue;
    const OdResult result = entity->moveStretchPointsAt(inside, offset);
    if (result != eOk) ovPrintf(u"%s not stretched: %d\n", entity->isA()->name().c_str(), int(result));
  }
}

// GRIP: the picked entity's grips i[,j...] moved by the offset dx,dy[,dz] (moveGripPointsAt).
void gripCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  sds_name picked{0, 0};
  sds_point at{0, 0, 0};
  int32_t rc = sds_entsel(u"Select object: ", picked, at);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) throw CommandFailure{u"No object was picked."};
  std::u16string list;
  if (!readAnswer(u"Enter grip indices: ", list)) cancelled();
  OdIntArray grips;
  for (const std::u16string& word : split(list, u',')) {
    double v = 0;
    if (!parseReal(word, v) || v < 0 || v != static_cast<int>(v)) throw CommandFailure{u"Bad grip index " + word + u"."};
    grips.append(static_cast<int>(v));
  }
  if (grips.isEmpty()) throw CommandFailure{u"No grip was given."};
  std::u16string offsetText;
  if (!readAnswer(u"Enter offset: ", offsetText)) cancelled();
  OdGePoint3d offset;
  if (!parsePoint(offsetText, OdGePoint3d(), offset)) throw CommandFailure{u"Bad offset " + offsetText + u"."};
  OdDbEntityPtr entity = OdDbEntity::cast(idFromName(picked).openObject(OdDb::kForWrite));
  if (entity.isNull()) throw CommandFailure{u"The object cannot be opened."};
  // While the grips move CMDNAMES tells a grip stretch, as a CAD host's grip editing does.
  struct GripStretch {
    std::u16string was;
    GripStretch() {
      if (host().commandNames.empty()) return;
      was = host().commandNames.back();
      host().commandNames.back() = u"GRIP_STRETCH";
    }
    ~GripStretch() {
      if (!host().commandNames.empty() && !was.empty()) host().commandNames.back() = was;
    }
  };
  OdResult result;
  {
    GripStretch naming;
    result = entity->moveGripPointsAt(grips, offset.asVector());
  }
  if (result != eOk) throw CommandFailure{u"The grips were not moved: " + win::utf8ToUtf16(std::to_string(int(result)))};
}

// LIST: for every selected entity its class, layer and handle, then what the entity lists of itself.
void listCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  sds_name set{0, 0};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, set);
  if (rc == RTCAN) cancelled();
  if (rc != RTNORM) return;
  const std::vector<OdDbObjectId> ids = *selectionSetIds(set);
  sds_ssfree(set);
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (entity.isNull()) continue;
    OdRxClass* cls = entity->isA();
    const OdString name = cls->dxfName().isEmpty() ? cls->name() : cls->dxfName();
    ovPrintf(u"\n%18s%s  Layer: \"%s\"\n%19sHandle = %s\n", u"", name.c_str(), entity->layer().c_str(), u"",
             entity->getDbHandle().ascii().c_str());
    entity->list();
  }
}

}  // namespace

void registerEditCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"LIST", u"LIST", OdEdCommand::kModal, listCommand);
  odedRegCmds()->addCommand(group, u"STRETCH", u"STRETCH", OdEdCommand::kModal, stretchCommand);
  odedRegCmds()->addCommand(group, u"GRIP", u"GRIP", OdEdCommand::kModal, gripCommand);
}

// "grip #h i[,j...] dx,dy[,dz]" on one line: the command and its three answers.
bool splitGripLine(const std::u16string& typed, std::u16string& command, std::vector<std::u16string>& answers) {
  std::vector<std::u16string> words;
  for (const std::u16string& w : split(typed, u' '))
    if (!w.empty()) words.push_back(w);
  if (words.size() < 2 || win::compareNoCase(words[0], u"grip") != 0) return false;
  command = words[0];
  answers.assign(words.begin() + 1, words.end());
  return true;
}

}  // namespace ovhost
