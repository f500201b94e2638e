// Wrappers of drawing objects: the colour object, the database-item and entity bases, the line, the
// factory, and model space and paper space with their enumerators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoValues.h"
#include "sds.h"
#include "Db2dPolyline.h"
#include "Db3dPolyline.h"
#include "Db3dSolid.h"
#include "DbArc.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBody.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbDatabase.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbFcf.h"
#include "DbPolyFaceMesh.h"
#include "DbPolygonMesh.h"
#include "DbShape.h"
#include "DbTrace.h"
#include "DbViewport.h"
#include "DbLeader.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbMInsertBlock.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRay.h"
#include "DbRegion.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "DbXline.h"
#include "DbXrecord.h"
#include "DbDictionary.h"
#include "OvApp.h"
#include "OvGe.h"
#include "OdaKit.h"
#include <functional>
#include <tuple>

#include "auto_test_support.h"
#include "entity_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

// Every test in the file runs on a document, a drawing and its two spaces that EntityFixture
// provides as m_app, m_doc, m_db, m_ms and m_ps. The helpers here return raw pointers that carry
// one reference. The tests store them straight in a Ref's p member, which takes that reference
// over without adding another. A helper result that is dropped instead of stored would keep its
// wrapper alive.
class Entities : public EntityFixture {
protected:
  // A line added to a space through AddLine.
  IOrvaLine* addLine(CAutoEntities* space, OdGePoint3d a, OdGePoint3d b) {
    // The points live in Refs, so they go when the helper returns. The line keeps coordinates, not
    // these objects, which lets one helper serve lines made in a loop.
    Ref<IOrvaPoint> p, q;
    p.p = point(a.x, a.y, a.z);
    q.p = point(b.x, b.y, b.z);
    // Stays null when AddLine fails. The check below is an EXPECT because gtest's ASSERT macros
    // need a void function, so a caller that depends on the line checks the pointer itself, as
    // DbItemMembers does.
    IOrvaLine* line = nullptr;
    EXPECT_EQ(space->AddLine(p, q, &line), S_OK);
    return line;
  }
  // The entity, appended to model space when it is in no block yet, and its wrapper (the caller's reference).
  IOrvaEntity* inModelSpace(const OdDbEntityPtr& e) {
    // An entity that already has an id sits in a block and must not be appended a second time.
    // Both sorts arrive here: TransformsThatLeaveNoFiniteEntityAreRefused passes lines fresh from
    // createObject and inserts that were appended while their attribute was added.
    if (e->objectId().isNull())
      OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(e.get());
    Ref<IDispatch> wrapper;
    // CreateAutoObject empties the pointer it is given. Handing it this second pointer keeps the
    // caller's own one valid, so a test can go on reading the kit entity after wrapping it.
    OdDbObjectPtr object = e;
    EXPECT_EQ(CreateAutoObject(m_doc, nullptr, object, &wrapper), S_OK);
    IOrvaEntity* entity = nullptr;
    // The query adds the reference that is returned. The one in wrapper ends with this scope, so
    // the caller is left with exactly one to release.
    if (wrapper.p) wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity));
    return entity;
  }
  // Gets from a wrapper to the kit entity behind it, so a test can compare what the interface
  // reports with what the drawing stores. The result is a bare pointer without a reference and is
  // good only while the wrapper or the drawing keeps the entity. The argument must answer to
  // IOrvaEntity, since the queried pointer is used unchecked.
  static OdDbEntity* kit(IUnknown* wrapper) {
    IOrvaEntity* e = nullptr;
    wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e));
    // A cross cast from the COM interface to the implementation class. It works because wrapper
    // and test live in the same process, and it gives null for an interface that some other class
    // implements.
    auto* item = dynamic_cast<CAutoDbItem*>(e);
    e->Release();
    return item ? static_cast<OdDbEntity*>(OdDbEntity::cast(item->object()).get()) : nullptr;
  }
};

// Follows one colour object through its three ways of being set: a packed value, red, green and
// blue, and an index. Each is read back through the getters, then the book names and the null out
// pointers are tried.
TEST_F(Entities, ColourObject) {
  Ref<IOrvaLibrary> lib;
  ASSERT_EQ(m_app->get_Library(&lib), S_OK);
  Ref<IOrvaColor> c;
  // The top bit of this value is set, so it is negative as an int32_t. It is compared as unsigned
  // below to show that all 32 bits come back unchanged.
  ASSERT_EQ(lib->CreateColor(int32_t(0xC2112233u), &c), S_OK);
  int32_t packed = 0;
  EXPECT_EQ(c->get_EntityColor(&packed), S_OK);
  EXPECT_EQ(uint32_t(packed), 0xC2112233u);
  int32_t red = 0, green = 0, blue = 0;
  // Components are cut to their low 8 bits instead of being refused: 300 is 256 + 44, so red reads
  // back as 44, while 20 and 30 fit and stay.
  c->SetRGB(300, 20, 30);
  c->get_Red(&red);
  c->get_Green(&green);
  c->get_Blue(&blue);
  EXPECT_EQ(red, 44);
  EXPECT_EQ(green, 20);
  EXPECT_EQ(blue, 30);
  OvColorMethod method{};
  c->get_ColorMethod(&method);
  EXPECT_EQ(method, vovColorMethodByRGB);
  // Negative indices travel as their low 16 bits, which the kit refuses: the colour stays.
  for (auto [put, result, got] : {std::tuple{vovRed, S_OK, 1}, {vovColorXOr, E_INVALIDARG, 1},
                                  {vovVariousColors, E_INVALIDARG, 1}, {vovByLayer, S_OK, 256}}) {
    // The rows share one colour object and depend on their order. vovRed sets index 1, the two
    // refused values must then still read 1, and only vovByLayer moves it on to 256.
    EXPECT_EQ(c->put_ColorIndex(put), result);
    Colors index{};
    c->get_ColorIndex(&index);
    EXPECT_EQ(int32_t(index), got);
  }
  c->SetRGB(300, 20, 30);
  Bstr a(u"A"), b(u"B");
  // The first argument is the book and the second the colour within it, which the crossed
  // expectations below pin down: the book name reads A and the colour name B.
  EXPECT_EQ(c->SetColorBookColor(a.b, b.b), S_OK);
  Bstr colorName, bookName;
  c->get_ColorName(&colorName);
  c->get_BookName(&bookName);
  EXPECT_EQ(colorName.str(), u"B");
  EXPECT_EQ(bookName.str(), u"A");
  EXPECT_EQ(c->get_Red(nullptr), E_POINTER);
  EXPECT_EQ(c->get_ColorName(nullptr), E_POINTER);
  EXPECT_EQ(lib->CreateColor(1, nullptr), E_POINTER);
}

// One line of the classification table: a kit class, how to make an object of it, and what its
// wrapper must answer for type, name and interface.
struct KitRow {
  const char* what;
  // A function and not a ready object, because the factory empties the pointer it receives. Each
  // row makes its object when its turn comes, inside its own trace.
  OdDbObjectPtr (*make)();
  EntityType type;
  const char16_t* name;
  const IID* own;  // the wrapper's own interface, null for the generic wrapper
};

// Gives the createObject of every kit class one common signature returning the base pointer, so
// that the table can hold plain function pointers.
template <class T>
OdDbObjectPtr make() {
  return T::createObject();
}

// A kit class without an interface of its own still gets a wrapper, the generic one. Solids and
// bodies keep a type and a name there, while a block reference is reported as vovUnknownEntity. A
// new wrapper class needs its row here, and a row that moves from the generic wrapper to its own
// interface changes the last column from null.
TEST_F(Entities, FactoryClassifiesEveryKitClass) {
  const KitRow rows[] = {
      {"line", make<OdDbLine>, vovLine, u"Line", &ORVA_UUIDOF(IOrvaLine)},
      {"arc", make<OdDbArc>, vovArc, u"Arc", &ORVA_UUIDOF(IOrvaArc)},
      {"circle", make<OdDbCircle>, vovCircle, u"Circle", &ORVA_UUIDOF(IOrvaCircle)},
      {"ellipse", make<OdDbEllipse>, vovEllipse, u"Ellipse", &ORVA_UUIDOF(IOrvaEllipse)},
      {"hatch", make<OdDbHatch>, vovHatch, u"Hatch", &ORVA_UUIDOF(IOrvaHatch)},
      {"xline", make<OdDbXline>, vovInfiniteLine, u"InfiniteLine", &ORVA_UUIDOF(IOrvaInfiniteLine)},
      {"lwpolyline", make<OdDbPolyline>, vovLWPolyline, u"LightWeightPolyline", &ORVA_UUIDOF(IOrvaLightWeightPolyline)},
      {"mtext", make<OdDbMText>, vovMtext, u"Mtext", &ORVA_UUIDOF(IOrvaMText)},
      {"point", make<OdDbPoint>, vovPointEntity, u"Point", &ORVA_UUIDOF(IOrvaPointEntity)},
      {"3d polyline", make<OdDb3dPolyline>, vov3dPoly, u"3dPoly", &ORVA_UUIDOF(IOrva3DPoly)},
      {"2d polyline", make<OdDb2dPolyline>, vovPolyline, u"Polyline", &ORVA_UUIDOF(IOrvaPolyline)},
      {"ray", make<OdDbRay>, vovRay, u"Ray", &ORVA_UUIDOF(IOrvaRay)},
      {"solid", make<OdDbSolid>, vovSolid, u"Solid", &ORVA_UUIDOF(IOrvaSolid)},
      {"spline", make<OdDbSpline>, vovSpline, u"Spline", &ORVA_UUIDOF(IOrvaSpline)},
      {"text", make<OdDbText>, vovText, u"Text", &ORVA_UUIDOF(IOrvaText)},
      {"3d solid", make<OdDb3dSolid>, vov3dSolid, u"3dSolid", nullptr},
      {"region", make<OdDbRegion>, vovRegion, u"Region", &ORVA_UUIDOF(IOrvaRegion)},
      {"body", make<OdDbBody>, vovBody, u"Body", nullptr},
      {"block reference", make<OdDbBlockReference>, vovUnknownEntity, u"UnknownType", nullptr},
      {"3d face", make<OdDbFace>, vov3dFace, u"3dFace", &ORVA_UUIDOF(IOrva3DFace)},
      {"image", make<OdDbRasterImage>, vovImage, u"Image", &ORVA_UUIDOF(IOrvaImage)},
      {"leader", make<OdDbLeader>, vovLeader, u"Leader", &ORVA_UUIDOF(IOrvaLeader)},
      {"polyface mesh", make<OdDbPolyFaceMesh>, vovPolyfaceMesh, u"PolyfaceMesh", &ORVA_UUIDOF(IOrvaPolyfaceMesh)},
      {"polygon mesh", make<OdDbPolygonMesh>, vovPolygonMesh, u"PolygonMesh", &ORVA_UUIDOF(IOrvaPolygonMesh)},
      {"viewport", make<OdDbViewport>, vovPViewport, u"PaperSpaceViewport", &ORVA_UUIDOF(IOrvaPViewport)},
      {"trace", make<OdDbTrace>, vovTrace, u"Trace", &ORVA_UUIDOF(IOrvaTrace)},
      {"shape", make<OdDbShape>, vovShape, u"Shape", &ORVA_UUIDOF(IOrvaShape)},
      {"tolerance", make<OdDbFcf>, vovTolerance, u"Tolerance", &ORVA_UUIDOF(IOrvaTolerance)},
  };
  for (const KitRow& r : rows) {
    SCOPED_TRACE(r.what);
    OdDbObjectPtr object = r.make();
    Ref<IDispatch> out;
    ASSERT_EQ(CreateAutoObject(m_doc, nullptr, object, &out), S_OK);
    // The factory takes the kit object over on success: the caller's pointer comes back empty, so
    // nobody goes on using the object through it by accident.
    EXPECT_TRUE(object.isNull());
    Ref<IOrvaEntity> e;
    ASSERT_EQ(out->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e)), S_OK);
    EntityType type{};
    EXPECT_EQ(e->get_EntityType(&type), S_OK);
    EXPECT_EQ(type, r.type);
    Bstr name;
    EXPECT_EQ(e->get_EntityName(&name), S_OK);
    EXPECT_EQ(name.str(), r.name);
    Ref<IOrvaDbItem> item;
    EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(IOrvaDbItem), reinterpret_cast<void**>(&item)), S_OK);
    Ref<IUnknown> own;
    // A generic wrapper has no interface to ask for by name, so the row is checked the other way
    // round: it must refuse IOrvaLine, which a wrapper of the wrong class could have granted.
    if (r.own) EXPECT_EQ(out->QueryInterface(*r.own, reinterpret_cast<void**>(&own)), S_OK);
    else EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&own)), E_NOINTERFACE);
  }
  // Null out: E_POINTER, and the caller's pointer still comes back empty.
  OdDbObjectPtr line = OdDbLine::createObject();
  EXPECT_EQ(CreateAutoObject(m_doc, nullptr, line, nullptr), E_POINTER);
  EXPECT_TRUE(line.isNull());
}

// Init binds a wrapper to a kit object of its own kind. Another kind is refused and leaves the
// wrapper unbound, and a null object makes the wrapper create one. SetOwner then sets document and
// parent separately from the object.
TEST_F(Entities, BindingFamily) {
  ATL::CComObject<CAutoLine>* w = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoLine>::CreateInstance(&w), S_OK);
  // CreateInstance of an ATL object returns it with a count of zero, so this reference is the
  // first. Without it, a query and release inside a call could destroy the wrapper while the test
  // still uses it.
  w->AddRef();
  EXPECT_EQ(w->Init(m_doc, nullptr, OdDbCircle::createObject()), E_INVALIDARG);
  EXPECT_TRUE(w->object().isNull());
  EXPECT_EQ(w->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_TRUE(OdDbLine::cast(w->object()));
  // The parent is held counted and swapped.
  IDispatch* parent = m_ms->GetDispatch();
  // AddRef returns the count after adding, so one less is the count beforehand. The Release that
  // follows takes the probe away again, and the same pair of calls after SetOwner shows a
  // difference of exactly one.
  ULONG before = parent->AddRef() - 1;
  parent->Release();
  w->SetOwner(m_doc, parent);
  EXPECT_EQ(parent->AddRef() - 1, before + 1);
  parent->Release();
  // Makes the wrapper let go of its parent first, so that the Release below gives back the
  // reference that GetDispatch handed to the test.
  w->SetOwner(m_doc, nullptr);
  parent->Release();
  w->Release();
}

// Covers what a wrapper has as a database item rather than as a line: handle, extension
// dictionary, parent and deletion. The parent depends on who made the wrapper, so the same
// question is asked of lines from model space, from paper space, from a block object and from no
// container.
TEST_F(Entities, DbItemMembers) {
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {0, 0, 0}, {1, 0, 0});
  ASSERT_NE(line.p, nullptr);
  Bstr handle;
  EXPECT_EQ(line->get_Handle(&handle), S_OK);
  // The handle is reported as the kit's own text form, compared here as a string. The number form
  // goes through _handitem, which ExtendedDataRoundTrip uses.
  EXPECT_EQ(handle.str(), std::u16string(kit(line)->objectId().getHandle().ascii().c_str()));
  EXPECT_EQ(line->_handitem(nullptr), E_POINTER);
  EXPECT_EQ(line->get_HasExtensionDictionary(nullptr), E_POINTER);
  VARIANT_BOOL has = VARIANT_TRUE;
  EXPECT_EQ(line->get_HasExtensionDictionary(&has), S_OK);
  EXPECT_EQ(has, VARIANT_FALSE);
  // The out pointer has to be tested before the dictionary is created. Tested afterwards, the call
  // would fail and still leave a new dictionary in the drawing, which the second look at
  // HasExtensionDictionary would show.
  EXPECT_EQ(line->GetExtensionDictionary(nullptr), E_POINTER);
  EXPECT_EQ(line->get_HasExtensionDictionary(&has), S_OK);
  EXPECT_EQ(has, VARIANT_FALSE);  // nothing made for a null out pointer
  // Parent: the container that handed it out.
  Ref<IDispatch> parent;
  ASSERT_EQ(line->get_Parent(&parent), S_OK);
  Ref<IOrvaModelSpace> ms;
  EXPECT_EQ(parent->QueryInterface(ORVA_UUIDOF(IOrvaModelSpace), reinterpret_cast<void**>(&ms)), S_OK);
  Ref<IOrvaLine> paperLine;
  // A line from AddLine on paper space must name paper space as parent, although it goes through
  // the same helper and the same line class as the one above.
  paperLine.p = addLine(m_ps, {0, 0, 0}, {1, 1, 0});
  Ref<IDispatch> paperParent;
  ASSERT_EQ(paperLine->get_Parent(&paperParent), S_OK);
  Ref<IOrvaPaperSpace> ps;
  EXPECT_EQ(paperParent->QueryInterface(ORVA_UUIDOF(IOrvaPaperSpace), reinterpret_cast<void**>(&ps)), S_OK);
  // A block's entity: the block object; without a parent and without a document object: E_FAIL.
  ATL::CComObject<CAutoBlock>* block = nullptr;
  CAutoBlock::create(&block);
  block->AddRef();
  // The block object is bound to the model space record itself, so its item 0 is the very line
  // added above. What differs is the parent: the container that handed the wrapper out, here the
  // block, and not the one the line was first added through.
  EXPECT_EQ(block->Init(m_doc, nullptr, m_db->getModelSpaceId().safeOpenObject()), S_OK);
  Ref<IDispatch> first;
  ASSERT_EQ(block->Item(0, &first), S_OK);
  Ref<IOrvaEntity> firstEntity;
  first->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&firstEntity));
  Ref<IDispatch> blockParent;
  ASSERT_EQ(firstEntity->get_Parent(&blockParent), S_OK);
  Ref<IOrvaBlock> asBlock;
  EXPECT_EQ(blockParent->QueryInterface(ORVA_UUIDOF(IOrvaBlock), reinterpret_cast<void**>(&asBlock)), S_OK);
  block->Release();
  // This line is in no drawing and its wrapper is made with a null parent, so neither source of a
  // parent exists.
  OdDbObjectPtr loose = OdDbLine::createObject();
  Ref<IDispatch> orphan;
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, loose, &orphan), S_OK);
  Ref<IOrvaEntity> orphanEntity;
  orphan->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&orphanEntity));
  Ref<IDispatch> none;
  EXPECT_EQ(orphanEntity->get_Parent(&none), E_FAIL);
  EXPECT_EQ(orphanEntity->get_Parent(nullptr), E_POINTER);
  // Delete erases the entity; the wrapper stays bound to it.
  int32_t count = 0;
  m_ms->get_Count(&count);
  EXPECT_EQ(line->Delete(), S_OK);
  int32_t after = 0;
  m_ms->get_Count(&after);
  EXPECT_EQ(after, count - 1);
  // The wrapper still reaches its kit object after Delete. That lets a client's variable outlive
  // the entity, and it is why other calls must check for erased entities themselves, as
  // IntersectWithAnErasedLineIsAnError shows.
  EXPECT_TRUE(kit(line)->isErased());
}

