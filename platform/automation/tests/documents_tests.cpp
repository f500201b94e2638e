// The documents of the automation server inside the host: the document object with its properties,
// operations, variables and events, the documents collection and the document preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <unistd.h>
#include <sys/wait.h>

#include "AutoApp.h"
#include "AutoColor.h"
#include "AutoDoc.h"
#include "AutoEntities.h"
#include "AutoSelection.h"
#include "AutoUtility.h"
#include "AutoValues.h"
#include "../entities/EntityUtil.h"
#include "DbAbstractViewPE.h"
#include "DbAttribute.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbGroup.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbXrecord.h"
#include "OdaKit.h"
#include "DbSymbolTable.h"
#include "DbSysVarDesc.h"
#include "DbLine.h"
#include "HostScript.h"
#include "OvApp.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

#include "auto_test_support.h"
#include "host_app_fixture.h"

using namespace ORVA_AUTOMATION;

namespace {

std::u16string str(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

std::u16string take(BSTR b) {
  std::u16string s = str(b);
  SysFreeString(b);
  return s;
}

// A sink of the document events on the stack: Invoke is each sink's own.
class DocumentSink : public IDispatch {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) override {
    *ppv = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID__EOrvaDocument) {
      *ppv = this;
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
};

// A sink of the document events: each heard as "<id> <text>"; BeginDocClose answers cancel.
class DocSink final : public DocumentSink {
public:
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    std::u16string text;
    if (p && p->cArgs == 1 && p->rgvarg[0].vt == VT_BSTR) text = str(p->rgvarg[0].bstrVal);
    if (id == 25 && p && p->cArgs == 1 && p->rgvarg[0].vt == (VT_BOOL | VT_BYREF))
      *p->rgvarg[0].pboolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE;
    heard.push_back(std::to_string(id) + " " + win::utf16ToUtf8(text));
    return S_OK;
  }
  bool cancel = false;
  std::vector<std::string> heard;
};

// The host in this process, its documents with their automation objects, the application published.
class Documents : public HostAppTest {
protected:
  Documents() : HostAppTest("orva-auto-docs-", true, true) {}
  IOrvaDocument* active() {
    IOrvaDocument* d = nullptr;
    EXPECT_EQ(m_app->get_ActiveDocument(&d), S_OK);
    return d;
  }
  COrvaDoc* host() { return CastToOrvaDoc(curDoc()); }
  static bool isActive(IOrvaDocument* d) {
    VARIANT_BOOL on = VARIANT_FALSE;
    EXPECT_EQ(d->get_Active(&on), S_OK);
    return on == VARIANT_TRUE;
  }
  // The sink told of the document's events through its connection point.
  static void advise(IOrvaDocument* doc, IDispatch* sink, Ref<IConnectionPoint>& cp, uint32_t& cookie) {
    ASSERT_NE(doc, nullptr);
    Ref<IConnectionPointContainer> cpc;
    ASSERT_EQ(doc->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc.p)), S_OK);
    ASSERT_EQ(cpc->FindConnectionPoint(DIID__EOrvaDocument, &cp.p), S_OK);
    ASSERT_EQ(cp->Advise(sink, &cookie), S_OK);
  }
  IOrvaPoint* point(double x, double y, double z = 0) {
    IOrvaPoint* p = nullptr;
    autoent::newPoint(OdGePoint3d(x, y, z), &p);
    return p;
  }
  // Closes the drawing, then opens a new one, which may take the closed one's memory.
  void closeAndOpenAnother(IOrvaDocument* doc, Ref<IOrvaDocument>& other) {
    ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
    ovhost::runPostedCommands();
    ASSERT_EQ(ovDocManagerPtr()->documentCount(), 0);
    Ref<IOrvaDocuments> docs;
    ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
    ASSERT_EQ(docs->Add(&other.p), S_OK);
  }
  // The current drawing and a new one, which becomes the current one.
  void twoDocuments(Ref<IOrvaDocument>& first, Ref<IOrvaDocument>& second) {
    first.p = active();
    addDocument(second);
  }
  // A new drawing, which becomes the current one.
  void addDocument(Ref<IOrvaDocument>& added) {
    Ref<IOrvaDocuments> docs;
    ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
    ASSERT_EQ(docs->Add(&added.p), S_OK);
  }
  OdDbObjectId addLine(OdGePoint3d a, OdGePoint3d b) {
    OdDbDatabase* db = host()->database();
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(line.get());
  }
};

TEST_F(Documents, PropertiesOfADrawing) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  ASSERT_NE(doc.p, nullptr);
  BSTR b = nullptr;
  // A drawing not yet saved: the host's title, no path.
  ASSERT_EQ(doc->get_Name(&b), S_OK);
  EXPECT_EQ(take(b), u"Drawing1.dwg");
  ASSERT_EQ(doc->get_FullName(&b), S_OK);
  EXPECT_EQ(take(b), u"");
  ASSERT_EQ(doc->get_Path(&b), S_OK);
  EXPECT_EQ(take(b), u"");
  VARIANT_BOOL flag = 0;
  ASSERT_EQ(doc->get_Active(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // Saved: True while nothing is unsaved.
  ASSERT_EQ(doc->get_Saved(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  ASSERT_EQ(doc->get_Saved(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  ASSERT_EQ(doc->SaveAs(Bstr(u"plan.dwg"), vovVersionR2007), S_OK);
  EXPECT_EQ(doc->get_Saved(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // SaveAs writes a copy: the document keeps its name until saved by name.
  ASSERT_EQ(doc->get_Name(&b), S_OK);
  EXPECT_EQ(take(b), u"Drawing1.dwg");
  ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 0);
  // A drawing opened by name: its full path, folder and title.
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  Ref<IOrvaDocument> opened;
  const std::u16string full = win::utf8ToUtf16((m_dir / "plan.dwg").string());
  ASSERT_EQ(docs->Open(Bstr(full), VARIANT_TRUE, &opened), S_OK);
  ASSERT_EQ(opened->get_FullName(&b), S_OK);
  EXPECT_EQ(take(b), full);
  ASSERT_EQ(opened->get_Path(&b), S_OK);
  EXPECT_EQ(take(b), win::utf8ToUtf16(m_dir.string()));
  ASSERT_EQ(opened->get_ReadOnly(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // The spaces are cached; every other collection is new on each request.
  Ref<IOrvaModelSpace> ms1, ms2;
  ASSERT_EQ(opened->get_ModelSpace(&ms1), S_OK);
  ASSERT_EQ(opened->get_ModelSpace(&ms2), S_OK);
  EXPECT_EQ(ms1.p, ms2.p);
  int32_t count = 0;
  ASSERT_EQ(ms1->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
  Ref<IOrvaLayers> layers;
  ASSERT_EQ(opened->get_Layers(&layers), S_OK);  // the layers of the opened drawing
  int32_t layerCount = 0;
  ASSERT_EQ(layers->get_Count(&layerCount), S_OK);
  EXPECT_GE(layerCount, 1);
  EXPECT_EQ(opened->get_Layers(nullptr), E_POINTER);
  Ref<IOrvaLayouts> layouts, again;
  ASSERT_EQ(opened->get_Layouts(&layouts), S_OK);
  ASSERT_EQ(opened->get_Layouts(&again), S_OK);
  EXPECT_NE(layouts.p, again.p);
  int32_t layoutCount = 0;
  ASSERT_EQ(layouts->get_Count(&layoutCount), S_OK);
  EXPECT_GE(layoutCount, 2);
  // ActiveSpace: 2 is refused and changes nothing.
  PMSpace space = vovPaperSpace;
  ASSERT_EQ(opened->get_ActiveSpace(&space), S_OK);
  EXPECT_EQ(space, vovModelSpace);
  EXPECT_EQ(opened->put_ActiveSpace(PMSpace(2)), E_INVALIDARG);
  ASSERT_EQ(opened->get_ActiveSpace(&space), S_OK);
  EXPECT_EQ(space, vovModelSpace);
  ASSERT_EQ(opened->get_MSpace(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(opened->put_MSpace(VARIANT_TRUE), E_FAIL);  // no paper-space viewport while the model tab is on
  // The elevations are one variable.
  ASSERT_EQ(opened->put_ElevationModelSpace(2.5), S_OK);
  double elevation = 0;
  ASSERT_EQ(opened->get_ElevationPaperSpace(&elevation), S_OK);
  EXPECT_EQ(elevation, 2.5);
  // Limits: LIMMIN then LIMMAX, z 0.
  Ref<IOrvaPoints> limits;
  Ref<IOrvaPoints> given;
  {
    ATL::CComObject<CAutoPoints>* pts = nullptr;
    ATL::CComObject<CAutoPoints>::CreateInstance(&pts);
    pts->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&given.p));
    IOrvaPoint* p = nullptr;
    given->Add(-1, -2, 9, 0, &p), p->Release();
    given->Add(30, 20, 9, 0, &p), p->Release();
  }
  ASSERT_EQ(opened->put_Limits(given), S_OK);
  ASSERT_EQ(opened->get_Limits(&limits), S_OK);
  ASSERT_EQ(limits->get_Count(&count), S_OK);
  ASSERT_EQ(count, 2);
  const double want[2][3] = {{-1, -2, 0}, {30, 20, 0}};
  for (int i = 0; i < 2; ++i) {
    Ref<IOrvaPoint> p;
    ASSERT_EQ(limits->Item(i, &p), S_OK);
    double x, y, z;
    p->get_x(&x), p->get_y(&y), p->get_z(&z);
    EXPECT_EQ(x, want[i][0]);
    EXPECT_EQ(y, want[i][1]);
    EXPECT_EQ(z, want[i][2]);
  }
  // SnapOn writes SNAPMODE of the active drawing.
  ASSERT_EQ(opened->put_SnapOn(VARIANT_TRUE), S_OK);
  sds_resbuf rb{};
  sds_getvar(u"SNAPMODE", &rb);
  EXPECT_EQ(rb.resval.rint, 1);
  ASSERT_EQ(opened->get_SnapOn(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  // Parent: the documents collection; Application: the host's.
  Ref<IOrvaDocuments> parent;
  ASSERT_EQ(opened->get_Parent(&parent), S_OK);
  ASSERT_EQ(parent->get_Count(&count), S_OK);
  EXPECT_EQ(count, 1);
}

TEST_F(Documents, OperationsOnTheDrawing) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  const OdDbObjectId line = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0));
  // Export: a name without dots and an extension of the table.
  EXPECT_EQ(doc->Export(Bstr(u"plan.b"), Bstr(u"pdf"), nullptr), E_INVALIDARG);
  EXPECT_EQ(doc->Export(Bstr(u"plan"), Bstr(u"DXF"), nullptr), E_INVALIDARG);
  EXPECT_EQ(doc->Export(Bstr(u""), Bstr(u"pdf"), nullptr), E_INVALIDARG);
  ASSERT_EQ(doc->Export(Bstr(u"plan"), Bstr(u"pdf"), nullptr), S_OK);
  ASSERT_FALSE(host()->exports().empty());
  EXPECT_EQ(host()->exports().back().path, u"plan.pdf");
  EXPECT_EQ(host()->exports().back().code, 3);
  EXPECT_EQ(host()->exports().back().entities, -1);  // the whole drawing
  {
    std::ifstream pdf(m_dir / "plan.pdf", std::ios::binary);
    char head[5] = {};
    pdf.read(head, 4);
    EXPECT_EQ(std::string(head), "%PDF");
  }
  // SaveAs: the version code stays in the document manager, the output format comes back.
  ASSERT_EQ(doc->SaveAs(Bstr(u"a.dxf"), vovVersionR2000), S_OK);
  EXPECT_EQ(orvaDocManager()->saveVersion, 23);
  EXPECT_EQ(host()->m_outputFormat, 0);
  {
    std::ifstream dxf(m_dir / "a.dxf");
    std::string first;
    std::getline(dxf, first);
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_EQ(odDbReadFile(OdString(win::utf8ToUtf16((m_dir / "a.dxf").string()).c_str()))->getModelSpaceId().isNull(),
              false);
  }
  EXPECT_EQ(doc->SaveAs(Bstr(u"a.txt"), vovVersionR2004), E_INVALIDARG);
  EXPECT_EQ(orvaDocManager()->saveVersion, 25);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "a.txt"));
  EXPECT_EQ(doc->SaveAs(Bstr(u""), vovVersionR2004), E_INVALIDARG);
  // Regen, print, shape files.
  EXPECT_EQ(doc->Regen(WhichViewport(2)), E_INVALIDARG);
  ASSERT_EQ(doc->Regen(vovAllViewports), S_OK);
  EXPECT_EQ(host()->regenCount(), 1);
  EXPECT_EQ(doc->PrintDrawing(0), E_INVALIDARG);
  const int32_t prints = ovhost::printCount();
  ASSERT_EQ(doc->PrintDrawing(2), S_OK);
  EXPECT_EQ(ovhost::printCount(), prints + 2);
  EXPECT_EQ(doc->LoadShapeFile(Bstr(u"")), E_INVALIDARG);
  // HandleToObject: an entity's wrapper; no object E_FAIL; an object that is no entity E_INVALIDARG.
  Ref<IDispatch> wrapper;
  ASSERT_EQ(doc->HandleToObject(Bstr(std::u16string(line.getHandle().ascii().c_str())), &wrapper), S_OK);
  Ref<IOrvaLine> asLine;
  EXPECT_EQ(wrapper->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&asLine.p)), S_OK);
  Ref<IDispatch> none;
  EXPECT_EQ(doc->HandleToObject(Bstr(u"FFFFFF"), &none), E_FAIL);
  const std::u16string table(host()->database()->getLayerTableId().getHandle().ascii().c_str());
  EXPECT_EQ(doc->HandleToObject(Bstr(table), &none), E_INVALIDARG);
  EXPECT_EQ(doc->HandleToObject(Bstr(u"zz"), &none), E_FAIL);
  // Import of a DXF: the document writes DXF from then on; the reference lies in model space.
  Ref<IOrvaPoint> at;
  at.p = point(100, 50, 0);
  EXPECT_EQ(doc->Import(Bstr(u"a.txt"), at, 1.0), E_INVALIDARG);
  const std::u16string dxf = win::utf8ToUtf16((m_dir / "a.dxf").string());
  ASSERT_EQ(doc->Import(Bstr(dxf), at, 2.0), S_OK);
  EXPECT_EQ(host()->m_outputFormat, 1);
  OdDbObjectId blockId;
  {
    OdDbDatabase* db = host()->database();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForRead);
    int refs = 0;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->entity());
      if (!ref) continue;
      ++refs;
      EXPECT_EQ(ref->position(), OdGePoint3d(100, 50, 0));
      EXPECT_EQ(ref->scaleFactors().sx, 2.0);
      blockId = ref->blockTableRecord();
    }
    EXPECT_EQ(refs, 1);
  }
  // A second import uses the block already there.
  ASSERT_EQ(doc->Import(Bstr(dxf), nullptr, 1.0), S_OK);
  Ref<IOrvaModelSpace> ms;
  doc->get_ModelSpace(&ms);
  int32_t count = 0;
  ms->get_Count(&count);
  EXPECT_EQ(count, 3);
  // Close with a file name: saved as <name>.dwg in the current folder, then closed.
  ASSERT_EQ(doc->Save(), S_OK);
  ASSERT_EQ(doc->Close(VARIANT_TRUE, Bstr(u"plan")), S_OK);
  ovhost::runPostedCommands();
  EXPECT_TRUE(std::filesystem::exists(m_dir / "plan.dwg"));
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 0);
  // A member of a closed drawing's object fails instead of reaching the gone document.
  BSTR name = nullptr;
  EXPECT_EQ(doc->get_Name(&name), E_FAIL);
}

// A plug-in's entity whose DXF writing fails.
class AutoDxfFailing : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(AutoDxfFailing);

public:
  void dxfOutFields(OdDbDxfFiler* filer) const override {
    OdDbEntity::dxfOutFields(filer);
    throw OdError(eNotApplicable, OdString(u"no DXF form"));
  }
};
ODRX_DXF_DEFINE_MEMBERS(AutoDxfFailing, OdDbEntity, DBOBJECT_CONSTR, OdDb::kDHL_CURRENT, OdDb::kMRelease0, 1,
                        u"ORVA_AUTO_DXF_FAILING", u"OrvaAutomationTests")

