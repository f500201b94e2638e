// Documents over kit databases, the document manager, and the host's built-in commands.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DbXRefMan.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbVertex.h"
#include "DbResultCodes.h"
#include "DbText.h"
#include "HostImpl.h"
#include "HostWindows.h"
#include "OdaKit.h"
#include "OvDoc.h"
#include "win/text.h"

using ovhost::host;
using Impl = OvApDocument::Impl;

namespace ovhost {

FrameHooks& frameHooks() {
  static FrameHooks hooks;
  return hooks;
}

namespace {

void notePromptChange(Impl* d);

// Remembers the last entity appended, for "last" picks and sds_entlast. The vertices of polylines and
// meshes are not: they come into the drawing with their owner, or later when it is first drawn. A variable
// of the drawing set at the prompt is a change there, as an object opened for write is.
class LastEntityWatch : public OdDbDatabaseReactor {
public:
  Impl* doc = nullptr;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString&) override {
    if (doc) notePromptChange(doc);
  }
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (doc && OdDbEntity::cast(object).get() && !object->isKindOf(OdDbVertex::desc()))
      doc->lastEntity = object->objectId();
  }
  // What plug-ins read of the selections left out erased objects; one that comes back may belong again.
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool erasing) override {
    if (!erasing) selectionChanged();
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override { selectionChanged(); }
};

// A plug-in's transaction at the prompt is a change there from its start: the kit opens the transaction's
// undo group before anything is opened for write, and joins it into the group before at its end.
class PromptTransactionWatch : public OdDbTransactionReactor {
public:
  Impl* doc = nullptr;
  void transactionAboutToStart(OdDbDatabase* database) override {
    if (doc && database->numActiveTransactions() == 0) notePromptChange(doc);
  }
};

std::u16string titleOf(const std::u16string& path) {
  size_t cut = path.find_last_of(u"\\/");
  return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

void openFrame(Impl* d) {
  if (!frameHooks().open) return;
  if (void* f = frameHooks().open(d->title)) d->frames.insert(d->frames.begin(), f);
}

Impl* adopt(OdDbDatabasePtr database, const std::u16string& fileName, bool named) {
  auto impl = std::make_unique<Impl>();
  Impl* d = impl.get();
  d->database = database;
  d->serial = ++host().documentSerial;
  d->fileName = named ? fullName(fileName) : fileName;
  d->title = titleOf(fileName);
  d->named = named;
  d->doc.reset(new COrvaDoc(d));
  // Made by a command: what it writes there is its own.
  if (!host().commandNames.empty()) d->step = Impl::Step::kCommand;
  auto watch = OdRxObjectImpl<LastEntityWatch>::createObject();
  watch->doc = d;
  d->dbReactor = watch;
  database->addReactor(watch.get());
  auto transactions = OdRxObjectImpl<PromptTransactionWatch>::createObject();
  transactions->doc = d;
  d->transactionReactor = transactions;
  oddbAddTransactionReactor(database.get(), transactions.get());
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentCreateStarted(d->doc.get()); });
  host().docs.push_back(std::move(impl));
  openFrame(d);
  forEachEditorReactor([&](OvEditorReactor* r) { r->databaseConstructed(database.get()); });
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentCreated(d->doc.get()); });
  return d;
}

std::u16string describe(const OdError& e) { return std::u16string(e.description().c_str()); }

}  // namespace

// A drawing opened or saved is known by its full name, as the user typed it relative to the current folder.
std::u16string fullName(const std::u16string& path) {
  // A name of the Windows form (a drive or a share) is full already.
  if ((path.size() > 2 && path[1] == u':') || (!path.empty() && path[0] == u'\\')) return path;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(win::utf16ToUtf8(path)), error);
  return error ? path : win::utf8ToUtf16(full.lexically_normal().string());
}

Impl* newDocument() {
  std::u16string name = u"Drawing" + win::intToText(++host().drawingCounter) + u".dwg";
  return adopt(oddbCreateDatabase(), name, false);
}

Impl* openDocument(const std::u16string& path, std::u16string& error) {
  forEachEditorReactor([&](OvEditorReactor* r) { r->beginOpen(path.c_str()); });
  OdDbDatabasePtr database;
  std::vector<OdString> warnings;  // objects kept as stored (damaged or of a newer version), skipped types
  std::vector<OdDbHandle> kept;
  try {
    OdDbFileReadOptions options;
    options.warnings = &warnings;
    options.keptAsStored = &kept;
    database = odDbReadFile(OdString(path), options);
  } catch (const OdError& e) {
    error = u"Cannot open the drawing " + path + u": " + describe(e);
    return nullptr;
  }
  if (database.isNull()) {
    error = u"Cannot open the drawing " + path + u".";
    return nullptr;
  }
  for (const OdString& w : warnings) ovPrintf(u"%s\n", w.c_str());
  if (!kept.empty()) {
    std::u16string handles;
    for (const OdDbHandle& h : kept) handles += (handles.empty() ? u"" : u", ") + std::u16string(h.ascii().c_str());
    if (kept.size() == 1) ovPrintf(u"1 object could not be read and is kept as stored: %s\n", handles.c_str());
    else ovPrintf(u"%d objects could not be read and are kept as stored: %s\n", int(kept.size()), handles.c_str());
  }
  // The drawing knows the file it is: what a plug-in proposes for files of its own is named after it.
  database->setFilename(OdString(fullName(path)));
  // Its references as they were saved: the loaded ones read again, a missing one left unresolved. What
  // the load left unresolved inside them, or refused, is told.
  {
    const OdDbXRefLoadScope scope;
    OdDbXRefMan::loadAll(database.get());
    for (const OdString& line : scope.messages()) ovPrintf(u"%s\n", line.c_str());
  }
  Impl* d = adopt(database, path, true);
  rememberLastOpenFolder(d->fileName);
  forEachEditorReactor([&](OvEditorReactor* r) { r->endOpen(path.c_str()); });
  makeCurrent(d);
  loadActiveViewport();
  return d;
}

int saveFormatFor(const std::u16string& path, int format) {
  // A file is written in the format its name says: a drawing read from DXF stays DXF under its name, and
  // no DXF ends up under a ".dwg" name. Other names take the format asked for.
  const size_t dot = path.find_last_of(u'.');
  const size_t cut = path.find_last_of(u"\\/");
  if (dot == std::u16string::npos || (cut != std::u16string::npos && dot < cut)) return format;
  const std::u16string ext = win::toUpper(path.substr(dot));
  return ext == u".DXF" ? 1 : ext == u".DWG" ? 0 : format;
}

