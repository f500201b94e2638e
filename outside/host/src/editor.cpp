// Jigs fed by scripted samples, editor services, the UCS and the one virtual view.
#include <cmath>
#include <algorithm>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbCurrentUcs.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "HostImpl.h"
#include "OvEdServices.h"
#include "OvProgress.h"
#include "OvDrag.h"
#include "OdaKit.h"
#include "HostWindows.h"
#include "OvRegen.h"
#include "OvView.h"
#include "win/text.h"

using namespace ovhost;

// Runs jig drags from scripted answers instead of a pointing device, and holds the UCS, view,
// colour, progress and message-filter services around them. drag() loops over sampler(), whose
// acquisitions go through the acquire() template and share this Impl; an answer that is no "drag"
// sample sets finalAnswer, which ends the loop. The UCS setters meet in setUcs(), which writes to
// the drawing's database, and the coordinate conversions read the UCS back from there.
// ovedSetCurrentView() writes the view variables from which currentView() rebuilds the view for
// the pixel conversions.
struct OvEdJig::Impl {
  std::u16string prompt;
  std::u16string keywords;
  UserInputControls controls = UserInputControls(0);
  std::u16string other;
  bool finalAnswer = false;  // the sampler got the script's last answer of this drag
  // What drag() returns once finalAnswer is set. A final number left pending first makes it
  // kTypedValue; the acquisition that takes the number turns it into kNormal.
  DragStatus finalStatus = kNormal;
  int32_t cursorType = -1;
  bool rubberBand = false;
  int32_t rubberBandMode = 0;
  // With this on, an empty final answer gives kNull even when the controls lack
  // kNullResponseAccepted; with neither it gives kCancel.
  bool enterAnswersNull = false;
  // Lets acquirePoint hand back a plain number as kTypedValue, and lets the point that ends a drag
  // become the document's last point.
  bool typedValues = false;
  // A number a point acquisition did not take (kTypedValue), for the next acquisition of the same sample.
  bool hasPending = false;
  // True when the pending number was the script's final answer and no "drag" sample, so that
  // taking it also has to correct finalStatus.
  bool pendingFinal = false;
  std::u16string pending;
  // The global name of the keyword the last drag ended on, for acquireString.
  std::u16string keyword;
  // Kept apart from the value because 0.0 is a valid elevation and cannot stand for "none set".
  bool hasElevation = false;
  double elevation = 0.0;
  bool activeViewOnly = false;
  OdGeMatrix3d projection;
};

ODRX_NO_CONS_DEFINE_MEMBERS(OvEdEntityListDrawable, OdRxObject)

OdSmartPtr<OvEdEntityListDrawable> OvEdEntityListDrawable::createListObject() {
  // The class has to be registered before createObject can make one; testing desc() first keeps a
  // second call from registering it again.
  if (!OvEdEntityListDrawable::desc()) OvEdEntityListDrawable::rxInit();
  return OdRxObjectImpl<OvEdEntityListDrawable>::createObject();
}

// Matches by object address, not by object id, and takes out each occurrence of the entity. The
// result tells whether there was one.
bool OvEdEntityListDrawable::remove(const OdDbEntity* entity) {
  bool found = false;
  // Walks from the end, so that removeAt shifts only entries already looked at and two equal
  // neighbours are both found.
  for (unsigned i = m_list.size(); i-- > 0;)
    if (m_list[i].get() == entity) {
      m_list.removeAt(i);
      found = true;
    }
  return found;
}

bool OvEdEntityListDrawable::contains(const OdDbEntity* entity) const {
  for (unsigned i = 0; i < m_list.size(); ++i)
    if (m_list[i].get() == entity) return true;
  return false;
}

OvEdJig::OvEdJig() : m_impl(new Impl) {}
OvEdJig::~OvEdJig() { delete m_impl; }

// The pointer leads into the jig's own string: it is good until the prompt is set again or the jig
// is deleted. keywordList() and otherInput() work the same way.
const char16_t* OvEdJig::dispPrompt() const { return m_impl->prompt.c_str(); }
void OvEdJig::setDispPrompt(const char16_t* prompt) { m_impl->prompt = prompt ? prompt : u""; }
const char16_t* OvEdJig::keywordList() const { return m_impl->keywords.c_str(); }
void OvEdJig::setKeywordList(const char16_t* keywords) { m_impl->keywords = ovhost::hostKeywordList(keywords); }
OvEdJig::UserInputControls OvEdJig::userInputControls() const { return m_impl->controls; }
void OvEdJig::setUserInputControls(UserInputControls controls) { m_impl->controls = controls; }
void OvEdJig::setEnterAnswersNull(bool on) { m_impl->enterAnswersNull = on; }
void OvEdJig::setTypedValueAnswers(bool on) { m_impl->typedValues = on; }
void OvEdJig::setElevation(double elevation) {
  m_impl->hasElevation = true;
  m_impl->elevation = elevation;
}
void OvEdJig::resetElevation() {
  m_impl->hasElevation = false;
  m_impl->elevation = 0.0;
}
bool OvEdJig::hasElevation() const { return m_impl->hasElevation; }
double OvEdJig::elevation() const { return m_impl->elevation; }
void OvEdJig::setActiveViewOnly(bool on) { m_impl->activeViewOnly = on; }
bool OvEdJig::activeViewOnly() const { return m_impl->activeViewOnly; }
void OvEdJig::setProjectionMatrix(const OdGeMatrix3d& projection) { m_impl->projection = projection; }
const OdGeMatrix3d& OvEdJig::projectionMatrix() const { return m_impl->projection; }
OvEdEntityListDrawable* OvEdJig::entities() const { return nullptr; }
// Holds the text of the last drag answer that was neither a value nor a keyword. drag() does not
// clear it, so it is meaningful after a drag that returned kOther.
const char16_t* OvEdJig::otherInput() const { return m_impl->other.c_str(); }
void OvEdJig::setSpecialCursorType(int32_t cursorType) { m_impl->cursorType = cursorType; }
int32_t OvEdJig::specialCursorType() const { return m_impl->cursorType; }
void OvEdJig::setRubberBand(bool on, int32_t mode) {
  m_impl->rubberBand = on;
  m_impl->rubberBandMode = mode;
}
bool OvEdJig::rubberBand() const { return m_impl->rubberBand; }
int32_t OvEdJig::rubberBandMode() const { return m_impl->rubberBandMode; }