// SaveAs and Save to a .dxf name fail whole on an entity that cannot be written: E_FAIL, the host's line
// naming the entity, the file saved before as it was, the drawing still unsaved and of its name.
TEST_F(Documents, ASaveToDxfThatCannotWriteAnEntityFailsWhole) {
  if (!AutoDxfFailing::desc()) AutoDxfFailing::rxInit();
  Ref<IOrvaDocument> doc;
  doc.p = active();
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  const std::u16string file = win::utf8ToUtf16((m_dir / "plan.dxf").string());
  ASSERT_EQ(doc->SaveAs(Bstr(file), vovVersionR2007), S_OK);
  auto contents = [&] {
    std::ifstream in(m_dir / "plan.dxf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string saved = contents();
  ASSERT_FALSE(saved.empty());
  OdDbObjectId failing;
  {
    OdDbDatabase* db = host()->database();
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<AutoDxfFailing> e = AutoDxfFailing::createObject();
    e->setDatabaseDefaults(db);
    failing = ms->appendOdDbEntity(e);
  }
  const std::string named = "Entity " + win::utf16ToUtf8(failing.getHandle().ascii().c_str()) +
                            " (ORVA_AUTO_DXF_FAILING) could not be written: no DXF form";
  ovhost::clearOutput();
  EXPECT_EQ(doc->SaveAs(Bstr(file), vovVersionR2007), E_FAIL);
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find(named), std::string::npos) << win::utf16ToUtf8(ovhost::output());
  EXPECT_EQ(contents(), saved);
  VARIANT_BOOL flag = VARIANT_TRUE;
  ASSERT_EQ(doc->get_Saved(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  BSTR b = nullptr;
  ASSERT_EQ(doc->get_Name(&b), S_OK);
  EXPECT_EQ(take(b), u"Drawing1.dwg");
  // Save under the name: the same.
  ASSERT_EQ(doc->Close(VARIANT_TRUE, Bstr(file)), E_FAIL);
  EXPECT_EQ(contents(), saved);
  ASSERT_EQ(doc->get_Saved(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 1);
}

TEST_F(Documents, SystemVariables) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Var a, b;
  ASSERT_EQ(doc->GetVariable(Bstr(u"limmax"), &a.v), S_OK);
  ASSERT_EQ(doc->GetVariable(Bstr(u"LIMMAX"), &b.v), S_OK);
  ASSERT_EQ(a.v.vt, VT_DISPATCH);
  Ref<IOrvaPoint> p;
  a.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&p.p));
  double x = 0, z = 1;
  p->get_x(&x), p->get_z(&z);
  EXPECT_EQ(z, 0);  // a 2D point
  // A 2D point variable takes x and y of the point given.
  Ref<IOrvaPoint> q;
  q.p = point(40, 30, 7);
  Var pv;
  pv.v.vt = VT_DISPATCH;
  pv.v.pdispVal = q.p;
  q.p->AddRef();
  ASSERT_EQ(doc->SetVariable(Bstr(u"LIMMAX"), pv.v), S_OK);
  EXPECT_EQ(host()->database()->getLIMMAX(), OdGePoint2d(40, 30));
  // An external reference's records, as a loaded xref brings them: never current.
  {
    OdDbDatabase* d = host()->database();
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(u"X|WALLS");
    OdDbSymbolTablePtr(d->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(layer);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(u"X|DASHED");
    OdDbSymbolTablePtr(d->getLinetypeTableId().safeOpenObject(OdDb::kForWrite))->add(linetype);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(u"X|NOTES");
    OdDbSymbolTablePtr(d->getTextStyleTableId().safeOpenObject(OdDb::kForWrite))->add(style);
  }
  // Conversions by the variable's type; a value that does not convert writes nothing.
  const struct {
    const char16_t* name;
    VARTYPE vt;
    const char16_t* text;
    double number;
    HRESULT hr;
  } cases[] = {
      {u"ELEVATION", VT_BSTR, u"2.5", 0, S_OK},
      {u"ELEVATION", VT_BSTR, u"high", 0, DISP_E_TYPEMISMATCH},
      {u"ELEVATION", VT_I4, nullptr, 4, S_OK},
      {u"LIMMAX", VT_R8, nullptr, 3, DISP_E_TYPEMISMATCH},  // a number is no point
      {u"CLAYER", VT_R8, nullptr, 0, S_OK},                 // text: the number's text ("0", the layer)
      {u"CLAYER", VT_BSTR, u"X|WALLS", 0, E_INVALIDARG},
      {u"celtype", VT_BSTR, u"X|DASHED", 0, E_INVALIDARG},
      {u"TEXTSTYLE", VT_BSTR, u"X|NOTES", 0, E_INVALIDARG},
      {u"NOSUCHVARIABLE", VT_R8, nullptr, 1, E_INVALIDARG},
      // A value outside the variable's range.
      {u"TEXTSIZE", VT_R8, nullptr, -5, E_INVALIDARG},
      {u"LTSCALE", VT_R8, nullptr, 0, E_INVALIDARG},
      {u"PDMODE", VT_I4, nullptr, 1000, E_INVALIDARG},
      {u"LUPREC", VT_I4, nullptr, 9, E_INVALIDARG},
      {u"PDMODE", VT_I4, nullptr, 66, S_OK},
  };
  const double textSize = host()->database()->getTEXTSIZE(), ltScale = host()->database()->getLTSCALE();
  const OdInt16 luPrec = host()->database()->getLUPREC();
  for (const auto& c : cases) {
    Var v;
    v.v.vt = c.vt;
    if (c.vt == VT_BSTR) v.v.bstrVal = SysAllocString(c.text);
    else if (c.vt == VT_I4) v.v.lVal = int32_t(c.number);
    else v.v.dblVal = c.number;
    EXPECT_EQ(doc->SetVariable(Bstr(c.name), v.v), c.hr) << win::utf16ToUtf8(c.name);
  }
  EXPECT_EQ(host()->database()->getELEVATION(), 4.0);
  EXPECT_EQ(host()->database()->getLIMMAX(), OdGePoint2d(40, 30));
  EXPECT_EQ(host()->database()->getTEXTSIZE(), textSize);
  EXPECT_EQ(host()->database()->getLTSCALE(), ltScale);
  EXPECT_EQ(host()->database()->getLUPREC(), luPrec);
  EXPECT_EQ(host()->database()->getPDMODE(), 66);
  for (OdDbObjectId current : {host()->database()->getCLAYER(), host()->database()->getCELTYPE(),
                               host()->database()->getTEXTSTYLE()})
    EXPECT_FALSE(OdDbSymbolTableRecordPtr(current.safeOpenObject())->isDependent());
  Var e;
  ASSERT_EQ(doc->GetVariable(Bstr(u"elevation"), &e.v), S_OK);
  EXPECT_EQ(e.v.vt, VT_R8);
  EXPECT_EQ(e.v.dblVal, 4.0);
  // A descriptor's value routine sees the value after it is read and before it is written.
  OdSysVarDescPtr desc = odDbSysVarDesc(OdString(u"elevation"));
  ASSERT_FALSE(desc.isNull());
  static std::vector<int> directions;
  desc->m_valueRoutine = [](OdDbDatabase*, OdResBuf* value, int direction) {
    directions.push_back(direction);
    if (direction == 0) value->setDouble(value->getDouble() * 10);
  };
  Var routed;
  ASSERT_EQ(doc->GetVariable(Bstr(u"ELEVATION"), &routed.v), S_OK);
  EXPECT_EQ(routed.v.dblVal, 40.0);
  Var six;
  six.v.vt = VT_R8, six.v.dblVal = 6;
  ASSERT_EQ(doc->SetVariable(Bstr(u"ELEVATION"), six.v), S_OK);
  desc->m_valueRoutine = nullptr;
  EXPECT_EQ(directions, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(host()->database()->getELEVATION(), 6.0);
  Var r;
  EXPECT_EQ(doc->EvaluateLispExpression(Bstr(u"(+ 1 2)"), &r.v), E_NOTIMPL);
  EXPECT_EQ(doc->EvaluateLispExpression(Bstr(u"(+ 1 2)"), nullptr), E_POINTER);
}

TEST_F(Documents, LispVariables) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  auto set = [&](const char16_t* name, VARIANT v) { return doc->SetLispVariable(Bstr(name), v); };
  Var f;
  f.v.vt = VT_BOOL;
  f.v.boolVal = VARIANT_FALSE;
  ASSERT_EQ(set(u"flag", f.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(), u"(Setq flag  nil)");
  Var back;
  ASSERT_EQ(doc->GetLispVariable(Bstr(u"FLAG"), &back.v), S_OK);
  EXPECT_EQ(back.v.vt, VT_BOOL);
  EXPECT_EQ(back.v.boolVal, VARIANT_FALSE);
  f.v.boolVal = VARIANT_TRUE;
  ASSERT_EQ(set(u"flag", f.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(), u"(Setq flag  T)");
  Var i, d, s, date;
  i.v.vt = VT_I2, i.v.iVal = -7;
  d.v.vt = VT_R8, d.v.dblVal = 2.5;
  s.v.vt = VT_BSTR, s.v.bstrVal = SysAllocString(u"a\"b\\c");
  date.v.vt = VT_DATE, date.v.date = 1;
  ASSERT_EQ(set(u"n", i.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(), u"(Setq n  -7 )");
  ASSERT_EQ(set(u"r", d.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(), u"(Setq r  2.500000e+00 )");
  // A text's quotes and backslashes are escaped: the text stays one string.
  ASSERT_EQ(set(u"t", s.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(), u"(Setq t  \"a\\\"b\\\\c\" )");
  Var st;
  ASSERT_EQ(doc->GetLispVariable(Bstr(u"t"), &st.v), S_OK);
  EXPECT_EQ(str(st.v.bstrVal), u"a\"b\\c");
  EXPECT_EQ(set(u"when", date.v), E_INVALIDARG);
  // Names that are no plain symbol are refused; nothing reaches the host.
  const size_t assignments = orvaApp()->lispAssignments().size();
  for (const char16_t* bad : {u"", u"a b", u"x)(command \"ERASE\"", u"q'", u"semi;colon", u"line\nbreak", u"\"s\""})
    EXPECT_EQ(set(bad, i.v), E_INVALIDARG) << win::utf16ToUtf8(bad);
  EXPECT_EQ(orvaApp()->lispAssignments().size(), assignments);
  // A point: its three coordinates; a 2D point the host holds comes back with z 0.
  Ref<IOrvaPoint> p;
  p.p = point(1, 2, 3);
  Var pv;
  pv.v.vt = VT_DISPATCH;
  pv.v.pdispVal = p.p;
  p.p->AddRef();
  ASSERT_EQ(set(u"pt", pv.v), S_OK);
  EXPECT_EQ(orvaApp()->lispAssignments().back(),
            u"(Setq pt  '(1.000000e+00 2.000000e+00 3.000000e+00 ) )");
  sds_resbuf* flat = sds_newrb(RTPOINT);
  flat->resval.rpoint[0] = 5, flat->resval.rpoint[1] = 6, flat->resval.rpoint[2] = 99;
  orvaApp()->setLispVariable(nullptr, u"(Setq flat  '(5 6))", flat);
  Var fp;
  ASSERT_EQ(doc->GetLispVariable(Bstr(u"flat"), &fp.v), S_OK);
  Ref<IOrvaPoint> got;
  fp.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&got.p));
  double z = 1;
  got->get_z(&z);
  EXPECT_EQ(z, 0);
  Var missing;
  EXPECT_EQ(doc->GetLispVariable(Bstr(u"unset"), &missing.v), E_INVALIDARG);
  EXPECT_EQ(doc->GetLispVariable(Bstr(u""), &missing.v), E_INVALIDARG);
}

TEST_F(Documents, CollectionAndEnumerator) {
  orvaApp()->openDocumentFile(u"", false);
  orvaApp()->openDocumentFile(u"", false);
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  int32_t count = 0;
  ASSERT_EQ(docs->get_Count(&count), S_OK);
  ASSERT_EQ(count, 3);
  auto nameOf = [](IOrvaDocument* d) {
    BSTR b = nullptr;
    d->get_Name(&b);
    return take(b);
  };
  Var real;
  real.v.vt = VT_R8, real.v.dblVal = 2.0;
  Ref<IOrvaDocument> third;
  ASSERT_EQ(docs->Item(real.v, &third), S_OK);
  EXPECT_EQ(nameOf(third), u"Drawing3.dwg");
  // A text is a name, even of digits; a text by reference that reads as a number is a position.
  Var digits;
  digits.v.vt = VT_BSTR, digits.v.bstrVal = SysAllocString(u"1");
  Ref<IOrvaDocument> none;
  EXPECT_EQ(docs->Item(digits.v, &none), E_FAIL);
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BSTR | VT_BYREF;
  byRef.pbstrVal = &digits.v.bstrVal;
  Ref<IOrvaDocument> second;
  ASSERT_EQ(docs->Item(byRef, &second), S_OK);
  EXPECT_EQ(nameOf(second), u"Drawing2.dwg");
  Var byName;
  byName.v.vt = VT_BSTR, byName.v.bstrVal = SysAllocString(u"drawing1.DWG");
  Ref<IOrvaDocument> first;
  ASSERT_EQ(docs->Item(byName.v, &first), S_OK);
  EXPECT_EQ(nameOf(first), u"Drawing1.dwg");
  for (int32_t bad : {-1, 3}) {
    Var v;
    v.v.vt = VT_I4, v.v.lVal = bad;
    EXPECT_EQ(docs->Item(v.v, &none), E_INVALIDARG) << bad;
  }
  // Open: a missing path is refused before the host is asked; an open drawing too.
  EXPECT_EQ(docs->Open(Bstr(u"nowhere/x.dwg"), VARIANT_FALSE, &none), E_INVALIDARG);
  EXPECT_EQ(docs->Open(Bstr(u""), VARIANT_FALSE, &none), E_INVALIDARG);
  ASSERT_EQ(first->SaveAs(Bstr(u"kept.dwg"), vovVersionR2010), S_OK);
  Ref<IOrvaDocument> kept;
  ASSERT_EQ(docs->Open(Bstr(u"kept.dwg"), VARIANT_FALSE, &kept), S_OK);
  EXPECT_EQ(docs->Open(Bstr(u"kept.dwg"), VARIANT_FALSE, &none), E_INVALIDARG);
  Ref<IOrvaDocument> added;
  ASSERT_EQ(docs->Add(&added), S_OK);
  ASSERT_EQ(docs->get_Count(&count), S_OK);
  EXPECT_EQ(count, 5);
  // ActiveDocument: the new drawing, then the one put by its FullName.
  Ref<IOrvaDocument> current;
  ASSERT_EQ(m_app->get_ActiveDocument(&current), S_OK);
  EXPECT_EQ(current.p, added.p);
  ASSERT_EQ(m_app->put_ActiveDocument(kept), S_OK);
  VARIANT_BOOL isActive = 0;
  ASSERT_EQ(kept->get_Active(&isActive), S_OK);
  EXPECT_EQ(isActive, VARIANT_TRUE);
  ASSERT_EQ(added->get_Active(&isActive), S_OK);
  EXPECT_EQ(isActive, VARIANT_FALSE);
  EXPECT_EQ(m_app->put_ActiveDocument(nullptr), E_POINTER);
  // The enumerator: Next in order, Skip to the end, Clone where it stands.
  Ref<IUnknown> unk;
  ASSERT_EQ(docs->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
  VARIANT items[2];
  ULONG fetched = 0;
  ASSERT_EQ(e->Next(1, items, &fetched), S_OK);
  VariantClear(&items[0]);
  Ref<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  ASSERT_EQ(clone->Next(1, items, &fetched), S_OK);
  Ref<IOrvaDocument> fromClone;
  items[0].pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaDocument), reinterpret_cast<void**>(&fromClone.p));
  EXPECT_EQ(nameOf(fromClone), u"Drawing2.dwg");
  VariantClear(&items[0]);
  EXPECT_EQ(e->Skip(10), S_FALSE);
  EXPECT_EQ(e->Next(2, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  // SaveAll and CloseAll.
  ASSERT_EQ(docs->SaveAll(), S_OK);
  ASSERT_EQ(docs->CloseAll(VARIANT_FALSE), S_OK);
  ASSERT_EQ(docs->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  Ref<IOrvaDocument> gone;
  EXPECT_EQ(m_app->get_ActiveDocument(&gone), E_ACCESSDENIED);
}

// The wrappers a client still holds when their document closes let go of it: each answers its error,
// none reaches into the closed drawing.
TEST_F(Documents, WrappersOfAClosedDocumentAnswerAnError) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  const OdDbObjectId id = addLine(OdGePoint3d(100000, -5, 0), OdGePoint3d(100010, -5, 0));
  Ref<IDispatch> item;
  ASSERT_EQ(doc->HandleToObject(Bstr(std::u16string(id.getHandle().ascii().c_str())), &item.p), S_OK);
  Ref<IOrvaEntity> line;
  ASSERT_EQ(item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&line.p)), S_OK);
  BSTR b = nullptr;
  ASSERT_EQ(line->get_Handle(&b), S_OK);
  EXPECT_EQ(take(b), std::u16string(id.getHandle().ascii().c_str()));
  // Another drawing may take the closed one's memory: the wrapper still reaches nothing.
  Ref<IOrvaDocument> other;
  closeAndOpenAnother(doc.p, other);
  if (HasFatalFailure()) return;
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(line->get_Layer(&b), E_FAIL);
  EXPECT_EQ(line->get_Handle(&b), E_FAIL);
  EXPECT_EQ(line->put_Layer(Bstr(u"0")), E_FAIL);
  EXPECT_EQ(line->Highlight(VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(line->Delete(), E_FAIL);
  Ref<IOrvaDocument> owner;
  EXPECT_EQ(line->get_Document(&owner.p), E_FAIL);
  EXPECT_EQ(owner.p, nullptr);
}

// The collections, preferences and utility a client still holds when their document closes answer
// E_FAIL: each held the drawing's document, gone by then, and reached into freed memory (a crash). A
// record's wrapper, which lets go of its record then, said S_OK to a name it could not read or set.
TEST_F(Documents, CollectionsOfAClosedDocumentAnswerAnError) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Ref<IOrvaLayers> layers;
  Ref<IOrvaBlocks> blocks;
  Ref<IOrvaLayouts> layouts;
  Ref<IOrvaGroups> groups;
  Ref<IOrvaDictionaries> dictionaries;
  Ref<IOrvaPlotConfigurations> setups;
  Ref<IOrvaDimensionStyles> styles;
  Ref<IOrvaDocumentPreferences> preferences;
  Ref<IOrvaUtility> utility;
  ASSERT_EQ(doc->get_Layers(&layers), S_OK);
  ASSERT_EQ(doc->get_Blocks(&blocks), S_OK);
  ASSERT_EQ(doc->get_Layouts(&layouts), S_OK);
  ASSERT_EQ(doc->get_Groups(&groups), S_OK);
  ASSERT_EQ(doc->get_Dictionaries(&dictionaries), S_OK);
  ASSERT_EQ(doc->get_PlotConfigurations(&setups), S_OK);
  ASSERT_EQ(doc->get_DimensionStyles(&styles), S_OK);
  ASSERT_EQ(doc->get_Preferences(&preferences), S_OK);
  ASSERT_EQ(doc->get_Utility(&utility), S_OK);
  Ref<IOrvaLayer> zero;
  {
    Var byName;
    byName.v.vt = VT_BSTR;
    byName.v.bstrVal = SysAllocString(u"0");
    ASSERT_EQ(layers->Item(byName.v, &zero), S_OK);
  }
  // An insert's attributes, the collection held on without its insert.
  Ref<IOrvaAttributes> attributes;
  {
    OdDbDatabase* db = host()->database();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"TAG");
    OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(block->objectId());
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(insert.get());
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    attribute->setTag(u"MARK");
    attribute->setTextString(u"1");
    insert->appendAttribute(attribute);
    ATL::CComObject<CAutoAttributes>* w = nullptr;
    ASSERT_EQ(ATL::CComObject<CAutoAttributes>::CreateInstance(&w), S_OK);
    w->AddRef();
    ASSERT_EQ(w->Init(host(), nullptr, OdDbObjectPtr(insert.get())), S_OK);
    attributes.p = w;
    int32_t count = 0;
    ASSERT_EQ(attributes->get_Count(&count), S_OK);
    ASSERT_EQ(count, 1);
  }
  Ref<IOrvaDocument> other;
  closeAndOpenAnother(doc.p, other);
  if (HasFatalFailure()) return;
  int32_t n = -1;
  Var first;
  first.v.vt = VT_I4;
  first.v.lVal = 0;
  const struct {
    const char* what;
    std::function<HRESULT()> call;
  } cases[] = {
      {"Layers.Count", [&] { return layers->get_Count(&n); }},
      {"Layers.Add", [&] { Ref<IOrvaLayer> l; return layers->Add(Bstr(u"BARS"), &l); }},
      {"Layers.Parent", [&] { Ref<IOrvaDocument> d; return layers->get_Parent(&d); }},
      {"Blocks.Item", [&] { Ref<IOrvaBlock> b; return blocks->Item(first.v, &b); }},
      {"Layouts.Add", [&] { Ref<IOrvaLayout> l; return layouts->Add(Bstr(u"Plan"), &l); }},
      {"Groups.Add", [&] { Ref<IOrvaGroup> g; return groups->Add(Bstr(u"Stirrups"), &g); }},
      {"Dictionaries.Count", [&] { return dictionaries->get_Count(&n); }},
      {"PlotConfigurations.Add", [&] { Ref<IOrvaPlotConfiguration> p; return setups->Add(Bstr(u"A1"), &p); }},
      {"DimensionStyles.Add", [&] { Ref<IOrvaDimensionStyle> d; return styles->Add(Bstr(u"Rebar"), &d); }},
      {"Preferences.Parent", [&] { Ref<IOrvaDocument> d; return preferences->get_Parent(&d); }},
      {"Utility.Parent", [&] { Ref<IOrvaDocument> d; return utility->get_Parent(&d); }},
      {"Utility.ConvertUnit", [&] { double x = 0; return utility->ConvertUnit(1, Bstr(u"m"), Bstr(u"mm"), &x); }},
      {"Layer.Name", [&] { Bstr b; return zero->get_Name(&b.b); }},
      {"Layer.Name put", [&] { return zero->put_Name(Bstr(u"BARS")); }},
      {"Attributes.Count", [&] { return attributes->get_Count(&n); }},
      {"Attributes.Item", [&] { Ref<IOrvaAttribute> a; return attributes->Item(first.v, &a); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.call(), E_FAIL) << c.what;
  // Nothing reached the drawing open now.
  Ref<IOrvaLayers> now;
  ASSERT_EQ(other->get_Layers(&now), S_OK);
  Ref<IOrvaLayer> bars;
  Bstr name(u"BARS");
  Var byName;
  byName.v.vt = VT_BSTR;
  byName.v.bstrVal = SysAllocString(name.b);
  EXPECT_EQ(now->Item(byName.v, &bars), E_FAIL);
}

TEST_F(Documents, PreferenceRanges) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Ref<IOrvaDocumentPreferences> prefs;
  ASSERT_EQ(doc->get_Preferences(&prefs), S_OK);
  EXPECT_EQ(prefs->put_RenderSmoothness(0.005), E_INVALIDARG);
  EXPECT_EQ(prefs->put_RenderSmoothness(10.5), E_INVALIDARG);
  EXPECT_EQ(prefs->put_RenderSmoothness(10), S_OK);
  double smooth = 0;
  ASSERT_EQ(prefs->get_RenderSmoothness(&smooth), S_OK);
  EXPECT_EQ(smooth, 10);
  EXPECT_EQ(prefs->put_MaxActiveViewports(1), E_INVALIDARG);
  EXPECT_EQ(prefs->put_MaxActiveViewports(49), E_INVALIDARG);
  EXPECT_EQ(prefs->put_ContourLinesPerSurface(2048), E_INVALIDARG);
  ASSERT_EQ(prefs->put_ContourLinesPerSurface(12), S_OK);
  int32_t lines = 0;
  ASSERT_EQ(prefs->get_ContourLinesPerSurface(&lines), S_OK);
  EXPECT_EQ(lines, 12);
  // OSMODE has 16 bits: a mode past them is refused, the mode kept.
  ASSERT_EQ(prefs->put_ObjectSnapMode(ObjectSnapMode(37)), S_OK);
  EXPECT_EQ(prefs->put_ObjectSnapMode(ObjectSnapMode(70000)), E_INVALIDARG);
  ObjectSnapMode snap = ObjectSnapMode(0);
  ASSERT_EQ(prefs->get_ObjectSnapMode(&snap), S_OK);
  EXPECT_EQ(int32_t(snap), 37);
  ASSERT_EQ(prefs->put_SolidFill(VARIANT_FALSE), S_OK);
  VARIANT_BOOL fill = VARIANT_TRUE;
  ASSERT_EQ(prefs->get_SolidFill(&fill), S_OK);
  EXPECT_EQ(fill, VARIANT_FALSE);
  ASSERT_EQ(prefs->put_SolidFill(1), S_OK);  // any value but True is False
  ASSERT_EQ(prefs->get_SolidFill(&fill), S_OK);
  EXPECT_EQ(fill, VARIANT_FALSE);
  Ref<IOrvaDocument> parent;
  ASSERT_EQ(prefs->get_Parent(&parent), S_OK);
  EXPECT_EQ(parent.p, doc.p);
}

TEST_F(Documents, EventsOfTheDocument) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Ref<IConnectionPoint> cp;
  DocSink sink;
  uint32_t cookie = 0;
  advise(doc.p, &sink, cp, cookie);
  run(u"SETVAR\nUSERI1\n3\nSAVEAS\nev.dwg\n");
  ASSERT_EQ(doc->SaveAs(Bstr(u"copy.dwg"), vovVersionR2010), S_OK);
  const std::vector<std::string> want = {"6 SETVAR", "7 SETVAR", "6 SAVEAS", "4 ev.dwg", "5 ev.dwg", "7 SAVEAS",
                                         "4 copy.dwg", "5 copy.dwg"};
  EXPECT_EQ(sink.heard, want);
  // BeginDocClose's Cancel keeps the drawing open.
  sink.cancel = true;
  sink.heard.clear();
  ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 1);
  EXPECT_EQ(sink.heard, std::vector<std::string>{"25 "});
  sink.cancel = false;
  ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  EXPECT_EQ(ovDocManagerPtr()->documentCount(), 0);
  cp->Unadvise(cookie);
}


// Arrays the tests hand to the selection members and to SetVariable.
template <class T>
VARIANT numberArray(VARTYPE type, std::initializer_list<T> values, int32_t low) {
  VARIANT v;
  VariantInit(&v);
  SAFEARRAYBOUND b{ULONG(values.size()), low};
  v.vt = VT_ARRAY | type;
  v.parray = SafeArrayCreate(type, 1, &b);
  int32_t i = low;
  for (T x : values) SafeArrayPutElement(v.parray, &i, &x), ++i;
  return v;
}
VARIANT shortArray(std::initializer_list<int16_t> values, int32_t low = 0) { return numberArray(VT_I2, values, low); }
VARIANT doubleArray(std::initializer_list<double> values, int32_t low = 0) { return numberArray(VT_R8, values, low); }
VARIANT variantArray(const std::vector<VARIANT>& values, int32_t low = 0) {
  VARIANT v;
  VariantInit(&v);
  SAFEARRAYBOUND b{ULONG(values.size()), low};
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = SafeArrayCreate(VT_VARIANT, 1, &b);
  int32_t i = low;
  for (const VARIANT& x : values) SafeArrayPutElement(v.parray, &i, const_cast<VARIANT*>(&x)), ++i;
  return v;
}
VARIANT textVariant(const char16_t* t) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(t);
  return v;
}

class Selections : public Documents {
protected:
  void SetUp() override {
    Documents::SetUp();
    m_doc = active();
    ASSERT_EQ(m_doc->get_SelectionSets(&m_sets), S_OK);
    inside = addLine(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0));
    crossing = addLine(OdGePoint3d(4, 0, 0), OdGePoint3d(10, 0, 0));
    outside = addLine(OdGePoint3d(20, 20, 0), OdGePoint3d(21, 21, 0));
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(30, 0, 0));
    c->setRadius(1);
    OdDbBlockTableRecordPtr ms = host()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    circle = ms->appendOdDbEntity(c.get());
  }
  void TearDown() override {
    m_sets.p->Release();
    m_sets.p = nullptr;
    m_doc->Release();
    Documents::TearDown();
  }
  IOrvaSelectionSet* newSet(const char16_t* name) {
    IOrvaSelectionSet* s = nullptr;
    EXPECT_EQ(m_sets->Add(Bstr(name), &s), S_OK);
    return s;
  }
  // The handles of a set's items, in order.
  std::vector<OdDbObjectId> ids(IOrvaSelectionSet* set) {
    std::vector<OdDbObjectId> out;
    int32_t n = 0;
    set->get_Count(&n);
    for (int32_t i = 0; i < n; ++i) {
      Ref<IDispatch> d;
      set->Item(i, &d);
      Ref<IOrvaEntity> e;
      d->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e.p));
      out.push_back(dynamic_cast<CAutoDbItem*>(e.p)->object()->objectId());
    }
    return out;
  }
  IDispatch* wrapper(const OdDbObjectId& id) {
    IDispatch* d = nullptr;
    m_doc->HandleToObject(Bstr(std::u16string(id.getHandle().ascii().c_str())), &d);
    return d;
  }
  // Adds one item to the set, or takes it out, as a client does: an array of one variant holding the object.
  static HRESULT addOne(IOrvaSelectionSet* set, IDispatch* item) {
    return withOne(set, item, &IOrvaSelectionSet::AddItems);
  }
  static HRESULT removeOne(IOrvaSelectionSet* set, IDispatch* item) {
    return withOne(set, item, &IOrvaSelectionSet::RemoveItems);
  }
  static HRESULT withOne(IOrvaSelectionSet* set, IDispatch* item,
                         HRESULT (STDMETHODCALLTYPE IOrvaSelectionSet::*member)(VARIANT)) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH, v.pdispVal = item;
    Var list;
    list.v = variantArray({v});
    return (set->*member)(list.v);
  }
  // A set's walk as For Each walks it: next gives the entity handed out, null at the end.
  class Walk {
  public:
    explicit Walk(IOrvaSelectionSet* set) {
      Ref<IUnknown> u;
      EXPECT_EQ(set->get__NewEnum(&u.p), S_OK);
      if (u.p) EXPECT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&m_items.p)), S_OK);
    }
    OdDbObjectId next() {
      Var v;
      if (!m_items.p || m_items->Next(1, &v.v, nullptr) != S_OK) return OdDbObjectId();
      Ref<IOrvaEntity> entity;
      EXPECT_EQ(v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
      return entity.p ? dynamic_cast<CAutoDbItem*>(entity.p)->object()->objectId() : OdDbObjectId();
    }

  private:
    Ref<IEnumVARIANT> m_items;
  };
  IOrvaDocument* m_doc = nullptr;
  Ref<IOrvaSelectionSets> m_sets;
  OdDbObjectId inside, crossing, outside, circle;
};

TEST_F(Selections, ModesCirclesAndFilters) {
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"modes");
  Var none;
  none.v.vt = VT_ERROR, none.v.scode = DISP_E_PARAMNOTFOUND;
  Ref<IOrvaPoint> centre, rim;
  centre.p = point(0, 0, 0);
  rim.p = point(3, 4, 0);
  // Modes Select does not take, and the two points the circle and window modes need.
  for (SelectionSetType t : {vovSelectionSetFence, vovSelectionSetCrossingPolygon, vovSelectionSetInsidePolygon,
                             vovSelectionSetOutsidePolygon})
    EXPECT_EQ(set->Select(t, centre, rim, none.v, none.v), E_INVALIDARG) << t;
  EXPECT_EQ(set->Select(vovSelectionSetCrossingCircle, centre, nullptr, none.v, none.v), E_INVALIDARG);
  EXPECT_EQ(set->Select(vovSelectionSetInsideWindow, nullptr, rim, none.v, none.v), E_INVALIDARG);
  // Circles of radius 5 (the distance from (0,0,0) to (3,4,0)).
  const struct {
    SelectionSetType type;
    std::vector<OdDbObjectId> want;
  } circles[] = {{vovSelectionSetInsideCircle, {inside}},
                 {vovSelectionSetCrossingCircle, {inside, crossing}},
                 {vovSelectionSetOutsideCircle, {outside, circle}}};
  for (const auto& c : circles) {
    ASSERT_EQ(set->Clear(), S_OK);
    ASSERT_EQ(set->Select(c.type, centre, rim, none.v, none.v), S_OK) << c.type;
    EXPECT_EQ(ids(set), c.want) << c.type;
  }
  // The automation's points are world points: under a moved and turned UCS the circles take the same.
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(OdGePoint3d(40, -25, 0), OdGeVector3d(0.6, 0.8, 0), OdGeVector3d(-0.8, 0.6, 0), OdGeVector3d::kZAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(ucs));
  for (const auto& c : circles) {
    ASSERT_EQ(set->Clear(), S_OK);
    EXPECT_EQ(set->Select(c.type, centre, rim, none.v, none.v), S_OK) << c.type;
    EXPECT_EQ(ids(set), c.want) << c.type << " under a UCS";
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  // Everything, then only the lines by their type (code 0, handed to the host as 5020).
  ASSERT_EQ(set->Clear(), S_OK);
  ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
  EXPECT_EQ(ids(set).size(), 4u);
  Var codes, values;
  codes.v = shortArray({0});
  values.v = variantArray({textVariant(u"LINE")});
  sds_resbuf* list = nullptr;
  ASSERT_EQ(autoFilterToResbuf(codes.v, values.v, &list), S_OK);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->restype, RTDXF0);
  EXPECT_EQ(std::u16string(list->resval.rstring), u"LINE");
  sds_relrb(list);
  ASSERT_EQ(set->Clear(), S_OK);
  ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, codes.v, values.v), S_OK);
  EXPECT_EQ(ids(set), (std::vector<OdDbObjectId>{inside, crossing, outside}));
  // A filter that does not convert selects nothing and says why.
  Var shortCodes, twoValues, radius, badRadius;
  shortCodes.v = shortArray({0}, 1);
  ASSERT_EQ(set->Clear(), S_OK);
  EXPECT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, shortCodes.v, values.v), E_INVALIDARG);
  VARIANT high;
  VariantInit(&high);
  high.vt = VT_BSTR, high.bstrVal = SysAllocString(u"high");
  radius.v = shortArray({40});
  badRadius.v = variantArray({high});
  VariantClear(&high);
  EXPECT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, radius.v, badRadius.v), DISP_E_TYPEMISMATCH);
  int32_t n = -1;
  set->get_Count(&n);
  EXPECT_EQ(n, 0);
  // Reals from any number: radius 1 as the text "1".
  VARIANT one = textVariant(u"1");
  Var oneValue;
  oneValue.v = variantArray({one});
  VariantClear(&one);
  ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, radius.v, oneValue.v), S_OK);
  EXPECT_EQ(ids(set), std::vector<OdDbObjectId>{circle});
  // A polygon needs two points at least.
  Ref<IOrvaPoints> one_point;
  ATL::CComObject<CAutoPoints>* pts = nullptr;
  ATL::CComObject<CAutoPoints>::CreateInstance(&pts);
  pts->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&one_point.p));
  Ref<IOrvaPoint> added;
  one_point->Add(0, 0, 0, 0, &added);
  EXPECT_EQ(set->SelectByPolygon(vovSelectionSetFence, one_point, none.v, none.v), E_INVALIDARG);
  Ref<IOrvaPoint> second;
  one_point->Add(15, 0, 0, 0, &second);
  ASSERT_EQ(set->Clear(), S_OK);
  EXPECT_EQ(set->SelectByPolygon(vovSelectionSetAll, one_point, none.v, none.v), E_INVALIDARG);
  ASSERT_EQ(set->SelectByPolygon(vovSelectionSetFence, one_point, none.v, none.v), S_OK);
  EXPECT_EQ(ids(set), (std::vector<OdDbObjectId>{inside, crossing}));
  // On the screen: the script's selection lines, filtered to lines.
  ASSERT_EQ(set->Clear(), S_OK);
  ovhost::scriptAppend(u"ALL\n\n", u"test");
  ASSERT_EQ(set->SelectOnScreen(codes.v, values.v), S_OK);
  EXPECT_EQ(ids(set), (std::vector<OdDbObjectId>{inside, crossing, outside}));
  ovhost::scriptAppend(u"\n", u"test");
  ASSERT_EQ(set->SelectOnScreen(none.v, none.v), S_OK);  // nothing selected: nothing changes
  EXPECT_EQ(ids(set).size(), 3u);
}

TEST_F(Selections, ItemsCommonValuesAndCopies) {
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"items");
  Ref<IDispatch> a, b;
  a.p = wrapper(inside);
  b.p = wrapper(crossing);
  VARIANT va, vb;
  VariantInit(&va), VariantInit(&vb);
  va.vt = vb.vt = VT_DISPATCH;
  va.pdispVal = a.p, vb.pdispVal = b.p;
  Var twice;
  twice.v = variantArray({va, va});
  ASSERT_EQ(set->AddItems(twice.v), S_OK);
  int32_t n = 0;
  set->get_Count(&n);
  EXPECT_EQ(n, 1);  // the same entity is held once
  Var both;
  both.v = variantArray({va, vb});
  ASSERT_EQ(set->AddItems(both.v), S_OK);
  set->get_Count(&n);
  EXPECT_EQ(n, 2);
  Var notArray;
  notArray.v.vt = VT_I4;
  EXPECT_EQ(set->AddItems(notArray.v), E_INVALIDARG);
  // Common values: the various answers.
  Ref<IOrvaEntity> eb;
  b->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&eb.p));
  ASSERT_EQ(eb->put_Visible(VARIANT_FALSE), S_OK);
  ASSERT_EQ(eb->put_Layer(Bstr(u"other")), S_OK);
  Ref<IOrvaColor> red;
  ASSERT_EQ(CAutoColor::create(int32_t((uint32_t(OdCmEntityColor::kByACI) << 24) | 1), &red), S_OK);
  ASSERT_EQ(eb->put_color(red), S_OK);
  VARIANT_BOOL visible = 0;
  ASSERT_EQ(set->get_Visible(&visible), S_OK);
  EXPECT_EQ(visible, -2);
  BSTR layer = nullptr;
  ASSERT_EQ(set->get_Layer(&layer), S_OK);
  EXPECT_EQ(take(layer), u"");
  Ref<IOrvaColor> colour;
  ASSERT_EQ(set->get_color(&colour), S_OK);
  int32_t packed = 0;
  colour->get_EntityColor(&packed);
  EXPECT_EQ(packed, int32_t((uint32_t(OdCmEntityColor::kByACI) << 24) | 0xFFFE));
  EXPECT_EQ(set->put_Layer(Bstr(u"")), E_INVALIDARG);
  ASSERT_EQ(set->put_Layer(Bstr(u"common")), S_OK);
  ASSERT_EQ(set->get_Layer(&layer), S_OK);
  EXPECT_EQ(take(layer), u"common");
  Ref<IDispatch> item;
  EXPECT_EQ(set->Item(2, &item), E_INVALIDARG);
  EXPECT_EQ(set->Item(-1, &item), E_INVALIDARG);
  // Mirror without copies: an empty internal set, the entities themselves mirrored.
  Ref<IOrvaPoint> p1, p2;
  p1.p = point(0, 0, 0);
  p2.p = point(0, 1, 0);
  Ref<IOrvaSelectionSet> mirrored;
  ASSERT_EQ(set->Mirror(p1, p2, VARIANT_FALSE, &mirrored), S_OK);
  BSTR name = nullptr;
  mirrored->get_Name(&name);
  EXPECT_EQ(take(name), u"_INTERNAL");
  mirrored->get_Count(&n);
  EXPECT_EQ(n, 0);
  {
    OdDbLinePtr line = inside.safeOpenObject();
    EXPECT_EQ(line->startPoint(), OdGePoint3d(-1, 0, 0));
  }
  Ref<IOrvaSelectionSet> copies;
  ASSERT_EQ(set->Mirror(p1, p2, VARIANT_TRUE, &copies), S_OK);
  copies->get_Count(&n);
  EXPECT_EQ(n, 2);
  Ref<IOrvaSelectionSet> copied;
  ASSERT_EQ(set->Copy(&copied), S_OK);
  copied->get_Count(&n);
  EXPECT_EQ(n, 2);
  // RemoveItems by identity, then Delete: erased, and the set stays in its collection, empty.
  Var onlyA;
  onlyA.v = variantArray({va});
  ASSERT_EQ(set->RemoveItems(onlyA.v), S_OK);
  EXPECT_EQ(ids(set), std::vector<OdDbObjectId>{crossing});
  ASSERT_EQ(set->Delete(), S_OK);
  set->get_Count(&n);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(crossing.isErased());
  EXPECT_FALSE(inside.isErased());
  m_sets->get_Count(&n);
  EXPECT_EQ(n, 1);
}

namespace {
// An entity that takes no transform at all (the kit's default for an entity class).
class Rigid : public OdDbEntity {
  ODRX_DECLARE_MEMBERS(Rigid);
};
}  // namespace
ODRX_CONS_DEFINE_MEMBERS(Rigid, OdDbEntity, DBOBJECT_CONSTR)

// A set's transform is each item's own call: an item that refuses stays as it was while the others move (as
// MOVE leaves it), the first refusal is the answer, and copies made before a refusal are erased again.
// A For Each over a set whose body takes items out of the set without erasing them (RemoveItems) hands
// out each item still in the set at its turn, once, in the set's order, and costs a few reads of the set a
// step: a step that met an item taken out read the whole set, so a body taking out the next item every step
// cost n²/2 reads. The bodies take out the item after the one handed, the two after it, one three further
// on, or the next one with the one after it deleted.
TEST_F(Selections, ALoopThatTakesItemsOutOfItsSetReadsAFewItemsAStep) {
  const int n = 2000;
  const struct {
    const char* what;
    std::vector<int> out;  // the items taken out, by their place after the one handed
    bool deleteSecond;     // the second of them is deleted instead
  } cases[] = {{"the next", {1}, false},
               {"the next two", {1, 2}, false},
               {"one three further on", {3}, false},
               {"the next, and the one after deleted", {1, 2}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < n; ++i) addLine(OdGePoint3d(i, 50, 0), OdGePoint3d(i, 51, 0));
    Ref<IOrvaSelectionSet> set;
    set.p = newSet(win::utf8ToUtf16(c.what).c_str());
    Var none;
    none.v.vt = VT_ERROR, none.v.scode = DISP_E_PARAMNOTFOUND;
    ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
    const std::vector<OdDbObjectId> listed = ids(set);
    ASSERT_GE(listed.size(), size_t(n));
    std::map<OdDbObjectId, size_t> placeOf;
    for (size_t k = 0; k < listed.size(); ++k) placeOf[listed[k]] = k;
    // What the loop should hand out: each item in the set at its turn.
    std::vector<bool> in(listed.size(), true);
    std::vector<OdDbObjectId> want;
    for (size_t k = 0; k < listed.size(); ++k) {
      if (!in[k]) continue;
      want.push_back(listed[k]);
      for (const int d : c.out)
        if (k + size_t(d) < listed.size()) in[k + size_t(d)] = false;
    }
    Ref<IUnknown> u;
    ASSERT_EQ(set->get__NewEnum(&u.p), S_OK);
    Ref<IEnumVARIANT> e;
    ASSERT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
    const auto* walk = dynamic_cast<CAutoEnumSelSetEnts*>(e.p);
    ASSERT_NE(walk, nullptr);
    std::vector<OdDbObjectId> handed;
    for (Var v; handed.size() <= listed.size() && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) {
      Ref<IOrvaEntity> entity;
      ASSERT_EQ(v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
      handed.push_back(dynamic_cast<CAutoDbItem*>(entity.p)->object()->objectId());
      const size_t k = placeOf[handed.back()];
      for (size_t j = 0; j < c.out.size(); ++j) {
        if (k + size_t(c.out[j]) >= listed.size()) continue;
        Ref<IDispatch> item;
        item.p = wrapper(listed[k + size_t(c.out[j])]);
        ASSERT_NE(item.p, nullptr);
        if (c.deleteSecond && j == 1) {
          Ref<IOrvaEntity> other;
          ASSERT_EQ(item->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&other.p)), S_OK);
          ASSERT_EQ(other->Delete(), S_OK);
          continue;
        }
        VARIANT one;
        VariantInit(&one);
        one.vt = VT_DISPATCH, one.pdispVal = item.p;
        Var list;
        list.v = variantArray({one});
        ASSERT_EQ(set->RemoveItems(list.v), S_OK);
      }
    }
    EXPECT_TRUE(handed == want) << handed.size() << " handed out, " << want.size() << " expected";
    EXPECT_LE(walk->cursor().reads(), 6 * listed.size()) << "for " << listed.size() << " items";
    // The drawing emptied for the next case, the items taken out too.
    ASSERT_EQ(set->Clear(), S_OK);
    ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
    ASSERT_EQ(set->Delete(), S_OK);
  }
}

