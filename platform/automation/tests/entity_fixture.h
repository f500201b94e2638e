// The fixture the wrapper tests share: the automation application bound to the host's, one drawing with
// its host document, and the model-space and paper-space containers of that document.
#pragma once

#include <gtest/gtest.h>

#include "AutoApp.h"
#include "AutoEntities.h"
#include "AutoValues.h"
#include "DbDatabase.h"
#include "OdaKit.h"
#include "OvApp.h"
#include "auto_test_support.h"

class EntityFixture : public ::testing::Test {
protected:
  void SetUp() override {
    odInitialize(nullptr);
    m_app = CreateOrvaAutoApplication();
    static_cast<CAutoApp*>(m_app)->Init(orvaApp());
    m_app->AddRef();
    orvaApp()->m_pAutoApp = m_app;
    m_db = OdDbDatabase::create();
    m_doc = new COrvaDoc(m_db.get());
    CAutoMSpace::create(&m_ms);
    m_ms->AddRef();
    m_ms->setDocument(m_doc);
    CAutoPSpace::create(&m_ps);
    m_ps->AddRef();
    m_ps->setDocument(m_doc);
  }
  void TearDown() override {
    m_ms->Release();
    m_ps->Release();
    delete m_doc;
    m_db.release();
    com::release(orvaApp()->m_pAutoApp);
    m_app->Release();
  }
public:
  // A new free point, one reference for the caller.
  static ORVA_AUTOMATION::IOrvaPoint* point(double x, double y, double z = 0) {
    ATL::CComObject<CAutoPoint>* p = nullptr;
    ATL::CComObject<CAutoPoint>::CreateInstance(&p);
    p->Init(nullptr, nullptr, x, y, z);
    ORVA_AUTOMATION::IOrvaPoint* out = nullptr;
    p->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaPoint), reinterpret_cast<void**>(&out));
    return out;
  }
  // A new free collection of the points, one reference for the caller.
  static ORVA_AUTOMATION::IOrvaPoints* pts(std::initializer_list<OdGePoint3d> list) {
    ATL::CComObject<CAutoPoints>* points = nullptr;
    ATL::CComObject<CAutoPoints>::CreateInstance(&points);
    points->Init(nullptr);
    for (const OdGePoint3d& p : list) {
      Ref<ORVA_AUTOMATION::IOrvaPoint> added;
      points->Add(p.x, p.y, p.z, 0, &added);
    }
    ORVA_AUTOMATION::IOrvaPoints* out = nullptr;
    points->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaPoints), reinterpret_cast<void**>(&out));
    return out;
  }
  static ORVA_AUTOMATION::IOrvaVector* vec(double x, double y, double z) {
    ATL::CComObject<CAutoVector>* v = nullptr;
    ATL::CComObject<CAutoVector>::CreateInstance(&v);
    v->Init(nullptr, x, y, z);
    ORVA_AUTOMATION::IOrvaVector* out = nullptr;
    v->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaVector), reinterpret_cast<void**>(&out));
    return out;
  }
protected:
  // The kit object a wrapper of this server holds, as K (null for another class).
  template <class K, class I>
  static OdSmartPtr<K> kitOf(I* wrapper) {
    ORVA_AUTOMATION::IOrvaEntity* e = nullptr;
    wrapper->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaEntity), reinterpret_cast<void**>(&e));
    CAutoEntity* w = e ? dynamic_cast<CAutoEntity*>(e) : nullptr;
    OdSmartPtr<K> k = w ? K::cast(w->object()) : OdSmartPtr<K>();
    if (e) e->Release();
    return k;
  }
  static OdGePoint3d coords(ORVA_AUTOMATION::IOrvaPoint* p) {
    OdGePoint3d r;
    p->get_x(&r.x);
    p->get_y(&r.y);
    p->get_z(&r.z);
    return r;
  }

  ORVA_AUTOMATION::IOrvaApplication* m_app = nullptr;
  OdDbDatabasePtr m_db;
  COrvaDoc* m_doc = nullptr;
  ATL::CComObject<CAutoMSpace>* m_ms = nullptr;
  ATL::CComObject<CAutoPSpace>* m_ps = nullptr;
};

// A second drawing with its host document and model space: where a client's objects of another drawing come
// from. Wrappers of its objects must be let go before it.
struct OtherDrawing {
  OtherDrawing() : db(OdDbDatabase::create()), doc(new COrvaDoc(db.get())) {
    CAutoMSpace::create(&ms);
    ms->AddRef();
    ms->setDocument(doc);
  }
  ~OtherDrawing() {
    ms->Release();
    delete doc;
  }
  // A line of this drawing whose handle is the given one (lines are added until one has it), as a new
  // reference; null when the drawing has used that handle already.
  ORVA_AUTOMATION::IOrvaLine* lineWithHandle(const OdDbHandle& handle) {
    for (;;) {
      Ref<ORVA_AUTOMATION::IOrvaPoint> a, b;
      a.p = EntityFixture::point(3000, 1000, 0);
      b.p = EntityFixture::point(3000, 1000, 800);
      ORVA_AUTOMATION::IOrvaLine* line = nullptr;
      if (FAILED(ms->AddLine(a, b, &line)) || !line) return nullptr;
      ORVA_AUTOMATION::IOrvaDbItem* item = nullptr;
      line->QueryInterface(ORVA_UUIDOF(ORVA_AUTOMATION::IOrvaDbItem), reinterpret_cast<void**>(&item));
      const OdDbHandle got = dynamic_cast<CAutoDbItem*>(item)->object()->objectId().getHandle();
      item->Release();
      if (got == handle) return line;
      line->Release();
      if (static_cast<OdUInt64>(got) > static_cast<OdUInt64>(handle)) return nullptr;
    }
  }

  OdDbDatabasePtr db;
  COrvaDoc* doc;
  ATL::CComObject<CAutoMSpace>* ms = nullptr;
};