namespace {

// Counts rather than flags, so a drag started inside another leaves ovedIsDragging() true until
// the outer one ends. The destructor also lowers the count when sampler() or update() throws.
struct DragScope {
  DragScope() { ++host().dragging; }
  ~DragScope() { --host().dragging; }
};

// The keyword index (1-based) an answer names in a jig's keyword list, or 0.
int jigKeyword(const std::u16string& list, const std::u16string& answer) {
  sds_initget(0, list.c_str());
  // Reuse the prompt rules: a keyword answer is RTKWORD of a prompt that takes nothing else.
  std::vector<std::u16string> words;
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == u' ') ++i;
    size_t b = i;
    while (i < list.size() && list[i] != u' ') ++i;
    if (i > b) words.push_back(list.substr(b, i - b));
  }
  resetInputState();
  // Case and one leading underscore are dropped before comparing; globalAnswer remembers the
  // underscore, since it decides which half of the list a prefix may match.
  std::u16string a = win::toUpper(answer[0] == u'_' ? answer.substr(1) : answer);
  int prefixIndex = 0, prefixCount = 0;
  int index = 0;
  const bool globalAnswer = answer[0] == u'_';
  const bool hasGlobals = std::find(words.begin(), words.end(), u"_") != words.end();
  bool inGlobals = false;
  for (auto& w : words) {
    if (w == u"_") {
      index = 0;  // the global list repeats the indexes
      inGlobals = true;
      continue;
    }
    // A prefix names a local word, or with a leading "_" a global one: a keyword whose two names begin
    // alike counts once.
    const bool prefixHere = !hasGlobals || inGlobals == globalAnswer;
    ++index;
    std::u16string up = win::toUpper(w[0] == u'_' ? w.substr(1) : w);
    // A full match wins at once in either half of the list, before ambiguity among prefixes is
    // considered.
    if (up == a) return index;
    if (prefixHere && up.rfind(a, 0) == 0) {
      prefixIndex = index;
      ++prefixCount;
    }
  }
  // Two words with the same beginning leave no keyword: "u" against "Undo Update" counts two
  // prefixes and returns 0, which acquire() then reports as kOther.
  return prefixCount == 1 ? prefixIndex : 0;
}

// The global name of the keyword of that index (1-based) in a jig's keyword list ("L1 L2 _ G1 G2", or
// words that are their own global names).
std::u16string jigKeywordGlobal(const std::u16string& list, int index) {
  std::vector<std::u16string> locals, globals;
  bool global = false;
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == u' ') ++i;
    size_t b = i;
    while (i < list.size() && list[i] != u' ') ++i;
    if (i == b) continue;
    std::u16string w = list.substr(b, i - b);
    if (w == u"_") {
      global = true;
      continue;
    }
    // A word written with its own underscore, such as "_Yes", is stored as "Yes"; the size test
    // keeps a word from becoming empty.
    if (w.size() > 1 && w[0] == u'_') w = w.substr(1);
    (global ? globals : locals).push_back(w);
  }
  // An index of 0 wraps to a huge value here, fails both range tests below and so gives the empty
  // string. For "L1 L2 _ G1 G2", index 2 gives k = 1 and "G2".
  const size_t k = size_t(index - 1);
  if (k < globals.size()) return globals[k];
  return k < locals.size() ? locals[k] : std::u16string();
}

}  // namespace