// RemoveItems costs about the items it takes out, not a pass over the set: taking out n items one call at a
// time cost n²/2 item steps. Whatever the order (the first each time, the last, every other from the front
// then the rest, batches from the middle, the set's own wrapper or another one of the entity), the set keeps
// the others in their order, and a For Each taking out the next item each step costs a few steps a step.
TEST_F(Selections, RemoveItemsCostsTheItemsItTakesOut) {
  const int n = 3000;
  for (int i = 0; i < n; ++i) addLine(OdGePoint3d(i, 60, 0), OdGePoint3d(i, 61, 0));
  Var none;
  none.v.vt = VT_ERROR, none.v.scode = DISP_E_PARAMNOTFOUND;
  // The order of the removals, by place in the full set; each call takes out the places of one batch.
  const auto single = [](std::vector<size_t> order) {
    std::vector<std::vector<size_t>> batches;
    for (const size_t k : order) batches.push_back({k});
    return batches;
  };
  const auto upTo = [](size_t total) {
    std::vector<size_t> order(total);
    for (size_t k = 0; k < total; ++k) order[k] = k;
    return order;
  };
  size_t total = 0;
  {
    Ref<IOrvaSelectionSet> probe;
    probe.p = newSet(u"probe");
    ASSERT_EQ(probe->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
    total = ids(probe).size();
    ASSERT_GE(total, size_t(n));
  }
  std::vector<size_t> backwards = upTo(total), alternate;
  std::reverse(backwards.begin(), backwards.end());
  for (size_t k = 0; k < total; k += 2) alternate.push_back(k);
  for (size_t k = 1; k < total; k += 2) alternate.push_back(k);
  std::vector<std::vector<size_t>> middle;
  for (size_t from = total / 2, width = 7; from >= width; from -= width) {
    middle.push_back({});
    for (size_t k = from - width; k < from; ++k) middle.back().push_back(k);
  }
  const struct {
    const char* what;
    std::vector<std::vector<size_t>> batches;
    bool ownWrapper;  // the set's own item, else a wrapper made anew
  } cases[] = {{"the first each time", single(upTo(total)), true},
               {"the last each time", single(backwards), false},
               {"every other, then the rest", single(alternate), true},
               {"batches of seven from the middle down", middle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<IOrvaSelectionSet> set;
    set.p = newSet(win::utf8ToUtf16(c.what).c_str());
    ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
    std::vector<OdDbObjectId> left = ids(set);
    ASSERT_EQ(left.size(), total);
    const std::vector<OdDbObjectId> listed = left;
    std::vector<Ref<IDispatch>> items(total);
    for (size_t k = 0; k < total; ++k) {
      if (c.ownWrapper) set->Item(int32_t(k), &items[k].p);
      else items[k].p = wrapper(listed[k]);
      ASSERT_NE(items[k].p, nullptr);
    }
    const auto* held = dynamic_cast<CAutoSelectionSet*>(set.p);
    ASSERT_NE(held, nullptr);
    const uint64_t before = held->itemSteps();
    size_t removed = 0;
    for (size_t b = 0; b < c.batches.size(); ++b) {
      std::vector<VARIANT> batch;
      for (const size_t k : c.batches[b]) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH, v.pdispVal = items[k].p;
        batch.push_back(v);
        left.erase(std::find(left.begin(), left.end(), listed[k]));
      }
      Var list;
      list.v = variantArray(batch);
      ASSERT_EQ(set->RemoveItems(list.v), S_OK);
      removed += batch.size();
      int32_t count = -1;
      set->get_Count(&count);
      ASSERT_EQ(size_t(count), left.size());
      if (b % 400 == 0 || b + 1 == c.batches.size()) {
        ASSERT_TRUE(ids(set) == left) << "after " << removed;
      }
    }
    EXPECT_LE(held->itemSteps() - before, 4 * removed + 64) << removed << " taken out of " << total;
  }
  // A For Each taking out the item after the one it is handed.
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"walked");
  ASSERT_EQ(set->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), S_OK);
  const std::vector<OdDbObjectId> listed = ids(set);
  const auto* held = dynamic_cast<CAutoSelectionSet*>(set.p);
  const uint64_t before = held->itemSteps();
  Ref<IUnknown> u;
  ASSERT_EQ(set->get__NewEnum(&u.p), S_OK);
  Ref<IEnumVARIANT> e;
  ASSERT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
  size_t handed = 0;
  for (Var v; e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) {
    ASSERT_LT(2 * handed, listed.size());
    if (2 * handed + 1 < listed.size()) {
      Ref<IDispatch> next;
      next.p = wrapper(listed[2 * handed + 1]);
      ASSERT_EQ(removeOne(set, next.p), S_OK);
    }
    ++handed;
  }
  EXPECT_EQ(handed, (listed.size() + 1) / 2);
  EXPECT_LE(held->itemSteps() - before, 4 * listed.size());
  std::vector<OdDbObjectId> kept;
  for (size_t k = 0; k < listed.size(); k += 2) kept.push_back(listed[k]);
  EXPECT_TRUE(ids(set) == kept);
}

// A For Each whose body mixes erasing entities of the set, taking items out, putting some back and adding
// new ones hands out, at each step, the first item listed after the one handed out last that the set still
// holds and that was not erased since the walk began (one erased before it is handed out as before).
TEST_F(Selections, AWalkMixingErasesAndRemovalsHandsOutNoItemErasedSince) {
  std::mt19937 random(11);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const int n = 12 + int(random() % 20);
    std::vector<OdDbObjectId> lines;
    for (int i = 0; i < n; ++i) lines.push_back(addLine(OdGePoint3d(i, 70 + round, 0), OdGePoint3d(i, 71 + round, 0)));
    Ref<IOrvaSelectionSet> set;
    set.p = newSet(u"mixed");
    const auto addIds = [&](const std::vector<OdDbObjectId>& which) {
      std::vector<Ref<IDispatch>> wrappers(which.size());
      std::vector<VARIANT> items(which.size());
      for (size_t k = 0; k < which.size(); ++k) {
        wrappers[k].p = wrapper(which[k]);
        VariantInit(&items[k]);
        items[k].vt = VT_DISPATCH, items[k].pdispVal = wrappers[k].p;
      }
      Var array;
      array.v = variantArray(items);
      EXPECT_EQ(set->AddItems(array.v), S_OK);
    };
    const auto removeId = [&](const OdDbObjectId& id) {
      // The set's own wrapper when it holds the entity (an erased one has no other), else one made anew.
      Ref<IDispatch> w;
      const std::vector<OdDbObjectId> held = ids(set);
      if (const auto at = std::find(held.begin(), held.end(), id); at != held.end())
        set->Item(int32_t(at - held.begin()), &w.p);
      else
        w.p = wrapper(id);
      EXPECT_EQ(removeOne(set, w.p), S_OK);
    };
    const auto erase = [&](const OdDbObjectId& id) {
      Ref<IDispatch> w;
      w.p = wrapper(id);
      ASSERT_NE(w.p, nullptr);
      Ref<IOrvaEntity> e;
      ASSERT_EQ(w->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&e.p)), S_OK);
      EXPECT_EQ(e->Delete(), S_OK);
    };
    addIds(lines);
    for (int k = 0; k < 2; ++k)  // erased before the walk
      if (const OdDbObjectId& id = lines[random() % lines.size()]; !id.isErased()) erase(id);
    const std::vector<OdDbObjectId> listed = ids(set);
    std::vector<bool> wasErased;
    for (const OdDbObjectId& id : listed) wasErased.push_back(id.isErased());
    Ref<IUnknown> u;
    ASSERT_EQ(set->get__NewEnum(&u.p), S_OK);
    Ref<IEnumVARIANT> e;
    ASSERT_EQ(u->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
    size_t last = SIZE_MAX;  // the place in listed of the item handed out last
    std::vector<OdDbObjectId> removed;
    for (int step = 0; step <= 2 * n; ++step) {
      const std::vector<OdDbObjectId> held = ids(set);
      size_t want = last == SIZE_MAX ? 0 : last + 1;
      for (; want < listed.size(); ++want)
        if (std::find(held.begin(), held.end(), listed[want]) != held.end() &&
            (wasErased[want] || !listed[want].isErased()))
          break;
      Var v;
      const HRESULT hr = e->Next(1, &v.v, nullptr);
      if (want == listed.size()) {
        EXPECT_EQ(hr, S_FALSE);
        break;
      }
      ASSERT_EQ(hr, S_OK) << "step " << step;
      Ref<IOrvaEntity> entity;
      ASSERT_EQ(v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity.p)), S_OK);
      const OdDbObjectId got = dynamic_cast<CAutoDbItem*>(entity.p)->object()->objectId();
      ASSERT_EQ(got, listed[want]) << "step " << step << ": handed out place "
                                   << (std::find(listed.begin(), listed.end(), got) - listed.begin()) << ", erased "
                                   << got.isErased() << ", expected place " << want;
      last = want;
      // The body: one to three changes.
      for (int changes = 1 + int(random() % 3); changes > 0; --changes) {
        const OdDbObjectId some = listed[random() % listed.size()];
        switch (random() % 5) {
          case 0:
          case 1:
            removeId(some);
            if (!some.isErased()) removed.push_back(some);
            break;
          case 2:
            if (!some.isErased()) erase(some);
            break;
          case 3:
            addIds({addLine(OdGePoint3d(step, -5, 0), OdGePoint3d(step, -6, 0))});
            break;
          default:
            if (!removed.empty()) {
              const size_t k = random() % removed.size();
              if (!removed[k].isErased()) addIds({removed[k]});
              removed.erase(removed.begin() + std::ptrdiff_t(k));
            }
        }
      }
    }
    ASSERT_EQ(set->Clear(), S_OK);
  }
}

// An item found where the walk looks is handed out only when it is not gone: a set holding an entity of
// no drawing (which the walk cannot tell taken out, having no id to ask the set about) whose body takes it
// out and erases the item after it was handed that erased item, a place further on in the set.
TEST_F(Selections, AWalkHandsOutNoErasedItemFoundPastOneItCannotPlace) {
  const OdDbObjectId a = addLine(OdGePoint3d(0, 80, 0), OdGePoint3d(1, 80, 0));
  const OdDbObjectId c = addLine(OdGePoint3d(2, 80, 0), OdGePoint3d(3, 80, 0));
  const OdDbObjectId d = addLine(OdGePoint3d(4, 80, 0), OdGePoint3d(5, 80, 0));
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"placeless");
  auto* held = dynamic_cast<CAutoSelectionSet*>(set.p);
  ASSERT_NE(held, nullptr);
  OdDbLinePtr loose = OdDbLine::createObject();  // in no drawing
  OdDbObjectPtr object = loose;
  Ref<IDispatch> made;
  ASSERT_EQ(CreateAutoObject(host(), nullptr, object, &made.p), S_OK);
  IDispatch* nowhere = nullptr;  // as the set's members hand items over: queried for IDispatch
  ASSERT_EQ(made->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&nowhere)), S_OK);
  ASSERT_EQ(held->addItem(wrapper(a)), S_OK);
  ASSERT_EQ(held->addItem(nowhere), S_OK);
  ASSERT_EQ(held->addItem(wrapper(c)), S_OK);
  ASSERT_EQ(held->addItem(wrapper(d)), S_OK);
  Walk walk(set.p);
  EXPECT_EQ(walk.next(), a);
  Ref<IDispatch> second;
  ASSERT_EQ(set->Item(1, &second.p), S_OK);
  ASSERT_EQ(removeOne(set, second.p), S_OK);
  int32_t count = 0;
  ASSERT_EQ(set->get_Count(&count), S_OK);
  ASSERT_EQ(count, 3);
  {
    OdDbObjectPtr gone = c.safeOpenObject(OdDb::kForWrite);
    gone->erase(true);
  }
  EXPECT_EQ(walk.next(), d);
  EXPECT_TRUE(walk.next().isNull());
}

// An item erased before the walk, then brought back (an unerase, an undo of the erase, a redo of the
// append an undo took back) and erased again by the loop's body before the walk reaches it is erased since
// the walk began: it is not handed out, however it was erased before. Left erased, it is handed out as
// before. The walk knew only that it was erased when listed, and handed it out.
TEST_F(Selections, AWalkHandsOutNoItemBroughtBackAndErasedAgain) {
  OdDbDatabase* db = host()->database();
  const auto eraseAs = [](const OdDbObjectId& id, bool erasing) {
    OdDbObjectPtr object = id.safeOpenObject(OdDb::kForWrite, true);
    EXPECT_EQ(object->erase(erasing), eOk);
  };
  enum Way { kStaysErased, kUnerase, kUndo, kRedo };
  const struct {
    const char16_t* name;
    Way way;
  } cells[] = {{u"stays erased", kStaysErased}, {u"unerased", kUnerase}, {u"undone", kUndo}, {u"redone", kRedo}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(win::utf16ToUtf8(cell.name));
    db->startUndoRecord();
    const OdDbObjectId a = addLine(OdGePoint3d(0, 90, 0), OdGePoint3d(1, 90, 0));
    const OdDbObjectId c = addLine(OdGePoint3d(4, 90, 0), OdGePoint3d(5, 90, 0));
    db->startUndoRecord();
    const OdDbObjectId b = addLine(OdGePoint3d(2, 90, 0), OdGePoint3d(3, 90, 0));
    Ref<IOrvaSelectionSet> set;
    set.p = newSet(cell.name);
    for (const OdDbObjectId& id : {a, b, c}) {
      Ref<IDispatch> w;
      w.p = wrapper(id);
      ASSERT_EQ(addOne(set.p, w.p), S_OK);
    }
    db->startUndoRecord();
    if (cell.way == kRedo) db->undo();  // b's append taken back
    else eraseAs(b, true);
    ASSERT_TRUE(b.isErased());
    Walk walk(set.p);
    EXPECT_EQ(walk.next(), a);
    // The body brings b back and erases it again, both before the next step.
    if (cell.way != kStaysErased) {
      if (cell.way == kUnerase) eraseAs(b, false);
      else if (cell.way == kUndo) db->undo();
      else db->redo();
      ASSERT_FALSE(b.isErased());
      eraseAs(b, true);
      EXPECT_EQ(walk.next(), c) << "handed out the item erased again";
    } else {
      EXPECT_EQ(walk.next(), b);
      EXPECT_EQ(walk.next(), c);
    }
    EXPECT_TRUE(walk.next().isNull());
    EXPECT_EQ(set->Delete(), S_OK);
  }
}

TEST_F(Selections, TransformsAnswerTheFirstRefusal) {
  if (!Rigid::desc()) Rigid::rxInit();
  OdDbObjectId rigid;
  {
    OdDbBlockTableRecordPtr ms = host()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdSmartPtr<Rigid> made = Rigid::createObject();
    rigid = ms->appendOdDbEntity(made.get());
  }
  auto setOf = [&](const char16_t* name, std::vector<OdDbObjectId> members) {
    Ref<IOrvaSelectionSet> set;
    set.p = newSet(name);
    std::vector<Ref<IDispatch>> wrappers(members.size());
    std::vector<VARIANT> items(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
      wrappers[i].p = wrapper(members[i]);
      VariantInit(&items[i]);
      items[i].vt = VT_DISPATCH;
      items[i].pdispVal = wrappers[i].p;
    }
    Var array;
    array.v = variantArray(items);
    EXPECT_EQ(set->AddItems(array.v), S_OK);
    return set;
  };
  Ref<IOrvaSelectionSet> movable = setOf(u"movable", {inside, circle});
  Ref<IOrvaSelectionSet> withRigid = setOf(u"with rigid", {inside, circle, rigid});
  Ref<IOrvaPoint> origin, up;
  origin.p = point(0, 0, 0);
  up.p = point(0, 5, 0);
  ATL::CComObject<CAutoMatrix>* made = nullptr;
  ASSERT_EQ(ATL::CComObject<CAutoMatrix>::CreateInstance(&made), S_OK);
  made->Init(nullptr);
  Ref<IOrvaMatrix> stretch;
  made->QueryInterface(ORVA_UUIDOF(IOrvaMatrix), reinterpret_cast<void**>(&stretch.p));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) stretch->SetValue(r, c, r == c ? (r == 0 ? 2 : 1) : 0);  // twice as wide
  auto mirror = [&](VARIANT_BOOL copies) {
    return [&, copies](IOrvaSelectionSet* s) {
      Ref<IOrvaSelectionSet> out;
      const HRESULT hr = s->Mirror(origin, up, copies, &out.p);
      if (FAILED(hr)) {
        EXPECT_EQ(out.p, nullptr);
      }
      return hr;
    };
  };
  const struct Case {
    const char* what;
    IOrvaSelectionSet* set;
    std::function<HRESULT(IOrvaSelectionSet*)> op;
    HRESULT want;
    bool lineMoves, circleMoves;
  } cases[] = {
      {"Move", movable, [&](IOrvaSelectionSet* s) { return s->Move(origin, up); }, S_OK, true, true},
      {"Move, one item refuses", withRigid, [&](IOrvaSelectionSet* s) { return s->Move(origin, up); }, E_FAIL, true,
       true},
      {"Rotate, one item refuses", withRigid, [&](IOrvaSelectionSet* s) { return s->Rotate(origin, 1); }, E_FAIL,
       true, true},
      {"TransformBy a stretch the circle cannot take", movable, [&](IOrvaSelectionSet* s) { return s->TransformBy(stretch); },
       E_FAIL, true, false},
      {"Mirror in place, one item refuses", withRigid, mirror(VARIANT_FALSE), E_FAIL, true, true},
      {"Mirror to copies, one item refuses: no copy stays", withRigid, mirror(VARIANT_TRUE), E_FAIL, false, false},
      {"Move without a point", movable, [&](IOrvaSelectionSet* s) { return s->Move(nullptr, up); }, E_POINTER, false,
       false},
      {"ScaleEntity by 0", movable, [&](IOrvaSelectionSet* s) { return s->ScaleEntity(origin, 0); }, E_INVALIDARG,
       false, false},
      {"ScaleEntity by NaN", movable, [&](IOrvaSelectionSet* s) { return s->ScaleEntity(origin, std::nan("")); },
       E_INVALIDARG, false, false},
      {"Rotate3D about no axis", movable, [&](IOrvaSelectionSet* s) { return s->Rotate3D(up, up, 1); }, E_INVALIDARG,
       false, false},
  };
  OdDbDatabase* db = host()->database();
  auto count = [&] {
    int n = 0;
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++n;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdGePoint3d lineWas = OdDbLinePtr(inside.safeOpenObject())->startPoint();
    const OdGePoint3d circleWas = OdDbCirclePtr(circle.safeOpenObject())->center();
    const double radiusWas = OdDbCirclePtr(circle.safeOpenObject())->radius();
    const int entities = count();
    EXPECT_EQ(c.op(c.set), c.want);
    OdDbCirclePtr after = circle.safeOpenObject();
    EXPECT_EQ(OdDbLinePtr(inside.safeOpenObject())->startPoint() != lineWas, c.lineMoves);
    EXPECT_EQ(after->center() != circleWas || after->radius() != radiusWas, c.circleMoves);
    EXPECT_EQ(count(), entities);
  }
  // An item erased since it joined is no longer in the drawing: passed over.
  {
    OdDbObjectPtr gone = circle.safeOpenObject(OdDb::kForWrite);
    gone->erase(true);
  }
  const OdGePoint3d lineWas = OdDbLinePtr(inside.safeOpenObject())->startPoint();
  EXPECT_EQ(movable->Move(origin, up), S_OK);
  EXPECT_NE(OdDbLinePtr(inside.safeOpenObject())->startPoint(), lineWas);
  // A set of a closed document moves nothing and says so.
  Ref<IOrvaDocument> doc;
  doc.p = active();
  ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  EXPECT_EQ(movable->Move(origin, up), E_FAIL);
  EXPECT_EQ(movable->TransformBy(stretch), E_FAIL);
  Ref<IOrvaSelectionSet> copies;
  EXPECT_EQ(movable->Copy(&copies.p), E_FAIL);
}

// Export and WBlock work on the document's own drawing: a set whose entity was erased since it joined, or a
// set of another document, hands them nothing, so they write nothing and answer an error as for an empty set.
TEST_F(Selections, ExportAndWBlockTakeOnlyLiveEntitiesOfTheirDrawing) {
  COrvaDoc* mine = host();
  const OdDbObjectId doomed = addLine(OdGePoint3d(3000, 1000, 0), OdGePoint3d(3000, 1000, 800));
  Ref<IOrvaSelectionSet> gone;
  gone.p = newSet(u"gone");
  Ref<IDispatch> w;
  w.p = wrapper(doomed);
  ASSERT_EQ(addOne(gone, w), S_OK);
  OdDbEntityPtr(doomed.safeOpenObject(OdDb::kForWrite))->erase(true);
  // A second document, current now, with a set of its own line.
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  Ref<IOrvaDocument> second;
  ASSERT_EQ(docs->Add(&second), S_OK);
  const OdDbObjectId theirs = addLine(OdGePoint3d(3000, 1000, 0), OdGePoint3d(3000, 1000, 800));
  Ref<IOrvaSelectionSets> theirSets;
  ASSERT_EQ(second->get_SelectionSets(&theirSets), S_OK);
  Ref<IOrvaSelectionSet> elsewhere;
  ASSERT_EQ(theirSets->Add(Bstr(u"theirs"), &elsewhere), S_OK);
  Ref<IDispatch> theirLine;
  ASSERT_EQ(second->HandleToObject(Bstr(std::u16string(theirs.getHandle().ascii().c_str())), &theirLine.p), S_OK);
  ASSERT_EQ(addOne(elsewhere, theirLine), S_OK);
  Ref<IOrvaPoint> origin;
  origin.p = point(3000, 1000, 0);
  const struct {
    const char* what;
    IOrvaSelectionSet* set;
  } cases[] = {{"an entity erased since it joined", gone}, {"a set of another document", elsewhere}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t exports = mine->exports().size();
    std::filesystem::remove(m_dir / "part.dwg");
    EXPECT_EQ(m_doc->WBlock(Bstr(u"part.dwg"), c.set, origin), E_FAIL);
    EXPECT_FALSE(std::filesystem::exists(m_dir / "part.dwg"));
    EXPECT_EQ(m_doc->Export(Bstr(u"part"), Bstr(u"pdf"), c.set), E_FAIL);
    EXPECT_EQ(mine->exports().size(), exports);
  }
}

// The host selects in the current drawing: a set of a drawing that is not current selects nothing there and
// says so, and never takes (nor later erases) the current drawing's entities.
TEST_F(Selections, ASetOfADrawingNotCurrentTakesNoneOfTheCurrentOnes) {
  Ref<IOrvaSelectionSet> mine;
  mine.p = newSet(u"mine");
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  Ref<IOrvaDocument> second;
  ASSERT_EQ(docs->Add(&second), S_OK);
  const OdDbObjectId theirs = addLine(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0));
  Var none;
  none.v.vt = VT_ERROR, none.v.scode = DISP_E_PARAMNOTFOUND;
  Ref<IOrvaPoint> at;
  at.p = point(1.5, 0, 0);
  EXPECT_EQ(mine->Select(vovSelectionSetAll, nullptr, nullptr, none.v, none.v), E_FAIL);
  EXPECT_EQ(mine->SelectAtPoint(at, none.v, none.v), E_FAIL);
  ovhost::scriptAppend(u"ALL\n\n", u"test");
  mine->SelectOnScreen(none.v, none.v);
  int32_t n = -1;
  ASSERT_EQ(mine->get_Count(&n), S_OK);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(mine->Erase(), S_OK);
  EXPECT_FALSE(theirs.isErased());
}

TEST_F(Selections, CollectionActiveSetAndExport) {
  Ref<IOrvaSelectionSet> first, second;
  first.p = newSet(u"same");
  second.p = newSet(u"same");
  int32_t n = 0;
  m_sets->get_Count(&n);
  EXPECT_EQ(n, 2);
  Var byName;
  byName.v = textVariant(u"same");
  Ref<IOrvaSelectionSet> found;
  ASSERT_EQ(m_sets->Item(byName.v, &found), S_OK);
  EXPECT_EQ(found.p, first.p);
  Var other;
  other.v = textVariant(u"SAME");
  Ref<IOrvaSelectionSet> none;
  EXPECT_EQ(m_sets->Item(other.v, &none), E_FAIL);  // case counts
  Var position;
  position.v.vt = VT_R8, position.v.dblVal = 1;
  Ref<IOrvaSelectionSet> at1;
  ASSERT_EQ(m_sets->Item(position.v, &at1), S_OK);
  EXPECT_EQ(at1.p, second.p);
  // The cached collection, and the parent of a set.
  Ref<IOrvaSelectionSets> again, parent;
  ASSERT_EQ(m_doc->get_SelectionSets(&again), S_OK);
  EXPECT_EQ(again.p, m_sets.p);
  ASSERT_EQ(first->get_Parent(&parent), S_OK);
  EXPECT_EQ(parent.p, m_sets.p);
  // The active set mirrors the drawing's current selection both ways.
  host()->currentSelection() = {outside};
  Ref<IOrvaSelectionSet> active1, active2;
  ASSERT_EQ(m_doc->get_ActiveSelectionSet(&active1), S_OK);
  ASSERT_EQ(m_doc->get_ActiveSelectionSet(&active2), S_OK);
  EXPECT_NE(active1.p, active2.p);
  BSTR name = nullptr;
  active1->get_Name(&name);
  EXPECT_EQ(take(name), u"*ACTIVE");
  EXPECT_EQ(ids(active1), std::vector<OdDbObjectId>{outside});
  Ref<IDispatch> w;
  w.p = wrapper(circle);
  VARIANT vw;
  VariantInit(&vw);
  vw.vt = VT_DISPATCH, vw.pdispVal = w.p;
  Var list;
  list.v = variantArray({vw});
  ASSERT_EQ(active1->AddItems(list.v), S_OK);
  EXPECT_EQ(host()->currentSelection(), (std::vector<OdDbObjectId>{outside, circle}));
  // Export and WBlock of a set hand its entities to the host.
  ASSERT_EQ(m_doc->Export(Bstr(u"part"), Bstr(u"pdf"), active1), S_OK);
  EXPECT_EQ(host()->exports().back().entities, 2);
  EXPECT_EQ(m_doc->Export(Bstr(u"part"), Bstr(u"pdf"), first), E_FAIL);  // an empty set
  Ref<IOrvaPoint> origin;
  origin.p = point(5, 5, 0);
  EXPECT_EQ(m_doc->WBlock(Bstr(u"part.dwg"), nullptr, origin), E_INVALIDARG);
  ASSERT_EQ(m_doc->WBlock(Bstr(u"part.dwg"), active1, origin), S_OK);
  OdDbDatabasePtr part = odDbReadFile(OdString(win::utf8ToUtf16((m_dir / "part.dwg").string()).c_str()));
  OdDbBlockTableRecordPtr ms = part->getModelSpaceId().safeOpenObject();
  int entities = 0;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) ++entities;
  EXPECT_EQ(entities, 2);
  EXPECT_EQ(part->getINSBASE(), OdGePoint3d(5, 5, 0));
  // The enumerator of a set's items.
  Ref<IUnknown> unk;
  ASSERT_EQ(active1->get__NewEnum(&unk), S_OK);
  Ref<IEnumVARIANT> e;
  unk->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p));
  VARIANT items[3];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  for (ULONG i = 0; i < fetched; ++i) VariantClear(&items[i]);
}


