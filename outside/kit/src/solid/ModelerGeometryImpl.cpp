// The modeler geometry module: bodies of the modelling kernel read from and written to SAT streams.
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include "BrepInternal.h"
#include "ModelerGeometryImpl.h"
#include "OdError.h"
#include "RxObjectImpl.h"

// Wraps one kernel shape. A wrapper whose shape is null counts as no body, the same as a missing
// wrapper; see hasNoBody().
class OdModelerBody {
public:
  TopoDS_Shape shape;
};

namespace {

// The rest of the stream; false when it does not fit in memory as one text.
bool restOf(OdStreamBuf* stream, std::string& text) {
  // Reading starts at the stream's present position, so a stream just written to must be rewound
  // first.
  const OdUInt64 at = stream->tell(), end = stream->length();
  // The order test comes before the subtraction, which is unsigned and would wrap to a huge count
  // if the position lay past the end. The limit is 2^31 bytes, so the size also fits the OdUInt32
  // count below.
  if (end < at || end - at > (OdUInt64(1) << 31)) return false;
  text.resize(std::size_t(end - at));
  // With nothing left the read is skipped and the result is still true; the caller has to judge
  // the empty text.
  if (!text.empty()) stream->getBytes(text.data(), OdUInt32(text.size()));
  return true;
}

// SAT begins with its version number (700 for 7.0).
int satVersion(const std::string& text) {
  // White space is skipped first: " 700 0 1" gives 700, and a text without leading digits gives 0.
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  int v = 0;
  // The bound is tested before each digit is added, so v ends at 167772159 at most and cannot
  // overflow an int however long the run of digits is.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 0x1000000; ++i)
    v = v * 10 + (text[i] - '0');
  return v;
}

// Shared by in(), createModeler() and createSat(), which run it inside kitsolid::guarded. The
// version is optional and is set only after a shape was read.
OdResult readSat(OdStreamBuf* stream, TopoDS_Shape& shape, int* version) {
  std::string text;
  if (!restOf(stream, text) || !kitsolid::isSatText(text.data(), text.size())) return eInvalidInput;
  const OdResult r = kitsolid::readText(text.data(), text.size(), shape, false);
  if (r != eOk) return r;
  // Success with a null shape is refused here because createModeler() asks the result for its
  // ShapeType().
  if (shape.IsNull()) return eInvalidInput;
  if (version) *version = satVersion(text);
  return eOk;
}

// The whole text is made before the first byte is put, so a failed conversion leaves the stream as
// it was.
OdResult writeSat(const TopoDS_Shape& shape, OdStreamBuf* stream) {
  std::string text;
  if (!kitsolid::writeSat(shape, nullptr, text)) return eGeneralModelingFailure;
  stream->putBytes(text.data(), OdUInt32(text.size()));
  return eOk;
}

// The bodies of several shapes as one: a compound of them.
TopoDS_Shape together(const std::vector<TopoDS_Shape>& shapes) {
  // A single shape passes through without an extra compound around it. An empty list would give an
  // empty compound, so both createSat() overloads return before calling with one.
  if (shapes.size() == 1) return shapes.front();
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (const TopoDS_Shape& s : shapes) builder.Add(all, s);
  return all;
}

}  // namespace

OdModelerGeometryNRImpl::OdModelerGeometryNRImpl() = default;
// The object owns m_body. The delete has to stand where OdModelerBody is a complete type, or the
// shape's destructor would not run.
OdModelerGeometryNRImpl::~OdModelerGeometryNRImpl() { delete m_body; }

OdResult OdModelerGeometryNRImpl::in(OdStreamBuf* stream, int* typeVer, bool) {
  // Without a stream this is a query: it gives the version of the last successful read, or
  // eNotApplicable while m_readVersion is negative.
  if (!stream) {
    if (m_readVersion < 0) return eNotApplicable;
    if (typeVer) *typeVer = m_readVersion;
    return eOk;
  }
  // The read goes into locals, so a failed one leaves the present body and version unchanged.
  TopoDS_Shape shape;
  int version = 0;
  const OdResult r = kitsolid::guarded([&] { return readSat(stream, shape, &version); }, eInvalidInput);
  if (r != eOk) return r;
  // An existing wrapper is reused, so a pointer got from body() outlives a second read.
  if (!m_body) m_body = new OdModelerBody;
  m_body->shape = shape;
  m_readVersion = version;
  if (typeVer) *typeVer = version;
  return eOk;
}

// The version and flag arguments are ignored. The body is tested before the stream, so with
// neither the result is eNullObjectPointer.
OdResult OdModelerGeometryNRImpl::out(OdStreamBuf* stream, int, bool) const {
  if (!m_body || m_body->shape.IsNull()) return eNullObjectPointer;
  if (!stream) return eInvalidInput;
  return kitsolid::guarded([&] { return writeSat(m_body->shape, stream); });
}