Impl* documentOfSerial(uint64_t serial) {
  for (auto& d : host().docs)
    if (d->serial == serial) return d.get();
  return nullptr;
}

bool saveDocument(Impl* doc, const std::u16string& path, std::u16string& error, int format, bool rename) {
  // A save the drawing's own save notifications ask for (an EndSave sink saving a copy) is refused: each
  // would be told again, without end.
  if (doc->saving) {
    error = u"Cannot save the drawing " + path + u": it is being saved.";
    return false;
  }
  // Over again once the save is told: looked up by its serial, as a sink may have closed the drawing.
  struct Saving {
    explicit Saving(Impl* d) : doc(d), serial(d->serial) { doc->saving = true; }
    ~Saving() {
      if (!serial) doc->saving = false;
      else if (Impl* d = documentOfSerial(serial)) d->saving = false;
    }
    Impl* doc;
    uint64_t serial;
  } saving(doc);
  format = saveFormatFor(path, format);
  OdDbDatabase* db = doc->database.get();
  forEachEditorReactor([&](OvEditorReactor* r) { r->beginSave(db, path.c_str()); });
  // A BeginSave sink may have closed the drawing: nothing is left to write.
  if (saving.serial && !documentOfSerial(saving.serial)) {
    error = u"Cannot save the drawing " + path + u": it was closed.";
    return false;
  }
  try {
    // The drawing keeps the view it is saved with (ZOOM, VPOINT, a plug-in's view); the one view is the
    // current drawing's only.
    syncActiveViewport(doc);
    if (format != 1) storeThumbnail(db);
    odDbWriteFile(db, OdString(path), format == 1 ? OdDb::kDxf : OdDb::kDwg);
  } catch (const OdError& e) {
    error = u"Cannot save the drawing " + path + u": " + describe(e);
    return false;
  }
  if (rename) {
    doc->fileName = fullName(path);
    doc->title = titleOf(path);
    doc->named = true;
    db->setFilename(OdString(doc->fileName));
    // Every frame of the document shows its new name.
    if (frameHooks().retitle)
      for (void* f : doc->frames) frameHooks().retitle(f, doc->title);
  }
  if (auto* orva = CastToOrvaDoc(doc->doc.get())) orva->SetModifiedFlag(false);
  forEachEditorReactor([&](OvEditorReactor* r) { r->saveComplete(db, path.c_str()); });
  return true;
}

void makeCurrent(Impl* doc) {
  Impl* old = host().current;
  if (old == doc) return;
  if (old) forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentToBeDeactivated(old->doc.get()); });
  if (doc) forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentToBeActivated(doc->doc.get()); });
  // Each document has its own view: the one it leaves is kept, the one it had comes back.
  if (old) old->view = currentHostView();
  host().current = doc;
  selectionChanged();
  oddbHostAppServices()->setWorkingDatabase(doc ? doc->database.get() : nullptr);
  if (doc && doc->view.held) applyHostView(doc->view);
  if (doc && !doc->frames.empty() && frameHooks().activate) frameHooks().activate(doc->frames.front());
  if (doc) {
    forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentBecameCurrent(doc->doc.get()); });
    forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentActivated(doc->doc.get()); });
  }
}

void closeDocument(Impl* doc) {
  auto& docs = host().docs;
  auto it = std::find_if(docs.begin(), docs.end(), [&](auto& p) { return p.get() == doc; });
  if (it == docs.end()) return;
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentToBeDestroyed(doc->doc.get()); });
  OdDbDatabase* db = doc->database.get();
  forEachEditorReactor([&](OvEditorReactor* r) { r->beginClose(db); });
  forEachEditorReactor([&](OvEditorReactor* r) { r->databaseToBeDestroyed(db); });
  std::u16string fileName = doc->fileName;
  std::unique_ptr<Impl> owned = std::move(*it);
  docs.erase(it);
  const std::vector<void*> frames = std::move(owned->frames);
  owned->frames.clear();
  for (void* f : frames) frameClosing(f);
  if (frameHooks().close)
    for (void* f : frames) frameHooks().close(f);
  forgetNames(db);
  if (host().current == doc) {
    host().current = nullptr;
    selectionChanged();
    oddbHostAppServices()->setWorkingDatabase(nullptr);
    if (!docs.empty()) makeCurrent(docs.back().get());
  }
  db->removeReactor(owned->dbReactor.get());
  owned->dbReactor.release();
  oddbRemoveTransactionReactor(db, owned->transactionReactor.get());
  owned->transactionReactor.release();
  // The document goes first: its watch leaves the drawing, which may outlive it (a plug-in holding one of
  // its records open), and would write into the document when the drawing next changes.
  owned->doc.reset();
  owned->database.release();
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentDestroyed(fileName.c_str()); });
}

FrameGraphics& frameGraphics() {
  static FrameGraphics graphics;
  return graphics;
}

void frameClosing(void* frame) {
  if (frameGraphics().closing) frameGraphics().closing(frame);
}

void setFrameGraphics(FrameGraphics graphics) { frameGraphics() = std::move(graphics); }

void* currentFrame() {
  Impl* d = host().current;
  return d && !d->frames.empty() ? d->frames.front() : nullptr;
}

OvGsDrawingSurface* currentFrameSurface() {
  void* frame = currentFrame();
  return frame && frameGraphics().surface ? frameGraphics().surface(frame) : nullptr;
}

void setFrameHooks(FrameHooks hooks) {
  frameHooks() = std::move(hooks);
  for (auto& d : host().docs)
    if (d->frames.empty()) openFrame(d.get());
  if (host().current && !host().current->frames.empty() && frameHooks().activate)
    frameHooks().activate(host().current->frames.front());
}

namespace {
Impl* ownerOfFrame(void* frame) {
  for (auto& d : host().docs)
    if (std::find(d->frames.begin(), d->frames.end(), frame) != d->frames.end()) return d.get();
  return nullptr;
}
}  // namespace

bool paintFrame(void* frame) {
  Impl* d = ownerOfFrame(frame);
  if (!d || !frameGraphics().paint) return false;
  frameGraphics().paint(frame, d->database.get());
  return true;
}

bool activateFrame(void* frame) {
  Impl* d = ownerOfFrame(frame);
  if (!d) return false;
  auto& frames = d->frames;
  std::rotate(frames.begin(), std::find(frames.begin(), frames.end(), frame), std::find(frames.begin(), frames.end(), frame) + 1);
  if (host().current != d) makeCurrent(d);
  else if (frameHooks().activate) frameHooks().activate(frame);
  return true;
}