TEST_F(Documents, UtilityAnswersAndConversions) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Ref<IOrvaUtility> u;
  ASSERT_EQ(doc->get_Utility(&u), S_OK);
  Ref<IOrvaUtility> other;
  ASSERT_EQ(doc->get_Utility(&other), S_OK);
  EXPECT_NE(u.p, other.p);  // a new object on every request
  auto coords = [](IOrvaPoint* p) {
    OdGePoint3d r;
    p->get_x(&r.x), p->get_y(&r.y), p->get_z(&r.z);
    return r;
  };
  // AngleFromXAxis: counter-clockwise in the plane, unsigned off it.
  const struct {
    OdGePoint3d to;
    double angle;
  } angles[] = {{{0, -1, 0}, 3 * M_PI / 2}, {{1, 1, 0}, M_PI / 4}, {{-1, 0, 1}, 3 * M_PI / 4}};
  Ref<IOrvaPoint> origin;
  origin.p = point(0, 0, 0);
  for (const auto& a : angles) {
    Ref<IOrvaPoint> to;
    to.p = point(a.to.x, a.to.y, a.to.z);
    double angle = 0;
    ASSERT_EQ(u->AngleFromXAxis(origin, to, &angle), S_OK);
    EXPECT_NEAR(angle, a.angle, 1e-12);
  }
  double angle = 0;
  Ref<IOrvaPoint> same;
  same.p = point(0, 0, 0);
  EXPECT_EQ(u->AngleFromXAxis(origin, same, &angle), E_INVALIDARG);
  EXPECT_EQ(u->AngleFromXAxis(origin, nullptr, &angle), E_INVALIDARG);
  // PolarPoint keeps z.
  Ref<IOrvaPoint> base, polar;
  base.p = point(1, 1, 5);
  ASSERT_EQ(u->PolarPoint(base, M_PI / 2, 2, &polar), S_OK);
  const OdGePoint3d pp = coords(polar);
  EXPECT_NEAR(pp.x, 1, 1e-12);
  EXPECT_NEAR(pp.y, 3, 1e-12);
  EXPECT_EQ(pp.z, 5);
  // Requests read the script's next lines; without a base point nothing is asked.
  ovhost::scriptAppend(u"3,4\nNo\n", u"test");
  Ref<IOrvaPoint> none, got;
  EXPECT_EQ(u->GetPoint(nullptr, Bstr(u"Point: "), &none), E_INVALIDARG);
  ASSERT_EQ(u->GetPoint(origin, Bstr(u"Point: "), &got), S_OK);
  EXPECT_EQ(coords(got), OdGePoint3d(3, 4, 0));
  // Keywords: a blank after each.
  EXPECT_EQ(u->InitializeUserInput(16, Var().v), E_INVALIDARG);
  EXPECT_EQ(u->InitializeUserInput(257, Var().v), E_INVALIDARG);
  Var words;
  words.v.vt = VT_ARRAY | VT_BSTR;
  words.v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  for (int32_t i = 0; i < 2; ++i) {
    BSTR w = SysAllocString(i ? u"No" : u"Yes");
    SafeArrayPutElement(words.v.parray, &i, w);
    SysFreeString(w);
  }
  // Named texts, holding shorts (read as texts, each would be taken for a pointer), or of two dimensions.
  Var shorts, square;
  shorts.v.vt = VT_ARRAY | VT_BSTR;
  shorts.v.parray = SafeArrayCreateVector(VT_I2, 0, 2);
  SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
  square.v.vt = VT_ARRAY | VT_BSTR;
  square.v.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
  EXPECT_EQ(u->InitializeUserInput(17, shorts.v), E_INVALIDARG);
  shorts.v.vt = VT_ARRAY | VT_I2;
  EXPECT_EQ(u->InitializeUserInput(17, square.v), E_INVALIDARG);
  ASSERT_EQ(u->InitializeUserInput(17, words.v), S_OK);
  BSTR keyword = nullptr;
  ASSERT_EQ(u->GetKeyword(Bstr(u"Sure? [Yes/No]: "), &keyword), S_OK);
  EXPECT_EQ(take(keyword), u"No");
  EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("Sure? [Yes/No]: No"), std::string::npos);
  // WildCardMatch compares whole texts without regard to case.
  VARIANT_BOOL match = 0;
  ASSERT_EQ(u->WildCardMatch(Bstr(u"X*"), Bstr(u"XYZ"), &match), S_OK);
  EXPECT_EQ(match, VARIANT_FALSE);
  ASSERT_EQ(u->WildCardMatch(Bstr(u"xyz"), Bstr(u"XYZ"), &match), S_OK);
  EXPECT_EQ(match, VARIANT_TRUE);
  // Coordinates: the same system, the paper-space display system and the display system of a plan view
  // leave the point as it is; a displacement into the UCS does not move with its origin.
  Ref<IOrvaPoint> at;
  at.p = point(7, 8, 9);
  for (auto [from, to] : {std::pair{vovWorld, vovWorld}, std::pair{vovPaperSpaceDCS, vovWorld},
                          std::pair{vovWorld, vovDisplayDCS}, std::pair{vovDisplayDCS, vovUCS}}) {
    Ref<IOrvaPoint> t;
    ASSERT_EQ(u->TranslateCoordinates(at, from, to, VARIANT_FALSE, &t), S_OK);
    EXPECT_EQ(coords(t), OdGePoint3d(7, 8, 9)) << from << " " << to;
  }
  EXPECT_EQ(u->TranslateCoordinates(nullptr, vovWorld, vovUCS, VARIANT_FALSE, &none), E_INVALIDARG);
  // A view along the x axis: eye x is world y, eye y world z, eye z world x; and back.
  {
    OdDbSymbolTablePtr table = host()->database()->getViewportTableId().safeOpenObject();
    OdDbViewportTableRecordPtr active = table->getAt(OdString(u"*Active"), OdDb::kForWrite);
    active->setViewDirection(OdGeVector3d(1, 0, 0));
  }
  Ref<IOrvaPoint> eye, world;
  ASSERT_EQ(u->TranslateCoordinates(at, vovWorld, vovDisplayDCS, VARIANT_FALSE, &eye), S_OK);
  const OdGePoint3d e = coords(eye);
  EXPECT_NEAR(e.x, 8, 1e-12);
  EXPECT_NEAR(e.y, 9, 1e-12);
  EXPECT_NEAR(e.z, 7, 1e-12);
  ASSERT_EQ(u->TranslateCoordinates(eye, vovDisplayDCS, vovWorld, VARIANT_FALSE, &world), S_OK);
  EXPECT_TRUE(coords(world).isEqualTo(OdGePoint3d(7, 8, 9)));
  // EntitySnap hands the input point back.
  Ref<IOrvaPoint> snapped;
  ASSERT_EQ(u->EntitySnap(at, vovOsnapEnd, &snapped), S_OK);
  EXPECT_EQ(coords(snapped), OdGePoint3d(7, 8, 9));
  // Prompt, Alert, conversions.
  EXPECT_EQ(u->Prompt(Bstr(u"")), E_INVALIDARG);
  ASSERT_EQ(u->Prompt(Bstr(u"Hello\n")), S_OK);
  win::msgBoxClear();
  ASSERT_EQ(u->Alert(Bstr(u"Done.")), S_OK);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].caption, u"Orvalis");
  EXPECT_EQ(win::msgBoxLog()[0].text, u"Done.");
  double value = 0;
  ASSERT_EQ(u->ConvertUnit(1, Bstr(u"inch"), Bstr(u"millimeters"), &value), S_OK);
  EXPECT_NEAR(value, 25.4, 1e-12);
  EXPECT_EQ(u->ConvertUnit(1, Bstr(u"inch"), Bstr(u"degree"), &value), E_INVALIDARG);
  ASSERT_EQ(u->DistanceToReal(Bstr(u"1'-6\""), vovArchitectural, &value), S_OK);
  EXPECT_EQ(value, 18);
  ASSERT_EQ(u->AngleToReal(Bstr(u"90"), vovDegrees, &value), S_OK);
  EXPECT_NEAR(value, M_PI / 2, 1e-12);
  BSTR t = nullptr;
  ASSERT_EQ(u->RealToString(2.5, vovDecimal, 3, &t), S_OK);
  EXPECT_EQ(take(t), u"2.500");
  ASSERT_EQ(u->AngleToString(M_PI, vovDegrees, 1, &t), S_OK);
  EXPECT_EQ(take(t), u"180.0");
  // A temporary line in the colour's packed value.
  Ref<IOrvaColor> red;
  ASSERT_EQ(CAutoColor::create(int32_t((uint32_t(OdCmEntityColor::kByACI) << 24) | 1), &red), S_OK);
  EXPECT_EQ(u->PaintLine(origin, at, nullptr, VARIANT_FALSE), E_INVALIDARG);
  ASSERT_EQ(u->PaintLine(origin, at, red, VARIANT_TRUE), S_OK);
  ASSERT_FALSE(ovhost::temporaryLines().empty());
  EXPECT_TRUE(ovhost::temporaryLines().back().highlighted);
  // GetEntity: the picked entity's wrapper, or -5001 for a pick of nothing.
  const OdDbObjectId line = addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  ovhost::scriptAppend(u"#" + std::u16string(line.getHandle().ascii().c_str()) + u" 2,0\n\n", u"test");
  Ref<IDispatch> picked;
  Ref<IOrvaPoint> pickPoint;
  ASSERT_EQ(u->GetEntity(&picked, &pickPoint, Bstr(u"Select: ")), S_OK);
  EXPECT_EQ(coords(pickPoint), OdGePoint3d(2, 0, 0));
  Ref<IOrvaLine> asLine;
  EXPECT_EQ(picked->QueryInterface(ORVA_UUIDOF(IOrvaLine), reinterpret_cast<void**>(&asLine.p)), S_OK);
  Ref<IDispatch> nothing;
  Ref<IOrvaPoint> nowhere;
  EXPECT_EQ(u->GetEntity(&nothing, &nowhere, Bstr(u"Select: ")), HRESULT(-5001));
}


// Orva.exe: a first run draws and saves; a second opens the drawing in an automation block, lists and
// selects its entities, answers a point from the script and writes DXF, which ezdxf reads; a third
// reopens the DXF and counts the same.
// exitCode: what the host answers; a script with a line that fails on purpose ends with 1.
std::string runOrva(const std::filesystem::path& dir, const std::string& name, const std::string& script,
                    int exitCode = 0) {
  {
    std::ofstream f(dir / name);
    f << script;
  }
  const std::string cmd = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() + "' " +
                          ORVA_BIN_DIR "/Orva.exe /nologo /b '" + (dir / name).string() + "' 2>'" +
                          (dir / (name + ".err")).string() + "'";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int rc = p ? pclose(p) : -1;
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == exitCode) << rc << "\n" << out;
  return out;
}

// Runs a Python script written into dir; what it printed.
std::string runPython(const std::filesystem::path& dir, const std::string& name, const std::string& script) {
  {
    std::ofstream py(dir / name);
    py << script;
  }
  const std::string out = (dir / (name + ".txt")).string();
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir / name).string() + "' > '" + out + "' 2>&1").c_str()), 0);
  std::ifstream result(out);
  std::stringstream all;
  all << result.rdbuf();
  return all.str();
}

TEST(Program, DocumentsThroughAnAutomationBlock) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-road-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  runOrva(dir, "draw.scr",
          "LINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\nCIRCLE\n5,2.5\n1\nCIRCLE\n20,0\n2\nSAVEAS\nroad.dwg\n");
  const std::string dwg = (dir / "road.dwg").string(), dxf = (dir / "road.dxf").string();
  const std::string out = runOrva(
      dir, "auto.scr",
      "!auto\n"
      "d = App.Documents.Open(\"" + dwg + "\")\n"
      "? d.Name\n"
      "? d.FullName\n"
      "? d.ModelSpace.Count\n"
      "for e in d.ModelSpace\n"
      "? e.EntityName\n"
      "next\n"
      "s = d.SelectionSets.Add(\"lines\")\n"
      "s.Select(11, missing, missing, i2[0], [\"LINE\"])\n"
      "? s.Count\n"
      "? d.GetVariable(\"LIMMAX\").x\n"
      "p = d.Utility.GetPoint(App.Library.CreatePoint(0, 0), \"Where: \")\n"
      "? p.y\n"
      "d.SaveAs(\"" + dxf + "\", 7)\n"
      "? App.ActiveDocument.Name\n"
      "!end\n"
      "3,4.5\n");
  const std::string want = "d.Name = \"road.dwg\"\n"
                           "d.FullName = \"" + dwg + "\"\n"
                           "d.ModelSpace.Count = 4\n"
                           "e.EntityName = \"Line\"\n"
                           "e.EntityName = \"Line\"\n"
                           "e.EntityName = \"Circle\"\n"
                           "e.EntityName = \"Circle\"\n"
                           "s.Count = 2\n"
                           "d.GetVariable(\"LIMMAX\").x = 420\n";
  EXPECT_NE(out.find(want), std::string::npos) << out;
  EXPECT_NE(out.find("Where: 3,4.5\np.y = 4.5\n"), std::string::npos) << out;
  EXPECT_NE(out.find("App.ActiveDocument.Name = \"road.dwg\""), std::string::npos) << out;
  ASSERT_TRUE(std::filesystem::exists(dxf)) << out;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string py = "/usr/bin/python3 -c \"import ezdxf,collections; d = ezdxf.readfile('" + dxf +
                           "'); c = collections.Counter(e.dxftype() for e in d.modelspace()); print(c['LINE'], "
                           "c['CIRCLE'])\" > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0);
    std::ifstream in(dir / "ezdxf.txt");
    std::string counts;
    std::getline(in, counts);
    EXPECT_EQ(counts, "2 2");
  }
  const std::string again = runOrva(dir, "again.scr",
                                    "!auto\nd = App.Documents.Open(\"" + dxf + "\")\n? d.ModelSpace.Count\n!end\n");
  EXPECT_NE(again.find("d.ModelSpace.Count = 4\n"), std::string::npos) << again;
  std::filesystem::remove_all(dir);
}


std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The object model end to end (examples/automation.scr, as scripts/run.sh runs it): a first run draws and
// saves the slab; the automation block opens a copy, adds a line and a dimension, walks the model layout,
// adds a layout with a page setup, groups the two, keeps a record in the line's extension dictionary,
// saves and writes DXF. Both files reopen strictly with all of it, and ezdxf finds it in the DXF.
TEST(Program, TheObjectModelEndToEnd) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-model-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  runOrva(dir, "first.scr", fileText(ORVA_SOURCE_DIR "/examples/draw-save-dxf.scr"));
  std::filesystem::copy_file(dir / "example-slab.dwg", dir / "automation.dwg");
  const std::string out = runOrva(dir, "automation.scr", fileText(ORVA_SOURCE_DIR "/examples/automation.scr"));
  for (const char* want : {"title.Length = 600\n", "dim.Measurement = 600\n",
                           "e.EntityName = \"LightWeightPolyline\"\ne.EntityName = \"Line\"\ne.EntityName = \"Circle\"\n"
                           "e.EntityName = \"Arc\"\ne.EntityName = \"Text\"\ne.EntityName = \"Line\"\n"
                           "e.EntityName = \"DimAligned\"\n",
                           "sheet.PlotViewportBorders = True\ng.Count = 2\nvalues = [\"Slab S1, title\", 7]\n",
                           "automation.png written"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  const size_t handleAt = out.find("title.Handle = \"");
  ASSERT_NE(handleAt, std::string::npos) << out;
  const std::string handle = out.substr(handleAt + 16, out.find('"', handleAt + 16) - handleAt - 16);

  OdDbFileReadOptions strict;
  strict.strict = true;
  const std::string dxfText = fileText(dir / "automation.dxf");
  const std::string dwgBytes = fileText(dir / "automation.dwg");
  for (OdDbDatabasePtr db :
       {odDbLoadDrawing(reinterpret_cast<const OdUInt8*>(dwgBytes.data()), dwgBytes.size(), strict),
        odDbLoadDxf(dxfText.data(), dxfText.size(), strict)}) {
    ASSERT_FALSE(db.isNull());
    OdDbObjectId lineId = db->getOdDbObjectId(OdDbHandle(std::stoull(handle, nullptr, 16)));
    OdDbLinePtr line = OdDbLine::cast(lineId.openObject());
    ASSERT_FALSE(line.isNull());
    OdDbDictionaryPtr xdict = line->extensionDictionary().safeOpenObject();
    OdDbXrecordPtr note = OdDbXrecord::cast(xdict->getAt(u"ORVA_NOTE", OdDb::kForRead));
    ASSERT_FALSE(note.isNull());
    OdResBufPtr chain = note->rbChain();
    ASSERT_FALSE(chain.isNull());
    EXPECT_EQ(chain->getString(), OdString(u"Slab S1, title"));
    OdDbDictionaryPtr groups = db->getGroupDictionaryId().safeOpenObject();
    OdDbGroupPtr title = OdDbGroup::cast(groups->getAt(u"Title", OdDb::kForRead));
    ASSERT_FALSE(title.isNull());
    std::vector<std::string> members;
    for (OdDbGroupIteratorPtr it = title->newIterator(); !it->done(); it->next())
      members.push_back(win::utf16ToUtf8(it->getObject()->isA()->name().c_str()));
    EXPECT_EQ(members, (std::vector<std::string>{"OdDbLine", "OdDbAlignedDimension"}));
    // A block read from DXF points back at its layout once the layout manager has looked.
    oddbHostAppServices()->layoutManager()->ensureLayouts(db);
    OdDbDictionaryPtr layouts = db->getLayoutDictionaryId().safeOpenObject();
    OdDbLayoutPtr sheet = OdDbLayout::cast(layouts->getAt(u"Sheet A", OdDb::kForRead));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->plotViewportBorders());
    EXPECT_TRUE(sheet->printLineweights());
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(sheet->getBlockTableRecordId().openObject());
    ASSERT_FALSE(block.isNull());
    EXPECT_EQ(block->getLayoutId(), sheet->objectId());
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
  const std::string read = "/usr/bin/python3 '" ORVA_SOURCE_DIR "/examples/automation-read.py' '" +
                           (dir / "automation.dxf").string() + "' > '" + (dir / "read.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(read.c_str()), 0) << fileText(dir / "read.txt");
  EXPECT_EQ(fileText(dir / "read.txt"),
            "lines: 2\n"
            "dimension: 600.0\n"
            "layout: Layout1, block *Paper_Space\n"
            "layout: Model, block *Model_Space\n"
            "layout: Sheet A, block *Paper_Space0\n"
            "group: Title, DIMENSION LINE\n"
            "xrecord: LINE ORVA_NOTE Slab S1, title, 7\n");
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// Orva.exe gives each window of a document a frame in its MDI client: the windows collection lists them
// (the active first), activates, adds and closes them, and closing a document's last frame closes it.
TEST(Program, DrawingWindowsAreTheDocumentsFrames) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-windows-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(dir, "windows.scr",
                                  "NEW\n"
                                  "!auto\n"
                                  "? App.Windows.Count\n"
                                  "? App.Windows.Item(0).Caption\n"
                                  "App.Windows.Item(1).Activate\n"
                                  "? App.ActiveDocument.Name\n"
                                  "n = App.Windows.Add\n"
                                  "? n.Caption\n"
                                  "? App.Windows.Count\n"
                                  "App.Windows.Arrange(1)\n"
                                  "App.Windows.Item(0).Close\n"
                                  "? App.Windows.Count\n"
                                  "? App.Documents.Count\n"
                                  "App.Windows.Item(0).Close\n"
                                  "? App.Documents.Count\n"
                                  "? App.ActiveDocument.Name\n"
                                  "? App.Windows.Item(5).Caption\n"
                                  "!end\n", 1);
  const std::string want = "App.Windows.Count = 2\n"
                           "App.Windows.Item(0).Caption = \"Drawing2.dwg\"\n"
                           "App.ActiveDocument.Name = \"Drawing1.dwg\"\n"
                           "n.Caption = \"Drawing1.dwg\"\n"
                           "App.Windows.Count = 3\n"
                           "App.Windows.Count = 2\n"
                           "App.Documents.Count = 2\n"
                           "App.Documents.Count = 1\n"
                           "App.ActiveDocument.Name = \"Drawing2.dwg\"\n"
                           "? App.Windows.Item(5).Caption = error 0x80070057: The parameter is incorrect.\n";
  EXPECT_NE(out.find(want), std::string::npos) << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A drawing written by another program (ezdxf) with one entity of each wrapped kind: an automation block
// walks and edits it, hatches the circle and saves DXF, which ezdxf reads back with the edits, the
// exploded pieces and the new loop; the drawing reopens and paints.
TEST(Program, WrappersEditADrawingOfAnotherProgram) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-kinds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "kinds.dxf").string(), out = (dir / "edited.dxf").string();
  {
    std::ofstream py(dir / "make.py");
    py << "import ezdxf\n"
          "d = ezdxf.new('R2010')\n"
          "d.blocks.new('TAG').add_circle((0, 0), 1)\n"
          "m = d.modelspace()\n"
          "h = m.add_hatch(color=2)\n"
          "h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)\n"
          "m.add_ellipse((30, 0), major_axis=(10, 0), ratio=0.5)\n"
          "m.add_3dface([(0, 20, 0), (10, 20, 0), (10, 30, 0), (0, 30, 0)])\n"
          "m.add_polyline3d([(20, 20, 0), (25, 25, 5), (30, 20, 0)])\n"
          "m.add_arc((50, 0), 5, 0, 90)\n"
          "m.add_circle((60, 0), 3)\n"
          "i = d.add_image_def(filename='plan.png', size_in_pixel=(640, 480))\n"
          "m.add_image(i, insert=(0, 40), size_in_units=(64, 48))\n"
          "m.add_xline((0, 0), (1, 1))\n"
          "m.add_leader([(70, 0), (80, 10), (90, 10)])\n"
          "d.saveas('" << in << "')\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (dir / "make.py").string() + "'").c_str()), 0);
  const std::string log = runOrva(
      dir, "edit.scr",
      "!auto\n"
      "d = App.Documents.Open(\"" + in + "\")\n"
      "for e in d.ModelSpace\n"
      "? e.EntityName\n"
      "next\n"
      "m = d.ModelSpace\n"
      "e = m.Item(1)\n"
      "e.RadiusRatio = 0.25\n"
      "f = m.Item(2)\n"
      "? f.VisibilityEdge1\n"
      "f.VisibilityEdge1 = False\n"
      "? f.GetInvisibleEdge(0)\n"
      "x = m.Item(3).Explode\n"
      "? x.Count\n"
      "a = m.Item(4)\n"
      "a.StartAngle = 0.5\n"
      "c = m.Item(5)\n"
      "c.Radius = 7\n"
      "i = m.Item(6)\n"
      "? i.Width\n"
      "? i.ImageFile\n"
      "i.ImageWidth = 128\n"
      "l = m.Item(8)\n"
      "? l.Type\n"
      "l.Type = 3\n"
      "l.Annotation = \"TAG\"\n"
      "? l.Annotation\n"
      "s = d.SelectionSets.Add(\"round\")\n"
      "s.Select(11, missing, missing, i2[0], [\"CIRCLE\"])\n"
      "? s.Count\n"
      "m.Item(0).ApplyHatch(s, App.Library.CreatePoints)\n"
      "d.SaveAs(\"" + out + "\", 7)\n"
      "!end\n");
  const std::string want = "e.EntityName = \"Hatch\"\ne.EntityName = \"Ellipse\"\ne.EntityName = \"3dFace\"\n"
                           "e.EntityName = \"3dPoly\"\ne.EntityName = \"Arc\"\ne.EntityName = \"Circle\"\n"
                           "e.EntityName = \"Image\"\ne.EntityName = \"InfiniteLine\"\ne.EntityName = \"Leader\"\n";
  EXPECT_NE(log.find(want), std::string::npos) << log;
  for (const char* line : {"f.VisibilityEdge1 = True\n", "f.GetInvisibleEdge(0) = False\n", "x.Count = 2\n",
                           "i.Width = 640\n", "i.ImageFile = \"plan.png\"\n", "l.Type = 2\n", "l.Annotation = \"TAG\"\n",
                           "s.Count = 1\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  ASSERT_TRUE(std::filesystem::exists(out)) << log;
  {
    std::ofstream py(dir / "check.py");
    py << "import ezdxf, math\n"
          "d = ezdxf.readfile('" << out << "')\n"
          "m = d.modelspace()\n"
          "def one(t): return m.query(t)[0]\n"
          "print(round(one('ELLIPSE').dxf.ratio, 6), one('3DFACE').dxf.invisible & 1,\n"
          "      round(one('ARC').dxf.start_angle, 4), one('CIRCLE').dxf.radius,\n"
          "      round(one('IMAGE').dxf.u_pixel.magnitude * one('IMAGE').dxf.image_size.x, 6),\n"
          "      one('LEADER').dxf.path_type, one('LEADER').dxf.has_arrowhead, len(m.query('LINE')),\n"
          "      [type(e).__name__ for p in one('HATCH').paths for e in getattr(p, 'edges', [])])\n";
  }
  const std::string checked = (dir / "checked.txt").string();
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir / "check.py").string() + "' > '" + checked + "' 2>&1").c_str()), 0);
  std::ifstream result(checked);
  std::string line;
  std::getline(result, line);
  EXPECT_EQ(line, "0.25 1 28.6479 7.0 128.0 1 1 2 ['ArcEdge']");
  const std::string again = runOrva(dir, "again.scr",
                                    "!auto\nd = App.Documents.Open(\"" + out + "\")\n? d.ModelSpace.Count\n!end\n");
  EXPECT_NE(again.find("d.ModelSpace.Count = 11\n"), std::string::npos) << again;
  runOrva(dir, "paint.scr", "OPEN\n" + out + "\nPNGOUT\n" + (dir / "edited.png").string() + "\n\n\nQUIT\n");
  EXPECT_GT(std::filesystem::file_size(dir / "edited.png"), 1000u);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A drawing of another program (ezdxf, R2000) with one entity of every kind the second share wraps, and a
// viewport in paper space: an automation block walks both spaces, reads and edits each wrapper, explodes
// the lightweight polyline and the paragraph text and saves DXF, where ezdxf finds every edit and the
// pieces; reopened, the drawing reads the same, and it paints (the picture stays beside the test).
TEST(Program, WrappersOfTheSecondShareEditADrawingOfAnotherProgram) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-share2-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "kinds.dxf").string(), out = (dir / "edited.dxf").string();
  {
    std::ofstream py(dir / "make.py");
    py << "import ezdxf\n"
          "d = ezdxf.new('R2000')\n"
          "m = d.modelspace()\n"
          "m.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0.5, 0.5, 0), (10, 10, 0, 0, 0), (0, 10, 0, 0, 0)],\n"
          "                 format='xyseb', dxfattribs={'elevation': 5})\n"
          "m.add_mtext('Line one\\\\PLine two', dxfattribs={'insert': (20, 0), 'char_height': 2.5})\n"
          "m.add_point((30, 0, 0))\n"
          "m.add_polyline2d([(40, 0), (50, 0), (50, 10)])\n"
          "pf = m.add_polyface()\n"
          "pf.append_face([(60, 0, 0), (70, 0, 0), (70, 10, 0)])\n"
          "pf.append_face([(60, 0, 0), (70, 10, 0), (60, 10, 0)])\n"
          "pm = m.add_polymesh(size=(3, 2))\n"
          "for i in range(3):\n"
          "    for j in range(2):\n"
          "        pm.set_mesh_vertex((i, j), (80 + i * 5, j * 5, i))\n"
          "m.add_text('Bar 1', dxfattribs={'insert': (100, 0), 'height': 2})\n"
          "m.add_spline(fit_points=[(110, 0), (115, 5), (120, 0), (125, 5)])\n"
          "m.add_open_spline([(130, 0), (135, 5), (140, 0), (145, 5), (150, 0)])\n"
          "m.add_ray((160, 0), (1, 1, 0))\n"
          "m.add_solid([(170, 0), (180, 0), (170, 10), (180, 10)])\n"
          "m.add_trace([(190, 0), (200, 0), (190, 2), (200, 2)])\n"
          "m.add_shape('BOX', (210, 0), 3)\n"
          "m.new_entity('TOLERANCE', dxfattribs={'insert': (220, 0), 'content': '{\\\\Fgdt;j}%%v0.1%%vA',\n"
          "                                     'dimstyle': 'Standard'})\n"
          "d.add_xref_def('site.dwg', 'SITE')\n"
          "m.add_blockref('SITE', (230, 0))\n"
          "d.layout('Layout1').add_viewport(center=(100, 100), size=(80, 60), view_center_point=(0, 0),\n"
          "                                 view_height=50)\n"
          "d.saveas('" << in << "')\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (dir / "make.py").string() + "'").c_str()), 0);
  // The getters that must read the same after the save and the reopening.
  const std::string readBack =
      "m = d.ModelSpace\n"
      "? m.Count\n"
      "? m.Item(0).Coordinates.Count\n"
      "? m.Item(0).GetBulge(3)\n"
      "? m.Item(1).TextString\n"
      "? m.Item(1).AttachmentPoint\n"
      "? m.Item(3).Coordinates.Count\n"
      "? m.Item(4).NumberOfFaces\n"
      "? m.Item(5).MDensity\n"
      "? m.Item(6).TextString\n"
      "? m.Item(7).NumberOfFitPoints\n"
      "? m.Item(12).Name\n"
      "? m.Item(13).TextString\n"
      "? m.Item(13).TextHeight\n"
      "? m.Item(14).Path\n"
      "? m.Item(14).XScaleFactor\n"
      "for v in d.PaperSpace\n"
      "? v.GridOn\n"
      "next\n";
  const std::string log = runOrva(
      dir, "edit.scr",
      "!auto\n"
      "lib = App.Library\n"
      "d = App.Documents.Open(\"" + in + "\")\n"
      "for e in d.ModelSpace\n"
      "? e.EntityName\n"
      "next\n"
      "for e in d.PaperSpace\n"
      "? e.EntityName\n"
      "next\n"
      "m = d.ModelSpace\n"
      "lw = m.Item(0)\n"
      "? lw.Closed\n"
      "? lw.GetBulge(0)\n"
      "? lw.Coordinates.Item(1).z\n"
      "lw.Closed = True\n"
      "lw.SetBulge(2, -0.25)\n"
      "lw.SetWidth(1, 0.25, 0.75)\n"
      "lw.AddVertex(1, lib.CreatePoint(5, -5, 0))\n"
      "? lw.AddVertex(9, lib.CreatePoint(5, -5, 0))\n"
      "mt = m.Item(1)\n"
      "? mt.TextString\n"
      "? mt.Height\n"
      "mt.AttachmentPoint = 5\n"
      "mt.TextString = \"Stirrups\\Pbent\"\n"
      "mt.Height = 3.5\n"
      "mt.AttachmentPoint = 10\n"
      "pe = m.Item(2)\n"
      "? pe.Coordinates.Count\n"
      "pts = lib.CreatePoints\n"
      "pts.Add(31, 1, 2, 0)\n"
      "pe.Coordinates = pts\n"
      "pe.Thickness = 0.5\n"
      "pl = m.Item(3)\n"
      "? pl.Type\n"
      "pl.AppendVertex(lib.CreatePoint(40, 10, 0))\n"
      "pl.Closed = True\n"
      "pl.SetBulge(0, 0.5)\n"
      "pf = m.Item(4)\n"
      "? pf.NumberOfVertices\n"
      "pm = m.Item(5)\n"
      "? pm.MVertexCount\n"
      "? pm.NVertexCount\n"
      "pm.MDensity = 65542\n"
      "pm.NClose = True\n"
      "tx = m.Item(6)\n"
      "? tx.TextString\n"
      "tx.TextString = \"Bar 2\"\n"
      "tx.HorizontalAlignment = 1\n"
      "tx.TextGenerationFlag = 2\n"
      "tx.Height = 2.5\n"
      "sp = m.Item(7)\n"
      "sp.AddFitPoint(100, lib.CreatePoint(130, 5, 0))\n"
      "sc = m.Item(8)\n"
      "? sc.NumberOfControlPoints\n"
      "? sc.FitPoints\n"
      "sc.SetControlPoint(2, lib.CreatePoint(140, -5, 0))\n"
      "m.Item(9).BasePoint = lib.CreatePoint(160, 10, 0)\n"
      "m.Item(10).Thickness = 2\n"
      "m.Item(11).Thickness = 1\n"
      "sh = m.Item(12)\n"
      "? sh.Name\n"
      "sh.Name = \"DIAMOND\"\n"
      "sh.Height = 4.5\n"
      "tl = m.Item(13)\n"
      "? tl.TextString\n"
      "tl.TextString = \"{\\Fgdt;r}%%v0.05\"\n"
      "tl.TextHeight = 0.35\n"
      "xr = m.Item(14)\n"
      "? xr.Path\n"
      "? xr.Name\n"
      "xr.Path = \"site-b.dwg\"\n"
      "xr.XScaleFactor = 2\n"
      "for v in d.PaperSpace\n"
      "v.GridOn = True\n"
      "v.TwistAngle = 0.25\n"
      "v.SetSnapSpacing(2.5, 2.5)\n"
      "next\n"
      "x1 = lw.Explode\n"
      "? x1.Count\n"
      "x2 = mt.Explode\n"
      "? x2.Count\n"
      "d.SaveAs(\"" + out + "\", 7)\n" + readBack +
      "!end\n",
      1);
  const std::string names =
      "e.EntityName = \"LightWeightPolyline\"\ne.EntityName = \"Mtext\"\ne.EntityName = \"Point\"\n"
      "e.EntityName = \"Polyline\"\ne.EntityName = \"PolyfaceMesh\"\ne.EntityName = \"PolygonMesh\"\n"
      "e.EntityName = \"Text\"\ne.EntityName = \"Spline\"\ne.EntityName = \"Spline\"\ne.EntityName = \"Ray\"\n"
      "e.EntityName = \"Solid\"\ne.EntityName = \"Trace\"\ne.EntityName = \"Shape\"\n"
      "e.EntityName = \"Tolerance\"\ne.EntityName = \"ExternalReference\"\ne.EntityName = \"PaperSpaceViewport\"\n";
  EXPECT_NE(log.find(names), std::string::npos) << log;
  const std::string getters =
      "lw.Closed = False\nlw.GetBulge(0) = 0.5\nlw.Coordinates.Item(1).z = 5\n"
      "? lw.AddVertex(9, lib.CreatePoint(5, -5, 0)) = error 0x80004005: Unspecified error\n"
      "mt.TextString = \"Line one\\PLine two\"\nmt.Height = 2.5\nmt.AttachmentPoint = 10 = error 0x80070057: The parameter is incorrect.\n"
      "pe.Coordinates.Count = 1\npl.Type = 0\npf.NumberOfVertices = 4\npm.MVertexCount = 3\npm.NVertexCount = 2\n"
      "tx.TextString = \"Bar 1\"\nsc.NumberOfControlPoints = 5\n? sc.FitPoints = error 0x80004005: Unspecified error\n"
      "sh.Name = \"BOX\"\ntl.TextString = \"{\\Fgdt;j}%%v0.1%%vA\"\nxr.Path = \"site.dwg\"\nxr.Name = \"SITE\"\n"
      "x1.Count = 5\nx2.Count = 2\n";
  EXPECT_NE(log.find(getters), std::string::npos) << log;
  ASSERT_TRUE(std::filesystem::exists(out)) << log;
  {
    std::ofstream py(dir / "check.py");
    py << "import ezdxf\n"
          "d = ezdxf.readfile('" << out << "')\n"
          "m = d.modelspace()\n"
          "lw = m.query('LWPOLYLINE')[0]\n"
          "pts = lw.get_points('xyseb')\n"
          "pl = m.query('POLYLINE')\n"
          "def mode(name): return [p for p in pl if p.get_mode() == name][0]\n"
          "p2, pf, pm = mode('AcDb2dPolyline'), mode('AcDbPolyFaceMesh'), mode('AcDbPolygonMesh')\n"
          "mt, tx, sp = m.query('MTEXT')[0], m.query('TEXT')[0], m.query('SPLINE')\n"
          "tol, ins = m.query('TOLERANCE')[0], m.query('INSERT')[0]\n"
          "vp = d.layout('Layout1').query('VIEWPORT')[0]\n"
          "print(lw.closed, len(pts), pts[1][:2], pts[2][2:4], pts[3][4], lw.dxf.elevation,\n"
          "      mt.dxf.attachment_point, mt.text, mt.dxf.char_height,\n"
          "      tuple(m.query('POINT')[0].dxf.location), m.query('POINT')[0].dxf.thickness,\n"
          "      p2.is_closed, len(p2.vertices), p2.vertices[0].dxf.bulge,\n"
          "      len([v for v in pf.vertices if v.is_poly_face_mesh_vertex]),\n"
          "      len([v for v in pf.vertices if v.is_face_record]), pm.dxf.m_smooth_density, pm.is_n_closed,\n"
          "      tx.dxf.text, tx.dxf.halign, tx.dxf.text_generation_flag,\n"
          "      len(sp[0].fit_points), tuple(sp[1].control_points[2]), tuple(m.query('RAY')[0].dxf.start),\n"
          "      m.query('SOLID')[0].dxf.thickness, m.query('TRACE')[0].dxf.thickness,\n"
          "      m.query('SHAPE')[0].dxf.name, m.query('SHAPE')[0].dxf.size,\n"
          "      tol.dxf.content, [v for c, v in tol.get_xdata('ACAD') if c == 1040],\n"
          "      ins.dxf.xscale, d.blocks.get('SITE').block.dxf.xref_path, d.blocks.get('SITE').block.is_xref,\n"
          "      round(vp.dxf.view_twist_angle, 4), bool(vp.dxf.flags & 512), tuple(vp.dxf.snap_spacing)[:2],\n"
          "      len(m.query('LINE')) + len(m.query('ARC')), len(m.query('TEXT')))\n";
  }
  const std::string checked = (dir / "checked.txt").string();
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir / "check.py").string() + "' > '" + checked + "' 2>&1").c_str()), 0);
  std::ifstream result(checked);
  std::string line;
  std::getline(result, line);
  EXPECT_EQ(line,
            "True 5 (5.0, -5.0) (0.25, 0.75) -0.25 5.0 5 Stirrups\\Pbent 3.5 (31.0, 1.0, 2.0) 0.5 True 4 0.5 4 2 6 "
            "True Bar 2 1 2 5 (140.0, -5.0, 0.0) (160.0, 10.0, 0.0) 2.0 1.0 DIAMOND 4.5 {\\Fgdt;r}%%v0.05 [0.35] "
            "2.0 site-b.dwg True 14.3239 True (2.5, 2.5) 5 3");
  // Read before the save and after the reopening: the same.
  const std::string before = log.substr(log.rfind("m.Count = "));
  const std::string again =
      runOrva(dir, "again.scr", "!auto\nd = App.Documents.Open(\"" + out + "\")\n" + readBack + "!end\n");
  const std::size_t from = again.find("m.Count = ");
  ASSERT_NE(from, std::string::npos) << again;
  EXPECT_EQ(again.substr(from), before);
  EXPECT_NE(before.find("m.Count = 22\n"), std::string::npos) << before;
  const auto pictures = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "automation-pictures";
  std::filesystem::create_directories(pictures);
  const auto png = pictures / "second-share-kinds.png";
  std::filesystem::remove(png);
  runOrva(dir, "paint.scr", "OPEN\n" + out + "\nPNGOUT\n" + png.string() + "\n\n\nQUIT\n");
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A drawing of another program (ezdxf) with one dimension of each kind, rendered, and a style "DS1": an
// automation block prints each dimension's kind, measurement and points, sets overrides, adds the style
// "DS2" from the current variables, makes it current and saves DXF; ezdxf reads the measurements as the
// kit computed them, the overrides, DS2 and $DIMSTYLE; reopened, the same; the dimensions paint.
TEST(Program, DimensionsOfAnotherProgram) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-dims-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string in = (dir / "dims.dxf").string(), out = (dir / "dims-out.dxf").string();
  {
    std::ofstream py(dir / "make.py");
    py << "import ezdxf\n"
          "d = ezdxf.new('R2010', setup=True)\n"
          "s = d.dimstyles.duplicate_entry('EZDXF', 'DS1')\n"
          "s.dxf.dimasz = 0.25\n"
          "s.dxf.dimtxt = 0.5\n"
          "m = d.modelspace()\n"
          "a = m.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1, dimstyle='DS1')\n"
          "a.render()\n"
          "a.dimension.dxf.dimtype = 33\n"  // ezdxf writes its aligned dimensions as rotated ones
          "m.add_linear_dim(base=(10, 6), p1=(10, 0), p2=(16, 2), angle=0, dimstyle='DS1').render()\n"
          "m.add_angular_dim_2l(base=(25, 5), line1=((21, 0), (24, 0)), line2=((20, 1), (20, 4)), dimstyle='DS1').render()\n"
          "m.add_angular_dim_3p(base=(34, 3), center=(30, 0), p1=(34, 0), p2=(30, 4), dimstyle='DS1').render()\n"
          "m.add_radius_dim(center=(40, 0), radius=3, angle=45, dimstyle='DS1').render()\n"
          "m.add_diameter_dim(center=(50, 0), radius=2, angle=30, dimstyle='DS1').render()\n"
          "m.add_ordinate_y_dim(feature_location=(60, 3), offset=(4, 0), origin=(58, 1), dimstyle='DS1').render()\n"
          "d.saveas('" << in << "')\n";
  }
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + (dir / "make.py").string() + "'").c_str()), 0);
  const std::string log = runOrva(
      dir, "dims.scr",
      "!auto\n"
      "d = App.Documents.Open(\"" + in + "\")\n"
      "for e in d.ModelSpace\n"
      "? e.EntityName\n"
      "? e.Measurement\n"
      "? e.TextPosition.x\n"
      "e.ArrowheadSize = 0.5\n"
      "next\n"
      "m = d.ModelSpace\n"
      "? m.Item(0).ExtLine2Point.y\n"
      "? m.Item(2).ExtLine2StartPoint.y\n"
      "? m.Item(3).AngleVertex.x\n"
      "a = m.Item(0)\n"
      "a.TextPrefix = \"L=\"\n"
      "a.ToleranceDisplay = 2\n"
      "a.ToleranceUpperLimit = 0.1\n"
      "a.ToleranceLowerLimit = 0.2\n"
      "a.Arrowhead1Type = 9\n"
      "r = m.Item(4)\n"
      "r.CenterMarkSize = 0.25\n"
      "r.CenterType = 1\n"
      "s = d.DimensionStyles.Add(\"DS2\")\n"
      "s.DimAsz = 0.75\n"
      "d.ActiveDimStyle = s\n"
      "? d.ActiveDimStyle.Name\n"
      "? d.DimensionStyles.Count\n"
      "d.SaveAs(\"" + out + "\")\n"
      "!end\n");
  for (const char* line : {"\"DimAligned\"", "\"DimRotated\"", "\"DimAngular\"", "\"Dim3PointAngular\"", "\"DimRadial\"",
                           "\"DimDiametric\"", "\"DimOrdinate\"", "e.Measurement = 5\n", "e.Measurement = 6\n",
                           "e.Measurement = 3.0000000", "e.Measurement = 3.9999999", "m.Item(0).ExtLine2Point.y = 4\n",
                           "m.Item(2).ExtLine2StartPoint.y = 1\n", "m.Item(3).AngleVertex.x = 30\n",
                           "d.ActiveDimStyle.Name = \"DS2\"\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  ASSERT_TRUE(std::filesystem::exists(out)) << log;
  const std::string lines = runPython(
      dir, "check.py",
      "import ezdxf\n"
      "d = ezdxf.readfile('" + out + "')\n"
      "for e in d.modelspace().query('DIMENSION'):\n"
      "    a = e.override().dimstyle_attribs\n"
      "    print(e.dxf.dimtype & 7, round(e.dxf.actual_measurement, 6), a.get('dimasz'), a.get('dimtol'),\n"
      "          a.get('dimtp'), a.get('dimtm'), a.get('dimpost'), a.get('dimcen'), a.get('dimblk1'))\n"
      "print('DS2', d.dimstyles.get('DS2').dxf.dimasz, d.header['$DIMSTYLE'])\n");
  for (const char* line : {"1 5.0 0.5 1 0.1 0.2 L=<> None Closed\n", "0 6.0 0.5 None None None None None None\n",
                           "2 1.570796 0.5", "5 1.570796 0.5", "4 3.0 0.5 None None None None -0.25 None\n", "3 4.0 0.5",
                           "6 2.0 0.5", "DS2 0.75 DS2\n"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << lines;
  const std::string again = runOrva(dir, "again.scr",
                                    "!auto\nd = App.Documents.Open(\"" + out + "\")\n"
                                    "a = d.ModelSpace.Item(0)\n? a.Measurement\n? a.ArrowheadSize\n? a.ToleranceDisplay\n"
                                    "? a.TextPrefix\n? a.Arrowhead1Type\n? d.ModelSpace.Item(4).CenterType\n"
                                    "? d.ActiveDimStyle.Name\n? d.ActiveDimStyle.DimAsz\n!end\n");
  for (const char* line : {"a.Measurement = 5\n", "a.ArrowheadSize = 0.5\n", "a.ToleranceDisplay = 2\n",
                           "a.TextPrefix = \"L=\"\n", "a.Arrowhead1Type = 9\n", "d.ModelSpace.Item(4).CenterType = 1\n",
                           "d.ActiveDimStyle.Name = \"DS2\"\n", "d.ActiveDimStyle.DimAsz = 0.75\n"})
    EXPECT_NE(again.find(line), std::string::npos) << line << again;
  runOrva(dir, "paint.scr", "OPEN\n" + out + "\nPNGOUT\n" + (dir / "dims.png").string() + "\n\n\nQUIT\n");
  EXPECT_GT(std::filesystem::file_size(dir / "dims.png"), 1000u);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

TEST_F(Documents, InsertBlockSources) {
  OdDbDatabase* db = host()->database();
  {
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(OdString(u"DOOR"));
    OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    blocks->add(door.get());
  }
  {
    OdDbDatabasePtr part = OdDbDatabase::create();
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(1, 1, 0));
    OdDbBlockTableRecordPtr ms = part->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(l.get());
    odDbWriteFile(part.get(), OdString(u"window.dwg"));
  }
  std::filesystem::create_directories(m_dir / "parts");
  std::filesystem::copy_file(m_dir / "window.dwg", m_dir / "parts" / "sash.dwg");
  const struct {
    const char16_t* argument;
    HRESULT hr;
    const char16_t* name;
  } cases[] = {
      {u"  *DOOR  ", S_OK, u"DOOR"},               // blanks trimmed, asterisks gone
      {u"WIN=window.dwg", S_OK, u"WIN"},           // name=path: the file read in as the block
      {u"parts/sash.dwg", S_OK, u"sash"},          // a path names the block by its base name
      {u"window", E_INVALIDARG, u""},              // a bare name is a block or nothing
      {u"GONE=nowhere.dwg", E_INVALIDARG, u""},
      {u"", E_INVALIDARG, u""},
  };
  for (const auto& c : cases) {
    OdString name;
    EXPECT_EQ(ResolveInsertBlockSource(nullptr, db, OdString(c.argument), name), c.hr) << win::utf16ToUtf8(c.argument);
    if (c.hr == S_OK) {
      EXPECT_EQ(std::u16string(name.c_str()), c.name);
      OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject();
      EXPECT_FALSE(blocks->getAt(name).isNull());
    }
  }
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"INSNAME", &rb), RTNORM);
  EXPECT_EQ(std::u16string(rb.resval.rstring), u"sash");
  std::free(rb.resval.rstring);
}

// GetEntity of a drawing that is not the current one: the host picks in the current drawing, and the
// wrapper is that drawing's, so a name its members take is looked up there. Bound to the other drawing,
// a text took that drawing's style, which its own drawing lost once saved and read again.
TEST_F(Documents, GetEntityOfADrawingThatIsNotCurrentIsThePickedDrawings) {
  Ref<IOrvaDocument> first;
  first.p = active();
  {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(u"OnlyInFirst"));
    OdDbSymbolTablePtr styles = host()->database()->getTextStyleTableId().safeOpenObject(OdDb::kForWrite);
    styles->add(style.get());
  }
  Ref<IOrvaDocument> second;
  addDocument(second);
  OdDbObjectId text;
  {
    OdDbTextPtr t = OdDbText::createObject();
    t->setDatabaseDefaults(host()->database());
    t->setTextString(OdString(u"hi"));
    OdDbBlockTableRecordPtr ms = host()->database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    text = ms->appendOdDbEntity(t.get());
  }
  Ref<IOrvaUtility> u;
  ASSERT_EQ(first->get_Utility(&u.p), S_OK);
  ovhost::scriptAppend(u"#" + std::u16string(text.getHandle().ascii().c_str()) + u"\n", u"test");
  Ref<IDispatch> picked;
  Ref<IOrvaPoint> at;
  ASSERT_EQ(u->GetEntity(&picked, &at, Bstr(u"Select: ")), S_OK);
  Ref<IOrvaText> t;
  ASSERT_EQ(picked->QueryInterface(ORVA_UUIDOF(IOrvaText), reinterpret_cast<void**>(&t.p)), S_OK);
  Ref<IOrvaDocument> owner;
  ASSERT_EQ(t->get_Document(&owner.p), S_OK);
  EXPECT_EQ(owner.p, second.p);
  EXPECT_EQ(t->put_StyleName(Bstr(u"OnlyInFirst")), E_INVALIDARG);
  OdDbTextPtr kept = text.safeOpenObject();
  EXPECT_EQ(kept->textStyle().database(), host()->database());
}