// Arrays of codes and values for SetXData.
struct XData {
  // The two parallel arrays that SetXData takes: element i of the codes says how element i of the
  // values is to be read. They are built separately here so that a test can give them different
  // lengths or different lower bounds.
  Var types, values;
  // The constructor consumes the variants. The vector comes by value, but copying a VARIANT copies
  // only the pointer to its string or array, so after the clearing below the caller's vector holds
  // pointers to freed memory. Build a fresh list for each XData and don't read the list again.
  XData(std::vector<int16_t> codes, std::vector<VARIANT> vals, int32_t lowerBound = 0) {
    types.v.vt = VT_ARRAY | VT_I2;
    types.v.parray = SafeArrayCreateVector(VT_I2, lowerBound, ULONG(codes.size()));
    for (int32_t i = 0; i < int32_t(codes.size()); ++i) {
      // Safe array indices are absolute and start at the lower bound. With two codes and a lower
      // bound of 1 the elements go to 1 and 2, and index 0 would be refused.
      int32_t at = lowerBound + i;
      SafeArrayPutElement(types.v.parray, &at, &codes[i]);
    }
    values.v.vt = VT_ARRAY | VT_VARIANT;
    values.v.parray = SafeArrayCreateVector(VT_VARIANT, lowerBound, ULONG(vals.size()));
    for (int32_t i = 0; i < int32_t(vals.size()); ++i) {
      int32_t at = lowerBound + i;
      SafeArrayPutElement(values.v.parray, &at, &vals[i]);
      // SafeArrayPutElement stored a copy of its own, so the original string or array is freed
      // here. Without this each text and point passed in would leak.
      VariantClear(&vals[i]);
    }
  }
};
// Makes a variant in one expression, so that the tables of cases can list values inline. The type
// tag and the union member written by fill have to agree, because a reader picks the member by the
// tag alone.
template <class Fill>
VARIANT var(VARTYPE vt, Fill fill) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  fill(v);
  return v;
}
// The string is allocated here and belongs to whoever receives the variant. The XData constructor
// frees it; a variant used elsewhere must be cleared by hand, as ExtendedDataRefusals does with
// its text code.
VARIANT text(const char16_t* s) { return var(VT_BSTR, [&](VARIANT& v) { v.bstrVal = SysAllocString(s); }); }
VARIANT i4(int32_t n) { return var(VT_I4, [&](VARIANT& v) { v.lVal = n; }); }
VARIANT r8(double d) { return var(VT_R8, [&](VARIANT& v) { v.dblVal = d; }); }
// A point travels to SetXData as an array of reals. The length is left to the caller because the
// refusals need points of two and of four numbers as well as the right three.
VARIANT doubles(std::vector<double> xs) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_R8;
  v.parray = SafeArrayCreateVector(VT_R8, 0, ULONG(xs.size()));
  // The index is passed by address, as SafeArrayPutElement takes an array of indices with one
  // entry per dimension. The array copies the number, so xs may go when the function returns.
  for (int32_t i = 0; i < int32_t(xs.size()); ++i) SafeArrayPutElement(v.parray, &i, &xs[i]);
  return v;
}
// Wraps one object token in an array of 32-bit integers, the form in which SetXData accepts a
// handle. The same number as a plain integer is refused, which ExtendedDataRefusals checks.
VARIANT tokens(int32_t token) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_I4;
  v.parray = SafeArrayCreateVector(VT_I4, 0, 1);
  int32_t i = 0;
  SafeArrayPutElement(v.parray, &i, &token);
  return v;
}

// Writes one item of each kind and reads them all back. Several come back in another form than
// they went in: a 16-bit integer as VT_I4, a point as an IOrvaPoint object instead of an array,
// and a handle as its text instead of a token. A client therefore can't feed the result of
// GetXData straight back into SetXData.
TEST_F(Entities, ExtendedDataRoundTrip) {
  Ref<IOrvaLine> line, other;
  line.p = addLine(m_ms, {0, 0, 0}, {1, 0, 0});
  other.p = addLine(m_ms, {0, 0, 0}, {0, 1, 0});
  int32_t token = 0;
  ASSERT_EQ(other->_handitem(&token), S_OK);
  // The token is the low 32 bits of the handle. It is compared as unsigned because a handle with
  // bit 31 set would be negative as an int32_t.
  EXPECT_EQ(uint32_t(token), uint32_t(uint64_t(kit(other)->objectId().getHandle())));
  {
    // Numbers may come as any type that converts: "12.5" for a real, 7.0 for a 16-bit integer.
    XData x({1001, 1000, 1070, 1071, 1040, 1010, 1005, 1070},
            {text(u"ORVA_TEST"), text(u"hello"), i4(-5), i4(123456), text(u"12.5"), doubles({1, 2, 3}),
             tokens(token), r8(7.0)});
    ASSERT_EQ(line->SetXData(x.types.v, x.values.v), S_OK);
  }
  // The drawing started without this application name. Extended data may only hang on a registered
  // application, so SetXData has to add the name to the table before it stores anything.
  OdDbObjectId app = OdDbSymbolTable::cast(m_db->getRegAppTableId().safeOpenObject())->getAt(u"ORVA_TEST");
  EXPECT_FALSE(app.isNull());  // registered by SetXData
  Var types, values;
  Bstr none;
  // The data written under ORVA_TEST comes back without that application being named in the call.
  ASSERT_EQ(line->GetXData(none.b, &types.v, &values.v), S_OK);
  ASSERT_EQ(types.v.vt, VT_ARRAY | VT_I2);
  ASSERT_EQ(values.v.vt, VT_ARRAY | VT_VARIANT);
  int32_t hi = -1;
  SafeArrayGetUBound(values.v.parray, 1, &hi);
  // Eight items went in, so the last index is 7. The length has to be right before the single
  // elements are read, or a failed SafeArrayGetElement would leave stale values to compare.
  ASSERT_EQ(hi, 7);
  // Copies element i out of both arrays. SafeArrayGetElement gives the variant its own copy of a
  // string or object, and VariantInit overwrites whatever v held. The tests therefore clear v
  // after each element before they call this again.
  auto at = [&](int32_t i, int16_t& code, VARIANT& v) {
    SafeArrayGetElement(types.v.parray, &i, &code);
    VariantInit(&v);
    SafeArrayGetElement(values.v.parray, &i, &v);
  };
  int16_t code = 0;
  Var v;
  at(0, code, v.v);
  EXPECT_EQ(code, 1001);
  EXPECT_EQ(std::u16string(v.v.bstrVal), u"ORVA_TEST");
  VariantClear(&v.v);
  at(2, code, v.v);
  EXPECT_EQ(code, 1070);
  // The code says a 16-bit integer, yet the value arrives as VT_I4, so a script reads both integer
  // codes the same way. The sign survives the widening: -5 stays -5.
  EXPECT_EQ(v.v.vt, VT_I4);
  EXPECT_EQ(v.v.lVal, -5);
  VariantClear(&v.v);
  at(3, code, v.v);
  EXPECT_EQ(v.v.lVal, 123456);
  VariantClear(&v.v);
  at(4, code, v.v);
  EXPECT_EQ(v.v.vt, VT_R8);
  // The value went in as the text 12.5 and was stored as a real. The conversion happens in
  // SetXData, so what comes out has the type of the code and not that of the original variant.
  EXPECT_DOUBLE_EQ(v.v.dblVal, 12.5);
  VariantClear(&v.v);
  at(5, code, v.v);
  ASSERT_EQ(v.v.vt, VT_DISPATCH);
  Ref<IOrvaPoint> p;
  v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&p));
  EXPECT_EQ(coords(p), OdGePoint3d(1, 2, 3));
  VariantClear(&v.v);
  at(6, code, v.v);
  EXPECT_EQ(code, 1005);
  // The object went in as a number and comes out as the text of its handle, the same text that
  // get_Handle reports.
  EXPECT_EQ(v.v.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(v.v.bstrVal), std::u16string(kit(other)->objectId().getHandle().ascii().c_str()));
  VariantClear(&v.v);
  at(7, code, v.v);
  // 7.0 was given for a 16-bit integer and is stored as 7: a real without a fraction converts.
  EXPECT_EQ(v.v.lVal, 7);
}

// Each list breaks one rule of SetXData. The call must look through the whole list before it
// touches the entity, since in most rows the first item is good and an error found halfway would
// otherwise leave part of the data behind.
TEST_F(Entities, ExtendedDataRefusals) {
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {0, 0, 0}, {1, 0, 0});
  // The variants in a case own strings and arrays until the loop turns them into an XData, so a
  // case can be run once only.
  struct Case {
    const char* what;
    std::vector<int16_t> codes;
    std::vector<VARIANT> values;
  };
  std::vector<Case> cases;
  cases.push_back({"the application name first", {1000, 1001}, {text(u"x"), text(u"APP")}});
  cases.push_back({"a point of two numbers", {1001, 1010}, {text(u"APP"), doubles({1, 2})}});
  cases.push_back({"a point of four numbers", {1001, 1010}, {text(u"APP"), doubles({1, 2, 3, 4})}});
  cases.push_back({"a real that is no number", {1001, 1040}, {text(u"APP"), text(u"x")}});
  // 70000 is a valid 32-bit integer but lies above 32767, the largest value a 16-bit item can
  // hold. It must be refused and not cut down to its low bits.
  cases.push_back({"an integer out of range", {1001, 1070}, {text(u"APP"), i4(70000)}});
  cases.push_back({"a token naming no object", {1001, 1005}, {text(u"APP"), tokens(0x7FFFFFF0)}});
  cases.push_back({"a handle as a plain number", {1001, 1005}, {text(u"APP"), i4(42)}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    XData x(c.codes, c.values);
    EXPECT_EQ(line->SetXData(x.types.v, x.values.v), E_INVALIDARG);
    // The line began without extended data, so a null chain shows that nothing was stored, not
    // even the application name that came first in the list.
    EXPECT_TRUE(kit(line)->xData().isNull());  // nothing changed
  }
  // A code array shorter than the value array.
  XData x({1001}, {text(u"APP"), text(u"more")});
  EXPECT_EQ(line->SetXData(x.types.v, x.values.v), E_INVALIDARG);
  // Different lower bounds.
  XData shifted({1001, 1000}, {text(u"APP"), text(u"v")});
  // These codes sit at 1 and 2 while the values of the other object sit at 0 and 1. The lengths
  // match, so only a comparison of the bounds can tell that the pairs don't line up.
  XData one({1001, 1000}, {text(u"APP"), text(u"v")}, 1);
  EXPECT_EQ(line->SetXData(one.types.v, shifted.values.v), E_INVALIDARG);
  EXPECT_TRUE(kit(line)->xData().isNull());
  // Codes that are no number.
  Var badTypes;
  badTypes.v.vt = VT_ARRAY | VT_VARIANT;
  badTypes.v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  int32_t i = 0;
  // The array gets its own copy of the text, so this variant is cleared right after the put. The
  // array itself goes with badTypes.
  VARIANT t = text(u"abc");
  SafeArrayPutElement(badTypes.v.parray, &i, &t);
  VariantClear(&t);
  XData vals({1001}, {text(u"APP")});
  EXPECT_EQ(line->SetXData(badTypes.v, vals.values.v), E_INVALIDARG);
  Var a, b;
  // Without a place for the types the call fails before it reads anything. With both places given,
  // an entity without data is a success with two empty variants, so a client has to test the type
  // before it asks for array bounds.
  EXPECT_EQ(line->GetXData(nullptr, nullptr, &b.v), E_POINTER);
  EXPECT_EQ(line->GetXData(nullptr, &a.v, &b.v), S_OK);  // no data: both empty
  EXPECT_EQ(a.v.vt, VT_EMPTY);
}

// Walks through the properties that all entities share, using one line. The puts build on one
// another: the line keeps the layer, linetype and scale that the earlier steps gave it.
TEST_F(Entities, EntityProperties) {
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {0, 0, 0}, {3, 4, 0});
  OdDbEntity* e = kit(line);
  Bstr walls(u"Walls"), dashed(u"Dashed"), empty(u"");
  // The drawing has no layer of this name. The put creates it, as the look into the layer table a
  // few lines on shows, so a client needs no separate step to add the layer first.
  EXPECT_EQ(line->put_Layer(walls.b), S_OK);
  Bstr layer;
  line->get_Layer(&layer);
  EXPECT_EQ(layer.str(), u"Walls");
  EXPECT_FALSE(OdDbSymbolTable::cast(m_db->getLayerTableId().safeOpenObject())->getAt(u"Walls").isNull());
  EXPECT_EQ(line->put_Layer(empty.b), E_INVALIDARG);
  EXPECT_EQ(line->put_Linetype(dashed.b), S_OK);
  Bstr linetype;
  line->get_Linetype(&linetype);
  EXPECT_EQ(linetype.str(), u"Dashed");
  EXPECT_EQ(line->put_Linetype(nullptr), E_INVALIDARG);
  // A linetype scale has to be above zero; zero itself is refused along with the negative value.
  for (double bad : {0.0, -1.0}) EXPECT_EQ(line->put_LinetypeScale(bad), E_INVALIDARG);
  EXPECT_EQ(line->put_LinetypeScale(2.5), S_OK);
  EXPECT_DOUBLE_EQ(e->linetypeScale(), 2.5);
  // The line has been added and changed several times by now, and the document has still been
  // notified of a modification once only.
  EXPECT_EQ(m_doc->modificationNotices(), 1);
  // Only True (-1) is visible.
  EXPECT_EQ(line->put_Visible(1), S_OK);
  VARIANT_BOOL visible = VARIANT_TRUE;
  line->get_Visible(&visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  line->put_Visible(VARIANT_TRUE);
  line->get_Visible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
  // This getter answers a null pointer with E_INVALIDARG, and so does get_PlotStyleName below,
  // where most of the getters in these tests use E_POINTER. Clients may compare the code, so the
  // difference is pinned here.
  EXPECT_EQ(line->get_Lineweight(nullptr), E_INVALIDARG);
  EXPECT_EQ(line->put_Lineweight(vovLnWt013), S_OK);
  OvLineWeight lw{};
  line->get_Lineweight(&lw);
  EXPECT_EQ(lw, vovLnWt013);
  Bstr style(u"Thick");
  // A plot style name, unlike a layer name, is not created on demand: a name the drawing has no
  // entry for is refused.
  EXPECT_EQ(line->put_PlotStyleName(style.b), E_INVALIDARG);  // no such entry
  EXPECT_EQ(line->get_PlotStyleName(nullptr), E_INVALIDARG);
  // Colour: a copy; changing it changes nothing until it is put back.
  Ref<IOrvaColor> c;
  ASSERT_EQ(line->get_color(&c), S_OK);
  c->SetRGB(10, 20, 30);
  // The colour object is detached from the entity. If it wrote through, red would already be 10
  // here, before put_color is called.
  EXPECT_NE(e->color().red(), 10);
  EXPECT_EQ(line->put_color(c), S_OK);
  EXPECT_EQ(e->color().red(), 10);
  EXPECT_EQ(e->color().blue(), 30);
  EXPECT_EQ(line->put_color(nullptr), E_POINTER);
  EXPECT_EQ(line->Highlight(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(e->isHighlighted());
  line->Highlight(VARIANT_FALSE);
  EXPECT_FALSE(e->isHighlighted());
  // Bounding box of the line, and of an entity without extents: the empty box.
  Ref<IOrvaPoint> lo, hi;
  ASSERT_EQ(line->GetBoundingBox(&lo, &hi), S_OK);
  EXPECT_EQ(coords(lo), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(coords(hi), OdGePoint3d(3, 4, 0));
  // A body created empty has no geometry to measure. GetBoundingBox still succeeds and hands out
  // an inverted box whose lower corner, 1e20, lies above its upper corner, -1e20. Growing such a
  // box by any ordinary point gives just that point, but a client must not take the corners for a
  // real size.
  OdDbObjectPtr body = OdDbBody::createObject();
  Ref<IDispatch> bodyWrapper;
  ASSERT_EQ(CreateAutoObject(m_doc, nullptr, body, &bodyWrapper), S_OK);
  Ref<IOrvaEntity> bodyEntity;
  bodyWrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&bodyEntity));
  Ref<IOrvaPoint> lo2, hi2;
  ASSERT_EQ(bodyEntity->GetBoundingBox(&lo2, &hi2), S_OK);
  EXPECT_EQ(coords(lo2), OdGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(coords(hi2), OdGePoint3d(-1e20, -1e20, -1e20));
  Ref<IOrvaSelectionSet> set;
  EXPECT_EQ(line->ArrayPolar(2, 1, nullptr, nullptr, VARIANT_FALSE, &set), E_NOTIMPL);
}

// Each case moves a new line from (1,1,0) to (2,1,0) and compares both ends, so that a
// transformation with the right matrix but the wrong centre still shows up.
TEST_F(Entities, Transformations) {
  struct Case {
    const char* what;
    std::function<HRESULT(IOrvaLine*)> run;
    OdGePoint3d start, end;
  };
  const double pi = std::acos(-1.0);
  // The expected ends by hand: the move adds (1,2,3) to both. The quarter turn about (1,1) leaves
  // the start, which is the centre, and swings the end's offset (1,0) to (0,1), giving (1,2).
  // Scaling by 2 about the origin doubles every coordinate.
  std::vector<Case> cases = {
      {"move", [&](IOrvaLine* l) { Ref<IOrvaPoint> a, b; a.p = point(0, 0); b.p = point(1, 2, 3); return l->Move(a, b); },
       {2, 3, 3}, {3, 3, 3}},
      {"rotate a quarter about (1,1)", [&](IOrvaLine* l) { Ref<IOrvaPoint> a; a.p = point(1, 1); return l->Rotate(a, pi / 2); },
       {1, 1, 0}, {1, 2, 0}},
      {"rotate3d about the x axis", [&](IOrvaLine* l) {
         // The axis runs from the origin along x. A quarter turn takes y to z, so (1,1,0) becomes
         // (1,0,1). The order of the two axis points matters: swapped, the turn would go the other
         // way and z would be -1.
         Ref<IOrvaPoint> a, b; a.p = point(0, 0); b.p = point(1, 0); return l->Rotate3D(a, b, pi / 2); },
       {1, 0, 1}, {2, 0, 1}},
      {"scale twice about the origin", [&](IOrvaLine* l) { Ref<IOrvaPoint> a; a.p = point(0, 0); return l->ScaleEntity(a, 2); },
       {2, 2, 0}, {4, 2, 0}},
      {"transform by a translation", [&](IOrvaLine* l) {
         // The matrix comes from the library object and is passed to TransformBy as an interface,
         // the way a client would build it.
         Ref<IOrvaLibrary> lib; m_app->get_Library(&lib);
         Ref<IOrvaMatrix> m; lib->CreateTranslationMatrix(0, 0, 5, &m); return l->TransformBy(m); },
       {1, 1, 5}, {2, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<IOrvaLine> line;
    // A new line per case, because the cases change the entity in place and their expected ends
    // all assume the same start.
    line.p = addLine(m_ms, {1, 1, 0}, {2, 1, 0});
    ASSERT_EQ(c.run(line), S_OK);
    Ref<IOrvaPoint> s, e;
    line->get_StartPoint(&s);
    line->get_EndPoint(&e);
    EXPECT_TRUE(coords(s).isEqualTo(c.start)) << coords(s).x << "," << coords(s).y << "," << coords(s).z;
    EXPECT_TRUE(coords(e).isEqualTo(c.end)) << coords(e).x << "," << coords(e).y << "," << coords(e).z;
  }
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {1, 1, 0}, {2, 1, 0});
  Ref<IOrvaPoint> origin;
  origin.p = point(0, 0);
  // A factor of 0 would collapse the line to a point and a negative one would also mirror it. Both
  // are refused as bad arguments before the entity is asked.
  EXPECT_EQ(line->ScaleEntity(origin, 0), E_INVALIDARG);
  EXPECT_EQ(line->ScaleEntity(origin, -1), E_INVALIDARG);
  EXPECT_EQ(line->Rotate(nullptr, 1), E_POINTER);
  EXPECT_EQ(line->Move(origin, nullptr), E_POINTER);
  EXPECT_EQ(line->TransformBy(nullptr), E_POINTER);
  // A transformation the entity refuses (a circle stretched along one axis) is an error, the circle as it was.
  Ref<IOrvaPoint> centre;
  centre.p = point(4, 2, 0);
  Ref<IOrvaCircle> circle;
  ASSERT_EQ(m_ms->AddCircle(centre, 1.5, &circle), S_OK);
  Ref<IOrvaLibrary> lib;
  m_app->get_Library(&lib);
  Ref<IOrvaMatrix> stretch;
  ASSERT_EQ(lib->CreateScaleMatrix(2, 1, 1, &stretch), S_OK);
  // The matrix is sound and finite, so this is not E_INVALIDARG. It is the circle that can't
  // follow: doubling x alone would turn it into an ellipse.
  EXPECT_EQ(circle->TransformBy(stretch), E_FAIL);
  OdDbCirclePtr kept = OdDbCircle::cast(kit(circle));
  ASSERT_FALSE(kept.isNull());
  EXPECT_TRUE(kept->center().isEqualTo(OdGePoint3d(4, 2, 0)));
  EXPECT_EQ(kept->radius(), 1.5);
}

namespace {
// What an entity stores that a transform changes: its grip points, an unbounded line's direction and an
// insert's placement.
std::vector<double> placement(const OdDbEntity* e) {
  // The list is compared with == before and after a refused transform. The comparison is exact on
  // purpose, and since NaN is not equal to itself, a list that picked up a NaN can't pass for
  // unchanged.
  std::vector<double> out;
  OdGePoint3dArray grips;
  e->getGripPoints(grips);
  for (const OdGePoint3d& g : grips) out.insert(out.end(), {g.x, g.y, g.z});
  auto vector = [&](const OdGeVector3d& v) { out.insert(out.end(), {v.x, v.y, v.z}); };
  if (OdDbRayPtr ray = OdDbRay::cast(e)) vector(ray->unitDir());
  if (OdDbXlinePtr xline = OdDbXline::cast(e)) vector(xline->unitDir());
  // Position alone would miss an insert whose scale or rotation had been changed, so the factors,
  // the angle and the normal are listed as well.
  if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(e)) {
    const OdGeScale3d s = ref->scaleFactors();
    out.insert(out.end(), {s.sx, s.sy, s.sz, ref->rotation()});
    vector(ref->normal());
    // Attributes are separate entities with positions of their own. Listing them shows an insert
    // that was put back while its attributes had already moved.
    for (OdDbObjectIteratorPtr it = ref->attributeIterator(); !it->done(); it->step()) {
      const OdGePoint3d at = OdDbText::cast(it->entity())->position();
      out.insert(out.end(), {at.x, at.y, at.z});
    }
  }
  return out;
}

// An entity whose extents count how often they are asked for.
class Counted : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(Counted);

public:
  // One counter shared by every object of the class, which also lets the const method below raise
  // it. A test has to set it to zero before the part it measures.
  static int asked;
  OdResult subGetGeomExtents(OdGeExtents3d& ext) const override {
    ++asked;
    ext.set(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0));
    return eOk;
  }
};
int Counted::asked = 0;
}  // namespace
ODRX_CONS_DEFINE_MEMBERS(Counted, OdDbEntity, DBOBJECT_CONSTR)