const void* OdModelerGeometryNRImpl::body() const { return m_body; }
bool OdModelerGeometryNRImpl::hasNoBody() const { return !m_body || m_body->shape.IsNull(); }
// Unlike body(), this gives null for a wrapper with a null shape. The pointer still belongs to
// this object and dies with clear().
const OdModelerBody* OdModelerGeometryNRImpl::acisData() const { return hasNoBody() ? nullptr : m_body; }

// Takes over the shape, not the wrapper, so the caller keeps its own and may pass a local one, as
// createModeler() does.
void OdModelerGeometryNRImpl::setAcisData(const OdModelerBody* body) {
  if (!body) {
    clear();
    return;
  }
  if (!m_body) m_body = new OdModelerBody;
  m_body->shape = body->shape;
}

// Nulling the pointer lets the destructor or a second clear() delete again without harm, and -1
// makes in() without a stream answer eNotApplicable.
void OdModelerGeometryNRImpl::clear() {
  delete m_body;
  m_body = nullptr;
  m_readVersion = -1;
}

OdModelerGeometryCreatorImpl::OdModelerGeometryCreatorImpl() = default;
OdModelerGeometryCreatorImpl::~OdModelerGeometryCreatorImpl() = default;

OdResult OdModelerGeometryCreatorImpl::createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                                     bool standardSaveFlag) {
  return createModeler(models, stream, standardSaveFlag, 0);
}

OdResult OdModelerGeometryCreatorImpl::createModeler(OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                                     bool, int) {
  if (!stream) return eInvalidInput;
  TopoDS_Shape shape;
  const OdResult r = kitsolid::guarded([&] { return readSat(stream, shape, nullptr); }, eInvalidInput);
  if (r != eOk) return r;
  // A compound at the top holds the stream's bodies; anything else is one body.
  std::vector<TopoDS_Shape> bodies;
  // Just one level is opened: a compound inside the top one stays a single body.
  if (shape.ShapeType() == TopAbs_COMPOUND) {
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) bodies.push_back(it.Value());
  }
  // An empty compound has no children and becomes one body itself.
  if (bodies.empty()) bodies.push_back(shape);
  for (const TopoDS_Shape& s : bodies) {
    OdModelerBody body;
    body.shape = s;
    addBody(models, &body);
  }
  return eOk;
}

// Each model is written through its own out() and read back, which needs no knowledge of its
// class. Null models and ones that fail either step are left out; the call fails early only when
// none remain.
OdResult OdModelerGeometryCreatorImpl::createSat(const OdArray<OdModelerGeometryPtr>& models, OdStreamBuf* stream,
                                                 int typeVer, bool standardSaveFlag) {
  if (!stream) return eInvalidInput;
  std::vector<TopoDS_Shape> shapes;
  for (const OdModelerGeometryPtr& model : models) {
    if (model.isNull()) continue;
    OdMemoryStreamPtr buffer = OdMemoryStream::createNew();
    if (model->out(buffer.get(), typeVer, standardSaveFlag) != eOk) continue;
    // readSat() reads from the present position, which out() left behind the text it wrote.
    buffer->rewind();
    TopoDS_Shape s;
    if (kitsolid::guarded([&] { return readSat(buffer.get(), s, nullptr); }, eInvalidInput) == eOk) shapes.push_back(s);
  }
  if (shapes.empty()) return eInvalidInput;
  return kitsolid::guarded([&] { return writeSat(together(shapes), stream); });
}

// Shapes come straight from the entities here, without a pass through SAT text. Entities that give
// no shape are left out.
OdResult OdModelerGeometryCreatorImpl::createSat(const OdArray<OdDbEntityPtr>& entities, OdStreamBuf* stream, int,
                                                 bool) {
  if (!stream) return eInvalidInput;
  std::vector<TopoDS_Shape> shapes;
  for (const OdDbEntityPtr& entity : entities) {
    TopoDS_Shape s;
    if (kitsolid::entityShape(entity.get(), s)) shapes.push_back(s);
  }
  if (shapes.empty()) return eInvalidInput;
  return kitsolid::guarded([&] { return writeSat(together(shapes), stream); });
}

void OdModelerGeometryCreatorImpl::addBody(OdArray<OdModelerGeometryPtr>& models, const OdModelerBody* body) {
  OdModelerGeometryNRImplPtr geometry = createGeometry();
  if (geometry.isNull()) return;
  geometry->setAcisData(body);
  models.push_back(OdModelerGeometryPtr(geometry.get()));
}

OdModelerGeometryNRImplPtr OdModelerGeometryCreatorImpl::createGeometry() {
  return OdRxObjectImpl<OdModelerGeometryNRImpl>::createObject();
}