// ActiveLayout put on a drawing that is not the current one makes the layout of that name current in that
// drawing; the current drawing keeps its tab.
TEST_F(Documents, ActiveLayoutOfADrawingThatIsNotCurrent) {
  Ref<IOrvaDocument> first, second;
  twoDocuments(first, second);
  const auto tab = [](IOrvaDocument* d) {
    Ref<IOrvaLayout> layout;
    EXPECT_EQ(d->get_ActiveLayout(&layout.p), S_OK);
    Bstr name;
    if (layout.p) layout->get_Name(&name);
    // CTAB of the drawing is its own tab's name too, current or not.
    Var ctab;
    EXPECT_EQ(d->GetVariable(Bstr(u"ctab"), &ctab.v), S_OK);
    EXPECT_EQ(ctab.v.vt, VT_BSTR);
    if (ctab.v.vt == VT_BSTR) EXPECT_EQ(std::u16string(ctab.v.bstrVal), name.str());
    return name.str();
  };
  const auto layoutOf = [](IOrvaDocument* d, const char16_t* name, Ref<IOrvaLayout>& layout) {
    Ref<IOrvaLayouts> layouts;
    ASSERT_EQ(d->get_Layouts(&layouts.p), S_OK);
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_BSTR;
    Bstr text(name);
    key.bstrVal = text.b;
    ASSERT_EQ(layouts->Item(key, &layout.p), S_OK);
  };
  Ref<IOrvaLayouts> layouts;
  ASSERT_EQ(first->get_Layouts(&layouts.p), S_OK);
  Ref<IOrvaLayout> sheet;
  ASSERT_EQ(layouts->Add(Bstr(u"Sheet9"), &sheet.p), S_OK);
  EXPECT_EQ(first->put_ActiveLayout(sheet), S_OK);
  EXPECT_EQ(tab(first), u"Sheet9");
  EXPECT_EQ(tab(second), u"Model");
  // A layout is taken by its name, in this drawing: the other drawing's Layout1 names this one's.
  Ref<IOrvaLayout> theirs;
  layoutOf(second, u"Layout1", theirs);
  EXPECT_EQ(first->put_ActiveLayout(theirs), S_OK);
  EXPECT_EQ(tab(first), u"Layout1");
  EXPECT_EQ(tab(second), u"Model");
  // The current drawing still switches through CTAB.
  EXPECT_EQ(second->put_ActiveLayout(theirs), S_OK);
  EXPECT_EQ(tab(second), u"Layout1");
  EXPECT_EQ(tab(first), u"Layout1");
  // SetVariable of CTAB switches the tab of its own drawing the same way; a name the drawing has no
  // layout of changes nothing.
  const auto setTab = [](IOrvaDocument* d, const char16_t* name) {
    Var v;
    v.v.vt = VT_BSTR;
    v.v.bstrVal = SysAllocString(name);
    return d->SetVariable(Bstr(u"ctab"), v.v);
  };
  EXPECT_EQ(setTab(first, u"Sheet9"), S_OK);
  EXPECT_EQ(tab(first), u"Sheet9");
  EXPECT_EQ(tab(second), u"Layout1");
  EXPECT_EQ(setTab(second, u"Model"), S_OK);
  EXPECT_EQ(tab(second), u"Model");
  EXPECT_EQ(tab(first), u"Sheet9");
  EXPECT_EQ(setTab(first, u"Nope"), E_INVALIDARG);
  EXPECT_EQ(setTab(second, u"Sheet9"), E_INVALIDARG);
  EXPECT_EQ(tab(first), u"Sheet9");
  EXPECT_EQ(tab(second), u"Model");
}

// The members that read or write a drawing setting (Limits, the elevations, ActiveSpace) and ActiveUCS
// answer the drawing of the document they are asked on, current or not, and writing one leaves the other
// drawing as it was.
TEST_F(Documents, SettingsAndUcsOfADrawingThatIsNotCurrent) {
  Ref<IOrvaDocument> first;
  first.p = active();
  OdDbDatabase* firstDb = host()->database();
  OdGeMatrix3d tilted;
  tilted.setCoordSystem(OdGePoint3d(5, 6, 7), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(tilted));
  Ref<IOrvaDocument> second;
  addDocument(second);
  OdDbDatabase* secondDb = host()->database();
  ASSERT_NE(firstDb, secondDb);
  const auto limits = [](IOrvaDocument* d, double x0, double y0, double x1, double y1) {
    Ref<IOrvaPoints> points;
    ATL::CComObject<CAutoPoints>* made = nullptr;
    ASSERT_EQ(ATL::CComObject<CAutoPoints>::CreateInstance(&made), S_OK);
    ASSERT_EQ(made->QueryInterface(ORVA_UUIDOF(IOrvaPoints), reinterpret_cast<void**>(&points.p)), S_OK);
    for (const OdGePoint2d& p : {OdGePoint2d(x0, y0), OdGePoint2d(x1, y1)}) {
      Ref<IOrvaPoint> added;
      ASSERT_EQ(points->Add(p.x, p.y, 0, 0, &added.p), S_OK);
    }
    EXPECT_EQ(d->put_Limits(points), S_OK);
  };
  const auto upper = [](IOrvaDocument* d) {
    Ref<IOrvaPoints> points;
    EXPECT_EQ(d->get_Limits(&points.p), S_OK);
    Ref<IOrvaPoint> p;
    double x = 0, y = 0;
    if (points.p && points->Item(1, &p.p) == S_OK) p->get_x(&x), p->get_y(&y);
    return OdGePoint2d(x, y);
  };
  const auto elevation = [](IOrvaDocument* d) {
    double e = -1;
    EXPECT_EQ(d->get_ElevationModelSpace(&e), S_OK);
    return e;
  };
  limits(first, 0, 0, 400, 300);
  limits(second, 0, 0, 40, 30);
  EXPECT_EQ(first->put_ElevationModelSpace(7), S_OK);
  EXPECT_EQ(second->put_ElevationPaperSpace(2), S_OK);
  EXPECT_EQ(firstDb->getLIMMAX(), OdGePoint2d(400, 300));
  EXPECT_EQ(secondDb->getLIMMAX(), OdGePoint2d(40, 30));
  EXPECT_EQ(firstDb->getELEVATION(), 7.0);
  EXPECT_EQ(secondDb->getELEVATION(), 2.0);
  EXPECT_EQ(upper(first), OdGePoint2d(400, 300));
  EXPECT_EQ(upper(second), OdGePoint2d(40, 30));
  EXPECT_EQ(elevation(first), 7.0);
  EXPECT_EQ(elevation(second), 2.0);
  EXPECT_EQ(first->put_ActiveSpace(vovPaperSpace), S_OK);
  PMSpace space = vovModelSpace;
  EXPECT_EQ(first->get_ActiveSpace(&space), S_OK);
  EXPECT_EQ(space, vovPaperSpace);
  EXPECT_EQ(second->get_ActiveSpace(&space), S_OK);
  EXPECT_EQ(space, vovModelSpace);
  // Each drawing's own coordinate system: the first one's tilted, the current one's the world.
  const auto origin = [](IOrvaDocument* d) {
    Ref<IOrvaUserCoordSystem> ucs;
    EXPECT_EQ(d->get_ActiveUCS(&ucs.p), S_OK);
    Ref<IOrvaPoint> o;
    double x = 0, y = 0, z = 0;
    if (ucs.p && ucs->get_Origin(&o.p) == S_OK) o->get_x(&x), o->get_y(&y), o->get_z(&z);
    return OdGePoint3d(x, y, z);
  };
  EXPECT_EQ(origin(first), OdGePoint3d(5, 6, 7));
  EXPECT_EQ(origin(second), OdGePoint3d::kOrigin);
}

// ActiveUCS put on a drawing that is not current sets that drawing's own system: its get and its Utility's
// conversions read it back, the current drawing keeps its own, and once the drawing is made current the
// host (and so every command) works in it.
TEST_F(Documents, UcsPutOnADrawingThatIsNotCurrent) {
  COrvaDoc* firstDoc = host();
  Ref<IOrvaDocument> first, second;
  twoDocuments(first, second);
  ASSERT_NE(firstDoc, host());
  {
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setName(u"Turned");
    record->setOrigin(OdGePoint3d(5, 6, 7));
    record->setXAxis(OdGeVector3d::kYAxis);
    record->setYAxis(-OdGeVector3d::kXAxis);
    OdDbSymbolTablePtr table = firstDoc->database()->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    table->add(record);
  }
  Ref<IOrvaUserCoordSystems> systems;
  ASSERT_EQ(first->get_UserCoordinateSystems(&systems.p), S_OK);
  Ref<IOrvaUserCoordSystem> turned;
  Var name;
  name.v.vt = VT_BSTR;
  name.v.bstrVal = SysAllocString(u"Turned");
  ASSERT_EQ(systems->Item(name.v, &turned.p), S_OK);
  const auto active = [](IOrvaDocument* d) {
    Ref<IOrvaUserCoordSystem> ucs;
    EXPECT_EQ(d->get_ActiveUCS(&ucs.p), S_OK);
    Ref<IOrvaPoint> o;
    Ref<IOrvaVector> x;
    if (ucs.p) ucs->get_Origin(&o.p), ucs->get_Xvector(&x.p);
    return std::pair{o.p ? autoent::readPoint(o.p) : OdGePoint3d(-1, -1, -1),
                     x.p ? autoent::readVector(x.p, OdGeVector3d()) : OdGeVector3d()};
  };
  const auto inUcs = [&](IOrvaDocument* d, const OdGePoint3d& world) {
    Ref<IOrvaUtility> u;
    EXPECT_EQ(d->get_Utility(&u.p), S_OK);
    Ref<IOrvaPoint> at, t;
    at.p = point(world.x, world.y, world.z);
    EXPECT_EQ(u->TranslateCoordinates(at, vovWorld, vovUCS, VARIANT_FALSE, &t.p), S_OK);
    return t.p ? autoent::readPoint(t.p) : OdGePoint3d(-1, -1, -1);
  };
  EXPECT_EQ(first->put_ActiveUCS(turned), S_OK);
  EXPECT_EQ(active(first), std::pair(OdGePoint3d(5, 6, 7), OdGeVector3d::kYAxis));
  // Set from the record: the drawing files its name, which UCSNAME answers.
  EXPECT_EQ(firstDoc->database()->getSysVar(u"UCSNAME")->getString(), OdString(u"Turned"));
  EXPECT_EQ(host()->database()->getSysVar(u"UCSNAME")->getString(), OdString());
  // It is the base of that drawing's orthographic systems too.
  EXPECT_EQ(firstDoc->database()->getSysVar(u"UCSBASE")->getString(), OdString(u"Turned"));
  EXPECT_EQ(host()->database()->getSysVar(u"UCSBASE")->getString(), OdString());
  EXPECT_TRUE(inUcs(first, OdGePoint3d(5, 7, 7)).isEqualTo(OdGePoint3d(1, 0, 0)));
  // The current drawing keeps the world.
  EXPECT_EQ(active(second), std::pair(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
  EXPECT_EQ(inUcs(second, OdGePoint3d(5, 7, 7)), OdGePoint3d(5, 7, 7));
  OdGeMatrix3d current;
  ASSERT_TRUE(ovedGetCurrentUCS(current));
  EXPECT_TRUE(current.isEqualTo(OdGeMatrix3d::kIdentity));
  // The record is found by its name in the drawing asked: the current one has none of that name.
  EXPECT_EQ(second->put_ActiveUCS(turned), E_INVALIDARG);
  ASSERT_EQ(first->Activate(), S_OK);
  ASSERT_TRUE(ovedGetCurrentUCS(current));
  const sds_point ucsPoint = {1, 0, 0};
  sds_point world = {0, 0, 0};
  ASSERT_TRUE(ovdbUcs2Wcs(ucsPoint, world, false));
  EXPECT_TRUE(OdGePoint3d(world[0], world[1], world[2]).isEqualTo(OdGePoint3d(5, 7, 7)));
  EXPECT_EQ(active(second), std::pair(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
}

// A named coordinate system whose axes are not of unit length or not square is made current square from
// its X axis, whether ActiveUCS or the host (the explorer's current mark) sets it: the same UCS both ways.
// Axes that span no plane are refused, the UCS left as it was.
TEST_F(Documents, ANamedUcsWhoseAxesAreNotSquareIsMadeCurrentSquareFromX) {
  struct Case {
    OdGeVector3d x, y;
    bool plane;
    OdGeVector3d wantX, wantY;
  };
  const Case cases[] = {
      {{2, 0, 0}, {1, 1, 0}, true, {1, 0, 0}, {0, 1, 0}},
      {{0, 3, 0}, {-1, -1, 0}, true, {0, 1, 0}, {-1, 0, 0}},
      {{0, 0, 2}, {1, 0, 5}, true, {0, 0, 1}, {1, 0, 0}},
      {{1, 1, 0}, {2, 2, 0}, false, {}, {}},
      {{0, 0, 0}, {0, 1, 0}, false, {}, {}},
  };
  Ref<IOrvaDocument> doc;
  doc.p = active();
  OdDbDatabase* db = host()->database();
  const OdGePoint3d origin(1, 2, 3);
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    const std::string digits = std::to_string(i++);
    const OdString name = OdString(u"Skewed") + OdString(std::u16string(digits.begin(), digits.end()).c_str());
    OdDbObjectId id;
    {
      OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
      record->setName(name);
      record->setOrigin(origin);
      record->setXAxis(c.x);
      record->setYAxis(c.y);
      OdDbSymbolTablePtr table = db->getUCSTableId().safeOpenObject(OdDb::kForWrite);
      id = table->add(record);
    }
    ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::kIdentity));
    EXPECT_EQ(ovedSetCurrentNamedUCS(id), c.plane);
    OdGeMatrix3d byHost, byPut;
    ovedGetCurrentUCS(byHost);
    ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::kIdentity));
    Ref<IOrvaUserCoordSystems> systems;
    ASSERT_EQ(doc->get_UserCoordinateSystems(&systems.p), S_OK);
    Ref<IOrvaUserCoordSystem> record;
    Var index;
    index.v.vt = VT_BSTR;
    index.v.bstrVal = SysAllocString(name.c_str());
    ASSERT_EQ(systems->Item(index.v, &record.p), S_OK);
    EXPECT_EQ(doc->put_ActiveUCS(record), c.plane ? S_OK : E_FAIL);
    ovedGetCurrentUCS(byPut);
    for (const OdGeMatrix3d& m : {byHost, byPut}) {
      if (!c.plane) {
        EXPECT_TRUE(m.isEqualTo(OdGeMatrix3d::kIdentity));
        continue;
      }
      EXPECT_TRUE(m.getCsOrigin().isEqualTo(origin));
      EXPECT_TRUE(m.getCsXAxis().isEqualTo(c.wantX)) << m.getCsXAxis().x << " " << m.getCsXAxis().y;
      EXPECT_TRUE(m.getCsYAxis().isEqualTo(c.wantY)) << m.getCsYAxis().x << " " << m.getCsYAxis().y;
      EXPECT_TRUE(m.getCsZAxis().isEqualTo(c.wantX.crossProduct(c.wantY)));
    }
  }
}