bool closeFrame(void* frame) {
  Impl* d = ownerOfFrame(frame);
  if (!d) return false;
  if (d->frames.size() == 1) {
    closeDocument(d);
    return true;
  }
  d->frames.erase(std::find(d->frames.begin(), d->frames.end(), frame));
  frameClosing(frame);
  if (frameHooks().close) frameHooks().close(frame);
  if (host().current == d && frameHooks().activate) frameHooks().activate(d->frames.front());
  return true;
}

bool newFrameForCurrent() {
  Impl* d = host().current;
  if (!d || !frameHooks().open) return false;
  openFrame(d);
  if (frameHooks().activate && !d->frames.empty()) frameHooks().activate(d->frames.front());
  return true;
}

// ---- built-in commands
namespace {

const char16_t* kGroup = u"ORVA";

Impl& doc() {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  return *host().current;
}

[[noreturn]] void cancel() { throw OdEdCancel(); }

std::u16string askText(const std::u16string& prompt) {
  std::u16string answer;
  if (!readAnswer(prompt, answer)) cancel();
  return answer;
}

// A point answer (RTNONE gives false), cancelling on Escape.
bool askPoint(const char16_t* prompt, const OdGePoint3d* base, OdGePoint3d& p, const char16_t* keywords = nullptr,
              std::u16string* keyword = nullptr) {
  sds_point b{0, 0, 0}, r;
  if (base) {
    b[0] = base->x; b[1] = base->y; b[2] = base->z;
  }
  sds_initget(0, keywords);
  int32_t rc = sds_getpoint(base ? b : nullptr, prompt, r);
  if (rc == RTCAN) cancel();
  if (rc == RTKWORD && keyword) {
    char16_t kw[512];
    sds_getinput(kw, 512);
    *keyword = kw;
    return false;
  }
  if (rc != RTNORM) return false;
  OdGePoint3d ucs(r[0], r[1], r[2]);
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  p = ucs.transformBy(m);
  return true;
}

// `base` in world coordinates: it is handed on in the UCS, as a point picked for the distance is given.
double askDist(const char16_t* prompt, const OdGePoint3d* base, double defaultValue) {
  sds_point b{0, 0, 0};
  if (base) {
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    const OdGePoint3d inUcs = ucs.inverse() * *base;
    b[0] = inUcs.x; b[1] = inUcs.y; b[2] = inUcs.z;
  }
  sds_real v = defaultValue;
  sds_initget(RSG_NONEG, nullptr);
  int32_t rc = sds_getdist(base ? b : nullptr, prompt, &v);
  if (rc == RTCAN) cancel();
  return rc == RTNORM ? v : defaultValue;
}

// Appends to the current space; `defaults` false for an entity that took them before its own values.
OdDbObjectId appendEntity(OdDbEntity* entity, bool defaults = true) {
  OdDbDatabase* db = doc().database.get();
  if (defaults) entity->setDatabaseDefaults(db);
  OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

void lineCommand(OdEdCommandContext*) {
  OdGePoint3d first, prev, p;
  if (!askPoint(u"Specify first point: ", nullptr, first)) return;
  prev = first;
  std::vector<OdDbObjectId> segments;
  for (;;) {
    std::u16string kw;
    const char16_t* kws = segments.size() >= 2 ? u"Close Undo" : u"Undo";
    const char16_t* prompt = segments.size() >= 2 ? u"Specify next point or [Close/Undo]: " : u"Specify next point or [Undo]: ";
    if (!askPoint(prompt, &prev, p, kws, &kw)) {
      if (kw == u"Undo" && !segments.empty()) {
        OdDbLinePtr last = segments.back().safeOpenObject(OdDb::kForWrite);
        prev = last->startPoint();
        last->erase();
        segments.pop_back();
        continue;
      }
      if (kw == u"Close") p = first;
      else if (kw.empty()) return;
      else continue;
    }
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(prev);
    line->setEndPoint(p);
    segments.push_back(appendEntity(line.get()));
    // LASTANGLE: the direction of the last segment entered, in the XY plane.
    sds_resbuf angle{};
    angle.restype = RTREAL;
    angle.resval.rreal = std::atan2(p.y - prev.y, p.x - prev.x);
    if (angle.resval.rreal < 0) angle.resval.rreal += 2 * M_PI;
    setHostVar(u"LASTANGLE", &angle);
    if (kw == u"Close") return;
    prev = p;
  }
}

// The plane of the current UCS, where the drawing commands lay their flat entities: points are kept in the
// object system of the UCS's Z, so what is drawn in a tilted UCS is not flattened onto the world's XY plane.
struct UcsPlane {
  OdGeVector3d normal;
  OdGeMatrix3d toOcs, toWorld;
  UcsPlane() {
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    normal = ucs.getCsZAxis().normal();
    toOcs = OdGeMatrix3d::worldToPlane(normal);
    toWorld = OdGeMatrix3d::planeToWorld(normal);
  }
  OdGePoint3d inPlane(const OdGePoint3d& world) const { return OdGePoint3d(world).transformBy(toOcs); }
};

// The circle lies in the UCS's plane through its centre.
void circleCommand(OdEdCommandContext*) {
  OdGePoint3d center;
  if (!askPoint(u"Specify center point for circle: ", nullptr, center)) return;
  double r = askDist(u"Specify radius of circle: ", &center, 0.0);
  if (r <= 0) throw CommandFailure{u"The radius must be positive."};
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setNormal(UcsPlane().normal);
  circle->setCenter(center);
  circle->setRadius(r);
  appendEntity(circle.get());
}

// The arc lies in the UCS's plane through its start point, the others seen along the UCS's Z.
void arcCommand(OdEdCommandContext*) {
  OdGePoint3d a, b, c;
  if (!askPoint(u"Specify start point of arc: ", nullptr, a)) return;
  if (!askPoint(u"Specify second point of arc: ", &a, b)) return;
  if (!askPoint(u"Specify end point of arc: ", &b, c)) return;
  const UcsPlane plane;
  a = plane.inPlane(a);
  // The circle through three points (in the plane's XY), worked out from the start point: far from the
  // origin the squares of whole coordinates would lose the arc's own size.
  const OdGeVector2d u = (plane.inPlane(b) - a).convert2d(), v = (plane.inPlane(c) - a).convert2d();
  const double d = 2 * (u.x * v.y - u.y * v.x);
  // Collinear by the angle between the chords, not by a length squared: a UCS's turn leaves a few bits.
  if (!(std::fabs(d) > 2e-10 * u.length() * v.length())) throw CommandFailure{u"The three points lie on one line."};
  const double u2 = u.x * u.x + u.y * u.y, v2 = v.x * v.x + v.y * v.y;
  const OdGeVector2d m((v.y * u2 - u.y * v2) / d, (u.x * v2 - v.x * u2) / d);  // the centre from the start
  const OdGePoint3d center(a.x + m.x, a.y + m.y, a.z);
  const double r = m.length();
  double sa = std::atan2(-m.y, -m.x), ea = std::atan2(v.y - m.y, v.x - m.x);
  if (d < 0) std::swap(sa, ea);  // clockwise through the second point: run the arc the other way
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setNormal(plane.normal);
  arc->setCenter(plane.toWorld * center);
  arc->setRadius(r);
  // + 0.0: an arc starting at angle 0 files 0, not -0.
  arc->setStartAngle(sa < 0 ? sa + 2 * M_PI : sa + 0.0);
  arc->setEndAngle(ea < 0 ? ea + 2 * M_PI : ea + 0.0);
  appendEntity(arc.get());
}

// The polyline lies in the UCS's plane through its start point.
void plineCommand(OdEdCommandContext*) {
  OdGePoint3d start, p;
  if (!askPoint(u"Specify start point: ", nullptr, start)) return;
  const UcsPlane plane;
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->setNormal(plane.normal);
  pline->addVertexAt(0, plane.inPlane(start).convert2d());
  OdGePoint3d prev = start;
  for (;;) {
    std::u16string kw;
    if (!askPoint(u"Specify next point or [Close]: ", &prev, p, pline->numVerts() >= 3 ? u"Close" : nullptr, &kw)) {
      if (kw == u"Close") pline->setClosed(true);
      break;
    }
    pline->addVertexAt(pline->numVerts(), plane.inPlane(p).convert2d());
    prev = p;
  }
  if (pline->numVerts() < 2) return;
  pline->setElevation(plane.inPlane(start).z);
  appendEntity(pline.get());
}

void textCommand(OdEdCommandContext*) {
  OdGePoint3d at;
  if (!askPoint(u"Specify start point of text: ", nullptr, at)) return;
  double height = askDist(u"Specify height: ", &at, doc().database->getTEXTSIZE());
  sds_real angle = 0;
  int32_t rc = sds_getangle(nullptr, u"Specify rotation angle of text <0>: ", &angle);
  if (rc == RTCAN) cancel();
  if (rc != RTNORM) angle = 0;
  std::u16string text = askText(u"Enter text: ");
  if (text.empty()) return;
  // In the UCS's plane, turned from the UCS's X: the text keeps its angle from the plane's own X axis, so the
  // turn between the two is added (none in the world UCS).
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  const UcsPlane plane;
  const OdGeVector3d planeX = plane.toWorld.getCsXAxis();
  OdGeVector3d ucsX = ucs.getCsXAxis().orthoProject(plane.normal);
  double rotation = angle;
  if (!ucsX.isZeroLength()) {
    rotation += planeX.angleTo(ucsX.normal(), plane.normal);
    if (rotation >= 2 * M_PI) rotation -= 2 * M_PI;
  }
  OdDbTextPtr t = OdDbText::createObject();
  // The defaults (style, TEXTSIZE) first: the height given holds over them.
  t->setDatabaseDefaults(doc().database.get());
  t->setNormal(plane.normal);
  t->setPosition(at);
  t->setHeight(height);
  t->setRotation(rotation);
  t->setTextString(OdString(text));
  appendEntity(t.get(), false);
}

void eraseCommand(OdEdCommandContext*) {
  sds_name set;
  int32_t rc = sds_ssget(nullptr, nullptr, nullptr, nullptr, set);
  if (rc == RTCAN) cancel();
  if (rc != RTNORM) return;
  int64_t n = 0;
  sds_sslength(set, &n);
  std::vector<OdDbObjectId> pending;
  for (int64_t i = 0; i < n; ++i) {
    sds_name e;
    if (sds_ssname(set, i, e) == RTNORM && !idFromName(e).isNull()) pending.push_back(idFromName(e));
  }
  sds_ssfree(set);
  // Linked objects go together (a view takes its cuts along) or only after others: one already erased
  // with another stays erased (erasing it again would bring it back), and what refused is tried again
  // while the passes still erase something; what cannot go is named.
  std::vector<OdDbObjectId> erased;
  for (bool progress = true; progress && !pending.empty();) {
    progress = false;
    std::vector<OdDbObjectId> refused;
    for (const OdDbObjectId& id : pending) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite, true) != eOk || object.isNull()) {
        refused.push_back(id);
      } else if (object->isErased() || object->erase(true) == eOk) {
        erased.push_back(id);
        progress = true;
      } else {
        refused.push_back(id);
      }
    }
    pending.swap(refused);
  }
  if (!pending.empty()) {
    std::u16string names;
    for (const OdDbObjectId& id : pending) {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
      names += u" ";
      if (!object.isNull()) names += std::u16string(object->isA()->dxfName().c_str()) + u" ";
      names += id.getHandle().ascii().c_str();
    }
    ovPrintf(u"%d could not be erased:%s\n", int(pending.size()), names.c_str());
  }
  if (host().current) host().current->lastErased = erased;
}