// One acquire: a "drag <value>" line is a sample; anything else ends the drag. A number a point
// acquisition left (kTypedValue) is read by the next acquisition of the same sample, without a new line.
template <class Parse>
static OvEdJig::DragStatus acquire(OvEdJig::Impl* impl, Parse parse, bool point = false) {
  // Comes before the finalAnswer test, because a pending number that ended the drag has already
  // set that flag; the other order would answer kNoChange and lose the number.
  if (impl->hasPending) {
    impl->hasPending = false;
    // The parser did not take the number, so the caller hears kTypedValue again, but the number is
    // spent: hasPending is already off.
    if (!parse(impl->pending)) return OvEdJig::kTypedValue;
    if (impl->pendingFinal) impl->finalStatus = OvEdJig::kNormal;
    return OvEdJig::kNormal;
  }
  // After the final answer, further acquisitions in the same sample read nothing, so they cannot
  // eat answers meant for the next prompt.
  if (impl->finalAnswer) return OvEdJig::kNoChange;
  std::u16string answer;
  if (!readAnswer(impl->prompt, answer)) {
    impl->finalAnswer = true;
    return impl->finalStatus = OvEdJig::kCancel;
  }
  std::u16string upper = win::toUpper(answer);
  // The prefix is compared in upper case, but the value is cut from the answer as typed, so the
  // case of strings survives. "drag 10,20" gives the value "10,20" and keeps the drag going;
  // "10,20" alone ends it.
  bool sample = upper.rfind(u"DRAG ", 0) == 0;
  std::u16string value = sample ? answer.substr(5) : answer;
  if (!sample) impl->finalAnswer = true;
  if (!sample && value.empty()) {
    const bool null = impl->enterAnswersNull || (impl->controls & OvEdJig::kNullResponseAccepted);
    return impl->finalStatus = null ? OvEdJig::kNull : OvEdJig::kCancel;
  }
  double number = 0.0;
  // Tried before the point parser, so that "25" is not consumed as a point. It is kept for a
  // following acquireDist or acquireAngle in the same sample, which reads 25 from impl->pending.
  if (point && impl->typedValues && parseReal(value, number)) {
    impl->hasPending = true;
    impl->pendingFinal = !sample;
    impl->pending = value;
    if (!sample) impl->finalStatus = OvEdJig::kTypedValue;
    return OvEdJig::kTypedValue;
  }
  // A value the parser accepts beats a keyword of the same spelling. Keywords are looked up only
  // in final answers, so a "drag" line cannot pick one.
  if (parse(value)) return sample ? OvEdJig::kNormal : (impl->finalStatus = OvEdJig::kNormal);
  if (!sample) {
    if (int k = jigKeyword(impl->keywords, value)) {
      impl->keyword = jigKeywordGlobal(impl->keywords, k);
      // The 1-based keyword index itself is the status: the second keyword of the list ends the
      // drag with DragStatus(2).
      return impl->finalStatus = OvEdJig::DragStatus(k);
    }
    impl->other = value;
    return impl->finalStatus = OvEdJig::kOther;
  }
  ovPrintf(u"Invalid sample: %s\n", value.c_str());
  // A sample that does not parse is reported and passed over; the drag goes on with the next line,
  // whereas an unparsed final answer ends it as a keyword or as kOther.
  return OvEdJig::kNoChange;
}

static OdGePoint3d toWorld(const OdGePoint3d& ucs) {
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  OdGePoint3d p = ucs;
  return p.transformBy(m);
}

// A point typed with two coordinates lies at the jig's elevation, when it has one.
static bool jigPoint(OvEdJig::Impl* impl, const std::u16string& text, OdGePoint3d& p) {
  if (!parsePoint(text, host().current ? host().current->lastPoint : OdGePoint3d(), p)) return false;
  // With elevation 3, "10,20" becomes (10,20,3), while "10,20,5" has two commas and keeps its 5.
  // An "@" entry is relative to the last point and keeps the z the parser gave it.
  if (impl->hasElevation && text.find(u'@') == std::u16string::npos &&
      std::count(text.begin(), text.end(), u',') == 1)
    p.z = impl->elevation;
  return true;
}

// Parses in UCS coordinates and returns world coordinates. The lambda sets both: point for the
// caller, and ucs, without the projection, for the last point.
OvEdJig::DragStatus OvEdJig::acquirePoint(OdGePoint3d& point) {
  // Taken before acquire() so that the test below can tell the call that read the final answer
  // from a later call in the same sample, which would otherwise store an unset point.
  const bool wasFinal = m_impl->finalAnswer;
  OdGePoint3d ucs;
  DragStatus status = acquire(m_impl, [&](const std::u16string& v) {
    if (jigPoint(m_impl, v, ucs)) {
      point = toWorld(ucs);
      // The jig's projection acts on world coordinates, so it has to follow toWorld(). An identity
      // matrix is skipped, as it would change nothing.
      if (!(m_impl->projection == OdGeMatrix3d::kIdentity)) point.transformBy(m_impl->projection);
    } else {
      // A click on an entity is a point too: its pick point, else the middle of its extents.
      if (entityFromPick(v, &ucs).isNull()) return false;
      point = toWorld(ucs);
    }
    monitorPoint(point, true);
    return true;
  }, true);
  // The point that ends a drag is the last point given (LASTPOINT), with its own elevation.
  if (status == kNormal && !wasFinal && m_impl->finalAnswer && m_impl->typedValues && host().current)
    host().current->lastPoint = ucs;
  return status;
}

OvEdJig::DragStatus OvEdJig::acquirePoint(OdGePoint3d& point, const OdGePoint3d&) { return acquirePoint(point); }

OvEdJig::DragStatus OvEdJig::acquireDist(double& distance) { return acquireDist(distance, OdGePoint3d()); }

OvEdJig::DragStatus OvEdJig::acquireDist(double& distance, const OdGePoint3d& basePoint) {
  return acquire(m_impl, [&](const std::u16string& v) {
    OdGePoint3d p;
    // A plain number is the distance itself; only text that is no number is tried as a point and
    // measured from the base point.
    if (parseReal(v, distance)) return true;
    if (!parsePoint(v, basePoint, p)) return false;
    distance = toWorld(p).distanceTo(basePoint);
    return true;
  });
}