// Each drawing has its own LISP variables and its own snap: what one sets the other does not see, and
// each finds its own again when it is current; the snap of a drawing that is not current is its own too.
TEST_F(Documents, LispVariablesAndSnapAreEachDrawingsOwn) {
  Ref<IOrvaDocument> first, second;
  twoDocuments(first, second);
  const auto number = [](int32_t n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4, v.lVal = n;
    return v;
  };
  const auto lisp = [](IOrvaDocument* d) {
    Var v;
    const HRESULT hr = d->GetLispVariable(Bstr(u"mark"), &v.v);
    return hr == S_OK && v.v.vt == VT_I4 ? v.v.lVal : hr == E_INVALIDARG ? -1 : -2;
  };
  ASSERT_EQ(first->SetLispVariable(Bstr(u"mark"), number(5)), S_OK);
  EXPECT_EQ(lisp(first), 5);
  EXPECT_EQ(lisp(second), -1);
  ASSERT_EQ(second->SetLispVariable(Bstr(u"MARK"), number(7)), S_OK);
  EXPECT_EQ(lisp(first), 5);
  EXPECT_EQ(lisp(second), 7);

  const auto snap = [](IOrvaDocument* d) {
    VARIANT_BOOL on = VARIANT_FALSE;
    EXPECT_EQ(d->get_SnapOn(&on), S_OK);
    return on == VARIANT_TRUE;
  };
  ASSERT_EQ(second->put_SnapOn(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(snap(second));
  ASSERT_EQ(first->Activate(), S_OK);
  EXPECT_FALSE(snap(first));
  // The drawing that is not current answers and takes its own.
  EXPECT_TRUE(snap(second));
  ASSERT_EQ(second->put_SnapOn(VARIANT_FALSE), S_OK);
  EXPECT_FALSE(snap(second));
  ASSERT_EQ(second->put_SnapOn(VARIANT_TRUE), S_OK);
  EXPECT_TRUE(snap(second));
  EXPECT_FALSE(snap(first));
  ASSERT_EQ(second->Activate(), S_OK);
  EXPECT_TRUE(snap(second));
  // The drawing keeps it: saved and opened again.
  ASSERT_EQ(second->SaveAs(Bstr(u"snap.dwg"), vovVersionR2010), S_OK);
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  ASSERT_EQ(second->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  Ref<IOrvaDocument> reopened;
  ASSERT_EQ(docs->Open(Bstr(u"snap.dwg"), VARIANT_FALSE, &reopened.p), S_OK);
  EXPECT_TRUE(snap(reopened));
  std::filesystem::remove("snap.dwg");
}

// A closed document's calls fail: its link is empty, which the host reads as the current drawing, so they
// read and wrote the other drawing's LISP variables and snap and answered for it; its utility and
// preferences, made with no drawing, would read the current one's.
TEST_F(Documents, AClosedDocumentsCallsFailAndReachNoOtherDrawing) {
  Ref<IOrvaDocument> closed, current;
  twoDocuments(closed, current);
  Ref<IOrvaUtility> utility;  // taken while its drawing was open
  ASSERT_EQ(closed->get_Utility(&utility.p), S_OK);
  ASSERT_EQ(closed->Close(VARIANT_FALSE, nullptr), S_OK);
  ovhost::runPostedCommands();
  Ref<IOrvaUtility> lateUtility;
  EXPECT_EQ(closed->get_Utility(&lateUtility.p), E_FAIL);
  EXPECT_EQ(lateUtility.p, nullptr);
  Ref<IOrvaDocumentPreferences> preferences;
  EXPECT_EQ(closed->get_Preferences(&preferences.p), E_FAIL);
  EXPECT_EQ(preferences.p, nullptr);
  // The current drawing's UCS is not the closed drawing's.
  OdGeMatrix3d moved;
  moved.setTranslation(OdGeVector3d(5, 6, 7));
  ASSERT_TRUE(ovedSetCurrentUCS(moved));
  Ref<IOrvaPoint> at, translated;
  at.p = point(1, 2);
  EXPECT_EQ(utility->TranslateCoordinates(at, vovWorld, vovUCS, VARIANT_FALSE, &translated.p), E_FAIL);
  EXPECT_EQ(translated.p, nullptr);
  VARIANT five;
  VariantInit(&five);
  five.vt = VT_I4, five.lVal = 5;
  EXPECT_EQ(closed->SetLispVariable(Bstr(u"QQ"), five), E_FAIL);
  EXPECT_EQ(closed->put_SnapOn(VARIANT_TRUE), E_FAIL);
  Var v;
  EXPECT_EQ(current->GetLispVariable(Bstr(u"QQ"), &v.v), E_INVALIDARG);
  VARIANT_BOOL on = VARIANT_TRUE;
  ASSERT_EQ(current->get_SnapOn(&on), S_OK);
  EXPECT_EQ(on, VARIANT_FALSE);
  // What the current drawing has, the closed one does not answer.
  ASSERT_EQ(current->SetLispVariable(Bstr(u"QQ"), five), S_OK);
  ASSERT_EQ(current->put_SnapOn(VARIANT_TRUE), S_OK);
  VariantClear(&v.v);
  EXPECT_EQ(closed->GetLispVariable(Bstr(u"QQ"), &v.v), E_FAIL);
  EXPECT_EQ(v.v.vt, VT_EMPTY);
  EXPECT_EQ(closed->get_SnapOn(&on), E_FAIL);
  PMSpace space = vovPaperSpace;
  EXPECT_EQ(closed->get_ActiveSpace(&space), E_FAIL);
  Ref<IOrvaPoints> limits;
  EXPECT_EQ(closed->get_Limits(&limits.p), E_FAIL);
  EXPECT_EQ(limits.p, nullptr);
  EXPECT_EQ(closed->LoadShapeFile(Bstr(u"ltypeshp.shx")), E_FAIL);
  BSTR name = nullptr;
  EXPECT_EQ(closed->get_Name(&name), E_FAIL);
  // The current view is not the closed drawing's.
  EXPECT_EQ(closed->PrintDrawing(1), E_FAIL);
  EXPECT_EQ(closed->PrintPreview(), E_FAIL);
  EXPECT_EQ(closed->NewWindow(), E_FAIL);
}

// A change of the current UCS is filed with the drawing: it leaves the drawing unsaved, so that a close
// asks to save it, the current drawing's and another's alike.
TEST_F(Documents, AUcsChangeLeavesTheDrawingUnsaved) {
  Ref<IOrvaDocument> other, current;
  other.p = active();
  OdDbDatabase* otherDb = host()->database();
  addDocument(current);
  const auto saved = [](IOrvaDocument* d) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    EXPECT_EQ(d->get_Saved(&flag), S_OK);
    return flag == VARIANT_TRUE;
  };
  ASSERT_EQ(current->SaveAs(Bstr(u"ucs-current.dwg"), vovVersionR2010), S_OK);
  ASSERT_EQ(other->SaveAs(Bstr(u"ucs-other.dwg"), vovVersionR2010), S_OK);
  ASSERT_TRUE(saved(current));
  ASSERT_TRUE(saved(other));
  OdGeMatrix3d moved;
  moved.setTranslation(OdGeVector3d(5, 6, 7));
  ASSERT_TRUE(ovedSetCurrentUCS(moved));
  EXPECT_FALSE(saved(current));
  EXPECT_TRUE(saved(other));
  ASSERT_NE(otherDb, host()->database());
  ASSERT_TRUE(ovedSetUCSOf(otherDb, moved));
  EXPECT_FALSE(saved(other));
  std::filesystem::remove("ucs-current.dwg");
  std::filesystem::remove("ucs-other.dwg");
}

// WBlock of a drawing that is not current writes the set from the origin given: INSBASE of its own drawing
// takes it, the current drawing's stays as it was.
TEST_F(Selections, WBlockOfADrawingThatIsNotCurrentTakesItsOrigin) {
  OdDbDatabase* firstDb = host()->database();
  const OdDbObjectId line = addLine(OdGePoint3d(100, 200, 0), OdGePoint3d(300, 200, 0));
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"part");
  Ref<IDispatch> w;
  w.p = wrapper(line);
  ASSERT_EQ(addOne(set, w), S_OK);
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  Ref<IOrvaDocument> second;
  ASSERT_EQ(docs->Add(&second), S_OK);
  OdDbDatabase* secondDb = host()->database();
  ASSERT_NE(firstDb, secondDb);
  const OdGePoint3d theirs = secondDb->getINSBASE();
  Ref<IOrvaPoint> origin;
  origin.p = point(100, 200, 0);
  const std::filesystem::path file = m_dir / "part.dwg";
  std::filesystem::remove(file);
  ASSERT_EQ(m_doc->WBlock(Bstr(file.u16string()), set, origin), S_OK);
  EXPECT_EQ(firstDb->getINSBASE(), OdGePoint3d(100, 200, 0));
  EXPECT_EQ(secondDb->getINSBASE(), theirs);
  OdDbDatabasePtr written = odDbReadFile(OdString(file.u16string().c_str()));
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written->getINSBASE(), OdGePoint3d(100, 200, 0));
}

// An origin that is no finite point is refused before anything is written, whichever drawing is current:
// neither drawing's INSBASE takes it and no file is made.
TEST_F(Selections, WBlockRefusesAnOriginThatIsNoFinitePoint) {
  const OdDbObjectId line = addLine(OdGePoint3d(100, 200, 0), OdGePoint3d(300, 200, 0));
  Ref<IOrvaSelectionSet> set;
  set.p = newSet(u"part");
  Ref<IDispatch> w;
  w.p = wrapper(line);
  ASSERT_EQ(addOne(set, w), S_OK);
  OdDbDatabase* firstDb = host()->database();
  const OdGePoint3d kept = firstDb->getINSBASE();
  Ref<IOrvaDocuments> docs;
  ASSERT_EQ(m_app->get_Documents(&docs), S_OK);
  Ref<IOrvaDocument> second;
  ASSERT_EQ(docs->Add(&second), S_OK);
  OdDbDatabase* secondDb = host()->database();
  const OdGePoint3d theirs = secondDb->getINSBASE();
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const std::filesystem::path file = m_dir / "bad.dwg";
  for (const bool current : {false, true}) {
    if (current) ASSERT_EQ(m_doc->Activate(), S_OK);
    for (const OdGePoint3d& bad : {OdGePoint3d(inf, 2, 0), OdGePoint3d(1, 2, nan)}) {
      SCOPED_TRACE(current ? "current" : "not current");
      std::filesystem::remove(file);
      Ref<IOrvaPoint> origin;
      origin.p = point(bad.x, bad.y, bad.z);
      EXPECT_EQ(m_doc->WBlock(Bstr(file.u16string()), set, origin), E_INVALIDARG);
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_EQ(firstDb->getINSBASE(), kept);
      EXPECT_EQ(secondDb->getINSBASE(), theirs);
    }
  }
}

// Every point variable of the kit's list takes an array of two or three doubles (by value or by reference,
// from any lower bound) as well as a point object, as clients pass coordinates; a 2D one leaves z out.
// Another length, a coordinate that is no finite number or an array of another type changes nothing.
TEST_F(Documents, PointVariablesTakeAnArrayOfTwoOrThreeDoubles) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  OdDbDatabase* db = host()->database();
  std::vector<std::pair<OdString, bool>> points;  // the name, whether it is 3D
  for (OdRxDictionaryIteratorPtr it = odDbSysVarDictionary()->newIterator(); !it->done(); it->next()) {
    OdResBufPtr value;
    try {
      value = db->getSysVar(it->getKey());
    } catch (const OdError&) {
      continue;
    }
    if (!value.isNull() && (value->restype() == OdResBufType::kRtPoint || value->restype() == OdResBufType::kRt3dPoint))
      points.push_back({it->getKey(), value->restype() == OdResBufType::kRt3dPoint});
  }
  ASSERT_GE(points.size(), 5u);  // LIMMIN, LIMMAX, INSBASE, EXTMIN, EXTMAX
  const auto read = [&](const Bstr& name) {
    Var v;
    EXPECT_EQ(doc->GetVariable(name, &v.v), S_OK);
    Ref<IOrvaPoint> p;
    if (v.v.vt == VT_DISPATCH) v.v.pdispVal->QueryInterface(ORVA_UUIDOF(IOrvaPoint), reinterpret_cast<void**>(&p.p));
    return p.p ? autoent::readPoint(p.p) : OdGePoint3d(-1, -1, -1);
  };
  // The extents and the UCS are the drawing's own: read, never written.
  ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(5, 6, 7))));
  for (const char16_t* key : {u"EXTMIN", u"extmax", u"UCSORG", u"UCSXDIR", u"UCSYDIR"}) {
    SCOPED_TRACE(win::utf16ToUtf8(key));
    const Bstr name(key);
    const OdGePoint3d kept = read(name);
    Var three, object;
    three.v = doubleArray({3, 4, 5});
    object.v.vt = VT_DISPATCH;
    object.v.pdispVal = point(9, 9, 9);
    EXPECT_EQ(doc->SetVariable(name, three.v), E_INVALIDARG);
    EXPECT_EQ(doc->SetVariable(name, object.v), E_INVALIDARG);
    EXPECT_EQ(read(name), kept);
  }
  EXPECT_EQ(read(Bstr(u"UCSORG")), OdGePoint3d(5, 6, 7));
  EXPECT_EQ(read(Bstr(u"UCSYDIR")), OdGePoint3d(0, 1, 0));
  for (const auto& [key, is3d] : points) {
    if (odDbSysVarReadOnly(key)) continue;
    SCOPED_TRACE(win::utf16ToUtf8(key.c_str()));
    const Bstr name(key.c_str());
    Var two, three, byRef;
    two.v = doubleArray({1.5, -2});
    EXPECT_EQ(doc->SetVariable(name, two.v), S_OK);
    EXPECT_EQ(read(name), OdGePoint3d(1.5, -2, 0));
    three.v = doubleArray({3, 4, 5}, 1);
    EXPECT_EQ(doc->SetVariable(name, three.v), S_OK);
    EXPECT_EQ(read(name), OdGePoint3d(3, 4, is3d ? 5 : 0));
    byRef.v = doubleArray({6, 7});
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_ARRAY | VT_R8 | VT_BYREF;
    ref.pparray = &byRef.v.parray;
    EXPECT_EQ(doc->SetVariable(name, ref), S_OK);
    EXPECT_EQ(read(name), OdGePoint3d(6, 7, 0));
    const OdGePoint3d kept = read(name);
    const struct {
      const char* what;
      VARIANT value;
    } refused[] = {{"one", doubleArray({1})},
                   {"four", doubleArray({1, 2, 3, 4})},
                   {"none", doubleArray({})},
                   {"not a number", doubleArray({NAN, 0})},
                   {"infinite", doubleArray({0, INFINITY, 0})},
                   {"integers", numberArray<int32_t>(VT_I4, {1, 2}, 0)},
                   {"texts", variantArray({textVariant(u"1"), textVariant(u"2")})}};
    for (const auto& c : refused) {
      Var value;
      value.v = c.value;
      EXPECT_TRUE(FAILED(doc->SetVariable(name, value.v))) << c.what;
      EXPECT_EQ(read(name), kept) << c.what;
    }
  }
}

// Activate and the application's ActiveDocument put find a drawing that was never saved, and one written
// with SaveAs (which keeps its name): no path names either.
TEST_F(Documents, ActivateFindsADrawingThatNoPathNames) {
  Ref<IOrvaDocument> first, second;
  twoDocuments(first, second);
  ASSERT_TRUE(isActive(second));
  EXPECT_EQ(first->Activate(), S_OK);
  EXPECT_TRUE(isActive(first));
  EXPECT_FALSE(isActive(second));
  EXPECT_EQ(first->SaveAs(Bstr(u"first.dwg"), vovVersionR2010), S_OK);
  EXPECT_EQ(m_app->put_ActiveDocument(second), S_OK);
  EXPECT_TRUE(isActive(second));
  EXPECT_EQ(first->Activate(), S_OK);
  EXPECT_TRUE(isActive(first));
  // A saved drawing is still found by its path name.
  EXPECT_EQ(second->Save(), S_OK);
  Bstr path;
  ASSERT_EQ(second->get_FullName(&path), S_OK);
  EXPECT_FALSE(path.str().empty());
  EXPECT_EQ(second->Activate(), S_OK);
  EXPECT_TRUE(isActive(second));
}

// Two drawings open from one file: Activate and the ActiveDocument put make the one asked for current, not
// the first one of that name. While document activation is off, each way of activating answers E_FAIL and
// the current drawing stays.
TEST_F(Documents, ActivateTellsApartTwoDrawingsOpenFromOneFile) {
  Ref<IOrvaDocument> blank;
  blank.p = active();
  ASSERT_EQ(blank->SaveAs(Bstr(u"twice.dwg"), vovVersionR2010), S_OK);
  Ref<IOrvaDocument> copies[2];
  for (Ref<IOrvaDocument>& copy : copies) {
    ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(u"twice.dwg"), eOk);
    copy.p = active();
  }
  Bstr path;
  ASSERT_EQ(copies[0]->get_FullName(&path), S_OK);
  ASSERT_NE(copies[0].p, copies[1].p);
  for (int asked : {0, 1, 0}) {
    EXPECT_EQ(copies[asked]->Activate(), S_OK);
    EXPECT_TRUE(isActive(copies[asked])) << "Activate " << asked;
    EXPECT_FALSE(isActive(copies[1 - asked])) << "Activate " << asked;
    EXPECT_EQ(m_app->put_ActiveDocument(copies[1 - asked]), S_OK);
    EXPECT_TRUE(isActive(copies[1 - asked])) << "ActiveDocument " << 1 - asked;
  }
  // copies[1] is current; the host's activation by path name would make copies[0] current.
  struct ActivationOff {
    ActivationOff() { ovDocManagerPtr()->disableDocumentActivation(); }
    ~ActivationOff() { ovDocManagerPtr()->enableDocumentActivation(); }
  } off;
  EXPECT_EQ(copies[0]->Activate(), E_FAIL);
  EXPECT_EQ(m_app->put_ActiveDocument(copies[0]), E_FAIL);
  EXPECT_EQ(orvaApp()->activateDocument(path.str()), E_FAIL);
  EXPECT_TRUE(isActive(copies[1]));
}

// InsertBlock on the model space of a drawing that is not the current one finds the block in that drawing
// and reads a file into it, and stands the insert in that drawing's UCS; the current drawing is not
// touched.
TEST_F(Documents, InsertBlockIntoADrawingThatIsNotCurrent) {
  {
    OdDbDatabasePtr part = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = part->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(OdDbLine::createObject().get());
    odDbWriteFile(part.get(), OdString(u"window.dwg"));
  }
  OvApDocument* first = curDoc();
  Ref<IOrvaDocument> second;
  addDocument(second);
  OdDbDatabase* db = host()->database();
  {
    OdDbBlockTableRecordPtr panel = OdDbBlockTableRecord::createObject();
    panel->setName(OdString(u"PANEL"));
    OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    blocks->add(panel.get());
  }
  // The second drawing's UCS stands on its x axis; the current one keeps the world's.
  OdGeMatrix3d tilted;
  tilted.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  ASSERT_TRUE(ovedSetCurrentUCS(tilted));
  ASSERT_EQ(ovDocManagerPtr()->setCurDocument(first), eOk);
  ASSERT_NE(host()->database(), db);
  Ref<IOrvaModelSpace> ms;
  ASSERT_EQ(second->get_ModelSpace(&ms), S_OK);
  Ref<IOrvaPoint> at;
  at.p = point(1, 2);
  for (const char16_t* argument : {u"PANEL", u"WIN=window.dwg"}) {
    Ref<IOrvaBlockInsert> insert;
    EXPECT_EQ(ms->InsertBlock(at, Bstr(argument), 1, 1, 1, 0, &insert.p), S_OK) << win::utf16ToUtf8(argument);
  }
  int32_t count = 0;
  ASSERT_EQ(ms->get_Count(&count), S_OK);
  EXPECT_EQ(count, 2);
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr insert = OdDbBlockReference::cast(it->objectId().safeOpenObject());
      ASSERT_FALSE(insert.isNull());
      EXPECT_TRUE(insert->normal().isEqualTo(-OdGeVector3d::kYAxis)) << insert->normal().x << " " << insert->normal().y
                                                                     << " " << insert->normal().z;
    }
  }
  OdDbSymbolTablePtr theirs = db->getBlockTableId().safeOpenObject();
  EXPECT_TRUE(theirs->has(OdString(u"WIN")));
  OdDbSymbolTablePtr current = host()->database()->getBlockTableId().safeOpenObject();
  EXPECT_FALSE(current->has(OdString(u"WIN")));
}


// The spaces through the active document of a script's automation block.
TEST_F(Documents, ModelSpaceInAnAutomationBlock) {
  const std::string out = run(
      u"!auto\n"
      u"d = App.ActiveDocument\n"
      u"ms = d.ModelSpace\n"
      u"lib = App.Library\n"
      u"l = ms.AddLine(lib.CreatePoint(0, 0), lib.CreatePoint(3, 4))\n"
      u"? l.Length\n"
      u"? ms.Count\n"
      u"? l.Parent.Count\n"
      u"? d.PaperSpace.Count\n"
      u"? d.Saved\n"
      u"? App.Documents.Count\n"
      u"? d.Layouts.Count\n"
      u"? d.Groups.Count\n"
      u"!end\n");
  EXPECT_NE(out.find("l.Length = 5\nms.Count = 1\nl.Parent.Count = 1\nd.PaperSpace.Count = 0\nd.Saved = False\n"
                     "App.Documents.Count = 1\nd.Layouts.Count = 2\nd.Groups.Count = 0\n"),
            std::string::npos)
      << out;
}


// The zooms move the active viewport's view of the active drawing.
TEST_F(Documents, ZoomsOfTheActiveViewport) {
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 5, 0));
  OdDbDatabase* db = host()->database();
  auto view = [&] {
    OdDbSymbolTablePtr table = db->getViewportTableId().safeOpenObject();
    return OdDbViewportTableRecordPtr(table->getAt(OdString(u"*Active"), OdDb::kForRead));
  };
  ASSERT_EQ(m_app->ZoomExtents(), S_OK);
  EXPECT_EQ(db->getEXTMIN(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(db->getEXTMAX(), OdGePoint3d(10, 5, 0));
  OdGePoint2d centre = view()->centerPoint();
  const double height = view()->height(), width = view()->width();
  EXPECT_EQ(centre, OdGePoint2d(5, 2.5));
  EXPECT_GE(width, 10 * 1.02 - 1e-9);
  EXPECT_GE(height, 5 * 1.02 - 1e-9);
  ASSERT_EQ(m_app->ZoomAll(), S_OK);
  EXPECT_EQ(view()->centerPoint(), centre);
  EXPECT_EQ(view()->height(), height);
  Ref<IOrvaPoint> a, b;
  a.p = point(0, 0, 0);
  b.p = point(2, 2, 0);
  ASSERT_EQ(m_app->ZoomWindow(a, b), S_OK);
  EXPECT_EQ(view()->centerPoint(), OdGePoint2d(1, 1));
  const double windowHeight = view()->height();
  EXPECT_GE(windowHeight, 2 * 1.02 - 1e-9);
  Ref<IOrvaPoint> c;
  c.p = point(3, 3, 0);
  ASSERT_EQ(m_app->ZoomCenter(c, 2), S_OK);
  EXPECT_EQ(view()->centerPoint(), OdGePoint2d(3, 3));
  EXPECT_NEAR(view()->height(), windowHeight / 2 * 1.02, 1e-9);
  EXPECT_EQ(m_app->ZoomCenter(c, 0), E_INVALIDARG);
  ovhost::scriptAppend(u"0,0\n4,4\n", u"test");
  ASSERT_EQ(m_app->ZoomPickWimdow(), S_OK);
  EXPECT_EQ(view()->centerPoint(), OdGePoint2d(2, 2));
  ovhost::scriptAppend(u"^C\n", u"test");
  EXPECT_EQ(m_app->ZoomPickWimdow(), E_FAIL);
  // A drawing with nothing to measure has no extents to zoom to.
  Ref<IOrvaDocuments> docs;
  m_app->get_Documents(&docs);
  Ref<IOrvaDocument> empty;
  ASSERT_EQ(docs->Add(&empty), S_OK);
  EXPECT_EQ(m_app->ZoomExtents(), E_FAIL);
}

}  // namespace

// ---- selection sets loaded from the host's sets

TEST_F(Selections, LoadingFromTheHostsSets) {
  auto hostSet = [&](const std::vector<OdDbObjectId>& ids, int64_t out[2]) {
    OvEdSelectionSetPtr s = OvEdSelectionSet::createObject(host()->database());
    for (const OdDbObjectId& id : ids) s->append(id);
    ASSERT_EQ(ovSSetToName(s, out), eOk);
  };
  auto load = [&](const std::u16string& name, const std::vector<OdDbObjectId>& ids, HRESULT hr, int32_t count) {
    ATL::CComObject<CAutoSelectionSet>* set = nullptr;
    ATL::CComObject<CAutoSelectionSet>::CreateInstance(&set);
    set->AddRef();
    set->setDocument(host());
    set->setName(name);
    int64_t s[2] = {0, 0};
    hostSet(ids, s);
    EXPECT_EQ(set->loadFromHostSet(s), hr) << win::utf16ToUtf8(name) << " " << ids.size();
    int32_t n = -1;
    set->get_Count(&n);
    EXPECT_EQ(n, count) << win::utf16ToUtf8(name) << " " << ids.size();
    ovedSSFree(s);
    return set;
  };
  // Three, in the host's order; none; an invalid second member (the first stays, -5001).
  load(u"THREE", {crossing, inside, outside}, S_OK, 3)->Release();
  load(u"NONE", {}, E_INVALIDARG, 0)->Release();
  // A handle the drawing reserves without an object behind it.
  const OdDbObjectId ghost = host()->database()->getOdDbObjectId(OdDbHandle(0xABCDEF), true);
  ASSERT_FALSE(ghost.isValid());
  load(u"BROKEN", {inside, ghost, outside}, HRESULT(-5001), 1)->Release();
  // The active set: three selected, in order.
  host()->currentSelection() = {outside, inside, circle};
  Ref<IOrvaSelectionSet> active;
  ASSERT_EQ(m_doc->get_ActiveSelectionSet(&active), S_OK);
  int32_t n = 0;
  active->get_Count(&n);
  EXPECT_EQ(n, 3);
  // Clearing it empties the drawing's current selection; clearing a named set leaves it.
  Ref<IOrvaSelectionSet> named;
  named.p = newSet(u"NAMED");
  Ref<IDispatch> w;
  w.p = wrapper(inside);
  VARIANT vw;
  VariantInit(&vw);
  vw.vt = VT_DISPATCH, vw.pdispVal = w.p;
  Var twice;
  twice.v = variantArray({vw, vw});
  ASSERT_EQ(named->AddItems(twice.v), S_OK);
  named->get_Count(&n);
  EXPECT_EQ(n, 1);  // the same entity once
  ASSERT_EQ(named->Clear(), S_OK);
  EXPECT_EQ(host()->currentSelection().size(), 3u);
  ASSERT_EQ(active->Clear(), S_OK);
  EXPECT_TRUE(host()->currentSelection().empty());
  // Nothing selected: an empty active set.
  Ref<IOrvaSelectionSet> none;
  ASSERT_EQ(m_doc->get_ActiveSelectionSet(&none), S_OK);
  none->get_Count(&n);
  EXPECT_EQ(n, 0);
}

// ---- inserts with the host's entity manager

TEST_F(Documents, InsertBlockIntoItsContainersBlock) {
  OdDbDatabase* db = host()->database();
  OdDbObjectId door;
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"DOOR"));
    door = OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    for (const char16_t* tag : {u"NUMBER", u"WOOD"}) {
      OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::createObject();
      d->setTag(OdString(tag));
      d->setTextString(OdString(u"?"));
      block->appendOdDbEntity(d);
    }
    OdDbBlockTableRecordPtr wall = OdDbBlockTableRecord::createObject();
    wall->setName(OdString(u"WALL"));
    OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(wall);
  }
  Ref<IOrvaDocument> doc;
  doc.p = active();
  Ref<IOrvaBlocks> unused;
  ATL::CComObject<CAutoBlock>* wall = nullptr;
  CAutoBlock::create(&wall);
  wall->AddRef();
  wall->Init(host(), nullptr,
             OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject())->getAt(OdString(u"WALL")).safeOpenObject());
  // Paper space is current: the insert still goes into the wall's block, placed and scaled as asked.
  db->setTILEMODE(false);
  Ref<IOrvaPoint> at;
  at.p = point(-250, 40, 12);
  Ref<IOrvaBlockInsert> insert;
  ASSERT_EQ(wall->InsertBlock(at, Bstr(u"DOOR"), 1, 2, 3, 0.5, &insert), S_OK);
  int32_t n = 0;
  wall->get_Count(&n);
  EXPECT_EQ(n, 1);
  Ref<IOrvaEntity> entity;
  insert->QueryInterface(ORVA_UUIDOF(IOrvaEntity), reinterpret_cast<void**>(&entity));
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(dynamic_cast<CAutoEntity*>(entity.p)->object());
  EXPECT_EQ(ref->ownerId(), wall->GetBlockRecordId());
  EXPECT_EQ(ref->position(), OdGePoint3d(-250, 40, 12));
  EXPECT_EQ(ref->scaleFactors(), OdGeScale3d(1, 2, 3));
  Ref<IOrvaAttributes> attributes;
  insert->GetAttributes(&attributes);
  attributes->get_Count(&n);
  EXPECT_EQ(n, 2);  // made from the definitions
  db->setTILEMODE(true);
  // An empty name, a name of no block and no file.
  Ref<IOrvaBlockInsert> none;
  EXPECT_EQ(wall->InsertBlock(at, Bstr(u""), 1, 1, 1, 0, &none), E_INVALIDARG);
  EXPECT_EQ(wall->InsertBlock(at, Bstr(u"NO_SUCH_BLOCK"), 1, 1, 1, 0, &none), E_INVALIDARG);
  EXPECT_EQ(wall->InsertBlock(at, Bstr(u"DOOR"), 1, 1, 1, 0, nullptr), E_POINTER);
  wall->Release();
  // Import makes the attributes of the block it inserts too.
  const std::string file = (m_dir / "PANEL.dwg").string();
  {
    OdDbDatabasePtr panel = OdDbDatabase::create();
    OdDbAttributeDefinitionPtr d = OdDbAttributeDefinition::createObject();
    d->setTag(OdString(u"PANEL"));
    d->setTextString(OdString(u"P1"));
    OdDbBlockTableRecordPtr(panel->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(d);
    odDbWriteFile(panel, OdString(win::utf8ToUtf16(file).c_str()));
  }
  ASSERT_EQ(doc->Import(Bstr(win::utf8ToUtf16(file)), nullptr, 2.0), S_OK);
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  OdDbBlockReferencePtr imported;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) imported = OdDbBlockReference::cast(it->entity());
  ASSERT_FALSE(imported.isNull());
  OdDbObjectIteratorPtr ai = imported->attributeIterator();
  ASSERT_FALSE(ai->done());
  EXPECT_EQ(OdDbAttributePtr(ai->entity())->textString(), OdString(u"P1"));
}