// Brings back what the last ERASE took that is still erased.
void oopsCommand(OdEdCommandContext*) {
  if (!host().current) return;
  const std::vector<OdDbObjectId> erased = std::move(host().current->lastErased);
  host().current->lastErased.clear();
  for (const OdDbObjectId& id : erased) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite, true) == eOk && object->isErased()) object->erase(false);
  }
}

void setvarCommand(OdEdCommandContext*) {
  std::u16string name = win::toUpper(askText(u"Enter variable name: "));
  sds_resbuf current{};
  if (sds_getvar(name.c_str(), &current) != RTNORM) throw CommandFailure{u"Unknown variable name " + name + u"."};
  // The prompt shows the value the variable has, so a script reads it back by answering Enter.
  auto formatNumber = [](double v) { return win::format(u"%.16g", v); };
  std::u16string shown;
  switch (current.restype) {
    case RTSTR:
      shown = current.resval.rstring ? current.resval.rstring : u"";
      std::free(current.resval.rstring);
      break;
    case RTSHORT: shown = formatNumber(current.resval.rint); break;
    case RTLONG: shown = formatNumber(current.resval.rlong); break;
    case RTREAL: shown = formatNumber(current.resval.rreal); break;
    default:
      shown = formatNumber(current.resval.rpoint[0]) + u"," + formatNumber(current.resval.rpoint[1]) +
              (current.restype == RT3DPOINT ? u"," + formatNumber(current.resval.rpoint[2]) : u"");
  }
  std::u16string value = askText(u"Enter new value for " + name + u" <" + shown + u">: ");
  if (value.empty()) return;
  sds_resbuf rb{};
  rb.restype = current.restype;
  OdGePoint3d p;
  double v = 0;
  bool ok = true;
  switch (current.restype) {
    case RTSTR: rb.resval.rstring = const_cast<char16_t*>(value.c_str()); break;
    case RTSHORT: ok = parseReal(value, v) && v == std::floor(v); rb.resval.rint = int16_t(v); break;
    case RTLONG: ok = parseReal(value, v) && v == std::floor(v); rb.resval.rlong = int32_t(v); break;
    case RTREAL: ok = parseReal(value, rb.resval.rreal); break;
    default:
      ok = parsePoint(value, OdGePoint3d(), p);
      rb.resval.rpoint[0] = p.x; rb.resval.rpoint[1] = p.y; rb.resval.rpoint[2] = p.z;
  }
  if (!ok || sds_setvar(name.c_str(), &rb) != RTNORM)
    throw CommandFailure{u"Cannot set " + name + u" to " + value + u"."};
}