OvEdJig::DragStatus OvEdJig::acquireAngle(double& angle) { return acquireAngle(angle, OdGePoint3d()); }

// Typed numbers are degrees and the result is radians: "90" gives 1.5708. A point gives the
// direction from the base point in the world XY plane.
OvEdJig::DragStatus OvEdJig::acquireAngle(double& angle, const OdGePoint3d& basePoint) {
  return acquire(m_impl, [&](const std::u16string& v) {
    OdGePoint3d p;
    if (parseReal(v, angle)) {
      angle = angle * M_PI / 180.0;
      return true;
    }
    if (!parsePoint(v, basePoint, p)) return false;
    OdGePoint3d w = toWorld(p);
    angle = std::atan2(w.y - basePoint.y, w.x - basePoint.x);
    // atan2 answers between -pi and pi; adding a full turn to negative values brings them into 0
    // to 2 pi. A point straight below the base gives -1.5708, returned as 4.7124. Typed numbers
    // are not wrapped.
    if (angle < 0) angle += 2 * M_PI;
    return true;
  });
}

OvEdJig::DragStatus OvEdJig::acquireString(OdString& text) {
  // A drag that ended on a keyword left its global name here. It is handed out once, without
  // reading an answer, and cleared so that the next call reads the script again.
  if (!m_impl->keyword.empty()) {
    text = OdString(m_impl->keyword);
    m_impl->keyword.clear();
    return kNormal;
  }
  // The parser accepts whatever text it gets, so a string acquisition does not reach the keyword
  // or kOther branches of acquire().
  return acquire(m_impl, [&](const std::u16string& v) {
    text = OdString(v);
    return true;
  });
}

namespace {
struct JigPreview {
  OdGiRecorder recorder;
  int updates = 0;
};
// Made on first use and kept for the life of the process, so the reference jigPreviewRecords()
// returns stays valid; its contents change with each sample drawn.
JigPreview& jigPreview() {
  static JigPreview* preview = new JigPreview;
  return *preview;
}
}  // namespace

const std::vector<OdGiRecord>& ovhost::jigPreviewRecords() { return jigPreview().recorder.records(); }
int ovhost::jigPreviewCount() { return jigPreview().updates; }

// Repeats sampler() and update() until an acquisition has read the final answer. The loop has no
// other exit, so sampler() must call one of the acquire methods.
OvEdJig::DragStatus OvEdJig::drag() {
  DragScope scope;
  // Leftovers of an earlier drag of the same jig would end this one at once or give acquireString
  // a stale keyword.
  m_impl->finalAnswer = false;
  m_impl->finalStatus = kNormal;
  m_impl->keyword.clear();
  for (;;) {
    // A number no acquisition took in the last sample is dropped, so it cannot answer a question
    // in the next one.
    m_impl->hasPending = false;
    DragStatus s = sampler();
    // Runs before the finalAnswer test, so the value that ends the drag is also applied to the
    // entity.
    if (s == kNormal) {
      update();
      // What the jig shows: its preview list, drawn into the recorder tests read.
      if (OvEdEntityListDrawable* list = entities()) {
        JigPreview& preview = jigPreview();
        // The recorder holds just the latest sample; the update count keeps growing across samples
        // and drags.
        preview.recorder.clear();
        ++preview.updates;
        for (unsigned i = 0; i < list->list().size(); ++i)
          if (!list->list()[i].isNull()) preview.recorder.draw(list->list()[i].get());
      }
    }
    // Returns the status of the script's last answer, not s: the sampler may have changed or
    // replaced what its acquisitions returned.
    if (m_impl->finalAnswer) return m_impl->finalStatus;
  }
}

// Adds the jig's entity to the space of the active layout of the current document. Returns a null
// id when the jig has no entity or no document is current.
OdDbObjectId OvEdJig::append() {
  OdDbEntity* e = entity();
  if (!e || !host().current) return OdDbObjectId();
  OdDbDatabase* db = host().current->database.get();
  OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
  // An entity the jig made without a layer lies on the current one, as anything the user draws.
  if (e->layerId().isNull()) {
    const OdDbObjectId current = db->getCLAYER();
    e->setLayer(current.isNull() ? db->getLayerZeroId() : current);
  }
  return space->appendOdDbEntity(e);
}

// ---- editor services
namespace {

// The one virtual view: VIEWCTR at the middle of a SCREENSIZE window showing VIEWSIZE world units high.
struct View {
  double cx, cy, height, width, pixelsHigh, pixelsWide;
};

View currentView() {
  // These values stand where a variable cannot be read. With them the view is 100 units high on
  // 1024 x 768 pixels, so its width becomes 100 * 1024 / 768 = 133.3 units.
  View v{0, 0, 100, 0, 768, 1024};
  sds_resbuf rb{};
  if (sds_getvar(u"VIEWCTR", &rb) == RTNORM) { v.cx = rb.resval.rpoint[0]; v.cy = rb.resval.rpoint[1]; }
  if (sds_getvar(u"VIEWSIZE", &rb) == RTNORM) v.height = rb.resval.rreal;
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM) { v.pixelsWide = rb.resval.rpoint[0]; v.pixelsHigh = rb.resval.rpoint[1]; }
  v.width = v.height * v.pixelsWide / v.pixelsHigh;
  return v;
}