// A drawing built from nothing through an automation block, one member of each kind, read by another
// program, reopened and painted.
TEST(Program, DrawingBuiltFromNothing) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-build-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "logo.png").string(), door = (dir / "door.dwg").string();
  const std::string dwg = (dir / "built.dwg").string(), dxf = (dir / "built.dxf").string();
  runPython(dir, "png.py",
      "import struct, zlib\n"
      "w, h = 4, 2\n"
      "raw = b''.join(b'\\x00' + b'\\xff\\x00\\x00' * w for _ in range(h))\n"
      "def chunk(t, d):\n"
      "    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)\n"
      "open('" + png + "', 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))"
      " + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n");
  {
    odInitialize(nullptr);
    OdDbDatabasePtr d = OdDbDatabase::create();
    OdDbBlockTableRecordPtr ms = d->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr frame = OdDbLine::createObject();
    frame->setEndPoint(OdGePoint3d(0, 20, 0));
    ms->appendOdDbEntity(frame);
    for (const char16_t* tag : {u"NUMBER", u"WOOD"}) {
      OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::createObject();
      def->setTag(OdString(tag));
      def->setTextString(OdString(u"?"));
      def->setHeight(1.0);
      def->setPosition(OdGePoint3d(1, tag[0] == u'N' ? 5 : 3, 0));
      ms->appendOdDbEntity(def);
    }
    ms.release();
    odDbWriteFile(d, OdString(win::utf8ToUtf16(door).c_str()));
  }
  const std::string log = runOrva(
      dir, "build.scr",
      "!auto\n"
      "d = App.Documents.Add\n"
      "lib = App.Library\n"
      "m = d.ModelSpace\n"
      "l = m.AddLine(lib.CreatePoint(0, 0, 0), lib.CreatePoint(100, 0, 0))\n"
      "a = m.AddArc3pt(lib.CreatePoint(110, 0, 0), lib.CreatePoint(120, 10, 0), lib.CreatePoint(130, 0, 0))\n"
      "? a.Radius\n"
      "pts = lib.CreatePoints\n"
      "pts.Add(0, 20, 0)\npts.Add(40, 20, 0)\npts.Add(40, 40, 0)\npts.Add(0, 40, 0)\n"
      "p = m.AddLightWeightPolyline(pts)\n"
      "p.Closed = True\n"
      "t = m.AddText(\"TEXT\", lib.CreatePoint(0, 50, 0), 2.5)\n"
      "mt = m.AddMText(lib.CreatePoint(0, 60, 0), 30, \"MTEXT\")\n"
      "fit = lib.CreatePoints\n"
      "fit.Add(50, 20, 0)\nfit.Add(60, 30, 0)\nfit.Add(70, 20, 0)\n"
      "s = m.AddSpline(fit, lib.CreateVector(1, 0, 0), lib.CreateVector(1, 0, 0))\n"
      "da = m.AddDimAligned(lib.CreatePoint(0, 0, 0), lib.CreatePoint(30, 40, 0), lib.CreatePoint(10, 45, 0))\n"
      "? da.Measurement\n"
      "dr = m.AddDimRotated(lib.CreatePoint(0, -10, 0), lib.CreatePoint(60, -10, 0), lib.CreatePoint(30, -20, 0), 0)\n"
      "? dr.Measurement\n"
      "c = m.AddCircle(lib.CreatePoint(200, 50, 0), 10)\n"
      "rd = m.AddDimRadial(lib.CreatePoint(200, 50, 0), lib.CreatePoint(210, 50, 0), 5)\n"
      "? rd.Measurement\n"
      "lp = lib.CreatePoints\n"
      "lp.Add(150, 0, 0)\nlp.Add(160, 10, 0)\nlp.Add(175, 10, 0)\n"
      "ld = m.AddLeader(lp, \"NOTE\", 2)\n"
      "h = m.AddHatch(1, \"ANSI31\", True)\n"
      "loop = d.SelectionSets.Add(\"LOOP\")\n"
      "loop.AddItems([c])\n"
      "seed = lib.CreatePoints\n"
      "seed.Add(200, 50, 0)\n"
      "h.ApplyHatch(loop, seed)\n"
      "img = m.AddImage(\"" + png + "\", lib.CreatePoint(300, 0, 0), 20, 0)\n"
      "? img.ImageWidth\n"
      "b = m.AddBox(lib.CreatePoint(400, 0, 0), 10, 20, 30)\n"
      "e = m.AddEllipse(lib.CreatePoint(500, 0, 0), lib.CreateVector(30, 0, 0), 0.5)\n"
      "ins = m.InsertBlock(lib.CreatePoint(600, 0, 0), \"DOOR=" + door + "\", 1, 1, 1, 0)\n"
      "at = ins.GetAttributes\n"
      "? at.Count\n"
      "at.Item(0).TextString = \"D-17\"\n"
      "at.Item(1).TextString = \"OAK\"\n"
      "? ins.Name\n"
      "? m.Count\n"
      "d.SaveAs(\"" + dwg + "\")\n"
      "d.Save\n"
      "d.SaveAs(\"" + dxf + "\")\n"
      "!end\n");
  for (const char* line : {"a.Radius = 10\n", "da.Measurement = 50\n", "dr.Measurement = 60\n", "rd.Measurement = 10\n",
                           "img.ImageWidth = 20\n", "at.Count = 2\n", "ins.Name = \"DOOR\"\n", "m.Count = 17\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  ASSERT_TRUE(std::filesystem::exists(dxf)) << log;
  const std::string lines = runPython(
      dir, "check.py",
      "import ezdxf\n"
      "d = ezdxf.readfile('" + dxf + "')\n"
      "m = d.modelspace()\n"
      "print('kinds', sorted(e.dxftype() for e in m))\n"
      "l = m.query('LINE')[0]\n"
      "print('line', tuple(l.dxf.start), tuple(l.dxf.end))\n"
      "a = m.query('ARC')[0]\n"
      "print('arc', tuple(round(v, 6) for v in a.dxf.center), round(a.dxf.radius, 6), round(a.dxf.start_angle, 6), round(a.dxf.end_angle, 6))\n"
      "print('lw', len(m.query('LWPOLYLINE')[0]), m.query('LWPOLYLINE')[0].closed)\n"
      "print('text', m.query('TEXT')[0].dxf.text, [t.text for t in m.query('MTEXT')])\n"
      "print('dims', sorted(round(x.dxf.actual_measurement, 6) for x in m.query('DIMENSION')))\n"
      "print('leader', len(m.query('LEADER')[0].vertices))\n"
      "print('hatch', len(m.query('HATCH')[0].paths), m.query('HATCH')[0].dxf.pattern_name)\n"
      "i = m.query('IMAGE')[0]\n"
      "print('image', i.image_def.dxf.filename == '" + png + "', tuple(i.dxf.insert))\n"
      "e = m.query('ELLIPSE')[0]\n"
      "print('ellipse', tuple(e.dxf.major_axis), e.dxf.ratio)\n"
      "r = m.query('INSERT')[0]\n"
      "print('insert', r.dxf.name, tuple(r.dxf.insert), sorted((x.dxf.tag, x.dxf.text) for x in r.attribs))\n");
  for (const char* line :
       {"kinds ['3DSOLID', 'ARC', 'CIRCLE', 'DIMENSION', 'DIMENSION', 'DIMENSION', 'ELLIPSE', 'HATCH', 'IMAGE', 'INSERT', "
        "'LEADER', 'LINE', 'LWPOLYLINE', 'MTEXT', 'MTEXT', 'SPLINE', 'TEXT']\n",
        "line (0.0, 0.0, 0.0) (100.0, 0.0, 0.0)\n", "arc (120.0, 0.0, 0.0) 10.0 0.0 180.0\n", "lw 4 True\n",
        "text TEXT ['MTEXT', 'NOTE']\n", "dims [10.0, 50.0, 60.0]\n", "leader 3\n", "hatch 1 ANSI31\n",
        "image True (300.0, 0.0, 0.0)\n", "ellipse (30.0, 0.0, 0.0) 0.5\n",
        "insert DOOR (600.0, 0.0, 0.0) [('NUMBER', 'D-17'), ('WOOD', 'OAK')]\n"})
    EXPECT_NE(lines.find(line), std::string::npos) << line << lines;
  // The drawing file reopened strictly holds the same.
  std::ifstream in(dwg, std::ios::binary);
  std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  ASSERT_FALSE(back.isNull());
  OdDbBlockTableRecordPtr ms = back->getModelSpaceId().safeOpenObject();
  int entities = 0;
  std::vector<OdString> texts;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    ++entities;
    if (OdDbBlockReferencePtr r = OdDbBlockReference::cast(it->entity()); !r.isNull())
      for (OdDbObjectIteratorPtr a = r->attributeIterator(); !a->done(); a->step())
        texts.push_back(OdDbAttributePtr(a->entity())->textString());
  }
  EXPECT_EQ(entities, 17);
  EXPECT_EQ(texts, (std::vector<OdString>{OdString(u"D-17"), OdString(u"OAK")}));
  runOrva(dir, "paint.scr", "OPEN\n" + dxf + "\nPNGOUT\n" + (dir / "built.png").string() + "\n\n\nQUIT\n");
  EXPECT_GT(std::filesystem::file_size(dir / "built.png"), 1000u);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// What a client holds after its document closed, what it erased and what it copied: each answers an
// error or its own kind's members, and no line brings the host down. Close takes effect as it returns.
TEST(Program, ClosedErasedAndCopiedObjectsInAnAutomationBlock) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-closed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(dir, "closed.scr",
                                  "!auto\n"
                                  "lib = App.Library\n"
                                  "d = App.Documents.Add\n"
                                  "ms = d.ModelSpace\n"
                                  "c = ms.AddCircle(lib.CreatePoint(0, 0, 0), 5)\n"
                                  "? c.Copy.Radius\n"
                                  "? c.Mirror(lib.CreatePoint(10, 0, 0), lib.CreatePoint(10, 1, 0), True).Radius\n"
                                  "l = ms.AddLine(lib.CreatePoint(0, 0, 0), lib.CreatePoint(1, 0, 0))\n"
                                  "ss = d.SelectionSets.Add(\"S\")\n"
                                  "ss.Select(11)\n"
                                  "? ss.Count\n"
                                  "ss.RemoveItems([ms.Item(0)])\n"
                                  "? ss.Count\n"
                                  "h = l.Handle\n"
                                  "l.Erase\n"
                                  "? l.Handle = h\n"
                                  "l.Erase\n"
                                  "l.Layer = \"0\"\n"
                                  "l.Move(lib.CreatePoint(0, 0, 0), lib.CreatePoint(1, 1, 0))\n"
                                  "App.RunCommand(\"CLOSE\")\n"
                                  "? ms.Count\n"
                                  "? ms.Item(0)\n"
                                  "for e in ms\n"
                                  "next\n"
                                  "? c.Radius\n"
                                  "? ss.Count\n"
                                  "? d.Name\n"
                                  "d2 = App.Documents.Add\n"
                                  "? App.Documents.Count\n"
                                  "d2.Close(False)\n"
                                  "? App.Documents.Count\n"
                                  "!end\n",
                                  1);
  const char* lines[] = {
      "c.Copy.Radius = 5\n",
      "c.Mirror(lib.CreatePoint(10, 0, 0), lib.CreatePoint(10, 1, 0), True).Radius = 5\n",
      "ss.Count = 4\nss.Count = 3\n",
      "l.Erase = error 0x80004005: Unspecified error\n",
      "l.Layer = \"0\" = error 0x80004005",
      "l.Move(lib.CreatePoint(0, 0, 0), lib.CreatePoint(1, 1, 0)) = error 0x80004005",
      "? ms.Count = error 0x80004005",
      "? ms.Item(0) = error 0x80004005",
      "for e in ms = error 0x80004005",
      "? c.Radius = error 0x80004005",
      "? ss.Count = error 0x80004005",
      "? d.Name = error 0x80004005",
      "App.Documents.Count = 2\nApp.Documents.Count = 1\n",
  };
  for (const char* line : lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A batch run tells its caller what failed: the exit code and the error stream, with the line's place.
TEST(Program, AutomationFailuresReachTheExitCodeAndTheErrorStream) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-exit-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* script;
    int exitCode;
    const char* error;  // on stderr; null: nothing there
  } cases[] = {
      {"!auto\n? App.Name\n!end\nQUIT\n", 0, nullptr},
      {"!auto\n? App.NoSuch\n!end\nQUIT\n", 1, "s.scr:2: ? App.NoSuch = error 0x80020006: Unknown name.\n"},
      {"!auto\n; a comment\n? 1 +\n!end\n", 1, "s.scr:3: ? 1 + = error 0x80070057: Syntax error: "},
      {"!auto\nx = nosuch\n!end\n", 1, "s.scr:2: x = nosuch = error 0x80020006: Unknown name: nosuch\n"},
      {"!auto\n? App.Name\n", 2, "automation block without !end"},
      {"!dialog\nclick 1\n", 2, "dialog block without !end"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream f(dir / "s.scr");
      f << c.script;
    }
    const std::string cmd = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() + "' " +
                            ORVA_BIN_DIR "/Orva.exe /nologo /b s.scr >/dev/null 2>'" + (dir / "err.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == c.exitCode) << c.script << rc;
    if (c.error) EXPECT_NE(err.find(c.error), std::string::npos) << c.script << err;
    else EXPECT_EQ(err, "") << c.script;
  }
  std::filesystem::remove_all(dir);
}

// A drawing read from DXF is saved as DXF under its name, by the document's Save and by the host's QSAVE:
// another reader opens the file with every entity.
TEST(Program, DrawingReadFromDxfStaysDxf) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-dxfsave-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string dxf = (dir / "x.dxf").string();
  runOrva(dir, "make.scr",
          "!auto\nlib = App.Library\nd = App.Documents.Add\n"
          "d.ModelSpace.AddLine(lib.CreatePoint(0, 0, 0), lib.CreatePoint(6000, 0, 0))\n"
          "d.SaveAs(\"" + dxf + "\")\n!end\n");
  runOrva(dir, "save.scr",
          "OPEN\n" + dxf + "\n!auto\nd = App.ActiveDocument\n"
          "d.ModelSpace.AddCircle(App.Library.CreatePoint(0, 0, 0), 5)\nd.Save\n!end\n");
  runOrva(dir, "qsave.scr", "OPEN\n" + dxf + "\nCIRCLE\n10,10\n2\nQSAVE\n");
  std::ifstream in(dxf);
  std::string head;
  std::getline(in, head);
  EXPECT_EQ(head.substr(0, 3), "  0");  // DXF text, not the binary drawing file
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string py = "/usr/bin/python3 -c \"import ezdxf,collections; d = ezdxf.readfile('" + dxf +
                           "'); c = collections.Counter(e.dxftype() for e in d.modelspace()); print(c['LINE'], "
                           "c['CIRCLE'])\" > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0);
    std::ifstream counts(dir / "ezdxf.txt");
    std::string line;
    std::getline(counts, line);
    EXPECT_EQ(line, "1 2");
  }
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// Points given as arrays and variables given for output arguments, as automation clients pass them;
// values the drawing cannot hold are refused and leave the entity as it was.
TEST(Program, ArraysForPointsOutputVariablesAndRefusedValues) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-args-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(dir, "args.scr",
                                  "!auto\n"
                                  "ms = App.Documents.Add.ModelSpace\n"
                                  "c = ms.AddCircle([1, 2, 0], 5)\n"
                                  "c.Center = [4, 5]\n"
                                  "? c.Center.y\n"
                                  "c.GetBoundingBox(mn, mx)\n"
                                  "? mn.x\n"
                                  "? mx.y\n"
                                  "c.SetXData(i2[1001, 1000], [\"APP\", \"text\"])\n"
                                  "c.GetXData(\"APP\", codes, values)\n"
                                  "? codes\n"
                                  "? values\n"
                                  "? ms.AddLine([0, 0, 0], [6000, 0, 0]).Length\n"
                                  "c.Layer = \"bad<name>\"\n"
                                  "c.Lineweight = 33\n"
                                  "c.Radius = empty\n"
                                  "? c.Layer\n"
                                  "? c.Lineweight\n"
                                  "? c.Radius\n"
                                  "!end\n",
                                  1);
  const char* lines[] = {
      "c.Center.y = 5\nmn.x = -1\nmx.y = 10\ncodes = [1001, 1000]\nvalues = [\"APP\", \"text\"]\n",
      "ms.AddLine([0, 0, 0], [6000, 0, 0]).Length = 6000\n",
      "c.Layer = \"bad<name>\" = error 0x80070057: The parameter is incorrect.\n",
      "c.Lineweight = 33 = error 0x80070057: The parameter is incorrect.\n",
      "c.Radius = empty = error 0x80070057: The parameter is incorrect.\n",
      "\nc.Lineweight = -1\nc.Radius = 5\n",
  };
  for (const char* line : lines) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("c.Layer = \"bad<name>\"\n"), std::string::npos) << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A client sets the coordinate system and the limits of a drawing that is not current, as a user's program
// does: that drawing reads them back, the current one keeps its own, and a line drawn once the drawing is
// current lies in its coordinate system.
TEST(Program, CoordinateSystemAndLimitsOfADrawingThatIsNotCurrent) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-other-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(
      dir, "other.scr",
      "!auto\n"
      "d1 = App.ActiveDocument\n"
      "d2 = App.Documents.Add\n"
      "lib = App.Library\n"
      "u = d1.UserCoordinateSystems.Add(lib.CreatePoint(5, 6, 7), lib.CreateVector(5, 7, 7), "
      "lib.CreateVector(4, 6, 7), \"Turned\")\n"
      "d1.ActiveUCS = u\n"
      "? d1.ActiveUCS.Origin.x\n"
      "? d2.ActiveUCS.Origin.x\n"
      "? d1.Utility.TranslateCoordinates(lib.CreatePoint(5, 7, 7), vovWorld, vovUCS, False).x\n"
      "d1.SetVariable(\"LIMMAX\", [400, 300])\n"
      "? d1.GetVariable(\"LIMMAX\").y\n"
      "? d2.GetVariable(\"LIMMAX\").y\n"
      "d1.Activate\n"
      "!end\n"
      "LINE\n0,0\n1,0\n\n"
      "!auto\n"
      "l = App.ActiveDocument.ModelSpace.Item(0)\n"
      "? l.StartPoint.x\n"
      "? l.EndPoint.y\n"
      "!end\n");
  for (const char* want : {"d1.ActiveUCS.Origin.x = 5\n", "d2.ActiveUCS.Origin.x = 0\n",
                           "vovWorld, vovUCS, False).x = 1\n", "d1.GetVariable(\"LIMMAX\").y = 300\n",
                           "l.StartPoint.x = 5\n", "l.EndPoint.y = 7\n"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  EXPECT_EQ(out.find("d2.GetVariable(\"LIMMAX\").y = 300\n"), std::string::npos) << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// The current UCS is the drawing's: U takes back the typed UCS command and ActiveUCS (which also makes the
// record the base of the orthographic systems, UCSBASE), and the drawing saved
// (and written as DXF) opens again in the UCS it was saved in; a drawing from before opens in the world's.
TEST(Program, TheCurrentUcsIsTakenBackByUAndSavedWithTheDrawing) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-ucs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(
      dir, "ucs.scr",
      "UCS\nOrigin\n5,6,7\n"
      "UCS\nOrigin\n1,1,1\n"
      "U\n"
      "!auto\n"
      "typed = App.ActiveDocument\n"
      "? typed.ActiveUCS.Origin.x\n"
      "lib = App.Library\n"
      "u = typed.UserCoordinateSystems.Add(lib.CreatePoint(2, 3, 4), lib.CreateVector(2, 4, 4), "
      "lib.CreateVector(1, 3, 4), \"Turned\")\n"
      "!end\n"
      "LINE\n0,0\n1,0\n\n"
      "!auto\n"
      "put = App.ActiveDocument\n"
      "put.ActiveUCS = put.UserCoordinateSystems.Item(\"Turned\")\n"
      "? put.ActiveUCS.Origin.x\n"
      "? put.GetVariable(\"UCSBASE\")\n"
      "!end\n"
      "U\n"
      "!auto\n"
      "undone = App.ActiveDocument\n"
      "? undone.ActiveUCS.Origin.y\n"
      "? undone.UserCoordinateSystems.Count\n"
      "? undone.GetVariable(\"UCSBASE\")\n"
      "!end\n"
      "SAVEAS\nucs.dwg\n"
      "DXFOUT\nucs.dxf\n"
      "CLOSE\n"
      "OPEN\nucs.dwg\n"
      "!auto\n"
      "reopened = App.ActiveDocument\n"
      "? reopened.ActiveUCS.Origin.z\n"
      "? reopened.GetVariable(\"UCSORG\").x\n"
      "!end\n"
      "DXFIN\nucs.dxf\n"
      "!auto\n"
      "dxf = App.ActiveDocument\n"
      "? dxf.ActiveUCS.Origin.y\n"
      "!end\n"
      "OPEN\n" ORVA_SOURCE_DIR "/outside/kit/tests/data/dimensions-before.dwg\n"
      "!auto\n"
      "older = App.ActiveDocument\n"
      "? older.ActiveUCS.Origin.x\n"
      "!end\n");
  for (const char* want : {"typed.ActiveUCS.Origin.x = 5\n", "put.ActiveUCS.Origin.x = 2\n",
                           "put.GetVariable(\"UCSBASE\") = \"Turned\"\n", "undone.GetVariable(\"UCSBASE\") = \"\"\n",
                           "undone.ActiveUCS.Origin.y = 6\n", "undone.UserCoordinateSystems.Count = 1\n",
                           "reopened.ActiveUCS.Origin.z = 7\n", "reopened.GetVariable(\"UCSORG\").x = 5\n",
                           "dxf.ActiveUCS.Origin.y = 6\n", "older.ActiveUCS.Origin.x = 0\n"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// UCS Previous goes back through the coordinate systems as U left them: U of a UCS change takes its entry
// off the list with it, and U of a Previous (in a new drawing) puts the entry back.
TEST(Program, UcsPreviousGoesBackThroughWhatULeft) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-ucsp-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = runOrva(dir, "ucsp.scr",
                                  "UCS\nOrigin\n5,6,7\n"
                                  "UCS\nOrigin\n1,1,1\n"
                                  "U\n"
                                  "UCS\nPrevious\n"
                                  "!auto\n"
                                  "changeUndone = App.ActiveDocument\n"
                                  "? changeUndone.GetVariable(\"UCSORG\").x\n"
                                  "App.Documents.Add\n"
                                  "!end\n"
                                  "UCS\nOrigin\n3,3,3\n"
                                  "UCS\nPrevious\n"
                                  "U\n"
                                  "UCS\nPrevious\n"
                                  "!auto\n"
                                  "previousUndone = App.ActiveDocument\n"
                                  "? previousUndone.GetVariable(\"UCSORG\").x\n"
                                  "!end\n");
  for (const char* want : {"changeUndone.GetVariable(\"UCSORG\").x = 0\n", "previousUndone.GetVariable(\"UCSORG\").x = 0\n"})
    EXPECT_NE(out.find(want), std::string::npos) << want << "\n" << out;
  EXPECT_EQ(out.find("No previous UCS."), std::string::npos) << out;
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// A client makes a layer with its colour, lineweight and a linetype loaded from the shipped file, makes it
// current and draws on it, adds a text style, a view, a coordinate system and an application, walks every
// table and saves: another program reads the records and the line on the layer, and the drawing file
// reopened strictly holds them too.
TEST(Program, SymbolTablesThroughAnAutomationBlock) {
  const auto dir = std::filesystem::temp_directory_path() / ("orva-auto-tables-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string dxf = (dir / "tables.dxf").string(), dwg = (dir / "tables.dwg").string();
  const std::string log = runOrva(
      dir, "tables.scr",
      "!auto\n"
      "d = App.ActiveDocument\n"
      "lib = App.Library\n"
      "d.Linetypes.Load(\"DASHED\", \"Orva.lin\")\n"
      "la = d.Layers.Add(\"Walls\")\n"
      "c = la.color\n"
      "c.ColorIndex = 1\n"
      "la.color = c\n"
      "la.Lineweight = 35\n"
      "la.Linetype = \"DASHED\"\n"
      "d.ActiveLayer = la\n"
      "? d.ActiveLayer.Name\n"
      "ln = d.ModelSpace.AddLine(lib.CreatePoint(0, 0), lib.CreatePoint(10, 0))\n"
      "ln.Layer = \"Walls\"\n"
      "st = d.TextStyles.Add(\"Notes\")\n"
      "st.Height = 2.5\n"
      "st.TextGenerationFlag = 2\n"
      "v = d.Views.Add(\"Front\")\n"
      "v.Height = 20\n"
      "v.Width = 30\n"
      "u = d.UserCoordinateSystems.Add(lib.CreatePoint(1, 2, 0), lib.CreateVector(2, 2, 0), lib.CreateVector(1, 3, 0), \"Shifted\")\n"
      "? u.Xvector.x\n"
      "a = d.RegisteredApplications.Add(\"ORVA_TEST\")\n"
      "for x in d.Layers\n? x.Name\nnext\n"
      "for x in d.Linetypes\n? x.Name\nnext\n"
      "for x in d.TextStyles\n? x.Name\nnext\n"
      "for x in d.Views\n? x.Name\nnext\n"
      "for x in d.Viewports\n? x.Name\nnext\n"
      "for x in d.UserCoordinateSystems\n? x.Name\nnext\n"
      "for x in d.RegisteredApplications\n? x.Name\nnext\n"
      "for x in d.Blocks\n? x.Name\nnext\n"
      "d.SaveAs(\"" + dwg + "\")\n"
      "d.SaveAs(\"" + dxf + "\", 7)\n"
      "!end\n");
  EXPECT_EQ(log.find("error"), std::string::npos) << log;
  for (const char* line : {"d.ActiveLayer.Name = \"Walls\"\n", "u.Xvector.x = 1\n", "x.Name = \"Walls\"\n",
                           "x.Name = \"DASHED\"\n", "x.Name = \"Notes\"\n", "x.Name = \"Front\"\n",
                           "x.Name = \"*Active\"\n", "x.Name = \"Shifted\"\n", "x.Name = \"ORVA_TEST\"\n",
                           "x.Name = \"*Model_Space\"\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  ASSERT_TRUE(std::filesystem::exists(dxf)) << log;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string out = runPython(
        dir, "check.py",
        "import ezdxf\n"
        "d = ezdxf.readfile('" + dxf + "')\n"
        "l = d.layers.get('Walls')\n"
        "print('layer', l.dxf.color, l.dxf.lineweight, l.dxf.linetype)\n"
        "t = d.linetypes.get('DASHED')\n"
        "print('dashes', len(t.pattern_tags.tags) > 1)\n"
        "print('clayer', d.header['$CLAYER'])\n"
        "s = d.styles.get('Notes')\n"
        "print('style', s.dxf.height, s.dxf.generation_flags)\n"
        "v = d.views.get('Front')\n"
        "print('view', v.dxf.height, v.dxf.width)\n"
        "u = d.ucs.get('Shifted')\n"
        "print('ucs', tuple(u.dxf.origin), tuple(u.dxf.xaxis), tuple(u.dxf.yaxis))\n"
        "print('appid', 'ORVA_TEST' in d.appids)\n"
        "print('line', [e.dxf.layer for e in d.modelspace().query('LINE')])\n");
    for (const char* line : {"layer 1 35 DASHED\n", "dashes True\n", "clayer Walls\n", "style 2.5 2\n",
                             "view 20.0 30.0\n", "ucs (1.0, 2.0, 0.0) (1.0, 0.0, 0.0) (0.0, 1.0, 0.0)\n",
                             "appid True\n", "line ['Walls']\n"})
      EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
  std::ifstream in(dwg, std::ios::binary);
  std::vector<OdUInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), {true, nullptr});
  ASSERT_FALSE(back.isNull());
  OdDbLayerTableRecordPtr walls =
      OdDbLayerTable::cast(back->getLayerTableId().safeOpenObject())->getAt(OdString(u"Walls"), OdDb::kForRead);
  ASSERT_FALSE(walls.isNull());
  EXPECT_EQ(walls->colorIndex(), 1);
  EXPECT_EQ(walls->lineWeight(), OdDb::LineWeight(35));
  EXPECT_EQ(OdDbSymbolTableRecordPtr(walls->linetypeObjectId().safeOpenObject())->getName(), OdString(u"DASHED"));
  EXPECT_EQ(back->getCLAYER(), walls->objectId());
  for (auto [table, name] : {std::pair{back->getTextStyleTableId(), u"Notes"}, {back->getViewTableId(), u"Front"},
                             {back->getUCSTableId(), u"Shifted"}, {back->getRegAppTableId(), u"ORVA_TEST"}})
    EXPECT_FALSE(OdDbSymbolTablePtr(table.safeOpenObject())->getAt(OdString(name)).isNull()) << std::string(name, name + 5);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

// The exported comparison: relative to the second value above the tolerance, absolute at or below it (so
// the two values do not take each other's place).
TEST(Utility, IsEqualWithToleranceIsRelativeToItsSecondValue) {
  struct Case {
    double a, b, tolerance;
    bool equal;
  };
  for (const Case& c : {Case{100.0, 100.0 + 1e-9, 1e-10, true}, {100.0, 100.1, 1e-10, false},
                        {-2.0, -2.0000001, 1e-6, true}, {2.0, -2.0, 1e-6, false},
                        {1e-12, 0.0, 1e-11, true}, {1e-10, 0.0, 1e-11, false},
                        {5.0, 1e-12, 1e-11, false}, {1e-12, 5.0, 1e-11, false}, {0.0, 0.0, 0.0, true}}) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.tolerance);
    EXPECT_EQ(IsEqualWithTolerance(c.a, c.b, c.tolerance), c.equal);
  }
}

// An Import that fails (a drawing that is not there, one that cannot be read) answers an error and leaves the
// drawing as it was: no block, no reference, and the document still writes the format it wrote.
TEST_F(Documents, ARefusedImportChangesNothing) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  addLine(OdGePoint3d(3000, 1000, 0), OdGePoint3d(3000, 1000, 800));
  { std::ofstream(m_dir / "damaged.dxf") << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n"; }
  { std::ofstream(m_dir / "damaged.dwg", std::ios::binary) << "no drawing at all"; }
  Ref<IOrvaPoint> at;
  at.p = point(3000, 1000, 500);
  const struct {
    const char* what;
    const char16_t* file;
    const char16_t* block;
  } cases[] = {
      {"a DXF file that is not there", u"missing.dxf", u"missing"},
      {"a damaged DXF file", u"damaged.dxf", u"damaged"},
      {"a damaged drawing", u"damaged.dwg", u"damaged"},
  };
  OdDbDatabase* db = host()->database();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host()->m_outputFormat = 0;
    const int32_t before = AutoEntityCursor::count(db->getModelSpaceId());
    EXPECT_EQ(doc->Import(Bstr(c.file), at, 1.0), E_FAIL);
    EXPECT_EQ(host()->m_outputFormat, 0);
    EXPECT_EQ(AutoEntityCursor::count(db->getModelSpaceId()), before);
    EXPECT_TRUE(OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject())->getAt(c.block).isNull());
  }
}

namespace {
// A sink of the document events that acts on some of them: each heard by its id.
class ActingSink final : public DocumentSink {
public:
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    heard.push_back(id);
    if (auto it = act.find(id); it != act.end()) it->second();
    return S_OK;
  }
  std::map<DISPID, std::function<void()>> act;
  std::vector<DISPID> heard;
  Ref<IConnectionPoint> cp;
  uint32_t cookie = 0;
};
}  // namespace