std::u16string askFile(const char16_t* prompt, const std::u16string& defaultName) {
  std::u16string answer = askText(prompt);
  if (answer.empty()) answer = defaultName;
  if (answer.size() >= 2 && answer.front() == u'"' && answer.back() == u'"') answer = answer.substr(1, answer.size() - 2);
  if (answer.empty()) throw CommandFailure{u"No file name was given."};
  return answer;
}

void newCommand(OdEdCommandContext*) { makeCurrent(newDocument()); }

void openCommand(OdEdCommandContext*) {
  std::u16string path = askFile(u"Enter name of drawing to open: ", u"");
  std::u16string error;
  if (!openDocument(path, error)) throw CommandFailure{error};
}

void saveAs(const char16_t* prompt) {
  Impl& d = doc();
  std::u16string path = askFile(prompt, d.named ? d.fileName : d.title);
  std::u16string error;
  if (!saveDocument(&d, path, error)) throw CommandFailure{error};
}

void saveCommand(OdEdCommandContext*) { saveAs(u"Save drawing as: "); }
void saveasCommand(OdEdCommandContext*) { saveAs(u"Save drawing as: "); }

void qsaveCommand(OdEdCommandContext*) {
  Impl& d = doc();
  if (!d.named) return saveAs(u"Save drawing as: ");
  std::u16string error;
  if (!saveDocument(&d, d.fileName, error)) throw CommandFailure{error};
}

void closeCommand(OdEdCommandContext*) { closeDocument(&doc()); }

void dxfoutCommand(OdEdCommandContext*) {
  Impl& d = doc();
  std::u16string base = d.title;
  if (size_t dot = base.rfind(u'.'); dot != std::u16string::npos) base = base.substr(0, dot);
  std::u16string path = askFile(u"Enter DXF file name: ", base + u".dxf");
  OdDbDatabase* db = d.database.get();
  forEachEditorReactor([&](OvEditorReactor* r) { r->beginDxfOut(db); });
  // An entity that cannot be written is left out and named; the rest of the drawing is written, and the
  // command fails (as a plot that drew nothing), so a script is told the file is short of it.
  std::vector<OdString> leftOut;
  try {
    // As a save: the file keeps the view.
    syncActiveViewport(&d);
    odDbWriteFile(db, OdString(path), OdDb::kDxf, OdDb::kDHL_CURRENT, 16, &leftOut);
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot write " + path + u": " + describe(e)};
  }
  forEachEditorReactor([&](OvEditorReactor* r) { r->dxfOutComplete(db); });
  if (leftOut.empty()) return;
  for (const OdString& line : leftOut) ovPrintf(u"%s\n", line.c_str());
  throw CommandFailure{leftOut.size() == 1 ? u"1 entity could not be written and is left out of " + path + u"."
                                           : win::intToText(int(leftOut.size())) +
                                                 u" entities could not be written and are left out of " + path + u"."};
}

// The drawing read from DXF opens as a document of its own; the editor reactors are told first, with the
// drawing that was current.
void dxfinCommand(OdEdCommandContext*) {
  std::u16string path = askFile(u"Enter DXF file name: ", u"");
  OdDbDatabase* current = host().current ? host().current->database.get() : nullptr;
  forEachEditorReactor([&](OvEditorReactor* r) { r->beginDxfIn(current); });
  std::u16string error;
  if (!openDocument(path, error)) throw CommandFailure{error};
}

// The steps U, UNDO and REDO have taken back or brought back, counted before each: a block that runs one
// of them ends its step only when it moved one (a throw half way counts as moved).
uint64_t g_stepsMoved = 0;

void undoSteps(int n) {
  OdDbDatabase* db = doc().database.get();
  for (int i = 0; i < n; ++i) {
    if (!db->hasUndo()) {
      ovPrintf(u"Everything has been undone\n");
      return;
    }
    ++g_stepsMoved;
    db->undo();
  }
}

void uCommand(OdEdCommandContext*) { undoSteps(1); }

// A number of steps, or Auto (ON/OFF: UNDOCTL bit 4), Group and End: the commands between Group and End
// are one step.
void undoCommand(OdEdCommandContext*) {
  int32_t n = 1;
  sds_initget(RSG_NOZERO | RSG_NONEG, u"Auto Group BEgin End _Auto Group BEgin End");
  int32_t rc = sds_getint(u"Enter the number of operations to undo or [Auto/Group/End] <1>: ", &n);
  if (rc == RTCAN) cancel();
  if (rc != RTKWORD) return undoSteps(rc == RTNORM ? n : 1);
  char16_t word[32] = u"";
  sds_getinput(word, 32);
  std::u16string option = word;
  if (option == u"Group" || option == u"BEgin" || option == u"End") {
    doc().undoGroup = option != u"End";
    // The group's commands start no step of their own: without one here they joined the step before the
    // group, and U took that back with them.
    if (doc().undoGroup) doc().database->startUndoRecord();
    return;
  }
  char16_t onOff[8] = u"";
  sds_initget(0, u"ON OFF _ON OFF");
  rc = sds_getkword(u"Enter UNDO Auto mode [ON/OFF] <ON>: ", onOff, 8);
  if (rc == RTCAN) cancel();
  sds_resbuf ctl{};
  if (sds_getvar(u"UNDOCTL", &ctl) != RTNORM) return;
  bool on = rc != RTNORM || std::u16string(onOff) == u"ON";
  ctl.resval.rint = int16_t(on ? (ctl.resval.rint | 4) : (ctl.resval.rint & ~4));
  setHostVar(u"UNDOCTL", &ctl);
}

// Brings back the last step that U or UNDO took back, as long as nothing has changed since.
void redoCommand(OdEdCommandContext*) {
  OdDbDatabase* db = doc().database.get();
  if (!db->hasRedo()) throw CommandFailure{u"Nothing to redo."};
  ++g_stepsMoved;
  db->redo();
}

