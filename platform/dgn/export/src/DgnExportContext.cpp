// The export context and the registration of the per-entity export protocol.
#include "DgnExportContext.h"

#include "DgnConversions.h"

#include "DbEntity.h"
#include "RxDictionary.h"
#include "RxDwgClassName.h"
#include "RxObjectImpl.h"
#include "ui/gdi.h"

namespace OV_DGN_EXPORT {

// Holds what one export remembers and decides which conversion serves which DWG class. The lookups
// of element ids, names and TrueType faces work on maps of the context, so their results last as
// long as that one export. The conversions are static objects listed in one table; registering
// walks the table and hangs each object on its class, and unregistering walks it again to take
// them off. An entity's class thereby leads to its exportEntity, which receives the context as an
// argument.
OdDgElementId DgnExportContext::dgnIdOf(const OdDbObjectId& dwgId) const {
  auto it = m_dgnIds.find(dwgId.stub());
  return it == m_dgnIds.end() ? OdDgElementId() : it->second;
}

// The first claim of a name gets it unchanged, whether it was reserved or unknown. A second claim
// of "A" gets "A1", or "A2" if "A1" is already taken or reserved. An empty name starts at
// "Anonymous1". Names differing in case count as different.
OdString DgnExportContext::claimName(const OdString& name) {
  auto it = m_names.find(name.str());
  if (!name.isEmpty() && (it == m_names.end() || !it->second)) {
    m_names[name.str()] = true;
    return name;
  }
  // Taken (or empty): the first numbered form that is neither reserved nor claimed.
  const OdString base = name.isEmpty() ? OdString(u"Anonymous") : name;
  for (unsigned n = 1;; ++n) {
    OdString candidate;
    candidate.format(u"%ls%u", base.c_str(), n);
    // emplace inserts nothing when the key exists, even with the value false, so a name still
    // reserved is passed over here and stays free for its own claim.
    if (m_names.emplace(candidate.str(), true).second) return candidate;
  }
}

namespace {
// Returning 1 keeps the enumeration going; 0 would end it at the first face. The same face can be
// reported once per character set, which the set absorbs.
int collectTrueType(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM param) {
  if (type & TRUETYPE_FONTTYPE) reinterpret_cast<std::set<std::u16string>*>(param)->insert(font->lfFaceName);
  return 1;
}
}  // namespace

bool DgnExportContext::isTrueTypeFont(const OdString& faceName) {
  // The system is asked on the first call and the answer is kept, so a font installed during the
  // export goes unnoticed.
  if (m_trueTypeFaces.empty()) {
    HDC dc = GetDC(nullptr);
    LOGFONTW font = {};
    // With this character set and no face name, the enumeration covers all faces in all character
    // sets.
    font.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &font, collectTrueType,
                        reinterpret_cast<LPARAM>(&m_trueTypeFaces), 0);
    ReleaseDC(nullptr, dc);
  }
  return m_trueTypeFaces.count(faceName.str()) != 0;
}

ODRX_NO_CONS_DEFINE_MEMBERS(DgnExportPE, OdRxObject)

OdDgElementPtr DgnExportPE::exportEntity(OdDbEntity* entity, OdDgElement*, DgnExportContext*) const {
  throw OdError(OdString(u"Export of ") + odrxDwgClassName(entity ? entity->isA() : nullptr) +
                u" has not been implemented");
}

namespace {
// The row stores a function and not the object, so each conversion object is built when
// registration first asks for it and not while the table is initialized.
struct ProtocolRow {
  const char16_t* dwgClass;
  DgnExportPE* (*object)();
};

DgnExportPE* defaultPE() {
  static OdStaticRxObject<DgnExportPE> object;
  return &object;
}
DgnExportPE* ignoredPE() {
  static OdStaticRxObject<IgnoredElementExportPE> object;
  return &object;
}
// One object per conversion class, shared by all exports in the process. Whatever belongs to a
// single export has to live in the context, not in the conversion. Being static, the objects are
// not deleted when a class drops its extension.
template <class T>
DgnExportPE* conversion() {
  static OdStaticRxObject<T> object;
  return &object;
}

// In registration order. The classes whose conversion is not built yet are served by the default of
// OdDbObject: they fail as "has not been implemented".
const ProtocolRow kRows[] = {
    {u"OdDbObject", defaultPE},
    {u"OdDbLine", conversion<OdDbLineExportPE>},
    {u"OdDbRay", conversion<OdDbRayExportPE>},
    {u"OdDbBlockReference", conversion<OdDbBlockReferenceExportPE>},
    {u"OdDbPoint", conversion<OdDbPointExportPE>},
    {u"OdDbEllipse", conversion<OdDbEllipseExportPE>},
    {u"OdDbPolyline", conversion<OdDbPolylineExportPE>},
    {u"OdDb3dPolyline", conversion<OdDb3dPolylineExportPE>},
    {u"OdDb2dPolyline", conversion<OdDb2dPolylineExportPE>},
    {u"OdDbText", conversion<OdDbTextExportPE>},
    {u"OdDbMText", conversion<OdDbMTextExportPE>},
    {u"OdDbCircle", conversion<OdDbCircleExportPE>},
    {u"OdDbArc", conversion<OdDbArcExportPE>},
    {u"OdDbSolid", conversion<OdDbSolidExportPE>},
    {u"OdDbFace", conversion<OdDbFaceExportPE>},
    {u"OdDbRasterImage", conversion<OdDbRasterImageExportPE>},
    {u"OdDbHatch", conversion<OdDbHatchExportPE>},
    {u"OdDbWipeout", conversion<OdDbWipeoutPE>},
    {u"OdDbAttributeDefinition", conversion<OdDbAttributeDefinitionPE>},
    {u"OdDbRotatedDimension", conversion<OdDbRotatedDimensionPE>},
    {u"OdDbAlignedDimension", conversion<OdDbAlignedDimensionPE>},
    {u"OdDbLeader", conversion<OdDbLeaderPE>},
    {u"OdDbPolyFaceMesh", ignoredPE},
    {u"OdDbPolygonMesh", ignoredPE},
    {u"OdDbSpline", ignoredPE},
    {u"OdDbOle2Frame", ignoredPE},
};

// Null when no class of that name is registered, for instance because the module defining it is
// not loaded; both callers skip such a row.
OdRxClass* classNamed(const char16_t* name) {
  OdRxObjectPtr c = odrxClassDictionary()->getAt(OdString(name));
  return static_cast<OdRxClass*>(c.get());
}
}  // namespace

const std::vector<const char16_t*>& exportProtocolClassNames() {
  static const std::vector<const char16_t*> names = [] {
    std::vector<const char16_t*> n;
    for (const ProtocolRow& row : kRows) n.push_back(row.dwgClass);
    return n;
  }();
  return names;
}

// The extensions sit on the class objects and are therefore visible to the whole process until
// unregisterExportProtocol runs; exportDatabase pairs the two calls on success and on failure.
void registerExportProtocol() {
  for (const ProtocolRow& row : kRows)
    if (OdRxClass* c = classNamed(row.dwgClass)) c->addX(DgnExportPE::desc(), row.object());
}

void unregisterExportProtocol() {
  for (const ProtocolRow& row : kRows)
    if (OdRxClass* c = classNamed(row.dwgClass)) c->delX(DgnExportPE::desc());
}

}  // namespace OV_DGN_EXPORT