// A transform that would put infinities or NaN into the drawing (a number that is none, a scale that
// overflows far from the origin) is refused and changes nothing; no copy is left. Rays and infinite lines,
// which have no extents, are checked by what they store; an insert by its placement and its attributes.
TEST_F(Entities, TransformsThatLeaveNoFiniteEntityAreRefused) {
  // Eight calls are run on four kinds of entity, and three groups of special cases follow in which
  // the numbers overflow only in one stored value. Each combination must be answered with
  // E_INVALIDARG.
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  Ref<IOrvaLibrary> lib;
  m_app->get_Library(&lib);
  // Returns the point in a Ref by value. The temporary lives until the end of the full expression,
  // so a point made inside the argument list stays valid for the whole call.
  auto p = [&](double x, double y) {
    Ref<IOrvaPoint> made;
    made.p = point(x, y);
    return made;
  };
  OdDbObjectId detail;
  {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"DETAIL");
    detail = blocks->add(record.get());
    OdDbLinePtr inside = OdDbLine::createObject();
    inside->setStartPoint(OdGePoint3d(0, 0, 0));
    inside->setEndPoint(OdGePoint3d(10, 0, 0));
    record->appendOdDbEntity(inside.get());
  }
  // Far enough out for the scaling case: 2e6 times 1e308 is 2e314, above the largest double of
  // about 1.8e308. At the origin the same scale would leave the base point at 0 and show nothing.
  const OdGePoint3d far(2e6, 2e6, 0);
  // An insert with an attribute at its position, or one far from it (-1e308 apart).
  auto insert = [&](OdGePoint3d at, OdGePoint3d attributeAt) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(detail);
    ref->setPosition(at);
    OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref.get());
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(u"MARK");
    attribute->setTextString(u"A1");
    attribute->setHeight(1);
    attribute->setPosition(attributeAt);
    ref->appendAttribute(attribute.get());
    return OdDbEntityPtr(ref);
  };
  const struct Kind {
    const char* what;
    // A function, so that each pairing of kind and case starts from a new entity and a transform
    // that slipped through in one can't spoil the next.
    std::function<OdDbEntityPtr()> make;
  } kinds[] = {
      {"line", [&] {
         OdDbLinePtr l = OdDbLine::createObject();
         l->setStartPoint(far);
         l->setEndPoint(far + OdGeVector3d(10, 0, 0));
         return OdDbEntityPtr(l);
       }},
      {"ray", [&] {
         OdDbRayPtr r = OdDbRay::createObject();
         r->setBasePoint(far);
         r->setUnitDir(OdGeVector3d(1, 1, 0));
         return OdDbEntityPtr(r);
       }},
      {"xline", [&] {
         OdDbXlinePtr x = OdDbXline::createObject();
         x->setBasePoint(far);
         x->setUnitDir(OdGeVector3d(1, 0, 0));
         return OdDbEntityPtr(x);
       }},
      {"insert", [&] { return insert(far, far); }},
  };
  const struct Case {
    const char* what;
    std::function<HRESULT(IOrvaEntity*)> run;
  } cases[] = {
      {"Move by an infinite vector", [&](IOrvaEntity* e) { return e->Move(p(0, 0), p(inf, 0)); }},
      {"Move to NaN", [&](IOrvaEntity* e) { return e->Move(p(0, 0), p(0, nan)); }},
      {"Rotate by NaN", [&](IOrvaEntity* e) { return e->Rotate(p(0, 0), nan); }},
      {"Rotate3D about an axis through NaN", [&](IOrvaEntity* e) { return e->Rotate3D(p(0, 0), p(nan, 1), 1); }},
      {"Mirror3D in a plane through NaN", [&](IOrvaEntity* e) {
         // With False the mirrored entity is the entity itself, returned through this pointer. The
         // third point carries the NaN in z, which the two-coordinate helper p can't express.
         Ref<IOrvaEntity> same;
         Ref<IOrvaPoint> c;
         c.p = point(0, 0, nan);
         return e->Mirror3D(p(0, 0), p(1, 0), c, VARIANT_FALSE, &same);
       }},
      {"ScaleEntity by 1e308 far from the origin", [&](IOrvaEntity* e) { return e->ScaleEntity(p(0, 0), 1e308); }},
      {"TransformBy a NaN", [&](IOrvaEntity* e) {
         Ref<IOrvaMatrix> m;
         lib->CreateTranslationMatrix(nan, 0, 0, &m);
         return e->TransformBy(m);
       }},
      {"Mirror to a copy about a line through infinity", [&](IOrvaEntity* e) {
         Ref<IOrvaEntity> copy;
         const HRESULT hr = e->Mirror(p(0, 0), p(inf, 1), VARIANT_TRUE, &copy);
         // Here a copy is asked for. The refusal must not hand one out, and the count taken in
         // refused checks that none stays in model space either.
         EXPECT_EQ(copy.p, nullptr);
         return hr;
       }},
  };
  // Runs one transform that must be refused. It records the entity's stored numbers and the size
  // of model space, makes the call, and expects both to be the same afterwards.
  auto refused = [&](const OdDbEntityPtr& made, const std::function<HRESULT(IOrvaEntity*)>& run) {
    Ref<IOrvaEntity> entity;
    entity.p = inModelSpace(made);
    ASSERT_NE(entity.p, nullptr);
    const std::vector<double> was = placement(made.get());
    int32_t count = 0;
    m_ms->get_Count(&count);
    EXPECT_EQ(run(entity), E_INVALIDARG);
    EXPECT_EQ(placement(made.get()), was);
    int32_t after = 0;
    m_ms->get_Count(&after);
    EXPECT_EQ(after, count);
  };
  for (const Kind& k : kinds)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.what) + ": " + c.what);
      // Four kinds times eight cases give 32 runs, each on an entity of its own.
      refused(k.make(), c.run);
    }
  {
    SCOPED_TRACE("an insert whose attribute alone would overflow");
    // Moving by 1e308 takes the insert from -1e308 to 0, which is fine. The attribute goes from
    // 1e308 to 2e308, which overflows. A check of the insert's own position alone would accept the
    // move.
    refused(insert(OdGePoint3d(-1e308, 0, 0), OdGePoint3d(1e308, 0, 0)),
            [&](IOrvaEntity* e) { return e->Move(p(0, 0), p(1e308, 0)); });
  }
  {
    SCOPED_TRACE("a grid whose column step would overflow");
    OdSmartPtr<OdDbMInsertBlock> grid = OdDbMInsertBlock::createObject();
    grid->setBlockTableRecord(detail);
    grid->setColumns(2);
    // The step becomes 1e300 times 1e10, or 1e310, which no double can hold, while the position of
    // the grid at the origin stays 0. The spacing is checked by itself because placement doesn't
    // list it.
    grid->setColumnSpacing(1e300);
    refused(OdDbEntityPtr(grid), [&](IOrvaEntity* e) { return e->ScaleEntity(p(0, 0), 1e10); });
    EXPECT_EQ(grid->columnSpacing(), 1e300);
  }
  for (const bool ray : {true, false}) {
    // Finite entries, an axis too long for a double: the unit direction would be (0,0,0).
    SCOPED_TRACE(ray ? "a ray at the origin given an axis whose length overflows"
                     : "an xline at the origin given an axis whose length overflows");
    OdDbEntityPtr made;
    if (ray) {
      OdDbRayPtr r = OdDbRay::createObject();
      r->setUnitDir(OdGeVector3d::kXAxis);
      made = r;
    } else {
      OdDbXlinePtr x = OdDbXline::createObject();
      x->setUnitDir(OdGeVector3d::kXAxis);
      made = x;
    }
    refused(made, [&](IOrvaEntity* e) {
      Ref<IOrvaMatrix> m;
      lib->CreateIdentityMatrix(&m);
      // These two entries send the x axis to (1.5e308, 1.5e308, 0). Each number is below the limit
      // of about 1.8e308, but the length is 1.5e308 times the root of 2, about 2.1e308. Dividing
      // by an infinite length would give a direction of zero.
      m->SetValue(0, 0, 1.5e308);
      m->SetValue(1, 0, 1.5e308);
      return e->TransformBy(m);
    });
  }
  {
    // Both axes finite, their cross product not: the insert's normal would be NaN.
    SCOPED_TRACE("an insert scaled by 1e200");
    // Each scaled axis has a length of 1e200, and the cross product of two of them would be 1e400.
    refused(insert(OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0)),
            [&](IOrvaEntity* e) { return e->ScaleEntity(p(0, 0), 1e200); });
  }
}

// Entities without extents (a polyline or a hatch with nothing drawn yet) still store an elevation, widths, a
// pattern scale: a transform that would make one of them no number is refused as for any other entity, and
// one that keeps them finite is taken.
TEST_F(Entities, TransformsOfEntitiesWithoutExtentsKeepTheirNumbersFinite) {
  auto p = [&](double x, double y) {
    Ref<IOrvaPoint> made;
    made.p = point(x, y);
    return made;
  };
  // The lists name the numbers a scale can change in each kind, read from the kit object and not
  // through the wrapper. A number added to one of these entities that grows with scale belongs in
  // its list.
  const auto polylineNumbers = [](const OdDbEntity* e) {
    const OdDbPolyline* pl = OdDbPolyline::cast(e).get();
    return std::vector<double>{pl->elevation(), pl->getConstantWidth(), pl->thickness()};
  };
  const auto hatchNumbers = [](const OdDbEntity* e) {
    const OdDbHatch* h = OdDbHatch::cast(e).get();
    return std::vector<double>{h->elevation(), h->patternScale()};
  };
  const struct {
    const char* what;
    std::function<OdDbEntityPtr()> make;
    std::function<std::vector<double>(const OdDbEntity*)> numbers;
  } kinds[] = {
      {"an empty polyline far above the plane", [] {
         OdDbPolylinePtr pl = OdDbPolyline::createObject();
         pl->setElevation(1e300);
         return OdDbEntityPtr(pl);
       }, polylineNumbers},
      {"an empty polyline of a huge width", [] {
         OdDbPolylinePtr pl = OdDbPolyline::createObject();
         pl->setConstantWidth(1e300);
         return OdDbEntityPtr(pl);
       }, polylineNumbers},
      {"an empty hatch far above the plane", [] {
         OdDbHatchPtr h = OdDbHatch::createObject();
         h->setElevation(1e300);
         return OdDbEntityPtr(h);
       }, hatchNumbers},
      {"an empty hatch of a huge pattern scale", [] {
         OdDbHatchPtr h = OdDbHatch::createObject();
         h->setPatternScale(1e300);
         return OdDbEntityPtr(h);
       }, hatchNumbers},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.what);
    OdDbEntityPtr made = k.make();
    Ref<IOrvaEntity> entity;
    entity.p = inModelSpace(made);
    ASSERT_NE(entity.p, nullptr);
    const std::vector<double> was = k.numbers(made.get());
    EXPECT_EQ(entity->ScaleEntity(p(0, 0), 1e10), E_INVALIDARG);
    EXPECT_EQ(k.numbers(made.get()), was);
    // A transform within range is taken.
    EXPECT_EQ(entity->ScaleEntity(p(0, 0), 0.5), S_OK);
    for (double v : k.numbers(made.get())) EXPECT_TRUE(std::isfinite(v));
  }
}

// An insert whose attribute refuses the transform (an axis flattened below the kit's tolerance for the
// attribute, not for the insert's own larger scale) is left as it was: neither its placement nor any
// attribute moves, and the caller is told.
TEST_F(Entities, InsertWhoseAttributeRefusesATransformStaysWhereItWas) {
  OdDbObjectId detail;
  {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"TAG");
    detail = blocks->add(record.get());
  }
  Ref<IOrvaLibrary> lib;
  m_app->get_Library(&lib);
  const struct {
    const char* what;
    bool grid;
  } cases[] = {{"an insert", false}, {"a grid of inserts", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both arms of the choice need one type, hence the conversion of the grid to the plain
    // reference pointer. A grid is a block reference too, so the rest of the loop treats them
    // alike.
    OdDbBlockReferencePtr ref = c.grid ? OdDbBlockReferencePtr(OdDbMInsertBlock::createObject())
                                       : OdDbBlockReference::createObject();
    ref->setBlockTableRecord(detail);
    ref->setPosition(OdGePoint3d(5, 5, 0));
    // The x scale of 1e6 is what separates the two. Flattening x by 1e-12 leaves the insert with
    // 1e-6, which it accepts, while the attribute has no such scale and is left with 1e-12, which
    // it refuses.
    ref->setScaleFactors(OdGeScale3d(1e6, 1, 1));
    OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref.get());
    for (const double at : {5.0, 9.0}) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setTag(u"MARK");
      attribute->setTextString(u"A1");
      attribute->setHeight(1);
      attribute->setPosition(OdGePoint3d(at, 5, 0));
      ref->appendAttribute(attribute.get());
    }
    Ref<IOrvaEntity> entity;
    entity.p = inModelSpace(OdDbEntityPtr(ref));
    ASSERT_NE(entity.p, nullptr);
    const std::vector<double> was = placement(ref.get());
    Ref<IOrvaMatrix> flatten;
    lib->CreateIdentityMatrix(&flatten);
    flatten->SetValue(0, 0, 1e-12);
    // Any failure code will do here. What matters is the state afterwards: the insert could have
    // taken the matrix, so it has to be put back or not be changed before the attributes are
    // tried.
    EXPECT_TRUE(FAILED(entity->TransformBy(flatten)));
    EXPECT_EQ(placement(ref.get()), was);
  }
}

// Transforming an insert changes its placement and its attributes only: the block's entities are not walked,
// however many inserts of it move.
TEST_F(Entities, TransformingAnInsertWalksNoneOfItsBlock) {
  // desc returns null until rxInit has registered the class. The guard keeps the registration to
  // one per run, however the tests are ordered or repeated.
  if (!Counted::desc()) Counted::rxInit();
  OdDbObjectId detail;
  {
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"DETAIL");
    detail = blocks->add(record.get());
    // If a transform measured the insert through its block, a single pass would raise the counter
    // by 100, so even one walk is plain to see.
    for (int i = 0; i < 100; ++i) record->appendOdDbEntity(Counted::createObject().get());
  }
  Ref<IOrvaPoint> origin, there;
  origin.p = point(0, 0);
  there.p = point(5, 5);
  // Reset after the block is filled, so that whatever asked for extents during the setup doesn't
  // count.
  Counted::asked = 0;
  for (int i = 0; i < 20; ++i) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(detail);
    Ref<IOrvaEntity> entity;
    entity.p = inModelSpace(OdDbEntityPtr(ref));
    ASSERT_NE(entity.p, nullptr);
    ASSERT_EQ(entity->Move(origin, there), S_OK);
    ASSERT_EQ(entity->ScaleEntity(origin, 2), S_OK);
    // The insert starts at the origin, moves to (5,5) and is scaled by 2 about the origin, which
    // gives (10,10). This shows that the transforms took effect and that the counter isn't zero
    // because nothing happened.
    EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(10, 10, 0)));
  }
  EXPECT_EQ(Counted::asked, 0);
}

// Copy and Mirror with True each add an entity to the source's block; Mirror with False changes
// the source and adds nothing. The intersections that follow use the line where the last mirroring
// left it, so the two halves depend on their order.
TEST_F(Entities, CopyMirrorAndIntersect) {
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {1, 1, 0}, {3, 1, 0});
  int32_t count = 0;
  m_ms->get_Count(&count);
  Ref<IOrvaEntity> copy;
  ASSERT_EQ(line->Copy(&copy), S_OK);
  int32_t after = 0;
  m_ms->get_Count(&after);
  EXPECT_EQ(after, count + 1);
  EXPECT_EQ(kit(copy)->ownerId(), m_db->getModelSpaceId());
  EXPECT_NE(kit(copy)->objectId(), kit(line)->objectId());
  // Mirror about the y axis: True makes a copy in the entity's own block, False mirrors the entity.
  Ref<IOrvaPoint> a, b;
  a.p = point(0, 0);
  b.p = point(0, 1);
  Ref<IOrvaEntity> mirrored;
  ASSERT_EQ(line->Mirror(a, b, VARIANT_TRUE, &mirrored), S_OK);
  EXPECT_EQ(kit(mirrored)->ownerId(), m_db->getModelSpaceId());
  EXPECT_TRUE(OdDbLine::cast(kit(line))->startPoint().isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(OdDbLine::cast(kit(mirrored))->startPoint().isEqualTo(OdGePoint3d(-1, 1, 0)));
  Ref<IOrvaEntity> self;
  ASSERT_EQ(line->Mirror(a, b, VARIANT_FALSE, &self), S_OK);
  // With False the entity returned is the same kit object as the one the method was called on, and
  // not an equal copy.
  EXPECT_EQ(kit(self), kit(line));
  EXPECT_TRUE(OdDbLine::cast(kit(line))->startPoint().isEqualTo(OdGePoint3d(-1, 1, 0)));
  int32_t afterMirror = 0;
  m_ms->get_Count(&afterMirror);
  // Two more than at the start: one from Copy and one from the first Mirror. The second Mirror
  // worked in place.
  EXPECT_EQ(afterMirror, count + 2);
  // Intersections of (-1,1)-(-3,1) with a vertical segment by option.
  struct Case {
    double x;  // where the vertical segment stands, y from 0 to 0.5 (it never reaches y = 1)
    IntersectOptions option;
    HRESULT result;
  };
  // At x = -2 the horizontal line already covers that x, and only the vertical segment, ending at
  // y = 0.5, falls short of y = 1. vovExtendThisEntity succeeds there and vovExtendOtherEntity
  // doesn't, so the first is the option that lengthens the segment passed as argument. At x = 5
  // both fall short and only vovExtendBoth finds (5,1). An option outside the range fails like a
  // missing intersection, with E_FAIL.
  const Case cases[] = {
      {-2, vovExtendNone, E_FAIL},     {-2, vovExtendThisEntity, S_OK}, {-2, vovExtendOtherEntity, E_FAIL},
      {-2, vovExtendBoth, S_OK},       {5, vovExtendThisEntity, E_FAIL}, {5, vovExtendBoth, S_OK},
      {-2, IntersectOptions(9), E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " option " + std::to_string(int(c.option)));
    Ref<IOrvaLine> other;
    other.p = addLine(m_ms, {c.x, 0, 0}, {c.x, 0.5, 0});
    Ref<IOrvaPoints> points;
    EXPECT_EQ(line->IntersectWith(other, c.option, &points), c.result);
    if (c.result == S_OK) {
      int32_t n = 0;
      points->get_Count(&n);
      ASSERT_EQ(n, 1);
      Ref<IOrvaPoint> p;
      points->Item(0, &p);
      EXPECT_TRUE(coords(p).isEqualTo(OdGePoint3d(c.x, 1, 0)));
    }
  }
  // Something that is no entity wrapper of this server.
  Ref<IOrvaLibrary> lib;
  m_app->get_Library(&lib);
  Ref<IOrvaPoints> points;
  // The library is a real object of this server but has no entity behind it. That is a bad
  // argument, not a pair of curves that don't meet.
  EXPECT_EQ(line->IntersectWith(lib, vovExtendBoth, &points), E_INVALIDARG);
}