void quitCommand(OdEdCommandContext*) { host().quit = true; }

void docswitchCommand(OdEdCommandContext*) {
  std::u16string name = askText(u"Enter drawing name to make current: ");
  for (auto& d : host().docs)
    if (win::compareNoCase(d->title, name) == 0 || win::compareNoCase(d->fileName, name) == 0) {
      makeCurrent(d.get());
      return;
    }
  throw CommandFailure{u"No open drawing is named " + name + u"."};
}

// Lists the commands of one group (Enter: every group but the host's own), one line each:
// "<group> <global name> <local name> <flags>".
void commandsCommand(OdEdCommandContext*) {
  std::u16string group = askText(u"Enter command group name <all>: ");
  OdRxIteratorPtr it = group.empty() ? odedRegCmds()->newIterator() : odedRegCmds()->newGroupIterator(OdString(group));
  int count = 0;
  for (; !it.isNull() && !it->done(); it->next()) {
    OdEdCommandPtr command = OdEdCommand::cast(it->object());
    if (command.isNull()) continue;
    std::u16string commandGroup = command->groupName().c_str();
    if (group.empty() && commandGroup == kGroup) continue;
    ovPrintf(u"%s %s %s %d\n", commandGroup.c_str(), command->globalName().c_str(), command->localName().c_str(),
             static_cast<int>(command->flags()));
    ++count;
  }
  ovPrintf(u"%d commands\n", count);
}

struct Builtin {
  const char16_t* name;
  OdEdCommandFunction function;
};
const Builtin kBuiltins[] = {
    {u"NEW", newCommand},       {u"OPEN", openCommand},     {u"SAVE", saveCommand},
    {u"SAVEAS", saveasCommand}, {u"QSAVE", qsaveCommand},   {u"CLOSE", closeCommand},
    {u"U", uCommand},           {u"UNDO", undoCommand},     {u"REDO", redoCommand},
    {u"ERASE", eraseCommand},   {u"SETVAR", setvarCommand}, {u"LINE", lineCommand},
    {u"CIRCLE", circleCommand}, {u"ARC", arcCommand},       {u"PLINE", plineCommand},
    {u"TEXT", textCommand},     {u"DXFOUT", dxfoutCommand}, {u"DXFIN", dxfinCommand},
    {u"QUIT", quitCommand},     {u"DOCSWITCH", docswitchCommand}, {u"COMMANDS", commandsCommand},
    {u"OOPS", oopsCommand},
};

}  // namespace

void registerBuiltins() {
  registerPictureCommands(kGroup);
  registerDgnCommands(kGroup);
  registerDgnImportCommands(kGroup);
  for (const auto& b : kBuiltins)
    odedRegCmds()->addCommand(kGroup, b.name, b.name, OdEdCommand::kModal, b.function);
  registerMoreBuiltins();
}

void unregisterBuiltins() { odedRegCmds()->removeGroup(kGroup); }

}  // namespace ovhost

// ---- the document manager
using namespace ovhost;

OdDbDatabase* OvApDocument::database() const { return m_impl->database.get(); }
const char16_t* OvApDocument::fileName() const { return m_impl->fileName.c_str(); }
const char16_t* OvApDocument::docTitle() const { return m_impl->title.c_str(); }
int32_t OvApDocument::windowCount() const { return static_cast<int32_t>(m_impl->frames.size()); }
OvApDocument::LockMode OvApDocument::lockMode() const { return m_impl->lock; }
const char16_t* OvApDocument::commandName() const { return m_impl->command.c_str(); }
bool OvApDocument::isReadOnly() const { return false; }

OvApDocManager* ovDocManagerPtr() {
  static OvApDocManager manager;
  return &manager;
}

OvApDocument* curDoc() { return ovDocManagerPtr()->curDocument(); }

OvApDocument* OvApDocManager::curDocument() const { return host().current ? host().current->doc.get() : nullptr; }
OvApDocument* OvApDocManager::mdiActiveDocument() const { return curDocument(); }
int32_t OvApDocManager::documentCount() const { return int32_t(host().docs.size()); }

OvApDocument* OvApDocManager::documentAt(int32_t index) const {
  if (index < 0 || size_t(index) >= host().docs.size()) return nullptr;
  return host().docs[size_t(index)]->doc.get();
}

static Impl* findDoc(OvApDocument* document) {
  for (auto& d : host().docs)
    if (d->doc.get() == document) return d.get();
  return nullptr;
}

OdResult OvApDocManager::setCurDocument(OvApDocument* document, OvApDocument::LockMode mode, bool) {
  Impl* d = findDoc(document);
  if (!d) return eInvalidInput;
  makeCurrent(d);
  if (mode != OvApDocument::kNone) return lockDocument(document, mode);
  return eOk;
}

static bool& activationEnabled() {
  static bool enabled = true;
  return enabled;
}

OdResult OvApDocManager::activateDocument(OvApDocument* document) {
  if (!activationEnabled()) return eNotApplicable;
  return setCurDocument(document);
}

bool OvApDocManager::isDocumentActivationEnabled() const { return activationEnabled(); }

OdResult OvApDocManager::disableDocumentActivation() {
  activationEnabled() = false;
  return eOk;
}

OdResult OvApDocManager::enableDocumentActivation() {
  activationEnabled() = true;
  return eOk;
}

namespace {

bool isWriteLock(OvApDocument::LockMode mode) { return (mode & (OvApDocument::kWrite | OvApDocument::kXWrite)) != 0; }

uint64_t runningCommand() { return host().commandSerials.empty() ? 0 : host().commandSerials.back(); }

// Whether what runs now may write to the drawing: it is not write-locked, or the lock's command is running
// (what runs inside it is its own), or, for a lock taken outside any command, no command runs or the lock
// is a window step's, whose actions started the commands that run.
bool mayWrite(const Impl& d) {
  if (d.lockDepth == 0 || !isWriteLock(d.lock)) return true;
  const std::vector<uint64_t>& running = host().commandSerials;
  if (d.lockHolder == 0) return running.empty() || d.windowStep;
  return std::find(running.begin(), running.end(), d.lockHolder) != running.end();
}

void setLock(Impl* d, OvApDocument::LockMode mode, const char16_t* command) {
  OvApDocument* document = d->doc.get();
  OvApDocument::LockMode old = d->lock;
  const char16_t* name = command ? command : u"";
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentLockModeWillChange(document, old, mode, mode, name); });
  d->lock = mode;
  forEachDocReactor([&](OvApDocManagerReactor* r) { r->documentLockModeChanged(document, old, mode, mode, name); });
}

}  // namespace