// A BeginDocClose sink that closes every document itself, and may open another: the posted close takes
// neither the closed document (BeginClose was raised through its freed object) nor the new one, which may
// lie where the closed one lay.
TEST_F(Documents, ASinkThatClosesTheDocumentsAtBeginDocCloseLeavesTheCloseNothingToDo) {
  for (const bool openAnother : {false, true}) {
    Ref<IOrvaDocument> doc;
    doc.p = active();
    ActingSink sink;
    advise(doc.p, &sink, sink.cp, sink.cookie);
    sink.act[25] = [&] {
      Ref<IOrvaDocuments> docs;
      ASSERT_EQ(m_app->get_Documents(&docs.p), S_OK);
      EXPECT_EQ(docs->CloseAll(VARIANT_FALSE), S_OK);
      Ref<IOrvaDocument> added;
      if (openAnother) EXPECT_EQ(docs->Add(&added.p), S_OK);
    };
    ASSERT_EQ(doc->Close(VARIANT_FALSE, nullptr), S_OK);
    ovhost::runPostedCommands();
    EXPECT_EQ(sink.heard, std::vector<DISPID>{25}) << openAnother;
    EXPECT_EQ(ovDocManagerPtr()->documentCount(), openAnother ? 1 : 0) << openAnother;
    if (!openAnother) {
      Ref<IOrvaDocuments> docs;
      Ref<IOrvaDocument> next;
      ASSERT_EQ(m_app->get_Documents(&docs.p), S_OK);
      ASSERT_EQ(docs->Add(&next.p), S_OK);
    }
  }
}

// A BeginSave or EndSave sink that closes the drawing it is told of: the save went on with the freed
// document. Closed at BeginSave nothing is written and the save fails; closed at EndSave the file is there
// and the save succeeds, with the document left alone.
TEST_F(Documents, ASaveSinkThatClosesItsDrawingEndsTheSave) {
  struct Case {
    DISPID at;  // 4 BeginSave, 5 EndSave
    bool byClose;
  };
  for (const Case c : {Case{4, false}, Case{5, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(testing::Message() << c.at << (c.byClose ? " Close" : " SaveAs"));
    std::filesystem::remove("closed.dwg");
    Ref<IOrvaDocuments> docs;
    ASSERT_EQ(m_app->get_Documents(&docs.p), S_OK);
    Ref<IOrvaDocument> doc;
    doc.p = active();
    ASSERT_NE(doc.p, nullptr);
    ActingSink sink;
    advise(doc.p, &sink, sink.cp, sink.cookie);
    sink.act[c.at] = [&] { EXPECT_EQ(docs->CloseAll(VARIANT_FALSE), S_OK); };
    const HRESULT hr = c.byClose ? doc->Close(VARIANT_TRUE, Bstr(u"closed.dwg"))
                                 : doc->SaveAs(Bstr(u"closed.dwg"), vovVersionR2010);
    ovhost::runPostedCommands();
    EXPECT_EQ(hr, c.at == 4 ? E_FAIL : S_OK);
    EXPECT_EQ(std::filesystem::exists("closed.dwg"), c.at == 5);
    EXPECT_EQ(sink.heard, (c.at == 4 ? std::vector<DISPID>{4} : std::vector<DISPID>{4, 5}));
    EXPECT_EQ(ovDocManagerPtr()->documentCount(), 0);
    Ref<IOrvaDocument> next;
    ASSERT_EQ(docs->Add(&next.p), S_OK);
  }
  std::filesystem::remove("closed.dwg");
}

// A save of all the documents whose first save's sink closes them all: the save went on to the next one,
// freed. The others are skipped; the save fails only where the closed save did (closed at BeginSave).
TEST_F(Documents, ASaveOfAllWhoseSinkClosesTheDrawingsSkipsTheClosedOnes) {
  struct Case {
    DISPID at;  // 4 BeginSave, 5 EndSave
    bool saveAll;  // else CloseAll(True)
  };
  for (const Case c : {Case{4, false}, Case{5, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(testing::Message() << c.at << (c.saveAll ? " SaveAll" : " CloseAll"));
    Ref<IOrvaDocuments> docs;
    ASSERT_EQ(m_app->get_Documents(&docs.p), S_OK);
    Ref<IOrvaDocument> first;
    first.p = active();
    ASSERT_NE(first.p, nullptr);
    addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    Ref<IOrvaDocument> second;
    ASSERT_EQ(docs->Add(&second.p), S_OK);
    addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
    ActingSink sink;
    advise(first.p, &sink, sink.cp, sink.cookie);
    sink.act[c.at] = [&] { EXPECT_EQ(docs->CloseAll(VARIANT_FALSE), S_OK); };
    const HRESULT hr = c.saveAll ? docs->SaveAll() : docs->CloseAll(VARIANT_TRUE);
    ovhost::runPostedCommands();
    EXPECT_EQ(hr, c.saveAll && c.at == 4 ? E_FAIL : S_OK);
    const auto heard = [&](DISPID id) { return std::count(sink.heard.begin(), sink.heard.end(), id); };
    EXPECT_EQ(heard(4), 1);
    EXPECT_EQ(heard(5), c.at == 5 ? 1 : 0);
    EXPECT_EQ(ovDocManagerPtr()->documentCount(), 0);
    Ref<IOrvaDocument> next;
    ASSERT_EQ(docs->Add(&next.p), S_OK);
  }
}

// An EndSave sink that saves a copy is refused for that copy: each save was told again, until the stack ran
// out. The drawing saves again once its save has ended.
TEST_F(Documents, ASaveThatTheDrawingsOwnSaveEventAsksForIsRefused) {
  Ref<IOrvaDocument> doc;
  doc.p = active();
  ActingSink sink;
  advise(doc.p, &sink, sink.cp, sink.cookie);
  HRESULT copied = S_OK;
  sink.act[5] = [&] { copied = doc->SaveAs(Bstr(u"copy.dwg"), vovVersionR2010); };
  EXPECT_EQ(doc->SaveAs(Bstr(u"main.dwg"), vovVersionR2010), S_OK);
  EXPECT_EQ(copied, E_FAIL);
  EXPECT_EQ(sink.heard, (std::vector<DISPID>{4, 5}));
  EXPECT_TRUE(std::filesystem::exists("main.dwg"));
  EXPECT_FALSE(std::filesystem::exists("copy.dwg"));
  sink.act.clear();
  EXPECT_EQ(doc->SaveAs(Bstr(u"copy.dwg"), vovVersionR2010), S_OK);
  EXPECT_TRUE(std::filesystem::exists("copy.dwg"));
  sink.cp->Unadvise(sink.cookie);
}

namespace {
// A member of an automation object called by name, as a script calls it; the arguments in their order.
HRESULT callByName(IDispatch* on, const char16_t* member, std::vector<VARIANT> args, VARIANT* result,
                   uint16_t kind = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
  Bstr name(member);
  LPOLESTR names[1] = {name.b};
  DISPID id = 0;
  HRESULT hr = on ? on->GetIDsOfNames(IID_NULL, names, 1, 0, &id) : E_POINTER;
  if (SUCCEEDED(hr)) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    EXCEPINFO info{};
    hr = on->Invoke(id, IID_NULL, 0, kind, &params, result, &info, nullptr);
    if (hr == DISP_E_EXCEPTION) hr = info.scode;
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  for (VARIANT& a : args) VariantClear(&a);
  return hr;
}
// The object a member answers (counted; null when it fails or answers no object).
IDispatch* objectByName(IDispatch* on, const char16_t* member, std::vector<VARIANT> args = {}) {
  Var out;
  if (FAILED(callByName(on, member, std::move(args), &out.v)) || out.v.vt != VT_DISPATCH || !out.v.pdispVal) return nullptr;
  IDispatch* d = out.v.pdispVal;
  d->AddRef();
  return d;
}
VARIANT objectVariant(IDispatch* d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH, v.pdispVal = d;
  if (d) d->AddRef();
  return v;
}
// An array of one object, as AppendItems, AddItems and RemoveItems take it.
VARIANT arrayOfOne(IDispatch* d) {
  VARIANT list;
  VariantInit(&list);
  SAFEARRAYBOUND b{1, 0};
  list.vt = VT_ARRAY | VT_DISPATCH;
  list.parray = SafeArrayCreate(VT_DISPATCH, 1, &b);
  int32_t i = 0;
  SafeArrayPutElement(list.parray, &i, d);
  return list;
}
// What tells an item apart: its name, an entity's handle, a point's x.
std::u16string keyOf(IDispatch* item) {
  for (const char16_t* member : {u"Name", u"Handle", u"x"}) {
    Var v;
    if (FAILED(callByName(item, member, {}, &v.v))) continue;
    if (v.v.vt == VT_BSTR) return str(v.v.bstrVal);
    if (v.v.vt == VT_R8) return win::utf8ToUtf16(std::to_string(v.v.dblVal));
  }
  return u"?";
}
int32_t countOf(IDispatch* collection) {
  Var v;
  EXPECT_EQ(callByName(collection, u"Count", {}, &v.v), S_OK);
  return v.v.vt == VT_I4 ? v.v.lVal : -1;
}
}  // namespace

// A body that deletes two items before its place and adds two (the count unchanged), or renames one not yet
// handed out of a collection kept in name order: each item still there is handed out once. The walk took
// those before the one it met further on for gone.
TEST_F(Documents, ForEachHandsOutItemsMovedFurtherThanAStepLooks) {
  Ref<IDispatch> doc;
  ASSERT_EQ(m_app->get_ActiveDocument(reinterpret_cast<IOrvaDocument**>(&doc.p)), S_OK);
  // The keys a loop over the collection hands out, the body run at each.
  auto walk = [&](IDispatch* collection, const std::function<void(const std::u16string&)>& body) {
    std::vector<std::u16string> handed;
    Var unk;
    EXPECT_EQ(callByName(collection, u"_NewEnum", {}, &unk.v), S_OK);
    Ref<IEnumVARIANT> e;
    if (unk.v.vt == VT_UNKNOWN || unk.v.vt == VT_DISPATCH)
      unk.v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p));
    for (Var v; e.p && handed.size() < 100 && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) {
      handed.push_back(keyOf(v.v.pdispVal));
      body(handed.back());
    }
    return handed;
  };
  const auto once = [](const std::vector<std::u16string>& handed, const char16_t* key) {
    return std::count(handed.begin(), handed.end(), std::u16string(key));
  };
  Ref<IDispatch> layers, groups;
  layers.p = objectByName(doc, u"Layers");
  groups.p = objectByName(doc, u"Groups");
  ASSERT_TRUE(layers.p && groups.p);
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E", u"F", u"G"})
    Ref<IDispatch>{objectByName(layers, u"Add", {textVariant(name)})};
  const auto deleteLayer = [&](const char16_t* name) {
    Ref<IDispatch> layer;
    layer.p = objectByName(layers, u"Item", {textVariant(name)});
    Var none;
    EXPECT_EQ(callByName(layer, u"Delete", {}, &none.v), S_OK) << win::utf16ToUtf8(name);
  };
  std::vector<std::u16string> handed = walk(layers, [&](const std::u16string& key) {
    if (key != u"C") return;
    deleteLayer(u"A");
    deleteLayer(u"B");
    Ref<IDispatch>{objectByName(layers, u"Add", {textVariant(u"N1")})};
    Ref<IDispatch>{objectByName(layers, u"Add", {textVariant(u"N2")})};
  });
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E", u"F", u"G"})
    EXPECT_EQ(once(handed, name), 1) << "layer " << win::utf16ToUtf8(name);
  EXPECT_EQ(once(handed, u"N1") + once(handed, u"N2"), 0);

  for (const char16_t* name : {u"AA", u"B", u"C", u"D", u"E"}) Ref<IDispatch>{objectByName(groups, u"Add", {textVariant(name)})};
  Ref<ORVA_AUTOMATION::IOrvaGroup> b;
  {
    Ref<IDispatch> item;
    item.p = objectByName(groups, u"Item", {textVariant(u"B")});
    ASSERT_NE(item.p, nullptr);
    ASSERT_EQ(item->QueryInterface(IID_IOrvaGroup, reinterpret_cast<void**>(&b.p)), S_OK);
  }
  handed = walk(groups, [&](const std::u16string& key) {
    if (key == u"AA") EXPECT_EQ(b->put_Name(Bstr(u"Z")), S_OK);
  });
  for (const char16_t* name : {u"AA", u"Z", u"C", u"D", u"E"}) EXPECT_EQ(once(handed, name), 1) << "group " << win::utf16ToUtf8(name);
  EXPECT_EQ(once(handed, u"B"), 0);
}

// A For Each loop whose body deletes what it is handed, deletes the two it was handed before, adds to
// the collection, or deletes the item before, after or further off (with the one handed or not), in every
// collection of a drawing, the documents, a reference's attributes and a points collection: each item
// there was when the loop began is handed out once if it is still there at its turn (deleting them all
// leaves none, deleting every other one leaves the others), and what the loop adds is not handed out, so
// that the loop ends. Deleting the one handed out and the one before skipped the next.
TEST_F(Documents, ForEachThatDeletesOrAddsAsItGoesHandsOutEachItemOnce) {
  Ref<IDispatch> doc;
  ASSERT_EQ(m_app->get_ActiveDocument(reinterpret_cast<IOrvaDocument**>(&doc.p)), S_OK);
  Ref<IDispatch> ms, app, docs;
  ms.p = objectByName(doc, u"ModelSpace");
  app.p = objectByName(doc, u"Application");
  docs.p = objectByName(app, u"Documents");
  ASSERT_TRUE(ms.p && docs.p);
  auto named = [](const char16_t* prefix, int i) {
    const std::string digits = std::to_string(i);
    return textVariant((prefix + std::u16string(digits.begin(), digits.end())).c_str());
  };
  auto pt = [&](double x) {
    Ref<IOrvaPoint> p;
    p.p = point(x, 0);
    return objectVariant(p);
  };
  auto axis = [](double x, double y) {
    Ref<IOrvaVector> v;
    autoent::newVector(OdGeVector3d(x, y, 0), &v.p);
    return objectVariant(v);
  };
  auto line = [&](IDispatch* in, int i) { return objectByName(in, u"AddLine", {pt(i), pt(i + 1)}); };
  using Add = std::function<IDispatch*(IDispatch* collection, const char16_t* prefix, int i)>;
  using Remove = std::function<HRESULT(IDispatch* collection, IDispatch* item)>;
  const Add byName = [&](IDispatch* c, const char16_t* p, int i) { return objectByName(c, u"Add", {named(p, i)}); };
  const Add lines = [&](IDispatch* c, const char16_t*, int i) { return line(c, i); };
  const Add appended = [&](IDispatch* c, const char16_t*, int i) {
    IDispatch* l = line(ms, i);
    Var none;
    const bool added = SUCCEEDED(callByName(c, u"AppendItems", {arrayOfOne(l)}, &none.v)) ||
                       SUCCEEDED(callByName(c, u"AddItems", {arrayOfOne(l)}, &none.v));
    if (!added && l) l->Release();
    return added ? l : nullptr;
  };
  const Remove erase = [](IDispatch*, IDispatch* item) {
    Var none;
    return callByName(item, u"Delete", {}, &none.v);
  };
  const Remove takeOut = [](IDispatch* c, IDispatch* item) {
    Var none;
    return callByName(c, u"RemoveItems", {arrayOfOne(item)}, &none.v);
  };
  struct Case {
    const char16_t* what;
    std::function<IDispatch*(const char16_t* name)> collection;  // a new one of the name, where it is made
    Add add;        // none: the collection comes with its items, and nothing can be added to it
    Remove remove;  // none: the collection's items cannot be deleted
  };
  const int n = 6;
  // A reference with n attributes in the current drawing (the documents come last): its attributes.
  const auto attributes = [&](const char16_t* name) -> IDispatch* {
    OdDbDatabase* db = host()->database();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString(u"Tagged") + OdString(name));
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(OdDbSymbolTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block));
    const OdDbObjectId refId = OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(ref);
    for (int i = 0; i < n; ++i) {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      attribute->setDatabaseDefaults(db);
      attribute->setTag(OdString(u"TAG") + OdString(std::to_string(i).c_str()));
      ref->appendAttribute(attribute);
    }
    ref = nullptr;
    // As an insert's wrapper (a plain reference's own is no IOrvaBlockInsert).
    ATL::CComObject<CAutoBlockInsert>* insert = nullptr;
    ATL::CComObject<CAutoBlockInsert>::CreateInstance(&insert);
    insert->AddRef();
    insert->Init(host(), nullptr, refId.safeOpenObject(OdDb::kForWrite));
    Ref<IOrvaAttributes> list;
    IDispatch* out = nullptr;
    if (SUCCEEDED(insert->GetAttributes(&list.p))) list->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out));
    insert->Release();
    return out;
  };
  const auto points = [&](const char16_t*) {
    Ref<IDispatch> library;
    library.p = objectByName(app, u"Library");
    return objectByName(library, u"CreatePoints");
  };
  const Add addPoint = [](IDispatch* c, const char16_t* p, int i) {
    Var x;
    x.v.vt = VT_R8, x.v.dblVal = p[0] * 100.0 + i;
    return objectByName(c, u"Add", {x.v});
  };
  const Remove removePoint = [](IDispatch* c, IDispatch* item) {
    const std::u16string key = keyOf(item);
    for (int32_t i = 0, count = countOf(c); i < count; ++i) {
      Var index, found;
      index.v.vt = VT_I4, index.v.lVal = i;
      if (SUCCEEDED(callByName(c, u"Item", {index.v}, &found.v)) && found.v.vt == VT_DISPATCH && keyOf(found.v.pdispVal) == key) {
        Var removed;
        return callByName(c, u"Remove", {index.v}, &removed.v);
      }
    }
    return E_FAIL;
  };
  auto member = [&](const char16_t* name) { return [&doc, name](const char16_t*) { return objectByName(doc, name); }; };
  auto madeBy = [&](const char16_t* collection, bool at = false) {
    return [&doc, &pt, collection, at](const char16_t* name) {
      Ref<IDispatch> c;
      c.p = objectByName(doc, collection);
      std::vector<VARIANT> values;
      if (at) values.push_back(pt(0));
      values.push_back(textVariant(name));
      return objectByName(c, u"Add", std::move(values));
    };
  };
  const std::vector<Case> cases = {
      {u"Groups", member(u"Groups"), byName, erase},
      {u"Layers", member(u"Layers"), byName, erase},
      {u"Blocks", member(u"Blocks"),
       [&](IDispatch* c, const char16_t* p, int i) { return objectByName(c, u"Add", {pt(0), named(p, i)}); }, erase},
      {u"Views", member(u"Views"), byName, erase},
      {u"Viewports", member(u"Viewports"), byName, erase},
      {u"TextStyles", member(u"TextStyles"), byName, erase},
      {u"Linetypes", member(u"Linetypes"), byName, erase},
      {u"UserCoordinateSystems", member(u"UserCoordinateSystems"),
       [&](IDispatch* c, const char16_t* p, int i) {
         return objectByName(c, u"Add", {pt(0), axis(1, 0), axis(0, 1), named(p, i)});
       },
       erase},
      {u"RegisteredApplications", member(u"RegisteredApplications"), byName, erase},
      {u"DimensionStyles", member(u"DimensionStyles"), byName, erase},
      {u"Dictionaries", member(u"Dictionaries"), byName, erase},
      {u"Layouts", member(u"Layouts"), byName, erase},
      {u"PlotConfigurations", member(u"PlotConfigurations"), byName, erase},
      {u"a dictionary", madeBy(u"Dictionaries"),
       [&](IDispatch* c, const char16_t* p, int i) { return objectByName(c, u"AddXRecord", {named(p, i)}); }, erase},
      {u"a group", madeBy(u"Groups"), appended, erase},
      {u"ModelSpace", member(u"ModelSpace"), lines, erase},
      {u"PaperSpace", member(u"PaperSpace"), lines, erase},
      {u"a block", madeBy(u"Blocks", true), lines, erase},
      {u"a reference's attributes", attributes, nullptr, erase},
      {u"a points collection", points, addPoint, removePoint},
      {u"SelectionSets", member(u"SelectionSets"), byName, nullptr},
      {u"a selection set", madeBy(u"SelectionSets"), appended, takeOut},
      {u"Documents", [&](const char16_t*) { docs.p->AddRef(); return docs.p; },
       [&](IDispatch* c, const char16_t*, int) { return objectByName(c, u"Add"); },
       [](IDispatch*, IDispatch* item) {
         Var none;
         const HRESULT hr = callByName(item, u"Close", {[] { VARIANT v; VariantInit(&v); v.vt = VT_BOOL, v.boolVal = VARIANT_FALSE; return v; }()}, &none.v);
         ovhost::runPostedCommands();
         return hr;
       }},
  };
  // A new collection of the case filled with n items of ours (or the items it comes with), as they stand in it.
  struct Filled {
    Ref<IDispatch> collection;
    int32_t before = 0;  // the items not ours
    std::vector<std::u16string> ours;
    std::vector<IDispatch*> items;  // ours (counted)
    ~Filled() {
      for (IDispatch* d : items) d->Release();
    }
  };
  auto fill = [&](const Case& c, const char16_t* prefix, Filled& f) {
    f.collection.p = c.collection((u"W" + std::u16string(prefix)).c_str());
    ASSERT_NE(f.collection.p, nullptr);
    f.before = countOf(f.collection);
    if (!c.add) {
      for (int32_t i = 0; i < f.before; ++i) {
        Var index;
        index.v.vt = VT_I4, index.v.lVal = i;
        Ref<IDispatch> item;
        item.p = objectByName(f.collection, u"Item", {index.v});
        ASSERT_NE(item.p, nullptr) << i;
        f.ours.push_back(keyOf(item));
        f.items.push_back(item.p);
        item.p = nullptr;
      }
      f.before = 0;
    }
    for (int i = 0; c.add && i < n; ++i) {
      Ref<IDispatch> added;
      added.p = c.add(f.collection, prefix, i);
      ASSERT_NE(added.p, nullptr) << i;
      f.ours.push_back(keyOf(added));
      f.items.push_back(added.p);
      added.p = nullptr;
    }
    ASSERT_EQ(int(f.ours.size()), n);
    ASSERT_EQ(countOf(f.collection), f.before + n);
  };
  auto enumerator = [&](IDispatch* collection, Ref<IEnumVARIANT>& e) {
    Var unk;
    ASSERT_EQ(callByName(collection, u"_NewEnum", {}, &unk.v), S_OK);
    ASSERT_TRUE(unk.v.vt == VT_UNKNOWN || unk.v.vt == VT_DISPATCH);
    ASSERT_EQ(unk.v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&e.p)), S_OK);
  };
  // What a loop that changes nothing hands out.
  auto handedByAPlainLoop = [&](IDispatch* collection) {
    int all = 0;
    Ref<IEnumVARIANT> e;
    enumerator(collection, e);
    for (Var v; e.p && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v)) ++all;
    return all;
  };
  enum Loop { kDeleteAll, kDeleteEveryOther, kDeleteTwoBefore, kAddOne };
  for (const Case& c : cases) {
    for (Loop loop : {kDeleteAll, kDeleteEveryOther, kDeleteTwoBefore, kAddOne}) {
      if ((loop != kAddOne && !c.remove) || (loop == kAddOne && !c.add)) continue;
      SCOPED_TRACE(win::utf16ToUtf8(c.what) + (loop == kDeleteAll           ? " delete all"
                                               : loop == kDeleteEveryOther ? " delete every other"
                                               : loop == kDeleteTwoBefore  ? " delete the two before"
                                                                           : " add one each"));
      const char16_t* prefix = loop == kDeleteAll ? u"T" : loop == kDeleteEveryOther ? u"U" : loop == kDeleteTwoBefore ? u"R" : u"V";
      Filled f;
      fill(c, prefix, f);
      if (HasFatalFailure()) return;
      const Ref<IDispatch>& collection = f.collection;
      const std::vector<std::u16string>& ours = f.ours;
      const int32_t before = f.before;
      const int all = handedByAPlainLoop(collection);
      Ref<IEnumVARIANT> e;
      enumerator(collection, e);
      std::map<std::u16string, int> handed;
      std::vector<std::u16string> kept;
      std::vector<IDispatch*> ourHanded;  // ours as handed out (counted), for the loop that deletes the two before
      int ourTurn = 0, steps = 0;
      for (Var v; steps < 10 * (all + 1) && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v), ++steps) {
        ASSERT_EQ(v.v.vt, VT_DISPATCH);
        const std::u16string key = keyOf(v.v.pdispVal);
        ++handed[key];
        if (std::find(ours.begin(), ours.end(), key) == ours.end()) continue;
        if (loop == kDeleteTwoBefore) {
          // The third of each three deletes the two handed out before it.
          ourHanded.push_back(v.v.pdispVal);
          v.v.pdispVal->AddRef();
          if (ourTurn++ % 3 == 2)
            for (size_t back : {2u, 3u})
              EXPECT_EQ(c.remove(collection, ourHanded[ourHanded.size() - back]), S_OK) << win::utf16ToUtf8(key);
          continue;
        }
        const bool remove = loop == kDeleteAll || (loop == kDeleteEveryOther && ourTurn++ % 2 == 1);
        if (remove) {
          EXPECT_EQ(c.remove(collection, v.v.pdispVal), S_OK) << win::utf16ToUtf8(key);
        } else {
          kept.push_back(key);
          if (loop == kAddOne) Ref<IDispatch>{c.add(collection, u"S", steps)};
        }
      }
      for (IDispatch* d : ourHanded) d->Release();
      EXPECT_EQ(steps, all);
      for (const std::u16string& key : ours) EXPECT_EQ(handed[key], 1) << win::utf16ToUtf8(key);
      for (const auto& [key, times] : handed) EXPECT_EQ(times, 1) << win::utf16ToUtf8(key);
      const int32_t left = loop == kDeleteAll ? 0 : loop == kDeleteEveryOther ? n / 2 : loop == kDeleteTwoBefore ? n / 3 : 2 * n;
      EXPECT_EQ(countOf(collection), before + left);
      if (loop == kDeleteEveryOther) EXPECT_EQ(kept, (std::vector<std::u16string>{ours[0], ours[2], ours[4]}));
    }
  }
  // Bodies that delete, on every second of ours handed out, ours at these places from it (0: the one
  // handed out, -1 the one before, 1 the one after, 3 and -3 unrelated ones further on and back); one
  // already gone is let be. The loop hands out those of ours still there when their turn comes, in their
  // order, and each of the others once.
  struct Body {
    const char* what;
    std::vector<int> deletes;
    std::vector<int> handed, left;  // ours, by place
  };
  const std::vector<Body> bodies = {
      {"it", {0}, {0, 1, 2, 3, 4, 5}, {0, 2, 4}},
      {"the one before", {-1}, {0, 1, 2, 3, 4, 5}, {1, 3, 5}},
      {"the one after", {1}, {0, 1, 3, 4}, {0, 1, 3, 4}},
      {"it and the one before", {0, -1}, {0, 1, 2, 3, 4, 5}, {}},
      {"it and the one after", {0, 1}, {0, 1, 3, 4}, {0, 3}},
      {"the one before, it and the one after", {-1, 0, 1}, {0, 1, 3, 4}, {}},
      {"one further on", {3}, {0, 1, 2, 3, 5}, {0, 1, 2, 3, 5}},
      {"it and one further back", {0, -3}, {0, 1, 2, 3, 4, 5}, {4}},
  };
  for (const Case& c : cases) {
    if (!c.remove) continue;
    for (const Body& body : bodies) {
      SCOPED_TRACE(win::utf16ToUtf8(c.what) + " delete " + body.what);
      const std::u16string prefix = u"P" + std::u16string(1, char16_t(u'a' + (&body - bodies.data())));
      Filled f;
      fill(c, prefix.c_str(), f);
      if (HasFatalFailure()) return;
      const int others = handedByAPlainLoop(f.collection) - n;
      std::vector<bool> gone(n, false);
      std::vector<int> ours;
      std::map<std::u16string, int> othersHanded;
      Ref<IEnumVARIANT> e;
      enumerator(f.collection, e);
      int steps = 0;
      for (Var v; steps < 10 * (n + others + 1) && e->Next(1, &v.v, nullptr) == S_OK; VariantClear(&v.v), ++steps) {
        ASSERT_EQ(v.v.vt, VT_DISPATCH);
        const std::u16string key = keyOf(v.v.pdispVal);
        const auto at = std::find(f.ours.begin(), f.ours.end(), key);
        if (at == f.ours.end()) {
          ++othersHanded[key];
          continue;
        }
        const int place = int(at - f.ours.begin());
        ours.push_back(place);
        if (ours.size() % 2 == 1) continue;
        for (int offset : body.deletes) {
          const int k = place + offset;
          if (k < 0 || k >= n || gone[size_t(k)]) continue;
          EXPECT_EQ(c.remove(f.collection, f.items[size_t(k)]), S_OK) << win::utf16ToUtf8(f.ours[size_t(k)]);
          gone[size_t(k)] = true;
        }
      }
      EXPECT_EQ(ours, body.handed);
      EXPECT_EQ(int(othersHanded.size()), others);
      for (const auto& [key, times] : othersHanded) EXPECT_EQ(times, 1) << win::utf16ToUtf8(key);
      std::vector<int> left;
      for (int k = 0; k < n; ++k)
        if (!gone[size_t(k)]) left.push_back(k);
      EXPECT_EQ(left, body.left);
      EXPECT_EQ(countOf(f.collection), f.before + int32_t(body.left.size()));
      for (int k : body.left) EXPECT_EQ(c.remove(f.collection, f.items[size_t(k)]), S_OK);  // not in the next one's way
    }
  }
}