// Uses a 3-4-5 line for the length, then replaces its start. Each refused put is followed, where
// there is something to lose, by a read that shows the earlier value.
TEST_F(Entities, LineMembers) {
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {0, 0, 0}, {3, 4, 0});
  double length = 0;
  EXPECT_EQ(line->get_Length(&length), S_OK);
  EXPECT_DOUBLE_EQ(length, 5);
  Ref<IOrvaPoint> p;
  p.p = point(1, 2, 3);
  EXPECT_EQ(line->put_StartPoint(p), S_OK);
  Ref<IOrvaPoint> back;
  ASSERT_EQ(line->get_StartPoint(&back), S_OK);
  EXPECT_EQ(coords(back), OdGePoint3d(1, 2, 3));
  Ref<IOrvaPoints> owner;
  // A point may belong to a points collection. One handed out by a line belongs to none, and that
  // is reported as success with a null collection.
  EXPECT_EQ(back->get_PointsCollection(&owner), S_OK);
  EXPECT_EQ(owner.p, nullptr);
  EXPECT_EQ(line->put_StartPoint(nullptr), E_POINTER);
  EXPECT_EQ(line->put_Thickness(-0.5), E_INVALIDARG);
  EXPECT_EQ(line->put_Thickness(0), S_OK);
  EXPECT_EQ(line->put_Thickness(2), S_OK);
  double t = 0;
  line->get_Thickness(&t);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(line->put_Thickness(-1), E_INVALIDARG);
  line->get_Thickness(&t);
  // The put of -1 was refused, so the 2 from before must still stand. Zero is allowed, as the put
  // before it shows, and marks the lower end of the range.
  EXPECT_EQ(t, 2);
  Ref<IOrvaVector> n;
  ASSERT_EQ(line->get_Normal(&n), S_OK);
  double nz = 0;
  n->get_z(&nz);
  EXPECT_EQ(nz, 1);
  Var offset;
  EXPECT_EQ(line->Offset(1.0, &offset.v), E_NOTIMPL);
  // The null pointer is reported before the method says that it isn't implemented, so the order of
  // the two checks is visible to a client.
  EXPECT_EQ(line->Offset(1.0, nullptr), E_POINTER);
}

// The entities a space's enumerator hands out, by id, to the end or in so many calls of Next.
std::vector<OdDbObjectId> drain(IEnumVARIANT* e, ULONG chunk, std::vector<HRESULT>* results = nullptr,
                                int calls = -1) {
  // Collects ids instead of wrappers, because Next makes a wrapper for each entity it hands out
  // and two wrappers of one entity are different objects. With calls left at -1 the loop runs
  // until Next stops returning S_OK; a positive number limits the calls and leaves the enumerator
  // in mid-walk.
  std::vector<OdDbObjectId> out;
  for (; calls != 0; --calls) {
    std::vector<VARIANT> items(chunk);
    // Starts at a value Next wouldn't report for these chunks, so a call that forgot to write the
    // count would be noticed.
    ULONG fetched = 99;
    HRESULT hr = e->Next(chunk, items.data(), &fetched);
    if (results) results->push_back(hr);
    // The entities are taken before the result is looked at, because the last call may bring some
    // and still return S_FALSE: three entities asked for in fives give one call with 3 fetched and
    // S_FALSE.
    for (ULONG i = 0; i < fetched; ++i) {
      IOrvaEntity* ent = nullptr;
      items[i].pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&ent));
      out.push_back(dynamic_cast<CAutoDbItem*>(ent)->object()->objectId());
      ent->Release();
      // Next hands out a reference in each variant, which is given back here. The id has been read
      // by then and stays usable without the wrapper.
      VariantClear(&items[i]);
    }
    if (hr != S_OK) break;
  }
  return out;
}

// Erases through the kit, behind the back of wrappers and enumerators, the way another part of the
// program would. They learn of it only by looking at the entities again.
void eraseById(const OdDbObjectId& id) { id.safeOpenObject(OdDb::kForWrite)->erase(true); }

// Index and enumeration go over the live entities in drawing order. The first part checks Count
// and Item, the second how an enumerator behaves when it is reset, cloned, or overtaken by changes
// to the space.
TEST_F(Entities, SpacesCountIndexAndEnumerate) {
  int32_t count = -1;
  EXPECT_EQ(m_ms->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  Ref<IDispatch> item;
  EXPECT_EQ(m_ms->Item(0, &item), E_INVALIDARG);
  // Both arguments are bad, and the null pointer wins. A block answers the same call with
  // E_INVALIDARG, because it checks the index first; BlockContainer holds the other half of this
  // pair.
  EXPECT_EQ(m_ms->Item(-1, nullptr), E_POINTER);
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 4; ++i) {
    Ref<IOrvaLine> l;
    l.p = addLine(m_ms, {double(i), 0, 0}, {double(i), 1, 0});
    lines.push_back(kit(l)->objectId());
  }
  EXPECT_TRUE(m_doc->IsModified());
  eraseById(lines[1]);  // erased entities are neither counted, indexed nor enumerated
  // Keeps the expected list in step with the space. Position 1 now means the line that was added
  // third.
  lines.erase(lines.begin() + 1);
  m_ms->get_Count(&count);
  EXPECT_EQ(count, 3);
  for (int32_t i = 0; i < 3; ++i) {
    Ref<IDispatch> d;
    ASSERT_EQ(m_ms->Item(i, &d), S_OK);
    EXPECT_EQ(kit(d)->objectId(), lines[i]);
    Ref<IOrvaLine> asLine;  // the dispatch is the most derived interface's
    EXPECT_EQ(d->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&asLine)), S_OK);
  }
  EXPECT_EQ(m_ms->Item(3, &item), E_INVALIDARG);
  // A backward step after the end was asked for. Positions found by walking on from the last one
  // have to start again here instead of reporting the end.
  EXPECT_EQ(m_ms->Item(1, &item), S_OK);  // backwards after the end
  EXPECT_EQ(kit(item)->objectId(), lines[1]);

  Ref<IUnknown> unk;
  ASSERT_EQ(m_ms->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
  std::vector<HRESULT> results;
  EXPECT_EQ(drain(e, 1, &results), lines);
  // One at a time, the end shows only in a fourth call that brings nothing. Asked for five at
  // once, as below, the first call already returns S_FALSE together with all three.
  EXPECT_EQ(results, (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_FALSE}));
  e->Reset();
  results.clear();
  EXPECT_EQ(drain(e, 5, &results), lines);
  EXPECT_EQ(results, (std::vector<HRESULT>{S_FALSE}));
  e->Reset();
  // Skipping beyond the end reports S_FALSE and leaves the enumerator at the end, so the drain
  // after it finds nothing.
  EXPECT_EQ(e->Skip(5), S_FALSE);
  EXPECT_TRUE(drain(e, 1).empty());
  // A clone after two keeps the position.
  e->Reset();
  VARIANT two[2];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(2, two, &fetched), S_OK);
  VariantClear(&two[0]);
  VariantClear(&two[1]);
  Ref<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  // The clone starts at the third entity, where the original stood, and not at the beginning.
  EXPECT_EQ(drain(clone, 1), std::vector<OdDbObjectId>{lines[2]});
  // It stops at the count it took; erasures that shorten the walk end it with S_FALSE.
  Ref<IUnknown> unk2;
  m_ms->get__NewEnum(&unk2);
  IEnumVARIANT* e2 = nullptr;
  unk2->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e2));
  Ref<IOrvaLine> later;
  later.p = addLine(m_ms, {9, 0, 0}, {9, 1, 0});
  // Four lines are live, but the enumerator noted three when it was made. A body that adds
  // entities to the space it walks therefore comes to an end.
  EXPECT_EQ(drain(e2, 10).size(), 3u);
  e2->Reset();
  eraseById(lines[2]);
  // The limit is a number of entities, not a fixed list of them. With the third line gone, the
  // line added later moves up to the third place and is handed out.
  EXPECT_EQ(drain(e2, 10), (std::vector<OdDbObjectId>{lines[0], lines[1], kit(later)->objectId()}));
  eraseById(lines[0]);
  eraseById(lines[1]);
  e2->Reset();
  VARIANT one;
  EXPECT_EQ(e2->Next(1, &one, &fetched), S_OK);
  VariantClear(&one);
  // Only the line added later is left, so the second call runs out of entities before the limit of
  // three is reached. The fetched count must be written as 0 here as well.
  EXPECT_EQ(e2->Next(1, &one, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // The enumerator holds a reference to the collection.
  m_ms->AddRef();
  // Release returns the count that remains, so this pair of calls reads it without changing it. e2
  // and unk2 are two references to one enumerator. Releasing both destroys it, and the
  // collection's count drops by the single reference it held.
  const ULONG with = m_ms->Release();
  e2->Release();
  unk2->Release();
  // The reference was given up by hand above. Clearing the pointer keeps the Ref from releasing it
  // again.
  unk2.p = nullptr;
  m_ms->AddRef();
  EXPECT_EQ(m_ms->Release(), with - 1);
}

// Skip goes on from the last entity handed out, as Next does, also where the body deleted another one: it
// skipped none then, and the walk ended as many entities early.
TEST_F(Entities, ASkipAfterTheBodyDeletedAnotherEntitySkipsFromTheLastOneHandedOut) {
  std::vector<OdDbObjectId> lines;
  for (int i = 0; i < 5; ++i) {
    Ref<IOrvaLine> l;
    l.p = addLine(m_ms, {double(i), 0, 0}, {double(i), 1, 0});
    lines.push_back(kit(l)->objectId());
  }
  Ref<IUnknown> unk;
  ASSERT_EQ(m_ms->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e)), S_OK);
  EXPECT_EQ(drain(e, 2, nullptr, 1), (std::vector<OdDbObjectId>{lines[0], lines[1]}));
  // Erasing the first line shifts every later position down by one. Going on from position 2 and
  // skipping one would land on the fifth line and lose the fourth; going on from the second line,
  // the last one handed out, skips the third and comes to the fourth.
  eraseById(lines[0]);
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(drain(e, 1), (std::vector<OdDbObjectId>{lines[3], lines[4]}));
  e->Reset();
  // After Reset the walk starts at the first live entity, which is now the second line.
  EXPECT_EQ(drain(e, 1, nullptr, 1), std::vector<OdDbObjectId>{lines[1]});
  eraseById(lines[2]);
  EXPECT_EQ(e->Skip(3), S_FALSE);  // two were left
  EXPECT_TRUE(drain(e, 1).empty());
}

// The first entity added to paper space has index 0, with nothing in front of it in the count. The
// line is owned by paper space, and model space stays empty, so the two containers don't mix
// although they share their code for adding.
TEST_F(Entities, PaperSpaceFromPositionZero) {
  Ref<IOrvaLine> only;
  only.p = addLine(m_ps, {0, 0, 0}, {1, 1, 0});
  EXPECT_EQ(kit(only)->ownerId(), m_db->getPaperSpaceId());
  int32_t count = 0;
  m_ps->get_Count(&count);
  EXPECT_EQ(count, 1);
  Ref<IDispatch> first;
  ASSERT_EQ(m_ps->Item(0, &first), S_OK);
  EXPECT_EQ(kit(first), kit(only));
  Ref<IDispatch> none;
  EXPECT_EQ(m_ps->Item(1, &none), E_INVALIDARG);
  int32_t ms = 0;
  m_ms->get_Count(&ms);
  EXPECT_EQ(ms, 0);
}

// A block object can exist without a record in a drawing, and then it refuses to take entities.
// The same object is tried again with something that isn't a block record at all.
TEST_F(Entities, BlockContainer) {
  ATL::CComObject<CAutoBlock>* block = nullptr;
  CAutoBlock::create(&block);
  block->AddRef();
  // A record in no drawing: no id to append to.
  EXPECT_EQ(block->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(block->AppendEntity(OdDbLine::createObject().get()), E_FAIL);
  EXPECT_EQ(block->Item(-1, nullptr), E_INVALIDARG);  // the index before the out pointer
  EXPECT_EQ(block->Init(m_doc, nullptr, OdDbLine::createObject()), E_INVALIDARG);
  block->Release();
}

// A dynamic block that has been changed lives on under an anonymous name such as *U1 and carries
// its true name in extended data. The search has to find it by that true name, and a plain block
// by its table name.
TEST_F(Entities, DynamicBlocksByTrueName) {
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
  auto add = [&](const char16_t* name, const char16_t* trueName, bool dynamic) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    OdDbObjectId id = blocks->add(record.get());
    if (trueName) {
      // The application has to be registered before extended data can be stored under its name.
      m_db->newRegApp(u"AcDbDynamicBlockTrueName");
      OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"AcDbDynamicBlockTrueName"));
      // Extended data is a chain: the 1001 item names the application, and the 1000 item after it
      // holds the true name as text.
      head->setNext(OdResBuf::newRb(1000, OdString(trueName)).get());
      record->setXData(head.get());
    }
    if (dynamic) {
      record->createExtensionDictionary();
      OdDbDictionaryPtr dict = OdDbDictionary::cast(record->extensionDictionary().safeOpenObject(OdDb::kForWrite));
      // This entry in the extension dictionary is what marks a record as dynamic. Its content
      // doesn't matter to the search in this test, so an empty record does.
      dict->setAt(u"ACAD_ENHANCEDBLOCK", OdDbXrecord::createObject().get());
    }
    return id;
  };
  const OdDbObjectId door = add(u"DOOR", nullptr, false);
  const OdDbObjectId anonymous = add(u"*U1", u"WINDOW", true);
  add(u"*U2", u"GATE", false);  // the true name alone does not make a dynamic block
  const OdDbObjectId table = m_db->getBlockTableId();
  // DOOR has neither mark and is found by the name it has in the table.
  EXPECT_EQ(FindDynamicBlockByTrueName(table, u"DOOR"), door);
  EXPECT_EQ(FindDynamicBlockByTrueName(table, u"WINDOW"), anonymous);
  // The comparison with the true name is exact in its letter case, so window doesn't find WINDOW.
  EXPECT_TRUE(FindDynamicBlockByTrueName(table, u"window").isNull());
  EXPECT_TRUE(FindDynamicBlockByTrueName(table, u"GATE").isNull());
  EXPECT_TRUE(FindDynamicBlockByTrueName(table, u"").isNull());
  // A null table is answered with a null id, like a name that isn't there, so a caller has one
  // case to check.
  EXPECT_TRUE(FindDynamicBlockByTrueName(OdDbObjectId(), u"DOOR").isNull());
}

// What a late-bound client does (a script's lines): names through GetIDsOfNames, calls through Invoke.
TEST_F(Entities, LateBoundClientDrawsALine) {
  IDispatch* ms = m_ms->GetDispatch();
  // Looks the name up and then invokes it. A name that isn't found ends the call with the error of
  // the lookup. The argument vector comes by value, but the variants in it only borrow their
  // strings and objects, which the caller has to keep until the call returns.
  auto call = [](IDispatch* target, const char16_t* name, uint16_t flags, std::vector<VARIANT> args,
                 VARIANT* result) {
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    // Automation requires the new value of a property put to be a named argument with this id.
    // Without it, Invoke would refuse the put or take the value for an index.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr, UINT(args.size()),
                      flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return target->Invoke(id, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
  };
  Ref<IOrvaPoint> a, b;
  a.p = point(0, 0);
  b.p = point(2, 0);
  VARIANT args[2];
  // DISPPARAMS lists arguments from last to first, so element 0 is the end point and element 1 the
  // start. The variants borrow the pointers held by a and b and must not be cleared.
  args[0].vt = VT_DISPATCH;  // reverse order
  args[0].pdispVal = b;
  args[1].vt = VT_DISPATCH;
  args[1].pdispVal = a;
  Var line, count0;
  ASSERT_EQ(call(ms, u"Count", DISPATCH_PROPERTYGET, {}, &count0.v), S_OK);
  ASSERT_EQ(call(ms, u"AddLine", DISPATCH_METHOD, {args[0], args[1]}, &line.v), S_OK);
  ASSERT_EQ(line.v.vt, VT_DISPATCH);
  VARIANT layer;
  layer.vt = VT_BSTR;
  layer.bstrVal = SysAllocString(u"Axes");
  EXPECT_EQ(call(line.v.pdispVal, u"Layer", DISPATCH_PROPERTYPUT, {layer}, nullptr), S_OK);
  // Invoke doesn't take over its arguments, so the string is freed here once the put has returned.
  SysFreeString(layer.bstrVal);
  Var length, name, color;
  EXPECT_EQ(call(line.v.pdispVal, u"Length", DISPATCH_PROPERTYGET, {}, &length.v), S_OK);
  EXPECT_EQ(length.v.dblVal, 2);
  EXPECT_EQ(call(line.v.pdispVal, u"EntityName", DISPATCH_PROPERTYGET, {}, &name.v), S_OK);
  EXPECT_EQ(std::u16string(name.v.bstrVal), u"Line");
  EXPECT_EQ(call(line.v.pdispVal, u"color", DISPATCH_PROPERTYGET, {}, &color.v), S_OK);
  VARIANT index;
  index.vt = VT_I4;
  index.lVal = 1;
  // This changes only the detached colour object. The line gets the new index when the same object
  // is put back below, in the two steps a script has to take as well.
  EXPECT_EQ(call(color.v.pdispVal, u"ColorIndex", DISPATCH_PROPERTYPUT, {index}, nullptr), S_OK);
  VARIANT back;
  back.vt = VT_DISPATCH;
  // Borrowed from color, which releases it. Clearing this variant too would release the object
  // twice.
  back.pdispVal = color.v.pdispVal;
  EXPECT_EQ(call(line.v.pdispVal, u"color", DISPATCH_PROPERTYPUT, {back}, nullptr), S_OK);
  OdDbEntity* e = kit(line.v.pdispVal);
  EXPECT_EQ(e->layer(), OdString(u"Axes"));
  EXPECT_EQ(e->colorIndex(), 1);
  Var count;
  EXPECT_EQ(call(ms, u"Count", DISPATCH_PROPERTYGET, {}, &count.v), S_OK);
  EXPECT_EQ(count.v.lVal, 1);
  ms->Release();
}

}  // namespace