namespace ovhost {

namespace {
// A change at the prompt that no step holds starts one of its own: it would else join the step before
// (U took back the command with it), or, right after U, UNDO or REDO, go unrecorded.
void notePromptChange(Impl* d) {
  if (d->step != Impl::Step::kNone || !host().commandNames.empty() || d->database->isUndoing()) return;
  d->step = Impl::Step::kPrompt;
  OdDbDatabase* db = d->database.get();
  if (host().undoPaused == db) resumeUndoRecording();
  if (!d->undoGroup) db->startUndoRecord();
}

// Window and automation blocks at the prompt running now (WindowStep scopes).
int g_windowSteps = 0;

// The steps changes at the prompt started end: the next change there starts another. The drawings'
// reactors bring what those changes left up to date as the next write lock with a "#" name is given back.
void endPromptSteps() {
  for (auto& d : host().docs)
    if (d->step == Impl::Step::kPrompt) d->step = Impl::Step::kNone;
}
}  // namespace

OdResult documentWriteGate(OdDbDatabase* database) {
  for (auto& d : host().docs)
    if (d->database.get() == database) {
      if (!mayWrite(*d)) return eLockViolation;
      notePromptChange(d.get());
      return eOk;
    }
  return eOk;
}

void noteChangeAt(OdDbDatabase* database) {
  for (auto& d : host().docs)
    if (d->database.get() == database) notePromptChange(d.get());
}

namespace {
// U, UNDO or REDO run by a block: its drawing, the steps moved and whether an UNDO group was open as it
// started.
struct UndoInBlock {
  Impl* doc = nullptr;
  uint64_t moved = 0;
  bool group = false;
} g_undoInBlock;
}  // namespace

void commandStepsStart(bool undoCommand) {
  if (g_windowSteps > 0) {
    Impl* d = host().current;
    g_undoInBlock = undoCommand && d ? UndoInBlock{d, g_stepsMoved, d->undoGroup} : UndoInBlock{};
    return;
  }
  for (auto& d : host().docs)
    if (d->step == Impl::Step::kNone || d->step == Impl::Step::kPrompt) d->step = Impl::Step::kCommand;
}

bool commandStartsUndoStep(Impl* d) {
  if (d->undoGroup) return false;
  if (g_windowSteps == 0) return true;
  if (d->step == Impl::Step::kWindow || d->step == Impl::Step::kPrompt) return false;
  d->step = Impl::Step::kPrompt;
  return true;
}

bool saveJoinsStepBefore(Impl* d) { return !d->undoGroup && g_windowSteps == 0; }

void undoInBlockOver() {
  const UndoInBlock was = g_undoInBlock;
  g_undoInBlock = {};
  Impl* d = was.doc;
  if (!d || std::none_of(host().docs.begin(), host().docs.end(), [d](const auto& open) { return open.get() == d; }))
    return;
  const bool blockStep = d->step == Impl::Step::kWindow || d->step == Impl::Step::kPrompt;
  if (g_stepsMoved != was.moved || d->undoGroup != was.group) {
    if (blockStep) d->step = Impl::Step::kNone;
  } else if (blockStep) {
    resumeUndoRecording();
  }
}

void commandStepsEnd() {
  for (auto& d : host().docs)
    if (d->step == Impl::Step::kCommand) d->step = Impl::Step::kNone;
}

void takeCommandLock(uint64_t commandSerial, const std::u16string& globalName) {
  Impl* d = host().current;
  if (!d || (d->lockDepth > 0 && isWriteLock(d->lock))) return;
  const OvApDocument::LockMode lock = d->lock;
  const int depth = d->lockDepth;
  const uint64_t holder = d->lockHolder;
  d->lockDepth = 1;
  d->lockHolder = commandSerial;
  try {
    setLock(d, OvApDocument::kWrite, (u"#" + globalName).c_str());
  } catch (...) {
    // Refused by a reactor before the lock changed: the command holds none to give back. One changed
    // already is the command's, given back as its failed start is undone.
    if (d->lock == lock) {
      d->lockDepth = depth;
      d->lockHolder = holder;
    }
    throw;
  }
}

void releaseDocumentLocks(uint64_t commandSerial, const std::u16string& globalName) {
  const std::u16string name = u"#" + globalName;
  for (auto& d : host().docs) {
    if (d->lockGivenWay == commandSerial) {
      d->lockGivenWay = 0;
      // What the command set is given back to its write lock, which then ends as every command's does.
      if (!(d->lockDepth > 0 && isWriteLock(d->lock))) {
        d->lockDepth = 1;
        d->lockHolder = commandSerial;
        setLock(d.get(), OvApDocument::kWrite, name.c_str());
      }
    }
    if (d->lockDepth > 0 && d->lockHolder == commandSerial) {
      d->lockDepth = 0;
      d->lockHolder = 0;
      setLock(d.get(), OvApDocument::kNotLocked, name.c_str());
    }
  }
}

namespace {
bool g_blockFailed = false;
}  // namespace

bool takeBlockFailure() {
  const bool failed = g_blockFailed;
  g_blockFailed = false;
  return failed;
}

// Inside the catch of what the lock's reactors threw: told as a typed command's failure is, by the lock's
// name without its "#".
void WindowStep::refuse() {
  m_refused = true;
  try {
    throw;
  } catch (const OdEdCancel&) {
    ovPrintf(u"*Cancel*\n");
    return;
  } catch (...) {
    std::u16string name = m_lockName;
    if (!name.empty() && name[0] == u'#') name.erase(0, 1);
    host().lastFailure = u"Command " + name + u" failed: " + thrownText();
  }
  g_blockFailed = true;
  ovPrintf(u"%s\n", host().lastFailure.c_str());
}

WindowStep::WindowStep(const char16_t* lockName) : m_lockName(lockName) {
  endPromptSteps();
  ++g_windowSteps;
  Impl* d = host().current;
  if (d && d->database) {
    m_document = d->doc.get();
    const Impl::Step step = d->step;
    d->step = Impl::Step::kWindow;
    resumeUndoRecording();
    // The lock comes first: what the reactors do as it is taken still belongs to the step before.
    if (!(d->lockDepth > 0 && isWriteLock(d->lock))) {
      const OvApDocument::LockMode lock = d->lock;
      const int depth = d->lockDepth;
      const uint64_t holder = d->lockHolder;
      d->lockDepth = 1;
      d->lockHolder = 0;
      try {
        setLock(d, OvApDocument::kWrite, m_lockName);
      } catch (...) {
        // The block is refused and does not run; the drawing's lock and step are as they were. A lock
        // already changed is given back as any is, so reactors told of the write lock hear it end.
        d->lockDepth = depth;
        d->lockHolder = holder;
        d->step = step;
        refuse();
        if (d->lock != lock) {
          try {
            setLock(d, lock, m_lockName);
          } catch (...) {  // the first refusal is the one told
          }
          d->lock = lock;
        }
        return;
      }
      m_locked = true;
      d->windowStep = true;
    }
    if (!d->undoGroup) d->database->startUndoRecord();
  }
}

WindowStep::~WindowStep() {
  // The window may have closed its drawing, or its own lock calls may have ended the lock already.
  Impl* d = findDoc(m_document);
  if (d && m_locked) d->windowStep = false;
  if (d && m_locked && d->lockDepth == 1 && d->lockHolder == 0 && isWriteLock(d->lock)) {
    d->lockDepth = 0;
    setLock(d, OvApDocument::kNotLocked, m_lockName);
  }
  // What the window changed in other drawings is its own step there, ended with it: after the lock is
  // given back, so that what the reactors bring up to date there then joins that step.
  endPromptSteps();
  if (d && d->step == Impl::Step::kWindow) d->step = Impl::Step::kNone;
  --g_windowSteps;
}

}  // namespace ovhost