// The kit's index colours, so that swatches and previews show what the drawing draws; none out of range.
uint32_t indexColor(int i) {
  // Only 0 to 255 are looked up, so ByLayer (256) gives 0. The mask after the lookup drops the top
  // byte and leaves 0xRRGGBB.
  if (i < 0 || i > 255) return 0;
  return OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(i)) & 0xFFFFFF;
}

}  // namespace

// A static inside the function is built at the first call, so a hook can be registered while other
// static objects are still being set up.
static std::vector<OvFilterWinMsgFn>& filters() {
  static std::vector<OvFilterWinMsgFn> f;
  return f;
}

static std::vector<OvWatchWinMsgFn>& watches() {
  static std::vector<OvWatchWinMsgFn> w;
  return w;
}

template <class F>
static int32_t addHook(std::vector<F>& list, F f) {
  // Refuses null and a callback already in the list, so each one is held once and a single removal
  // takes it out.
  if (!f || std::find(list.begin(), list.end(), f) != list.end()) return 0;
  list.push_back(f);
  return 1;
}

template <class F>
static int32_t removeHook(std::vector<F>& list, F f) {
  auto it = std::find(list.begin(), list.end(), f);
  if (it == list.end()) return 0;
  list.erase(it);
  return 1;
}

extern "C" {

int32_t ovedIsDragging() { return host().dragging > 0 ? 1 : 0; }

int32_t ovedGetDist(const sds_point base, const char16_t* prompt, sds_real* result) {
  return sds_getdist(base, prompt, result);
}

// Callers take the value as a COLORREF (red in the low byte), as the dialogs' swatches and the spreadsheet do.
uint32_t ovedGetRGB(int32_t colorIndex) {
  const uint32_t rgb = indexColor(colorIndex);
  // Swaps the red and blue bytes and leaves green in place: 0x123456 becomes 0x563412.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Asks until it gets a valid colour. No answer or an empty one cancels and leaves *colorIndex as
// it was.
bool ovedSetColorDialog(int32_t* colorIndex, bool allowMetaColors, int32_t) {
  if (!colorIndex) return false;
  for (;;) {
    std::u16string answer;
    if (!readAnswer(u"Select color: ", answer) || answer.empty()) return false;
    double v = 0;
    std::u16string upper = win::toUpper(answer);
    if (upper == u"BYLAYER") v = 256;
    else if (upper == u"BYBLOCK") v = 0;
    else if (!parseReal(answer, v) || v != std::floor(v)) v = -1;
    bool meta = v == 0 || v == 256;
    // ByLayer and ByBlock are held as 256 and 0, so with allowMetaColors off the typed numbers 256
    // and 0 are refused just like the words.
    if (v >= 0 && v <= 256 && (allowMetaColors || !meta)) {
      *colorIndex = int32_t(v);
      return true;
    }
    ovPrintf(u"Invalid color.\n");
  }
}

void ovedUpdateDisplay() {}
void ovRegenAll() {}

namespace {
int32_t g_regens = 0;
}
// Draws nothing; it counts the requests so that ovRegenCount() can report them.
void ovRegen(void*) { ++g_regens; }
int32_t ovRegenCount() { return g_regens; }

int32_t ovedSetStatusBarProgressMeter(const char16_t* label, int32_t minPos, int32_t maxPos) {
  // Progress calls are logged as text instead of shown: label "Load" with 0 and 100 becomes "Load
  // 0 100". The Orva progress functions below write to the same log, in call order.
  host().progress.push_back(win::format(u"%s %d %d", label ? label : u"", minPos, maxPos));
  return 0;
}

int32_t ovedSetStatusBarProgressMeterPos(int32_t pos) {
  host().progress.push_back(win::intToText(pos));
  return 0;
}

void ovedRestoreStatusBar() { host().progress.push_back(u"restore"); }

void OrvaProgressStart(bool) { ovedSetStatusBarProgressMeter(u"", 0, 100); }
void OrvaSetProgressPercent(int32_t percent, bool) { ovedSetStatusBarProgressMeterPos(percent); }
void OrvaProgressStop(bool) { ovedRestoreStatusBar(); }

// Points take the UCS origin into account, while vectors are only turned by the axes. The result
// is computed before to is written, so from and to may be the same array.
bool ovdbUcs2Wcs(const sds_point from, sds_point to, bool isVector) {
  if (!from || !to) return false;
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  if (isVector) {
    OdGeVector3d v(from[0], from[1], from[2]);
    v.transformBy(m);
    to[0] = v.x; to[1] = v.y; to[2] = v.z;
  } else {
    OdGePoint3d p = OdGePoint3d(from[0], from[1], from[2]).transformBy(m);
    to[0] = p.x; to[1] = p.y; to[2] = p.z;
  }
  return true;
}

bool ovdbWcs2Ucs(const sds_point from, sds_point to, bool isVector) {
  if (!from || !to) return false;
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  // setUcs() refuses singular matrices, which is what lets a UCS set through it be inverted here.
  m = m.inverse();
  if (isVector) {
    OdGeVector3d v(from[0], from[1], from[2]);
    v.transformBy(m);
    to[0] = v.x; to[1] = v.y; to[2] = v.z;
  } else {
    OdGePoint3d p = OdGePoint3d(from[0], from[1], from[2]).transformBy(m);
    to[0] = p.x; to[1] = p.y; to[2] = p.z;
  }
  return true;
}

// Shared by both ECS conversions; toWorld false uses the inverse matrix. As with the UCS pair,
// from and to may be the same array.
static bool ecs(const sds_point from, sds_point to, const sds_point normal, bool isVector, bool toWorld) {
  if (!from || !to || !normal) return false;
  OdGeVector3d n(normal[0], normal[1], normal[2]);
  // A normal this short has no usable direction to build the plane from, so the call fails before
  // to is written. Longer ones need not be of unit length, as normal() scales them.
  if (n.length() <= 1e-12) return false;
  OdGeMatrix3d m = OdGeMatrix3d::planeToWorld(n.normal());
  if (!toWorld) m = m.inverse();
  if (isVector) {
    OdGeVector3d v(from[0], from[1], from[2]);
    v.transformBy(m);
    to[0] = v.x; to[1] = v.y; to[2] = v.z;
  } else {
    OdGePoint3d p = OdGePoint3d(from[0], from[1], from[2]).transformBy(m);
    to[0] = p.x; to[1] = p.y; to[2] = p.z;
  }
  return true;
}

bool ovdbWcs2Ecs(const sds_point from, sds_point to, const sds_point normal, bool isVector) {
  return ecs(from, to, normal, isVector, false);
}

bool ovdbEcs2Wcs(const sds_point from, sds_point to, const sds_point normal, bool isVector) {
  return ecs(from, to, normal, isVector, true);
}

OdResult ovdbGetObjectId(OdDbObjectId& id, const sds_name entity) {
  id = idFromName(entity);
  return id.isNull() ? eInvalidInput : eOk;
}

// Fails on a null id instead of writing a name, so entity keeps its old contents in that case.
OdResult ovdbGetSdsName(sds_name entity, const OdDbObjectId& id) {
  if (!entity || id.isNull()) return eNullObjectId;
  nameFromId(id, entity);
  return eOk;
}


void* ovedGetOrvaFrame() {
  void* main = nullptr;
  sds_getmainhwnd(&main);
  return main;
}

void* ovedGetCadTextCmdLine() {
  // The address of this int serves as the handle: non-null and the same on each call, with no
  // window behind it. ovedGetOrvaResourceInstance() does likewise.
  static int commandLine;
  return &commandLine;
}

HINSTANCE ovedGetOrvaResourceInstance() {
  static int resources;
  return reinterpret_cast<HINSTANCE>(&resources);
}

void* ovedGetOrvaDoc() { return curDoc(); }

int32_t ovedRegisterFilterWinMsg(OvFilterWinMsgFn callback) { return addHook(filters(), callback); }
int32_t ovedRemoveFilterWinMsg(OvFilterWinMsgFn callback) { return removeHook(filters(), callback); }
int32_t ovedRegisterWatchWinMsg(OvWatchWinMsgFn callback) { return addHook(watches(), callback); }
int32_t ovedRemoveWatchWinMsg(OvWatchWinMsgFn callback) { return removeHook(watches(), callback); }

// The one view has the number 2, which isTheView() must go on accepting.
int32_t ovGetWinNum(int32_t, int32_t) { return 2; }

const char16_t* orvaErrorStatusText(int32_t status) {
  // One buffer serves all calls: the text returned is good until the next call, so a caller that
  // needs two messages has to copy the first.
  static OdString text;
  text = odResultDescription(OdResult(status));
  return text.c_str();
}

OdResult ovedVportTableRecords2Vports() {
  ovhost::syncActiveViewport();
  return eOk;
}

}  // extern "C"

// The view window the program set (keystrokes posted there answer the prompt); callers rely on a handle,
// so without one it is sds_getviewhwnd's handle of no window.
OvEdDwgView* ovedGetOrvaDwgView() {
  static OvEdDwgView view{};
  // Refreshed on each call. The same object is returned each time, so a pointer kept by a caller
  // shows the handle of the latest call.
  view.m_hWnd = sds_getviewhwnd();
  return &view;
}

OdDbHostAppServices* ovdbHostApplicationServices() { return oddbHostAppServices(); }

void ovedCoordFromPixelToWorld(OvPixel pixel, sds_point world) {
  if (!world) return;
  View v = currentView();
  // World units per pixel, taken from the height and used for both axes. At 100 units on 768
  // pixels around (0,0), pixel (0,0) of a 1024 wide window maps to (-66.67, 50).
  double scale = v.height / v.pixelsHigh;
  world[0] = v.cx + (pixel.x - v.pixelsWide / 2.0) * scale;
  // Pixel rows count downwards and world y upwards, hence the minus sign here and in the reverse
  // conversion.
  world[1] = v.cy - (pixel.y - v.pixelsHigh / 2.0) * scale;
  world[2] = 0;
}

static bool isTheView(int32_t viewNumber) { return viewNumber == 0 || viewNumber == -1 || viewNumber == 2; }

bool ovedCoordFromPixelToWorld(int32_t viewNumber, OvPixel pixel, sds_point world) {
  if (!world || !isTheView(viewNumber)) return false;
  ovedCoordFromPixelToWorld(pixel, world);
  return true;
}

bool ovedCoordFromWorldToPixel(int32_t viewNumber, const sds_point world, OvPixel& pixel) {
  if (!world || !isTheView(viewNumber)) return false;
  View v = currentView();
  double scale = v.pixelsHigh / v.height;
  // Rounds to the nearest pixel, so going to pixels and back can move a point by up to half a
  // pixel on each axis. The world z plays no part.
  pixel.x = int32_t(std::lround(v.pixelsWide / 2.0 + (world[0] - v.cx) * scale));
  pixel.y = int32_t(std::lround(v.pixelsHigh / 2.0 - (world[1] - v.cy) * scale));
  return true;
}


namespace {
// Null means the current document, which may itself be null. A database that no open document
// holds gives null, and setUcs() then fails.
OvApDocument::Impl* ucsDocumentOf(const OdDbDatabase* database) {
  if (!database) return host().current;
  for (auto& d : host().docs)
    if (d->database.get() == database) return d.get();
  return nullptr;
}
}  // namespace

namespace {
OdDbDatabase* databaseOf(const OvApDocument::Impl* d) { return d ? d->database.get() : nullptr; }

// The drawing keeps its UCS with its header (saved with it, taken back by U), and the list UCS Previous
// walks too (taken back by U with it).
bool setUcs(OvApDocument::Impl* d, const OdDbCurrentUcs& ucs, bool keepPrevious) {
  if (!d || !d->database || ucs.toWorld.isSingular()) return false;
  if (keepPrevious) {
    std::vector<OdGeMatrix3d> previous = odDbPreviousUcs(d->database.get());
    // Reads the UCS still in force, so this must come before odDbSetCurrentUcs; afterwards the new
    // one would be listed as its own predecessor.
    previous.push_back(odDbCurrentUcs(d->database.get()).toWorld);
    // The host keeps the last ten.
    if (previous.size() > 10) previous.erase(previous.begin());
    odDbSetPreviousUcs(d->database.get(), previous);
  }
  odDbSetCurrentUcs(d->database.get(), ucs);
  return true;
}
}  // namespace

bool ovedSetUCSOf(const OdDbDatabase* database, const OdGeMatrix3d& ucs) {
  // Only the matrix is filled in, so a UCS set this way does not carry over the record id or
  // orthographic kind of the one it replaces.
  OdDbCurrentUcs plain;
  plain.toWorld = ucs;
  return setUcs(ucsDocumentOf(database), plain, true);
}

bool ovedSetCurrentUCS(const OdGeMatrix3d& ucs) { return ovedSetUCSOf(nullptr, ucs); }

bool ovedRestorePreviousUCS() {
  OvApDocument::Impl* d = host().current;
  std::vector<OdGeMatrix3d> list = odDbPreviousUcs(d ? d->database.get() : nullptr);
  if (list.empty()) return false;
  OdDbCurrentUcs previous;
  previous.toWorld = list.back();
  // Keeps no previous entry: pushing the UCS being left would make the next call return to it
  // instead of stepping further back. With the list [A, B] and C current, this gives B and leaves
  // [A].
  if (!setUcs(d, previous, false)) return false;
  // Taken off the list only after the UCS was set, so a failure keeps the entry.
  list.pop_back();
  odDbSetPreviousUcs(d->database.get(), list);
  return true;
}


// Keeps the direction of x, removes from y its part along x and takes z as their cross product.
// With x = (2,0,0) and y = (1,3,0), y loses (1,0,0) and the axes become (1,0,0), (0,1,0), (0,0,1).
// On failure ucs is not written.
bool ovhost::ucsFromAxes(const OdGePoint3d& origin, OdGeVector3d x, OdGeVector3d y, OdGeMatrix3d& ucs) {
  const double given = y.length();
  if (x.length() < 1e-10) return false;
  x.normalize();
  y -= x * x.dotProduct(y);
  // What is left of y is measured against its given length, because the rounding error of the
  // subtraction grows with it: a long y parallel to x could leave a residue above a fixed limit.
  if (y.length() < 1e-10 * std::max(1.0, given)) return false;
  y.normalize();
  ucs.setCoordSystem(origin, x, y, x.crossProduct(y));
  return true;
}

bool ovedSetCurrentNamedUCS(const OdDbObjectId& ucsRecord) { return ovedSetNamedUCSOf(nullptr, ucsRecord); }

// The record's axes are stored as typed or added (not of unit length, perhaps not square): the UCS is made
// square from its X axis, as a drawing file's is read.
bool ovedSetNamedUCSOf(const OdDbDatabase* database, const OdDbObjectId& ucsRecord) {
  OvApDocument::Impl* d = ucsDocumentOf(database);
  if (!d || ucsRecord.isNull()) return false;
  OdDbObjectPtr object;
  if (ucsRecord.openObject(object, OdDb::kForRead) != eOk) return false;
  OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::cast(object);
  // A record from another drawing is refused, since its id would be stored in this drawing's UCS.
  if (record.isNull() || record->database() != d->database.get()) return false;
  OdDbCurrentUcs named;
  if (!ucsFromAxes(record->origin(), record->xAxis(), record->yAxis(), named.toWorld)) return false;
  named.named = ucsRecord;
  return setUcs(d, named, true);
}

bool ovedSetCurrentOrthographicUCS(int kind, const OdGeMatrix3d& ucs) {
  if (kind < 1 || kind > 6) return false;
  OdDbCurrentUcs orthographic;
  orthographic.toWorld = ucs;
  orthographic.orthographic = kind;
  return setUcs(host().current, orthographic, true);
}

int ovedUcsOrthographicKind(const OdDbDatabase* database) {
  return odDbCurrentUcs(databaseOf(ucsDocumentOf(database))).orthographic;
}

bool ovedGetUCSOf(const OdDbDatabase* database, OdGeMatrix3d& ucs) {
  OdDbDatabase* db = databaseOf(ucsDocumentOf(database));
  // Written even when the call returns false; the result only tells whether a document's database
  // was found.
  ucs = odDbCurrentUcs(db).toWorld;
  return db != nullptr;
}

bool ovedGetCurrentUCS(OdGeMatrix3d& ucs) { return ovedGetUCSOf(nullptr, ucs); }

OdDbObjectId ovedCurrentNamedUCS(const OdDbDatabase* database) {
  return odDbCurrentUcs(databaseOf(ucsDocumentOf(database))).named;
}

// Takes the previous list along with the UCS, so that ovedRestoreUCS() can undo changes made in
// between, including what they pushed on that list.
OvSavedUcs ovedSaveUCS() {
  OvSavedUcs saved;
  const OvApDocument::Impl* d = host().current;
  if (!d) return saved;
  const OdDbCurrentUcs now = odDbCurrentUcs(d->database.get());
  saved.database = d->database.get();
  saved.ucs = now.toWorld;
  saved.named = now.named;
  saved.orthographic = now.orthographic;
  saved.previous = odDbPreviousUcs(d->database.get());
  return saved;
}

bool ovedRestoreUCS(const OvSavedUcs& saved) {
  OvApDocument::Impl* d = host().current;
  // The saved state belongs to one drawing. If another has become current, or nothing was saved,
  // the call fails without change.
  if (!d || !saved.database || d->database.get() != saved.database) return false;
  OdDbCurrentUcs ucs;
  ucs.toWorld = saved.ucs;
  ucs.named = saved.named;
  ucs.orthographic = saved.orthographic;
  // Keeps no previous entry, because the next line puts back the whole saved list.
  if (!setUcs(d, ucs, false)) return false;
  odDbSetPreviousUcs(d->database.get(), saved.previous);
  return true;
}

std::vector<std::u16string> ovhost::progressLog() { return host().progress; }

// ---- the current view

namespace {
ovhost::ViewState& viewState() {
  static ovhost::ViewState state;
  return state;
}
}  // namespace

OdResult ovedSetCurrentView(OdDbViewTableRecord* view, OdDbViewport*) {
  if (!view) return eInvalidInput;
  ovhost::ViewState s;
  // The count goes up with each view set, even one equal to the last, so a caller can tell that a
  // view was set.
  s.count = viewState().count + 1;
  s.center = view->centerPoint();
  s.height = view->height();
  s.width = view->width();
  s.twist = view->viewTwist();
  s.target = view->target();
  s.direction = view->viewDirection();
  s.perspective = view->perspectiveEnabled();
  s.lensLength = view->lensLength();
  view->getUcs(s.ucsOrigin, s.ucsXAxis, s.ucsYAxis);
  viewState() = s;

  sds_resbuf rb{};
  // One resbuf is reused for all the variables: restype must be RT3DPOINT for the three points and
  // change to RTREAL before the twist and size are stored.
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = s.center.x;
  rb.resval.rpoint[1] = s.center.y;
  rb.resval.rpoint[2] = 0.0;
  setHostVar(u"VIEWCTR", &rb);
  rb.resval.rpoint[0] = s.direction.x;
  rb.resval.rpoint[1] = s.direction.y;
  rb.resval.rpoint[2] = s.direction.z;
  setHostVar(u"VIEWDIR", &rb);
  rb.resval.rpoint[0] = s.target.x;
  rb.resval.rpoint[1] = s.target.y;
  rb.resval.rpoint[2] = s.target.z;
  setHostVar(u"TARGET", &rb);
  rb.restype = RTREAL;
  rb.resval.rreal = s.twist;
  setHostVar(u"VIEWTWIST", &rb);
  // A height of zero is not stored, as ovedCoordFromWorldToPixel() divides by VIEWSIZE.
  if (s.height > 0.0) {
    rb.resval.rreal = s.height;
    setHostVar(u"VIEWSIZE", &rb);
  }
  return eOk;
}

ovhost::ViewState ovhost::currentViewState() { return viewState(); }

void ovhost::restoreViewState(const ViewState& state) {
  const int count = viewState().count;
  viewState() = state;
  // The count survives a restore: it tells how many views were set, and putting back an older
  // state must not turn it back.
  viewState().count = count;
}

// The first filter that returns true takes the message and the rest are not asked. Filters added
// or removed during the run take effect with the next message.
bool ovhost::runMessageFilters(void* message) {
  // A copy: a filter may remove itself.
  for (OvFilterWinMsgFn f : std::vector<OvFilterWinMsgFn>(filters()))
    if (f(message)) return true;
  return false;
}