namespace {

// A vector whose coordinate reads all fail without writing.
class DeafVector : public CAutoVector {
public:
  HRESULT STDMETHODCALLTYPE get_x(double*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE get_y(double*) override { return E_FAIL; }
  HRESULT STDMETHODCALLTYPE get_z(double*) override { return E_FAIL; }
};

IOrvaVector* vectorOf(double x, double y, double z) {
  ATL::CComObject<CAutoVector>* v = nullptr;
  ATL::CComObject<CAutoVector>::CreateInstance(&v);
  // Init gives the vector its coordinates, with null for the first argument. The query after it
  // takes the only reference, because the object leaves CreateInstance with a count of zero.
  v->Init(nullptr, x, y, z);
  IOrvaVector* out = nullptr;
  v->QueryInterface(ORVA_UUIDOF(IOrvaVector), reinterpret_cast<void**>(&out));
  return out;
}

IOrvaVector* deafVector() {
  ATL::CComObject<DeafVector>* v = nullptr;
  // No Init is needed, as the three overrides don't look at stored coordinates.
  ATL::CComObject<DeafVector>::CreateInstance(&v);
  IOrvaVector* out = nullptr;
  v->QueryInterface(ORVA_UUIDOF(IOrvaVector), reinterpret_cast<void**>(&out));
  return out;
}

// Reads the vector through its interface, so it works on any implementation. It ignores failures
// and is meant for vectors the wrappers hand out, not for the deaf one.
OdGeVector3d coordsOf(IOrvaVector* v) {
  OdGeVector3d r;
  v->get_x(&r.x);
  v->get_y(&r.y);
  v->get_z(&r.z);
  return r;
}

}  // namespace

// Adds the step from a kit entity to a typed wrapper. A test keeps both: it acts through the
// wrapper and checks the kit entity, or the other way round.
class Curves : public Entities {
protected:
  // The factory's wrapper of a kit entity put into model space, as its own interface.
  template <class I>
  I* wrap(OdDbEntityPtr entity) {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(entity);
    // Given to the factory in place of entity, because the factory empties the pointer it
    // receives.
    OdDbObjectPtr object = entity;
    Ref<IDispatch> out;
    EXPECT_EQ(CreateAutoObject(m_doc, m_ms->GetDispatch(), object, &out), S_OK);
    m_ms->GetDispatch()->Release();
    I* own = nullptr;
    // A failed factory call leaves out empty; then null is returned and the test stops at its own
    // check instead of crashing here.
    if (out.p) EXPECT_EQ(out->QueryInterface(ORVA_UUIDOF(I), reinterpret_cast<void**>(&own)), S_OK);
    return own;
  }
  // Starts at angle 0 and ends at a quarter turn, both of which the angle cases take as known.
  OdDbArcPtr quarterArc(double radius) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(radius);
    arc->setStartAngle(0.0);
    arc->setEndAngle(M_PI / 2);
    return arc;
  }
};