// A write lock taken again by its holder is counted and given back as often; one another command holds is
// refused.
OdResult OvApDocManager::lockDocument(OvApDocument* document, OvApDocument::LockMode mode, const char16_t* command) {
  Impl* d = findDoc(document);
  if (!d) return eInvalidInput;
  if (!isWriteLock(mode)) {
    if (d->lockDepth > 0 && isWriteLock(d->lock) && !mayWrite(*d)) return eLockViolation;
    const std::vector<uint64_t>& running = host().commandSerials;
    if (d->lockDepth > 0 && isWriteLock(d->lock) && d->lockHolder != 0 &&
        std::find(running.begin(), running.end(), d->lockHolder) != running.end())
      d->lockGivenWay = d->lockHolder;
    d->lockDepth = 0;
    d->lockHolder = 0;
  } else if (d->lockDepth > 0 && isWriteLock(d->lock)) {
    if (!mayWrite(*d)) return eLockViolation;
    ++d->lockDepth;
    return eOk;
  } else {
    d->lockDepth = 1;
    d->lockHolder = runningCommand();
    if (d->lockHolder == d->lockGivenWay) d->lockGivenWay = 0;  // taken again: it ends as its own
  }
  setLock(d, mode, command);
  return eOk;
}

OdResult OvApDocManager::unlockDocument(OvApDocument* document) {
  Impl* d = findDoc(document);
  if (!d) return eInvalidInput;
  if (d->lockDepth > 1) {
    if (!mayWrite(*d)) return eLockViolation;
    --d->lockDepth;
    return eOk;
  }
  return lockDocument(document, OvApDocument::kNotLocked);
}

OdResult OvApDocManager::appContextNewDocument(const char16_t*) {
  makeCurrent(newDocument());
  return eOk;
}

OdResult OvApDocManager::appContextOpenDocument(const char16_t* fileName) {
  if (!fileName) return eInvalidInput;
  std::u16string error;
  if (!openDocument(fileName, error)) {
    ovPrintf(u"%s\n", error.c_str());
    return eCantOpenFile;
  }
  return eOk;
}

OdResult OvApDocManager::closeDocument(OvApDocument* document) {
  Impl* d = findDoc(document);
  if (!d) return eInvalidInput;
  ovhost::closeDocument(d);
  return eOk;
}

OvApDocument* OvApDocManager::document(const OdDbDatabase* database) const {
  for (auto& d : host().docs)
    if (d->database.get() == database) return d->doc.get();
  return nullptr;
}

void OvApDocManager::addReactor(OvApDocManagerReactor* reactor) {
  if (!reactor) return;
  for (auto& r : host().docReactors)
    if (r.get() == reactor) return;
  host().docReactors.push_back(reactor);
}

void OvApDocManager::removeReactor(OvApDocManagerReactor* reactor) {
  auto& list = host().docReactors;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == reactor) {
      list.erase(it);
      return;
    }
}

void OvApDocManagerReactor::documentCreated(OvApDocument*) {}
void OvApDocManagerReactor::documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                                    OvApDocument::LockMode, const char16_t*) {}
void OvApDocManagerReactor::documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode,
                                                       OvApDocument::LockMode, OvApDocument::LockMode,
                                                       const char16_t*) {}
void OvApDocManagerReactor::documentBecameCurrent(OvApDocument*) {}
void OvApDocManagerReactor::documentToBeDestroyed(OvApDocument*) {}
void OvApDocManagerReactor::documentCreateStarted(OvApDocument*) {}
void OvApDocManagerReactor::documentCreateCanceled(OvApDocument*) {}
void OvApDocManagerReactor::documentDestroyed(const char16_t*) {}
void OvApDocManagerReactor::documentToBeActivated(OvApDocument*) {}
void OvApDocManagerReactor::documentToBeDeactivated(OvApDocument*) {}
void OvApDocManagerReactor::documentActivated(OvApDocument*) {}

namespace ovhost {

// UNDO Group and End sent by sds_command while a command runs act at once, as on the host: they bracket
// the running command's own changes; from BEgin on they make a step of their own, and a count sent then
// takes back that many steps at once (1 right after End: the group). Other UNDO lines are queued as usual.
bool runUndoNow(const std::vector<std::u16string>& lines, int32_t& rc) {
  if (lines.size() != 2 || !host().current) return false;
  auto word = [](const std::u16string& line) {
    const size_t start = line.find_first_not_of(u"._'");
    return start == std::u16string::npos ? std::u16string() : win::toUpper(line.substr(start));
  };
  if (word(lines[0]) != u"UNDO") return false;
  const std::u16string option = word(lines[1]);
  OdDbDatabase* db = host().current->database.get();
  if (!option.empty() && option.find_first_not_of(u"0123456789") == std::u16string::npos) {
    for (int32_t n = win::toInt(option.c_str()); n > 0 && db && db->hasUndo(); --n) db->undo();
    rc = RTNORM;
    return true;
  }
  // BEgin is Group under its other name.
  if (option != u"G" && option != u"GROUP" && option != u"BE" && option != u"BEGIN" && option != u"E" &&
      option != u"END")
    return false;
  host().current->undoGroup = option[0] == u'G' || option[0] == u'B';
  // The group is a step even when it changes nothing: a count right after End takes back no more than it.
  if (option[0] == u'B' && db) {
    db->startUndoRecord();
    db->setUndoMark();
  }
  rc = RTNORM;
  return true;
}

}  // namespace ovhost