// An arc can't tell a sweep of nothing from a full turn by its two angles alone. Setting one angle
// equal to the other is taken as the full turn, and angles outside one turn are brought back into
// it.
TEST_F(Curves, ArcAnglesEqualToTheOtherMakeAFullTurn) {
  struct Case {
    const char* what;
    bool start;
    double value, wantStart, wantTotal;
  };
  // The rows by number: a start of -90 degrees becomes 270, and from there to the end at 90 is a
  // sweep of 180. An end of 405 degrees becomes 45, which leaves a sweep of 45 from the start at
  // 0.
  const Case cases[] = {
      {"start onto the end", true, M_PI / 2, M_PI / 2, 2 * M_PI},
      {"end onto the start", false, 0.0, 0.0, 2 * M_PI},
      {"start below zero", true, -M_PI / 2, 3 * M_PI / 2, M_PI},
      {"end past a turn", false, 2 * M_PI + M_PI / 4, 0.0, M_PI / 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbArcPtr arc = quarterArc(1.0);
    Ref<IOrvaArc> w;
    w.p = wrap<IOrvaArc>(arc);
    ASSERT_NE(w.p, nullptr);
    // The flag chooses the angle to put; the other keeps its value from quarterArc.
    EXPECT_EQ(c.start ? w->put_StartAngle(c.value) : w->put_EndAngle(c.value), S_OK);
    EXPECT_NEAR(arc->startAngle(), c.wantStart, 1e-12);
    EXPECT_NEAR(arc->totalAngle(), c.wantTotal, 1e-12);
    double got = 0;
    EXPECT_EQ(w->get_StartAngle(&got), S_OK);
    EXPECT_DOUBLE_EQ(got, arc->startAngle());
  }
}

// The function changes both arguments in place. It brings the start into one turn and shifts the
// end by the same amount, so the sweep between them is kept and the end may lie beyond a full
// turn.
TEST_F(Curves, HostNormalisesAnglePairs) {
  double s = M_PI / 2, e = 5 * M_PI / 2;
  normalizeAngle(s, e);
  EXPECT_NEAR(s, M_PI / 2, 1e-12);
  EXPECT_NEAR(e, 5 * M_PI / 2, 1e-12);
  // Eight times pi is added to both: -7 becomes 1 and -6.5 becomes 1.5, still half of pi apart.
  s = -7 * M_PI, e = -6.5 * M_PI;
  normalizeAngle(s, e);
  EXPECT_NEAR(s, M_PI, 1e-12);
  EXPECT_NEAR(e, 1.5 * M_PI, 1e-12);
  // NaN must come straight through. A loop that adds or subtracts turns until the number fits must
  // not be misled by it, and the good partner must not be changed.
  s = NAN, e = 1;
  normalizeAngle(s, e);
  EXPECT_TRUE(std::isnan(s));
  EXPECT_EQ(e, 1);
}

// A half circle of radius 2 about (1,1). Its length is pi times 2. The area between arc and chord
// is half of pi times 4, which happens to be the same number.
TEST_F(Curves, ArcMeasuresAndPoints) {
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(OdGePoint3d(1, 1, 0));
  arc->setRadius(2.0);
  arc->setEndAngle(M_PI);
  Ref<IOrvaArc> w;
  w.p = wrap<IOrvaArc>(arc);
  ASSERT_NE(w.p, nullptr);
  double v = 0;
  EXPECT_EQ(w->get_Length(&v), S_OK);
  EXPECT_NEAR(v, 2 * M_PI, 1e-9);
  // The segment between the arc and its chord: here a half disc.
  EXPECT_EQ(w->get_Area(&v), S_OK);
  EXPECT_NEAR(v, 2 * M_PI, 1e-9);
  Ref<IOrvaPoint> a, b, c;
  ASSERT_EQ(w->get_StartPoint(&a), S_OK);
  ASSERT_EQ(w->get_EndPoint(&b), S_OK);
  ASSERT_EQ(w->get_Center(&c), S_OK);
  // The centre's x of 1 plus and minus the radius of 2 gives 3 for the start and -1 for the end.
  EXPECT_TRUE(coords(a).isEqualTo(OdGePoint3d(3, 1, 0)));
  EXPECT_TRUE(coords(b).isEqualTo(OdGePoint3d(-1, 1, 0)));
  // A point handed out is free: moving it moves nothing until it is put back.
  c->put_x(5);
  EXPECT_TRUE(arc->center().isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_EQ(w->put_Center(c), S_OK);
  EXPECT_TRUE(arc->center().isEqualTo(OdGePoint3d(5, 1, 0)));
  EXPECT_EQ(w->put_Center(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Length(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Area(nullptr), E_POINTER);
  Ref<IOrvaVector> n;
  ASSERT_EQ(w->get_Normal(&n), S_OK);
  EXPECT_TRUE(coordsOf(n).isEqualTo(OdGeVector3d::kZAxis));
}

// Radius and thickness of both circular kinds, and the angles of the arc: negative and non-finite values
// are refused with nothing changed.
TEST_F(Curves, RealPutsRefuseNegativeAndNonFinite) {
  OdDbArcPtr arc = quarterArc(3.0);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(3.0);
  Ref<IOrvaArc> a;
  a.p = wrap<IOrvaArc>(arc);
  Ref<IOrvaCircle> c;
  c.p = wrap<IOrvaCircle>(circle);
  ASSERT_TRUE(a.p && c.p);
  using Put = std::function<HRESULT(double)>;
  // A member is described by its put and by a read of the kit object behind it, so that one loop
  // can check every row. The flags say which ends of the range the member accepts.
  struct Member {
    const char* what;
    Put put;
    std::function<double()> value;
    bool negativeOk;
    bool zeroOk = true;  // a radius of 0 (an empty value too) makes no curve
  };
  const Member members[] = {
      {"arc radius", [&](double v) { return a->put_Radius(v); }, [&] { return arc->radius(); }, false, false},
      {"arc thickness", [&](double v) { return a->put_Thickness(v); }, [&] { return arc->thickness(); }, false},
      {"arc start", [&](double v) { return a->put_StartAngle(v); }, [&] { return arc->startAngle(); }, true},
      {"arc end", [&](double v) { return a->put_EndAngle(v); }, [&] { return arc->endAngle(); }, true},
      {"circle radius", [&](double v) { return c->put_Radius(v); }, [&] { return circle->radius(); }, false,
       false},
      {"circle thickness", [&](double v) { return c->put_Thickness(v); }, [&] { return circle->thickness(); },
       false},
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.what);
    // Taken per member, since every refusal in the block that follows must leave exactly this
    // value.
    const double before = m.value();
    for (double bad : {NAN, INFINITY, -INFINITY}) EXPECT_EQ(m.put(bad), E_INVALIDARG);
    if (!m.negativeOk) {
      EXPECT_EQ(m.put(-0.5), E_INVALIDARG);
      EXPECT_EQ(m.put(-1), E_INVALIDARG);
    }
    EXPECT_EQ(m.value(), before);
    // The thicknesses accept 0 and the radii refuse it. The angle rows allow negative values and
    // take neither branch, as 0 isn't a limit for them.
    if (!m.negativeOk && m.zeroOk) {
      EXPECT_EQ(m.put(0.0), S_OK);
      EXPECT_EQ(m.value(), 0.0);
    } else if (!m.zeroOk) {
      EXPECT_EQ(m.put(0.0), E_INVALIDARG);
      EXPECT_EQ(m.value(), before);
    }
  }
}

// Uses the unit circle, so the circumference is two pi and the area pi. The radius is then changed
// through the wrapper and read back.
TEST_F(Curves, CircleMeasures) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(1.0);
  Ref<IOrvaCircle> w;
  w.p = wrap<IOrvaCircle>(circle);
  ASSERT_NE(w.p, nullptr);
  double v = 0;
  EXPECT_EQ(w->get_Circumference(&v), S_OK);
  // Compared exactly, because for a radius of 1 the result is two pi itself and no rounding of a
  // product comes in.
  EXPECT_EQ(v, 6.283185307179586);
  EXPECT_EQ(w->get_Area(&v), S_OK);
  EXPECT_NEAR(v, M_PI, 1e-9);
  EXPECT_EQ(w->put_Radius(2.5), S_OK);
  EXPECT_EQ(w->get_Radius(&v), S_OK);
  EXPECT_EQ(v, 2.5);
  Ref<IOrvaVector> n;
  ASSERT_EQ(w->get_Normal(&n), S_OK);
  EXPECT_TRUE(coordsOf(n).isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(w->get_Circumference(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Normal(nullptr), E_POINTER);
}

// Vector puts start from each kind's own default: what a vector whose reads fail leaves.
TEST_F(Curves, VectorPutsAndTheirDefaults) {
  OdDbCirclePtr circle = OdDbCircle::createObject();
  OdDbXlinePtr xline = OdDbXline::createObject();
  Ref<IOrvaCircle> c;
  c.p = wrap<IOrvaCircle>(circle);
  Ref<IOrvaInfiniteLine> x;
  x.p = wrap<IOrvaInfiniteLine>(xline);
  ASSERT_TRUE(c.p && x.p);
  Ref<IOrvaVector> tilted, deaf;
  tilted.p = vectorOf(0, 1, 1);
  deaf.p = deafVector();
  EXPECT_EQ(c->put_Normal(tilted), S_OK);
  // The vector is stored at unit length: (0,1,1) becomes about (0, 0.707, 0.707).
  EXPECT_TRUE(circle->normal().isEqualTo(OdGeVector3d(0, 1, 1).normal()));
  EXPECT_EQ(c->put_Normal(deaf), S_OK);
  // The failed reads leave the circle's default, the z axis, and it replaces the tilted normal set
  // just before. The put therefore doesn't fall back on the current value.
  EXPECT_TRUE(circle->normal().isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(x->put_DirectionVector(tilted), S_OK);
  EXPECT_TRUE(xline->unitDir().isEqualTo(OdGeVector3d(0, 1, 1).normal()));
  Ref<IOrvaVector> got;
  ASSERT_EQ(x->get_DirectionVector(&got), S_OK);
  EXPECT_TRUE(coordsOf(got).isEqualTo(xline->unitDir()));
  EXPECT_EQ(x->put_DirectionVector(deaf), S_OK);
  // The default of an infinite line is the x axis, where the circle's is z. Sharing one default
  // between the two puts would break one of these checks.
  EXPECT_TRUE(xline->unitDir().isEqualTo(OdGeVector3d::kXAxis));
  // A zero direction the kit refuses: E_FAIL, the direction kept.
  Ref<IOrvaVector> zero;
  zero.p = vectorOf(0, 0, 0);
  EXPECT_EQ(x->put_DirectionVector(zero), E_FAIL);
  EXPECT_TRUE(xline->unitDir().isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_EQ(x->put_DirectionVector(nullptr), E_POINTER);
  EXPECT_EQ(c->put_Normal(nullptr), E_POINTER);
}

TEST_F(Curves, InfiniteLineBasePoint) {
  OdDbXlinePtr xline = OdDbXline::createObject();
  Ref<IOrvaInfiniteLine> x;
  x.p = wrap<IOrvaInfiniteLine>(xline);
  ASSERT_NE(x.p, nullptr);
  Ref<IOrvaPoint> p, got;
  p.p = point(1, 2, 3);
  EXPECT_EQ(x->put_BasePoint(p), S_OK);
  ASSERT_EQ(x->get_BasePoint(&got), S_OK);
  EXPECT_TRUE(coords(got).isEqualTo(OdGePoint3d(1, 2, 3)));
  Ref<IOrvaPoints> owner;
  EXPECT_EQ(got->get_PointsCollection(&owner), S_OK);
  EXPECT_EQ(owner.p, nullptr);
}

// Binding to another kind is refused; a new wrapper without an object makes its own, not in a drawing.
TEST_F(Curves, BindingAndTheUnbuiltOffset) {
  ATL::CComObject<CAutoArc>* arc = nullptr;
  ATL::CComObject<CAutoCircle>* circle = nullptr;
  ATL::CComObject<CAutoInfLine>* xline = nullptr;
  ATL::CComObject<CAutoArc>::CreateInstance(&arc);
  ATL::CComObject<CAutoCircle>::CreateInstance(&circle);
  ATL::CComObject<CAutoInfLine>::CreateInstance(&xline);
  // The three wrappers start with a count of zero and are used as bare pointers, so the test takes
  // a reference on each and gives it back at the end.
  arc->AddRef();
  circle->AddRef();
  xline->AddRef();
  EXPECT_EQ(arc->Init(m_doc, nullptr, OdDbCircle::createObject()), E_INVALIDARG);
  EXPECT_EQ(circle->Init(m_doc, nullptr, OdDbLine::createObject()), E_INVALIDARG);
  EXPECT_EQ(xline->Init(m_doc, nullptr, OdDbCircle::createObject()), E_INVALIDARG);
  EXPECT_EQ(arc->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(circle->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_EQ(xline->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  EXPECT_TRUE(OdDbArc::cast(arc->object()) && arc->object()->objectId().isNull());
  EXPECT_TRUE(OdDbCircle::cast(circle->object()));
  EXPECT_TRUE(OdDbXline::cast(xline->object()));
  Var out;
  const std::function<HRESULT(VARIANT*)> offsets[] = {
      [&](VARIANT* v) { return arc->Offset(1.0, v); },
      [&](VARIANT* v) { return circle->Offset(-2.0, v); },
      [&](VARIANT* v) { return xline->Offset(0.0, v); },
  };
  for (const auto& offset : offsets) {
    EXPECT_EQ(offset(&out.v), E_NOTIMPL);
    // A method that isn't implemented must still leave the result readable, so the variant has to
    // stay empty.
    EXPECT_EQ(out.v.vt, VT_EMPTY);
    EXPECT_EQ(offset(nullptr), E_POINTER);
  }
  arc->Release();
  circle->Release();
  xline->Release();
}

// The ellipse tests work with one known shape: half axes 4 and 2, with the start of the curve at
// (5,2,0).
class Ellipses : public Curves {
protected:
  // A full ellipse about (1, 2, 0), major axis (4, 0, 0), ratio 0.5.
  OdDbEllipsePtr full() {
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->set(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
    return e;
  }
};

// A ratio is valid above 0 and up to 1, with 1 included, which makes a circle. The rows share one
// ellipse, so the refused ones must leave the 1.0 that the first row set.
TEST_F(Ellipses, RadiusRatioInsideZeroToOne) {
  OdDbEllipsePtr e = full();
  Ref<IOrvaEllipse> w;
  w.p = wrap<IOrvaEllipse>(e);
  ASSERT_NE(w.p, nullptr);
  struct Case {
    double ratio;
    HRESULT want;
  };
  for (const Case& c : {Case{1.0, S_OK}, Case{0.0, E_INVALIDARG}, Case{1.5, E_INVALIDARG}, Case{-0.2, E_INVALIDARG},
                        Case{NAN, E_INVALIDARG}, Case{INFINITY, E_INVALIDARG}, Case{0.25, S_OK}}) {
    SCOPED_TRACE(c.ratio);
    const double before = e->radiusRatio();
    EXPECT_EQ(w->put_RadiusRatio(c.ratio), c.want);
    // Exact comparison: an accepted ratio is stored as given, and a refused one leaves the
    // previous number untouched.
    EXPECT_EQ(e->radiusRatio(), c.want == S_OK ? c.ratio : before);
  }
}

TEST_F(Ellipses, FullEllipseMeasuresAndAxes) {
  OdDbEllipsePtr e = full();
  Ref<IOrvaEllipse> w;
  w.p = wrap<IOrvaEllipse>(e);
  ASSERT_NE(w.p, nullptr);
  Ref<IOrvaPoint> a, b;
  ASSERT_EQ(w->get_StartPoint(&a), S_OK);
  ASSERT_EQ(w->get_EndPoint(&b), S_OK);
  EXPECT_TRUE(coords(a).isEqualTo(coords(b)));
  // The centre (1,2,0) plus the major axis (4,0,0). On a full ellipse start and end meet there.
  EXPECT_TRUE(coords(a).isEqualTo(OdGePoint3d(5, 2, 0)));
  double length = 0, area = 0, t = 0;
  EXPECT_EQ(w->get_Length(&length), S_OK);
  // Ramanujan's approximation of the circumference for a = 4, b = 2.
  const double h = std::pow(4.0 - 2.0, 2) / std::pow(4.0 + 2.0, 2);
  EXPECT_NEAR(length, M_PI * 6.0 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))), 1e-6);
  EXPECT_EQ(w->get_Area(&area), S_OK);
  EXPECT_NEAR(area, M_PI * 4 * 2, 1e-9);
  EXPECT_EQ(w->get_EndParameter(&t), S_OK);
  EXPECT_NEAR(t, 2 * M_PI, 1e-12);
  Ref<IOrvaVector> minor;
  ASSERT_EQ(w->get_MinorAxis(&minor), S_OK);
  const OdGeVector3d m = coordsOf(minor);
  // The minor axis has the length of the major one times the ratio, 4 times 0.5, and it stands at
  // right angles to both the major axis and the normal.
  EXPECT_NEAR(m.length(), 2.0, 1e-12);
  EXPECT_NEAR(m.dotProduct(e->majorAxis()), 0.0, 1e-12);
  EXPECT_NEAR(m.dotProduct(e->normal()), 0.0, 1e-12);
  EXPECT_EQ(w->get_MinorAxis(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Length(nullptr), E_POINTER);
}

// Starts from a quarter of the ellipse. Equal angles close the curve, and putting a different end
// opens it again, so the closed state follows from the angles and is not a flag kept beside them.
TEST_F(Ellipses, AnglesAndParameters) {
  OdDbEllipsePtr e = full();
  e->setStartAngle(0.0);
  e->setEndAngle(M_PI / 2);
  Ref<IOrvaEllipse> w;
  w.p = wrap<IOrvaEllipse>(e);
  ASSERT_NE(w.p, nullptr);
  // A start equal to the end stands for the full ellipse.
  EXPECT_EQ(w->put_StartAngle(M_PI / 2), S_OK);
  EXPECT_TRUE(e->isClosed());
  double v = 0;
  EXPECT_EQ(w->get_StartAngle(&v), S_OK);
  EXPECT_NEAR(v, M_PI / 2, 1e-12);
  EXPECT_EQ(w->put_EndAngle(M_PI), S_OK);
  EXPECT_FALSE(e->isClosed());
  EXPECT_EQ(w->put_EndAngle(M_PI / 2), S_OK);
  EXPECT_TRUE(e->isClosed());
  // The same ends can be set by parameter. Zero and pi are used since angle and parameter agree
  // there, which a ratio of 0.5 wouldn't give at any angle in between.
  EXPECT_EQ(w->put_StartParameter(0.0), S_OK);
  EXPECT_EQ(w->put_EndParameter(M_PI), S_OK);
  EXPECT_EQ(w->get_StartParameter(&v), S_OK);
  EXPECT_NEAR(v, 0.0, 1e-12);
  EXPECT_EQ(w->get_EndParameter(&v), S_OK);
  EXPECT_NEAR(v, M_PI, 1e-12);
  for (double bad : {NAN, INFINITY}) {
    EXPECT_EQ(w->put_StartAngle(bad), E_INVALIDARG);
    EXPECT_EQ(w->put_EndAngle(bad), E_INVALIDARG);
    EXPECT_EQ(w->put_StartParameter(bad), E_INVALIDARG);
    EXPECT_EQ(w->put_EndParameter(bad), E_INVALIDARG);
  }
  EXPECT_NEAR(e->startParam(), 0.0, 1e-12);
  EXPECT_NEAR(e->endParam(), M_PI, 1e-12);
}

// The major axis put keeps the minor axis's length; what cannot be an axis of this ellipse is refused.
TEST_F(Ellipses, MajorAxisAndNormalPuts) {
  struct Case {
    const char* what;
    OdGeVector3d axis;
    HRESULT want;
  };
  // The minor axis stays 2 long, so the ratio follows the new length: an axis of 8 gives 0.25 and
  // one of 2 gives 1. An axis of 1 would need a ratio of 2, above the limit. The axis must also
  // lie in the plane of the ellipse, which (3,0,1) doesn't.
  const Case cases[] = {
      {"longer along y", {0, 8, 0}, S_OK},
      {"as long as the minor axis", {2, 0, 0}, S_OK},
      {"shorter than the minor axis", {1, 0, 0}, E_INVALIDARG},
      {"off the plane", {3, 0, 1}, E_INVALIDARG},
      {"shorter than 1e-10", {1e-11, 0, 0}, E_INVALIDARG},
      {"not a number", {NAN, 4, 0}, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own ellipse, because the refused ones are compared with the original axis
    // and ratio.
    OdDbEllipsePtr e = full();
    Ref<IOrvaEllipse> w;
    w.p = wrap<IOrvaEllipse>(e);
    ASSERT_NE(w.p, nullptr);
    Ref<IOrvaVector> v;
    v.p = vectorOf(c.axis.x, c.axis.y, c.axis.z);
    EXPECT_EQ(w->put_MajorAxis(v), c.want);
    if (c.want == S_OK) {
      EXPECT_TRUE(e->majorAxis().isEqualTo(c.axis));
      EXPECT_NEAR(e->minorAxis().length(), 2.0, 1e-12);
    } else {
      EXPECT_TRUE(e->majorAxis().isEqualTo(OdGeVector3d(4, 0, 0)));
      EXPECT_EQ(e->radiusRatio(), 0.5);
    }
  }
  OdDbEllipsePtr e = full();
  Ref<IOrvaEllipse> w;
  w.p = wrap<IOrvaEllipse>(e);
  Ref<IOrvaVector> flipped, slanted;
  flipped.p = vectorOf(0, 0, -2);
  slanted.p = vectorOf(1, 0, 1);
  EXPECT_EQ(w->put_Normal(flipped), S_OK);
  // The vector given was 2 long, and the stored normal is the unit vector in its direction.
  EXPECT_TRUE(e->normal().isEqualTo(-OdGeVector3d::kZAxis));
  // A normal not perpendicular to the major axis: refused, not reported as done.
  EXPECT_EQ(w->put_Normal(slanted), E_INVALIDARG);
  EXPECT_TRUE(e->normal().isEqualTo(-OdGeVector3d::kZAxis));
  EXPECT_EQ(w->put_MajorAxis(nullptr), E_POINTER);
  EXPECT_EQ(w->put_Normal(nullptr), E_POINTER);
  Var out;
  EXPECT_EQ(w->Offset(1.0, &out.v), E_NOTIMPL);
}

namespace {

// A dimension of no kind the factory knows (its wrapper is refused) and an entity that explodes into a
// line and one of those.
class UnknownDimension : public OdDbDimension {
  ODRX_DECLARE_MEMBERS(UnknownDimension);

public:
  int dxfKind() const override { return 7; }

protected:
  // The overrides from here on do nothing or return neutral values. The class only has to exist as
  // a dimension with a kind the factory doesn't know.
  void buildPieces(Pieces&, OdGePoint3d&) const override {}
  double computeMeasurement() const override { return 0.0; }
  void transformPoints(const OdGeMatrix3d&) override {}
  OdResult dwgInKind(OdDbDwgFiler*) override { return eOk; }
  void dwgOutKind(OdDbDwgFiler*) const override {}
  void toDxf(DxfPoints&) const override {}
  void fromDxf(const DxfPoints&) override {}
  void dxfOutKind(OdDbDxfFiler*) const override {}
};
class Shatter : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(Shatter);

public:
  OdResult subExplode(OdRxObjectPtrArray& pieces) const override {
    // The order matters: the piece that can be wrapped comes first, so work has been done by the
    // time the second one fails, and the cleanup has something to remove.
    pieces.push_back(OdDbLine::createObject());
    pieces.push_back(UnknownDimension::createObject());
    return eOk;
  }
};

// A region whose pieces include one no wrapper takes.
class ShatterRegion : public OdDbRegion {
  ODRX_DECLARE_MEMBERS(ShatterRegion);

public:
  OdResult subExplode(OdRxObjectPtrArray& pieces) const override {
    pieces.push_back(OdDbLine::createObject());
    pieces.push_back(UnknownDimension::createObject());
    return eOk;
  }
};

// An entity that refuses every change of its common properties, as an entity guarding its own state does.
class Stubborn : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(Stubborn);

public:
  using OdDbEntity::setLayer;
  using OdDbEntity::setLinetype;
  // A setter without a return value can only refuse by throwing. Visibility, further down, refuses
  // with a result code instead, so the wrapper has to turn both ways into an error for the client.
  void setColor(const OdCmColor&, bool) override { refuse(); }
  void setLayer(const OdDbObjectId&, bool) override { refuse(); }
  void setLinetype(const OdDbObjectId&, bool) override { refuse(); }
  void setLinetypeScale(double, bool) override { refuse(); }
  void setLineWeight(OdDb::LineWeight, bool) override { refuse(); }
  OdResult subSetVisibility(OdDb::Visibility, bool) override { return eNotApplicable; }

private:
  static void refuse() { throw OdError(eNotApplicable); }
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(Stubborn, OdDbEntity, DBOBJECT_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(UnknownDimension, OdDbDimension, DBOBJECT_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(Shatter, OdDbEntity, DBOBJECT_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(ShatterRegion, OdDbRegion, DBOBJECT_CONSTR)

class Polylines3d : public Curves {
protected:
  // A polyline of simple vertices at (i, i * i, 0), in model space.
  OdDb3dPolylinePtr simple(int n, OdDb::Poly3dType type = OdDb::k3dSimplePoly) {
    OdDb3dPolylinePtr poly = OdDb3dPolyline::createObject();
    poly->setPolyType(type);
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(poly);
    for (int i = 0; i < n; ++i) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      v->setPosition(OdGePoint3d(i, i * i, 0));
      if (type != OdDb::k3dSimplePoly) v->setVertexType(OdDb::k3dControlVertex);
      poly->appendVertex(v);
    }
    return poly;
  }
  // Makes the wrapper with a null parent and without adding the polyline to a block, which simple
  // has already done. This is what sets it apart from wrap.
  IOrva3DPoly* wrapped(const OdDb3dPolylinePtr& poly) {
    OdDbObjectPtr object = poly;
    Ref<IDispatch> out;
    EXPECT_EQ(CreateAutoObject(m_doc, nullptr, object, &out), S_OK);
    IOrva3DPoly* own = nullptr;
    if (out.p) out->QueryInterface(ORVA_UUIDOF(IOrva3DPoly), reinterpret_cast<void**>(&own));
    return own;
  }
  // Builds n points at (shift + i, -i, 1). With a shift of 10 none of them lies where simple put
  // its vertices, so a vertex that wasn't moved shows up.
  IOrvaPoints* pointsOf(int n, double shift) {
    ATL::CComObject<CAutoPoints>* points = nullptr;
    ATL::CComObject<CAutoPoints>::CreateInstance(&points);
    points->Init(nullptr);
    for (int i = 0; i < n; ++i) {
      Ref<IOrvaPoint> p;
      points->Add(shift + i, -i, 1, 0, &p);
    }
    IOrvaPoints* out = nullptr;
    points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&out));
    return out;
  }
  // Every vertex as (kind, position), fit vertices included.
  static std::vector<std::pair<int, OdGePoint3d>> vertices(const OdDb3dPolylinePtr& poly) {
    // Reads the kit's own vertex list and not the wrapper's coordinates, because the wrapper
    // leaves fit vertices out. Erased vertices are passed over, so the size is the number of live
    // ones.
    std::vector<std::pair<int, OdGePoint3d>> r;
    for (OdDbObjectIteratorPtr it = poly->vertexIterator(); !it->done(); it->step()) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::cast(it->entity());
      if (v && !v->isErased()) r.emplace_back(int(v->vertexType()), v->position());
    }
    return r;
  }
};

// A put makes the vertices match the collection one by one. Three points on five vertices move
// three and erase two; seven move five and append two; none erases them all and still succeeds.
TEST_F(Polylines3d, CoordinatesPutMovesErasesAndAppends) {
  struct Case {
    const char* what;
    int points;
    OdDb::Poly3dType type;
    int wantKind;
  };
  const Case cases[] = {
      {"three points on five vertices", 3, OdDb::k3dSimplePoly, 0},
      {"seven points on five vertices", 7, OdDb::k3dSimplePoly, 0},
      {"seven points on a spline-fit polyline", 7, OdDb::k3dCubicSplinePoly, 1},
      {"an empty collection", 0, OdDb::k3dSimplePoly, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDb3dPolylinePtr poly = simple(5, c.type);
    Ref<IOrva3DPoly> w;
    w.p = wrapped(poly);
    ASSERT_NE(w.p, nullptr);
    Ref<IOrvaPoints> given;
    given.p = pointsOf(c.points, 10);
    EXPECT_EQ(w->put_Coordinates(given), S_OK);
    const auto got = vertices(poly);
    ASSERT_EQ(got.size(), size_t(c.points));
    for (int i = 0; i < c.points; ++i) {
      EXPECT_TRUE(got[size_t(i)].second.isEqualTo(OdGePoint3d(10 + i, -i, 1))) << i;
      // The kind is checked for every vertex, so the appended ones are included: on a spline-fit
      // polyline they must be control vertices like the rest.
      EXPECT_EQ(got[size_t(i)].first, c.wantKind) << i;
    }
    Ref<IOrvaPoints> back;
    ASSERT_EQ(w->get_Coordinates(&back), S_OK);
    int32_t count = -1;
    back->get_Count(&count);
    EXPECT_EQ(count, c.points);
  }
}

// Fit vertices are the kit's: never listed, never given a point, never erased.
TEST_F(Polylines3d, FitVerticesTakeNoPoint) {
  OdDb3dPolylinePtr poly = simple(3, OdDb::k3dCubicSplinePoly);
  OdDb3dPolylineVertexPtr fit = OdDb3dPolylineVertex::createObject();
  fit->setVertexType(OdDb::k3dFitVertex);
  fit->setPosition(OdGePoint3d(7, 7, 7));
  // The list is now three control vertices followed by one fit vertex. The wrapper must count the
  // three and pass over the fourth.
  poly->appendVertex(fit);
  Ref<IOrva3DPoly> w;
  w.p = wrapped(poly);
  Ref<IOrvaPoints> listed;
  ASSERT_EQ(w->get_Coordinates(&listed), S_OK);
  int32_t count = 0;
  listed->get_Count(&count);
  EXPECT_EQ(count, 3);
  Ref<IOrvaPoints> two;
  two.p = pointsOf(2, 0);
  EXPECT_EQ(w->put_Coordinates(two), S_OK);
  const auto got = vertices(poly);
  // Two points were put: two control vertices were moved, the third was erased, and the fit vertex
  // is still there with its old position. That makes three.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].first, 2);
  EXPECT_TRUE(got[2].second.isEqualTo(OdGePoint3d(7, 7, 7)));
  EXPECT_EQ(w->put_Coordinates(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Coordinates(nullptr), E_POINTER);
}

TEST_F(Polylines3d, ClosedLengthAndAppend) {
  OdDb3dPolylinePtr poly = simple(3);  // (0,0) (1,1) (2,4)
  Ref<IOrva3DPoly> w;
  w.p = wrapped(poly);
  ASSERT_NE(w.p, nullptr);
  double length = 0;
  EXPECT_EQ(w->get_Length(&length), S_OK);
  // The steps are (1,1) and then (1,3), with lengths of the roots of 2 and of 10.
  EXPECT_NEAR(length, std::sqrt(2.0) + std::sqrt(10.0), 1e-9);
  VARIANT_BOOL closed = VARIANT_TRUE;
  EXPECT_EQ(w->put_Closed(VARIANT_TRUE), S_OK);
  EXPECT_EQ(w->get_Closed(&closed), S_OK);
  EXPECT_EQ(closed, VARIANT_TRUE);
  // Only -1 closes: 1 opens it.
  EXPECT_EQ(w->put_Closed(1), S_OK);
  EXPECT_EQ(w->get_Closed(&closed), S_OK);
  EXPECT_EQ(closed, VARIANT_FALSE);
  Ref<IOrvaPoint> p;
  p.p = point(5, 5, 5);
  EXPECT_EQ(w->AppendVertex(p), S_OK);
  const auto got = vertices(poly);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(got[3].second.isEqualTo(OdGePoint3d(5, 5, 5)));
  EXPECT_EQ(got[3].first, 0);
  EXPECT_EQ(w->AppendVertex(nullptr), E_POINTER);
  EXPECT_EQ(w->get_Length(nullptr), E_POINTER);
}

// Four vertices on an open polyline make three lines. Explode adds them to the source's block,
// hands them out in a selection set and leaves the source where it is.
TEST_F(Polylines3d, ExplodeIntoAnInternalSet) {
  OdDb3dPolylinePtr poly = simple(4);
  Ref<IOrva3DPoly> w;
  w.p = wrapped(poly);
  ASSERT_NE(w.p, nullptr);
  const int32_t before = AutoEntityCursor::count(m_db->getModelSpaceId());
  Ref<IOrvaSelectionSet> set;
  ASSERT_EQ(w->Explode(&set), S_OK);
  Bstr name;
  set->get_Name(&name);
  EXPECT_EQ(name.str(), u"_INTERNAL");
  int32_t count = 0;
  set->get_Count(&count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(AutoEntityCursor::count(m_db->getModelSpaceId()), before + 3);
  EXPECT_FALSE(poly->isErased());
  for (int32_t i = 0; i < count; ++i) {
    Ref<IDispatch> item;
    ASSERT_EQ(set->Item(i, &item), S_OK);
    Ref<IOrvaLine> line;
    ASSERT_EQ(item->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&line)), S_OK);
    Ref<IOrvaPoint> start;
    line->get_StartPoint(&start);
    // Line i starts at vertex i, so the set keeps the order of the segments along the polyline.
    EXPECT_TRUE(coords(start).isEqualTo(OdGePoint3d(i, i * i, 0)));
  }
  EXPECT_EQ(w->Explode(nullptr), E_POINTER);
  // Not in a drawing: nothing to explode into.
  ATL::CComObject<CAuto3DPolyline>* loose = nullptr;
  ATL::CComObject<CAuto3DPolyline>::CreateInstance(&loose);
  loose->AddRef();
  // Bound to an object of its own that no drawing holds. The pieces would have no block to go
  // into, so the call fails and the result stays null.
  ASSERT_EQ(loose->Init(m_doc, nullptr, OdDbObjectPtr()), S_OK);
  Ref<IOrvaSelectionSet> none;
  EXPECT_EQ(loose->Explode(&none), E_FAIL);
  EXPECT_EQ(none.p, nullptr);
  EXPECT_EQ(loose->Init(m_doc, nullptr, OdDbCircle::createObject()), E_INVALIDARG);
  loose->Release();
}

// A piece that cannot be wrapped: E_FAIL and no set, never a set with a hole; the pieces stay.
TEST_F(Polylines3d, ExplodeWithAPieceNoWrapperTakes) {
  // Registered once for the whole run: drawings of the suite may still hold such pieces.
  if (!UnknownDimension::desc()) UnknownDimension::rxInit();
  if (!Shatter::desc()) Shatter::rxInit();
  {
    OdDbEntityPtr shatter = Shatter::createObject();
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(shatter);
    const int32_t before = AutoEntityCursor::count(m_db->getModelSpaceId());
    Ref<IOrvaSelectionSet> set;
    // Calls the shared function directly, as Shatter has no wrapper class with an Explode of its
    // own.
    EXPECT_EQ(explodeEntity(m_doc, shatter, &set), E_FAIL);
    EXPECT_EQ(set.p, nullptr);
    // The pieces made before the failure go again: the client got none of them.
    EXPECT_EQ(AutoEntityCursor::count(m_db->getModelSpaceId()), before);
    // An explode the kit refuses (a line has no pieces of its own kind) is no success either.
    OdDbLinePtr line = OdDbLine::createObject();
    ms->appendOdDbEntity(line);
    EXPECT_EQ(explodeEntity(m_doc, line, &set), E_FAIL);
  }
}

// The region's own explode alike: E_FAIL, no array with a null element, and no pieces left behind.
TEST_F(Polylines3d, RegionExplodeWithAPieceNoWrapperTakes) {
  if (!UnknownDimension::desc()) UnknownDimension::rxInit();
  if (!ShatterRegion::desc()) ShatterRegion::rxInit();
  OdDbEntityPtr region = ShatterRegion::createObject();
  Ref<IOrvaRegion> w;
  w.p = wrap<IOrvaRegion>(region);
  ASSERT_NE(w.p, nullptr);
  // The region answers with an array of pieces and not with a selection set, so it has its own
  // path through the failure. The count is taken after the region was added, and it must be the
  // same after the failed call.
  const int32_t before = AutoEntityCursor::count(m_db->getModelSpaceId());
  Var pieces;
  EXPECT_EQ(w->Explode(&pieces.v), E_FAIL);
  EXPECT_EQ(pieces.v.vt, VT_EMPTY);
  EXPECT_EQ(AutoEntityCursor::count(m_db->getModelSpaceId()), before);
}

class Hatches : public Curves {
protected:
  // Hands back both sides of the hatch: the kit object through the reference parameter and the
  // wrapper as the result.
  IOrvaHatch* hatchIn(OdDbHatchPtr& hatch) {
    hatch = OdDbHatch::createObject();
    return wrap<IOrvaHatch>(hatch);
  }
  // A selection set of the document holding the wrappers given.
  IOrvaSelectionSet* setOf(std::initializer_list<IDispatch*> items) {
    ATL::CComObject<CAutoSelectionSet>* set = nullptr;
    ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set);
    set->setDocument(m_doc);
    set->setName(u"HATCHME");
    for (IDispatch* d : items) {
      // addItem takes over the reference it is given when it succeeds. When it refuses the item,
      // the reference is still the caller's and is given back here.
      d->AddRef();
      if (FAILED(set->addItem(d))) d->Release();
    }
    IOrvaSelectionSet* out = nullptr;
    set->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(&out));
    return out;
  }
};

// Putting a name also decides the type. The user-defined pattern is recognised under two spellings
// in any letter case and stored as _USER; any other name makes the pattern predefined.
TEST_F(Hatches, PatternNameAndType) {
  OdDbHatchPtr hatch;
  Ref<IOrvaHatch> w;
  w.p = hatchIn(hatch);
  ASSERT_NE(w.p, nullptr);
  struct Case {
    const char16_t* given;
    const char16_t* name;
    OdDbHatch::HatchPatternType type;
  };
  // The last row guards the comparison: users begins with user but isn't it, so it stays an
  // ordinary pattern name.
  const Case cases[] = {
      {u"uSeR", u"_USER", OdDbHatch::kUserDefined},
      {u"_user", u"_USER", OdDbHatch::kUserDefined},
      {u"ANSI31", u"ANSI31", OdDbHatch::kPreDefined},
      {u"users", u"users", OdDbHatch::kPreDefined},
  };
  for (const Case& c : cases) {
    Bstr given(c.given);
    EXPECT_EQ(w->put_PatternName(given.b), S_OK);
    EXPECT_EQ(std::u16string(hatch->patternName().c_str()), c.name);
    EXPECT_EQ(hatch->patternType(), c.type);
  }
  Bstr empty(u"");
  EXPECT_EQ(w->put_PatternName(empty.b), E_INVALIDARG);
  EXPECT_EQ(w->put_PatternName(nullptr), E_INVALIDARG);
  // The type changes alone; outside 0 to 2 nothing changes.
  EXPECT_EQ(w->put_PatternType(vovHatchPatternTypeCustomDefined), S_OK);
  EXPECT_EQ(hatch->patternType(), OdDbHatch::kCustomDefined);
  // Changing the type doesn't touch the name, whereas putting a name sets both. A client that
  // wants a custom pattern therefore puts the name first and the type after it.
  EXPECT_EQ(std::u16string(hatch->patternName().c_str()), u"users");
  for (int bad : {3, -1}) EXPECT_EQ(w->put_PatternType(HatchType(bad)), E_INVALIDARG);
  EXPECT_EQ(hatch->patternType(), OdDbHatch::kCustomDefined);
  HatchType type{};
  EXPECT_EQ(w->get_PatternType(&type), S_OK);
  EXPECT_EQ(type, vovHatchPatternTypeCustomDefined);
  Bstr name;
  EXPECT_EQ(w->get_PatternName(&name), S_OK);
  EXPECT_EQ(name.str(), u"users");
}

// Takes the enumerated style, the flags and the three pattern numbers in turn. Each value out of
// range is tried after a good one, so a refusal can be told from a put that changed something.
TEST_F(Hatches, StyleFlagsAndNumbers) {
  OdDbHatchPtr hatch;
  Ref<IOrvaHatch> w;
  w.p = hatchIn(hatch);
  ASSERT_NE(w.p, nullptr);
  EXPECT_EQ(w->put_HatchStyle(vovHatchStyleIgnore), S_OK);
  EXPECT_EQ(hatch->hatchStyle(), OdDbHatch::kIgnore);
  for (int bad : {-1, 3}) EXPECT_EQ(w->put_HatchStyle(HatchStyle(bad)), E_INVALIDARG);
  EXPECT_EQ(hatch->hatchStyle(), OdDbHatch::kIgnore);
  VARIANT_BOOL flag = VARIANT_FALSE;
  EXPECT_EQ(w->put_PatternDouble(VARIANT_TRUE), S_OK);
  EXPECT_EQ(w->get_PatternDouble(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(w->put_PatternDouble(1), S_OK);  // only -1 is True
  EXPECT_FALSE(hatch->patternDouble());
  EXPECT_EQ(w->get_AssociativeHatch(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(w->put_PatternAngle(0.5), S_OK);
  EXPECT_EQ(w->put_PatternScale(2.0), S_OK);
  EXPECT_EQ(w->put_PatternSpace(3.0), S_OK);
  for (double bad : {NAN, INFINITY}) {
    EXPECT_EQ(w->put_PatternAngle(bad), E_INVALIDARG);
    EXPECT_EQ(w->put_PatternScale(bad), E_INVALIDARG);
    EXPECT_EQ(w->put_PatternSpace(bad), E_INVALIDARG);
  }
  // The refused NaN and infinity left the good values of all three members.
  EXPECT_EQ(hatch->patternAngle(), 0.5);
  EXPECT_EQ(hatch->patternScale(), 2.0);
  EXPECT_EQ(hatch->patternSpace(), 3.0);
  // A normal whose coordinates cannot be read: (1, 1, 1).
  Ref<IOrvaVector> deaf;
  deaf.p = deafVector();
  // The start value of this put is (1,1,1), not an axis as for a circle or an infinite line, and
  // the hatch stores it at unit length.
  EXPECT_EQ(w->put_Normal(deaf), S_OK);
  EXPECT_TRUE(hatch->normal().isEqualTo(OdGeVector3d(1, 1, 1).normal()));
  Ref<IOrvaVector> n;
  EXPECT_EQ(w->get_Normal(&n), S_OK);
  EXPECT_TRUE(coordsOf(n).isEqualTo(hatch->normal()));
  EXPECT_EQ(w->get_HatchStyle(nullptr), E_POINTER);
  EXPECT_EQ(w->get_PatternName(nullptr), E_POINTER);
  EXPECT_EQ(w->put_Normal(nullptr), E_POINTER);
}

// The boundary comes from the host: one loop per closed curve of the set; seed points are set first and
// stay when the set gives nothing.
TEST_F(Hatches, ApplyHatch) {
  OdDbHatchPtr hatch;
  Ref<IOrvaHatch> w;
  w.p = hatchIn(hatch);
  ASSERT_NE(w.p, nullptr);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  // The circle lies at z = 2. The hatch is flat and must take its elevation from the boundary,
  // which is checked further down.
  circle->setCenter(OdGePoint3d(5, 5, 2));
  circle->setRadius(2.0);
  Ref<IOrvaCircle> c;
  c.p = wrap<IOrvaCircle>(circle);
  Ref<IOrvaLine> line;
  line.p = addLine(m_ms, {0, 0, 0}, {1, 0, 0});
  ATL::CComObject<CAutoPoints>* seeds = nullptr;
  ATL::CComObject<CAutoPoints>::CreateInstance(&seeds);
  seeds->Init(nullptr);
  Ref<IOrvaPoints> seedPoints;
  seeds->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&seedPoints));
  Ref<IOrvaPoint> s0, s1;
  // Seed points are kept in two dimensions. The z values of 9 and -3 are there to show that they
  // are dropped and don't disturb the elevation.
  seeds->Add(5, 5, 9, 0, &s0);
  seeds->Add(6, 5, -3, 0, &s1);
  // An empty set: E_FAIL, the seeds set already.
  Ref<IOrvaSelectionSet> empty, lineOnly, both;
  empty.p = setOf({});
  EXPECT_EQ(w->ApplyHatch(empty, seedPoints), E_FAIL);
  ASSERT_EQ(hatch->numSeedPoints(), 2);
  EXPECT_TRUE(hatch->getSeedPointAt(1).isEqualTo(OdGePoint2d(6, 5)));
  EXPECT_EQ(hatch->numLoops(), 0);
  // Nothing closed: the host's refusal.
  lineOnly.p = setOf({line.p});
  // The set isn't empty, but a single line encloses nothing. The host's own error code is passed
  // on here, which lets a client tell this from the E_FAIL of an empty set.
  EXPECT_EQ(w->ApplyHatch(lineOnly, nullptr), HRESULT(RTERROR));
  EXPECT_EQ(hatch->numLoops(), 0);
  both.p = setOf({line.p, c.p});
  EXPECT_EQ(w->ApplyHatch(both, nullptr), S_OK);
  // The set holds a line and a circle. The line is passed over and doesn't make the call fail, so
  // only the circle becomes a loop.
  ASSERT_EQ(hatch->numLoops(), 1);
  EXPECT_EQ(hatch->elevation(), 2.0);
  double area = 0;
  ASSERT_EQ(hatch->getArea(area), eOk);
  EXPECT_NEAR(area, M_PI * 4, 1e-3);  // the kit measures the circle by its tessellation
  EXPECT_EQ(w->ApplyHatch(nullptr, nullptr), E_INVALIDARG);
}

namespace {
// A free points collection of the given points.
IOrvaPoints* pointList(std::vector<OdGePoint3d> list) {
  ATL::CComObject<CAutoPoints>* points = nullptr;
  ATL::CComObject<CAutoPoints>::CreateInstance(&points);
  points->Init(nullptr);
  for (const OdGePoint3d& at : list) {
    IOrvaPoint* p = nullptr;
    points->Add(at.x, at.y, at.z, 0, &p);
    // Add hands out a reference to the new point. The collection keeps the point by itself, so
    // this one isn't needed.
    if (p) p->Release();
  }
  IOrvaPoints* out = nullptr;
  points->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&out));
  return out;
}

// Copies a collection into plain points, so that a whole list can be compared in one expectation.
// It expects each index below the count to give a point and doesn't check for null.
std::vector<OdGePoint3d> pointsIn(IOrvaPoints* points) {
  std::vector<OdGePoint3d> r;
  int32_t n = 0;
  points->get_Count(&n);
  for (int32_t i = 0; i < n; ++i) {
    IOrvaPoint* p = nullptr;
    points->Item(i, &p);
    OdGePoint3d at;
    p->get_x(&at.x);
    p->get_y(&at.y);
    p->get_z(&at.z);
    p->Release();
    r.push_back(at);
  }
  return r;
}
}  // namespace

TEST_F(Curves, FaceEdgesAndCorners) {
  OdDbFacePtr kitFace = OdDbFace::createObject();
  // The kit counts edges from 0, so this is the edge that the interface calls VisibilityEdge2.
  // SetInvisibleEdge and GetInvisibleEdge take the index from 0 as well.
  kitFace->makeEdgeInvisibleAt(1);
  Ref<IOrva3DFace> face;
  face.p = wrap<IOrva3DFace>(kitFace);
  ASSERT_TRUE(face.p);
  // The property takes any non-zero value as visible; SetInvisibleEdge only True.
  VARIANT_BOOL v = 0;
  EXPECT_EQ(face->put_VisibilityEdge2(1), S_OK);
  EXPECT_EQ(face->get_VisibilityEdge2(&v), S_OK);
  EXPECT_EQ(v, VARIANT_TRUE);
  // The same value 1 that made the edge visible through the property hides it here, because this
  // method accepts only -1 as True.
  EXPECT_EQ(face->SetInvisibleEdge(1, 1), S_OK);
  EXPECT_EQ(face->GetInvisibleEdge(1, &v), S_OK);
  EXPECT_EQ(v, VARIANT_FALSE);
  // The index is cut to 16 bits before it is checked: 65537 becomes 1 and is accepted. -1 becomes
  // 65535 and is refused like any other index above 3.
  EXPECT_EQ(face->SetInvisibleEdge(65536 + 1, VARIANT_TRUE), S_OK);  // the index's low 16 bits
  EXPECT_EQ(face->GetInvisibleEdge(1, &v), S_OK);
  EXPECT_EQ(v, VARIANT_TRUE);
  EXPECT_EQ(face->GetInvisibleEdge(4, &v), E_INVALIDARG);
  EXPECT_EQ(face->SetInvisibleEdge(-1, VARIANT_TRUE), E_INVALIDARG);
  EXPECT_EQ(face->GetInvisibleEdge(0, nullptr), E_POINTER);
  EXPECT_EQ(face->get_VisibilityEdge4(nullptr), E_POINTER);

  // Corners: always four, in order; three points put the fourth corner at the origin, none all four.
  Ref<IOrvaPoints> three;
  three.p = pointList({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  EXPECT_EQ(face->put_Coordinates(three), S_OK);
  Ref<IOrvaPoints> got;
  ASSERT_EQ(face->get_Coordinates(&got), S_OK);
  EXPECT_EQ(pointsIn(got), (std::vector<OdGePoint3d>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 0}}));
  // A null collection is a valid argument for a face and works like an empty one: every corner
  // goes to the origin. This differs from the polyline, whose put answers a null with E_POINTER.
  EXPECT_EQ(face->put_Coordinates(nullptr), S_OK);
  OdGePoint3d corner;
  kitFace->getVertexAt(1, corner);
  EXPECT_EQ(corner, OdGePoint3d());
  Ref<IOrvaPoints> bad;
  bad.p = pointList({{1, 2, 3}, {std::nan(""), 0, 0}});
  EXPECT_EQ(face->put_Coordinates(bad), E_INVALIDARG);

  // Bound to an arc: E_INVALIDARG.
  ATL::CComObject<CAuto3DFace>* w = nullptr;
  ATL::CComObject<CAuto3DFace>::CreateInstance(&w);
  w->AddRef();
  EXPECT_EQ(w->Init(m_doc, nullptr, OdDbArc::createObject()), E_INVALIDARG);
  w->Release();
}

// An image is split between two objects. The image entity holds placement and visibility, and the
// definition holds the file name and the size in pixels. Two images share one definition here, and
// a third has none, to show which members depend on it.
TEST_F(Curves, ImagePlacementSizeVisibilityAndFile) {
  OdDbObjectId defId;
  {
    OdDbDictionaryPtr nod = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr images = OdDbDictionary::createObject();
    // The definitions live in this dictionary below the drawing's named objects, and an image
    // refers to its definition by the id that setAt returns.
    nod->setAt(OdString(u"ACAD_IMAGE_DICT"), images);
    OdDbRasterImageDefPtr def = OdDbRasterImageDef::createObject();
    def->setSourceFileName(OdString(u"plan.png"));
    def->setSize(OdGeVector2d(640, 480));
    defId = images->setAt(OdString(u"plan"), def);
  }
  auto image = [&](bool withDef) {
    OdDbRasterImagePtr i = OdDbRasterImage::createObject();
    if (withDef) i->setImageDefId(defId);
    // The axis vectors carry the size: the image starts out 2 wide along x and 4 high along y,
    // with its corner at (1,1).
    i->setOrientation(OdGePoint3d(1, 1, 0), OdGeVector3d(2, 0, 0), OdGeVector3d(0, 4, 0));
    return i;
  };
  OdDbRasterImagePtr kitImage = image(true);
  Ref<IOrvaImage> img, twin, bare;
  img.p = wrap<IOrvaImage>(kitImage);
  twin.p = wrap<IOrvaImage>(image(true));
  bare.p = wrap<IOrvaImage>(image(false));
  ASSERT_TRUE(img.p && twin.p && bare.p);
  // Returns origin and both axes together, so that every check also covers the parts that a put
  // should have left alone.
  auto placement = [&] {
    OdGePoint3d o;
    OdGeVector3d u, v;
    kitImage->getOrientation(o, u, v);
    return std::make_tuple(o, u, v);
  };

  // Visibility: only True shows the picture.
  VARIANT_BOOL shown = 0;
  EXPECT_EQ(img->put_ImageVisibility(1), S_OK);
  img->get_ImageVisibility(&shown);
  EXPECT_EQ(shown, VARIANT_FALSE);
  EXPECT_EQ(img->put_ImageVisibility(VARIANT_TRUE), S_OK);
  img->get_ImageVisibility(&shown);
  EXPECT_EQ(shown, VARIANT_TRUE);

  // The axes' lengths change alone; a negative length turns the axis round; 0 and NaN change nothing.
  double d = 0;
  EXPECT_EQ(img->put_ImageWidth(10), S_OK);
  EXPECT_EQ(placement(), std::make_tuple(OdGePoint3d(1, 1, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, 4, 0)));
  EXPECT_EQ(img->get_ImageWidth(&d), S_OK);
  EXPECT_EQ(d, 10);
  // The axis was (0,4,0). It keeps its line, takes the length 3 and turns round to (0,-3,0).
  EXPECT_EQ(img->put_ImageHeight(-3), S_OK);
  EXPECT_EQ(std::get<2>(placement()), OdGeVector3d(0, -3, 0));
  // A length of 0 would leave the axis without a direction. It is answered with E_FAIL, while NaN
  // and infinity are E_INVALIDARG, so the two checks give different codes.
  EXPECT_EQ(img->put_ImageHeight(0), E_FAIL);
  EXPECT_EQ(img->put_ImageWidth(std::nan("")), E_INVALIDARG);
  EXPECT_EQ(img->put_ImageWidth(INFINITY), E_INVALIDARG);
  EXPECT_EQ(placement(), std::make_tuple(OdGePoint3d(1, 1, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, -3, 0)));

  // The origin moves alone; a null point changes nothing.
  Ref<IOrvaPoint> at;
  at.p = point(5, 6, 0);
  EXPECT_EQ(img->put_Origin(at), S_OK);
  // A null point is accepted and ignored, where the centre of an arc answers it with E_POINTER.
  EXPECT_EQ(img->put_Origin(nullptr), S_OK);
  EXPECT_EQ(placement(), std::make_tuple(OdGePoint3d(5, 6, 0), OdGeVector3d(10, 0, 0), OdGeVector3d(0, -3, 0)));
  Ref<IOrvaPoint> origin;
  ASSERT_EQ(img->get_Origin(&origin), S_OK);
  EXPECT_EQ(coords(origin), OdGePoint3d(5, 6, 0));

  // Pixels, whatever the size in the drawing.
  EXPECT_EQ(img->get_Width(&d), S_OK);
  // The width in the drawing was set to 10 above, and this still reports the 640 pixels of the
  // definition.
  EXPECT_EQ(d, 640);
  EXPECT_EQ(img->get_Height(&d), S_OK);
  EXPECT_EQ(d, 480);

  // The file is the definition's: every image of it reports the new name.
  EXPECT_EQ(img->put_ImageFile(Bstr(u"site.png").b), S_OK);
  Bstr file;
  EXPECT_EQ(twin->get_ImageFile(&file), S_OK);
  // The name was put through the first image and is read through the second. Nothing was written
  // to the second one.
  EXPECT_EQ(file.str(), u"site.png");
  Bstr none;
  EXPECT_EQ(bare->get_ImageFile(&none), E_FAIL);
  EXPECT_EQ(bare->put_ImageFile(Bstr(u"x.png").b), E_FAIL);
  EXPECT_EQ(img->get_ImageFile(nullptr), E_POINTER);
}

// A leader refers to other objects by name, its annotation and its dimension style, so the block
// and the style used here are added to the drawing first.
TEST_F(Curves, LeaderAnnotationVerticesStyleAndType) {
  {
    OdDbSymbolTablePtr blocks = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr b = OdDbBlockTableRecord::createObject();
    b->setName(OdString(u"TAG"));
    blocks->add(b);
    OdDbSymbolTablePtr styles = m_db->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr r = OdDbDimStyleTableRecord::createObject();
    r->setName(OdString(u"Rebar"));
    styles->add(r);
  }
  // Vertex i lies at (i, 2i, 1). The z of 1 makes it visible later which vertices a put has
  // replaced.
  auto leader = [&](int vertices) {
    OdDbLeaderPtr l = OdDbLeader::createObject();
    for (int i = 0; i < vertices; ++i) l->appendVertex(OdGePoint3d(i, 2.0 * i, 1));
    return l;
  };
  // A text annotation has no record name.
  OdDbTextPtr text = OdDbText::createObject();
  text->setDatabaseDefaults(m_db);
  OdDbBlockTableRecordPtr(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(text);
  OdDbLeaderPtr kitLeader = leader(3);
  // The annotation is attached by id, so the text had to be in the drawing before this.
  kitLeader->attachAnnotation(text->objectId());
  Ref<IOrvaLeader> l;
  l.p = wrap<IOrvaLeader>(kitLeader);
  ASSERT_TRUE(l.p);
  Bstr name;
  EXPECT_EQ(l->get_Annotation(&name), S_OK);
  EXPECT_EQ(name.str(), u"");
  EXPECT_EQ(l->put_Annotation(Bstr(u"TAG").b), S_OK);
  Bstr tag;
  EXPECT_EQ(l->get_Annotation(&tag), S_OK);
  EXPECT_EQ(tag.str(), u"TAG");
  EXPECT_EQ(l->put_Annotation(Bstr(u"").b), S_OK);
  EXPECT_TRUE(kitLeader->annotationObjId().isNull());

  // Vertices: every one at the z of point 0; the leader keeps its count.
  Ref<IOrvaPoints> three;
  three.p = pointList({{0, 0, 0}, {3, 1, 5}, {6, 1, 7}});
  EXPECT_EQ(l->put_Coordinates(three), S_OK);
  Ref<IOrvaPoints> got;
  ASSERT_EQ(l->get_Coordinates(&got), S_OK);
  // A leader is flat. The z of the first point given, 0, replaces the 5 and the 7 of the others.
  EXPECT_EQ(pointsIn(got), (std::vector<OdGePoint3d>{{0, 0, 0}, {3, 1, 0}, {6, 1, 0}}));
  OdDbLeaderPtr four = leader(4);
  Ref<IOrvaLeader> l4;
  l4.p = wrap<IOrvaLeader>(four);
  Ref<IOrvaPoints> two;
  two.p = pointList({{9, 9, 0}, {8, 8, 0}});
  // Two points for four vertices: the first two move and the rest stay, with vertex 2 still at
  // (2,4,1). A 3d polyline would have erased the surplus ones.
  EXPECT_EQ(l4->put_Coordinates(two), S_OK);
  EXPECT_EQ(four->vertexAt(1), OdGePoint3d(8, 8, 0));
  EXPECT_EQ(four->vertexAt(2), OdGePoint3d(2, 4, 1));
  Ref<IOrvaPoints> empty;
  empty.p = pointList({});
  EXPECT_EQ(l4->put_Coordinates(empty), E_INVALIDARG);
  EXPECT_EQ(l4->put_Coordinates(nullptr), E_INVALIDARG);
  // The two refused calls before this left the vertices of the last good put.
  EXPECT_EQ(four->vertexAt(0), OdGePoint3d(9, 9, 0));

  // Type: bit 0 splined, bit 1 arrowhead; 4 is a splined leader without one.
  struct Case { int put; bool splined, arrow; int got; } cases[] = {
      {3, true, true, 3}, {2, false, true, 2}, {1, true, false, 1}, {0, false, false, 0}, {4, true, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    EXPECT_EQ(l->put_Type(static_cast<LeaderType>(c.put)), S_OK);
    EXPECT_EQ(kitLeader->isSplined(), c.splined);
    EXPECT_EQ(kitLeader->hasArrowHead(), c.arrow);
    LeaderType t{};
    EXPECT_EQ(l->get_Type(&t), S_OK);
    // The value read back is made from the two flags and not stored as given, so a put of 4 reads
    // as 1.
    EXPECT_EQ(int(t), c.got);
  }

  // Style by name; an unknown name is refused and the style stays.
  EXPECT_EQ(l->put_StyleName(Bstr(u"Rebar").b), S_OK);
  EXPECT_EQ(l->put_StyleName(Bstr(u"Nothing").b), E_INVALIDARG);
  Bstr style;
  EXPECT_EQ(l->get_StyleName(&style), S_OK);
  EXPECT_EQ(style.str(), u"Rebar");

  Ref<IOrvaVector> n;
  ASSERT_EQ(l->get_Normal(&n), S_OK);
  EXPECT_EQ(coordsOf(n), OdGeVector3d(0, 0, 1));
  // Even a normal taken from the leader itself is refused: it can be read here but not put.
  EXPECT_EQ(l->put_Normal(n), E_NOINTERFACE);
}

// A put the entity refuses answers an error and leaves the entity as it was; a layer or linetype made for the
// put goes again, one the drawing had stays.
TEST_F(Curves, PutsTheEntityRefusesChangeNothing) {
  if (!Stubborn::desc()) Stubborn::rxInit();
  OdSmartPtr<Stubborn> stubborn = Stubborn::createObject();
  Ref<IOrvaEntity> e;
  e.p = wrap<IOrvaEntity>(stubborn);
  ASSERT_NE(e.p, nullptr);
  {
    OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
    // Put into the table by hand, so that one row can use a layer the drawing already had. The
    // cleanup must tell it from a layer made for the put and leave it alone.
    walls->setName(u"Walls");
    OdDbSymbolTable::cast(m_db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(walls.get());
  }
  auto has = [&](const OdDbObjectId& table, const char16_t* name) {
    return !OdDbSymbolTable::cast(table.safeOpenObject())->getAt(name).isNull();
  };
  // Collects the six common properties in one value, so that each row also shows that no other
  // property was disturbed.
  auto state = [&] {
    return std::make_tuple(stubborn->layer(), stubborn->linetype(), int(stubborn->lineWeight()),
                           stubborn->color().color(), int(stubborn->visibility()), stubborn->linetypeScale());
  };
  const auto before = state();
  Ref<IOrvaColor> red;
  ASSERT_EQ(e->get_color(&red), S_OK);
  red->SetRGB(200, 0, 0);
  const struct {
    const char* what;
    std::function<HRESULT()> put;
    std::function<bool()> tablesKept;
  } cases[] = {
      {"a layer the drawing has not", [&] { return e->put_Layer(Bstr(u"Refused").b); },
       [&] { return !has(m_db->getLayerTableId(), u"Refused"); }},
      {"a layer it has", [&] { return e->put_Layer(Bstr(u"Walls").b); },
       [&] { return has(m_db->getLayerTableId(), u"Walls"); }},
      {"a linetype it has not", [&] { return e->put_Linetype(Bstr(u"Refused").b); },
       [&] { return !has(m_db->getLinetypeTableId(), u"Refused"); }},
      {"a lineweight", [&] { return e->put_Lineweight(vovLnWt050); }, [] { return true; }},
      {"a colour", [&] { return e->put_color(red); }, [] { return true; }},
      {"the visibility", [&] { return e->put_Visible(VARIANT_FALSE); }, [] { return true; }},
      {"a linetype scale", [&] { return e->put_LinetypeScale(2.0); }, [] { return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The same code for every row, whether the entity threw or returned an error.
    EXPECT_EQ(c.put(), E_FAIL);
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(c.tablesKept());
  }
}

// Copy and Mirror of an entity whose copy no wrapper takes (the generic wrapper of a dimension of no known
// kind, as a group's member walk hands it out): an error, no entity, and no copy left in the drawing.
TEST_F(Curves, ACopyNoWrapperTakesIsErasedAgain) {
  if (!UnknownDimension::desc()) UnknownDimension::rxInit();
  OdDbEntityPtr dimension = UnknownDimension::createObject();
  OdDbBlockTableRecord::cast(m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(dimension);
  // CreateAutoObject refuses this dimension, so the generic wrapper is put together by hand: first
  // its document, then its object. This gives the test a working source whose copy can't be
  // wrapped.
  ATL::CComObject<CAutoEntity>* generic = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoEntity>::CreateInstance(&generic), S_OK);
  generic->AddRef();
  generic->SetOwner(m_doc, nullptr);
  generic->setObject(dimension);
  Ref<IOrvaEntity> e;
  generic->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e.p));
  // The reference taken by the query keeps the wrapper, so the one from the start can go.
  generic->Release();
  // A side view's mirror line away from the origin: the vertical through (3000, 1000).
  Ref<IOrvaPoint> a, b, c;
  a.p = point(3000, 1000, 0);
  b.p = point(3000, 1000, 800);
  c.p = point(3000, 1500, 0);
  const struct {
    const char* what;
    std::function<HRESULT(IOrvaEntity**)> run;
  } cases[] = {
      {"Copy", [&](IOrvaEntity** out) { return e->Copy(out); }},
      {"Mirror making a copy", [&](IOrvaEntity** out) { return e->Mirror(a, b, VARIANT_TRUE, out); }},
      {"Mirror3D making a copy", [&](IOrvaEntity** out) { return e->Mirror3D(a, b, c, VARIANT_TRUE, out); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // The copy is made in the drawing before its wrapper is tried. An equal count afterwards means
    // that the copy was taken out again.
    const int32_t before = AutoEntityCursor::count(m_db->getModelSpaceId());
    Ref<IOrvaEntity> made;
    EXPECT_EQ(k.run(&made.p), E_FAIL);
    EXPECT_EQ(made.p, nullptr);
    EXPECT_EQ(AutoEntityCursor::count(m_db->getModelSpaceId()), before);
  }
}

// AddItems reads the whole array before the set changes: an element it refuses (null, an erased entity,
// one of another drawing) adds none of the others, and the drawing's current selection stays as it was.
TEST_F(Entities, SelectionAddItemsTakesTheWholeArrayOrNothing) {
  // A second drawing with a model space of its own, needed for an entity that is valid in itself
  // but belongs elsewhere.
  OtherDrawing other;
  Ref<IOrvaLine> a, b, erased, foreign;
  a.p = addLine(m_ms, {3000, 1000, 0}, {3000, 1000, 800});
  b.p = addLine(m_ms, {3000, 1400, 0}, {3000, 1400, 800});
  erased.p = addLine(m_ms, {3000, 1800, 0}, {3000, 1800, 800});
  ASSERT_EQ(erased->Delete(), S_OK);
  foreign.p = addLine(other.ms, {3000, 1000, 0}, {3000, 1000, 800});
  ATL::CComObject<CAutoSelectionSet>* made = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoSelectionSet>::CreateInstance(&made), S_OK);
  Ref<IOrvaSelectionSet> set;
  made->QueryInterface(ORVA_UUIDOF(IOrvaSelectionSet), reinterpret_cast<void**>(&set.p));
  made->setDocument(m_doc);
  // Under this name the set stands for the drawing's current selection, which is why the loop
  // compares the document's selection with the set's count.
  made->setName(u"*ACTIVE");
  const struct {
    const char* what;
    std::vector<IOrvaLine*> items;
    HRESULT result;
    int32_t count;
  } cases[] = {
      {"an entity of another drawing after one of this", {a, foreign}, E_INVALIDARG, 0},
      {"an erased entity after a live one", {a, erased}, E_INVALIDARG, 0},
      {"a null element after an entity", {a, nullptr}, E_INVALIDARG, 0},
      {"two entities of the drawing", {a, b}, S_OK, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(set->Clear(), S_OK);
    Var array;
    array.v.vt = VT_ARRAY | VT_DISPATCH;
    array.v.parray = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(c.items.size()));
    // For an array of objects the interface pointer itself is passed, not its address, and the
    // array adds its own reference. A null pointer is stored as an empty element.
    for (int32_t i = 0; i < int32_t(c.items.size()); ++i) SafeArrayPutElement(array.v.parray, &i, c.items[size_t(i)]);
    EXPECT_EQ(set->AddItems(array.v), c.result);
    int32_t count = -1;
    set->get_Count(&count);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(m_doc->currentSelection().size(), size_t(c.count));
  }
}

// IntersectWith with an erased line on either side: an error, no point. The two lines do cross.
TEST_F(Entities, IntersectWithAnErasedLineIsAnError) {
  const struct {
    const char* what;
    bool eraseThis, eraseOther;
    HRESULT result;
  } cases[] = {
      {"both in the drawing", false, false, S_OK},
      {"this line erased", true, false, E_FAIL},
      {"the other line erased", false, true, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<IOrvaLine> self, other;
    // This line rises from z = 0 to 800 at (3000,1000). The other passes through the same x and y
    // at z = 400, so they meet at (3000,1000,400) without either being extended.
    self.p = addLine(m_ms, {3000, 1000, 0}, {3000, 1000, 800});
    other.p = addLine(m_ms, {3000, 900, 400}, {3000, 1100, 400});
    if (c.eraseThis) ASSERT_EQ(self->Delete(), S_OK);
    if (c.eraseOther) ASSERT_EQ(other->Delete(), S_OK);
    Ref<IOrvaPoints> points;
    // The two sides give different codes: an erased line as the argument is the caller's mistake,
    // E_INVALIDARG, while an erased line as the object itself fails with E_FAIL.
    EXPECT_EQ(self->IntersectWith(other, vovExtendNone, &points), c.result);
    EXPECT_EQ(points.p != nullptr, c.result == S_OK);
  }
}

// A For Each that deletes what it is handed: the walk goes on from the entity after it, so it deletes them
// all, also where a deletion erases more than the entity (its extension dictionary); and it costs a step per
// entity. Each deletion made the walk start again from the first entity: 40,000 lines took 9 s, a few
// hundred milliseconds now. A walk of the cursor's positions alone passes over the entity after each one
// deleted (positions are the live entities').
TEST_F(EntityFixture, AWalkThatDeletesWhatItIsHandedGoesOnFromTheNextEntity) {
  // Fills model space with n lines, deletes each one as the enumerator hands it out, and reports
  // the indices that were really erased. At most one line gets an extension dictionary, which goes
  // along with it; -1 gives it to none.
  const auto deleteWhileWalking = [&](int n, int withDictionary, std::vector<int>& erased) {
    std::vector<OdDbObjectId> ids;
    {
      OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      for (int i = 0; i < n; ++i) {
        OdDbLinePtr l = OdDbLine::createObject();
        l->setEndPoint(OdGePoint3d(i + 1.0, 0, 0));
        ids.push_back(ms->appendOdDbEntity(l));
        if (i == withDictionary) l->createExtensionDictionary();
      }
    }
    Ref<IUnknown> u;
    ASSERT_EQ(m_ms->get__NewEnum(&u.p), S_OK);
    Ref<IEnumVARIANT> e;
    ASSERT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
    VARIANT v;
    VariantInit(&v);
    // With one element asked for, the fetched count may be null, and the result alone ends the
    // loop.
    while (e->Next(1, &v, nullptr) == S_OK) {
      Ref<IOrvaEntity> entity;
      ASSERT_EQ(v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
      // The variant's reference is given back before the deletion. The wrapper lives on through
      // entity until the end of the step.
      VariantClear(&v);
      ASSERT_EQ(entity->Delete(), S_OK);
    }
    for (int i = 0; i < n; ++i)
      if (ids[size_t(i)].isErased()) erased.push_back(i);
    // What is left, erased for the next drawing.
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) it->entity(OdDb::kForWrite)->erase();
  };
  // Tries no dictionary at all, then one on the first line, on two neighbours in the middle and on
  // the last line, where the end of the walk falls together with the larger deletion.
  for (const int withDictionary : {-1, 0, 2, 3, 7}) {
    std::vector<int> erased;
    deleteWhileWalking(8, withDictionary, erased);
    EXPECT_EQ(erased, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << withDictionary;
  }
  std::vector<int> erased;
  deleteWhileWalking(40000, -1, erased);
  EXPECT_EQ(erased.size(), 40000u);
  // The cost, counted: one walk from the first entity for the whole deleting pass, as the enumerator makes it.
  std::vector<OdDbObjectId> ids;
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 1000; ++i) ids.push_back(ms->appendOdDbEntity(OdDbLine::createObject()));
  }
  // Used directly here, without the enumerator, and with positions that the loop raises by itself.
  AutoEntityCursor cursor;
  int32_t position = 0;
  for (OdDbObjectId id; !(id = cursor.at(m_doc, m_db->getModelSpaceId(), position)).isNull(); ++position) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    Ref<IDispatch> wrapper;
    ASSERT_EQ(CreateAutoObject(m_doc, nullptr, object, &wrapper.p), S_OK);
    object.release();
    Ref<IOrvaEntity> entity;
    ASSERT_EQ(wrapper->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
    ASSERT_EQ(entity->Delete(), S_OK);
  }
  // After entity 0 is deleted, entity 1 takes position 0 and position 1 is entity 2. Every other
  // entity is passed over, so 1000 entities give 500 steps.
  EXPECT_EQ(position, 500);
  // Going on by one position after a deletion doesn't send the cursor back to the first entity:
  // all 500 steps come from a single walk.
  EXPECT_EQ(cursor.walks(), 1u);
}

namespace {
// The walks from the first entity a For Each over model space made, the body run on each entity handed out.
uint64_t walksOfForEach(IOrvaModelSpace* ms, const std::function<void(IOrvaEntity*)>& body) {
  Ref<IUnknown> u;
  EXPECT_EQ(ms->get__NewEnum(&u.p), S_OK);
  Ref<IEnumVARIANT> e;
  EXPECT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
  // The number of walks isn't part of the COM interface, so it is read from the class behind it.
  // Another enumerator class would give null, and the 0 returned then fails the callers, who
  // expect 1.
  const auto* walk = dynamic_cast<CAutoEnumMSpaceEnts*>(e.p);
  EXPECT_NE(walk, nullptr);
  if (!walk) return 0;
  // The variant is cleared after each body, so the wrapper outlives the body even if the entity
  // was deleted in it. A body that wants to keep the entity longer has to add a reference of its
  // own.
  for (Var v; e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) {
    Ref<IOrvaEntity> entity;
    EXPECT_EQ(v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
    if (!entity.p) break;
    body(entity.p);
  }
  // Read while e still holds the enumerator, since the cursor is a part of it.
  return walk->cursor().walks();
}
}  // namespace

// A For Each that deletes entities whose delete erases more than themselves (an old-style polyline's
// vertices, an insert's attributes, an extension dictionary and its entry) still costs a step per entity:
// each such delete made the walk count the block again from its first entity, 4x the entities took 10x the
// time. It deletes them all and walks from the first entity once.
TEST_F(EntityFixture, AWalkThatDeletesEntitiesWithTheirOwnObjectsCostsAStepPerEntity) {
  OdDbObjectId block;
  {
    OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"TAGGED");
    block = table->add(record);
  }
  const int n = 1500;
  std::vector<OdDbObjectId> ids;
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < n; ++i) {
      OdDb3dPolylinePtr poly = OdDb3dPolyline::createObject();
      ids.push_back(ms->appendOdDbEntity(poly));
      // Three vertices per polyline, and further down two attributes per insert and a dictionary
      // with an entry per line. They are erased along with their owners but aren't entities of the
      // space, so ids doesn't list them.
      for (int k = 0; k < 3; ++k) {
        OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
        v->setPosition(OdGePoint3d(i, k, 0));
        poly->appendVertex(v);
      }
      OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
      ref->setBlockTableRecord(block);
      ids.push_back(ms->appendOdDbEntity(ref));
      for (const char16_t* tag : {u"A", u"B"}) {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        attribute->setTag(tag);
        attribute->setTextString(u"1");
        ref->appendAttribute(attribute.get());
      }
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i + 1.0, 0, 0));
      ids.push_back(ms->appendOdDbEntity(line));
      line->createExtensionDictionary();
      OdDbDictionaryPtr dict = OdDbDictionary::cast(line->extensionDictionary().safeOpenObject(OdDb::kForWrite));
      dict->setAt(u"NOTE", OdDbXrecord::createObject().get());
    }
  }
  const uint64_t walks = walksOfForEach(m_ms, [](IOrvaEntity* entity) { EXPECT_EQ(entity->Delete(), S_OK); });
  // ids holds 4500 entities, three for each of the 1500 rounds, and none may be left alive.
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const OdDbObjectId& id) { return !id.isErased(); }), 0);
  EXPECT_EQ(walks, 1u) << "for " << ids.size() << " entities";
}

// A For Each whose body deletes what it is handed with the one handed before it (on every second step)
// costs a step per entity: each such step counted the block from its first entity, twice, so 10x the
// entities took about 100x the time. The walk hands out each entity once, deletes them all and walks from
// the first entity once.
TEST_F(EntityFixture, AWalkThatDeletesItsEntityAndTheOneBeforeCostsAStepPerEntity) {
  const int n = 2000;
  std::vector<OdDbObjectId> ids;
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < n; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(i + 1.0, 0, 0));
      ids.push_back(ms->appendOdDbEntity(line));
    }
  }
  std::vector<OdDbObjectId> handed;
  // Declared outside the body, because it carries an entity from one step to the next. It is empty
  // on the first of each pair of steps and set on the second.
  Ref<IOrvaEntity> before;
  const uint64_t walks = walksOfForEach(m_ms, [&](IOrvaEntity* entity) {
    auto* item = dynamic_cast<CAutoDbItem*>(entity);
    handed.push_back(item ? item->object()->objectId() : OdDbObjectId());
    if (!before.p) {
      before.p = entity;
      // The walk releases the wrapper when the step ends, so the one that is kept needs its own
      // reference. It is given back after the deletion in the next step.
      entity->AddRef();
      return;
    }
    // The current entity goes first and the one before it second, so the walk loses both the
    // entity it stands on and the one it could have stepped back to.
    EXPECT_EQ(entity->Delete(), S_OK);
    EXPECT_EQ(before->Delete(), S_OK);
    before->Release();
    before.p = nullptr;
  });
  // The order is compared as well as the number: every entity once, in the order of the drawing. n
  // has to be even, or the last entity would wait in before for a partner and stay in the drawing.
  EXPECT_TRUE(handed == ids);
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const OdDbObjectId& id) { return !id.isErased(); }), 0);
  EXPECT_EQ(walks, 1u) << "for " << n << " entities";
}
