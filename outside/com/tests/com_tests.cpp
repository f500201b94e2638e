// COM and OLE Automation: conversions, arrays, the binary type library, Invoke from type information,
// registration and creation of classes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "calc.h"
#include "com/tlbformat.h"
#include "tlbc.h"
#include "win/registry.h"
#include "win/text.h"

using namespace ORVA_AUTOMATION;

namespace {

// Clears its variant at the end of the scope, so a returned string is freed even when an assertion
// leaves the test early. Being initialized, it can be passed directly as a result.
struct Value {
  VARIANT v;
  Value() { VariantInit(&v); }
  ~Value() { VariantClear(&v); }
};

VARIANT i4(int32_t n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}
VARIANT r8(double d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}
// The variant owns a new BSTR, so whoever holds it must clear it, unlike the numbers from i4 and
// r8.
VARIANT text(const char16_t* s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(s);
  return v;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a test that would pass on empty input has to check for that.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Variant, ChangeTypeFollowsWindowsRules) {
  struct Case {
    VARIANT in;
    VARTYPE to;
    HRESULT hr;
    double expected;
  };
  VARIANT empty;
  VariantInit(&empty);
  VARIANT t;
  VariantInit(&t);
  t.vt = VT_BOOL;
  t.boolVal = VARIANT_TRUE;
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. True is -1 as
  // a number, and 40000 is above the VT_I2 limit of 32767. A comma is no decimal sign, so "1,5" is
  // refused.
  Case cases[] = {
      {r8(1.6), VT_I4, S_OK, 2},          {r8(2.5), VT_I4, S_OK, 2},          {r8(3.5), VT_I4, S_OK, 4},
      {r8(-2.5), VT_I2, S_OK, -2},        {text(u"12"), VT_I4, S_OK, 12},     {text(u" 1.25 "), VT_R8, S_OK, 1.25},
      {text(u"x"), VT_I4, DISP_E_TYPEMISMATCH, 0}, {text(u"1,5"), VT_R8, DISP_E_TYPEMISMATCH, 0},
      {empty, VT_I4, S_OK, 0},            {r8(40000), VT_I2, DISP_E_OVERFLOW, 0}, {t, VT_I4, S_OK, -1},
      {i4(7), VT_R8, S_OK, 7},            {text(u"True"), VT_BOOL, S_OK, -1}, {i4(2), VT_BOOL, S_OK, -1},
  };
  for (Case& c : cases) {
    Value out;
    EXPECT_EQ(VariantChangeType(&out.v, &c.in, 0, c.to), c.hr) << c.in.vt << " to " << c.to;
    if (c.hr == S_OK) {
      // The result is converted once more, to VT_R8, so that one expected column serves all target
      // types.
      Value d;
      ASSERT_EQ(VariantChangeType(&d.v, &out.v, 0, VT_R8), S_OK);
      EXPECT_EQ(d.v.dblVal, c.expected);
    }
    // Frees the texts that the table entries own. For the numeric entries it has no effect beyond
    // emptying them.
    VariantClear(&c.in);
  }
  // Numbers become texts with '.', whatever the locale.
  Value s;
  VARIANT half = r8(0.5);
  ASSERT_EQ(VariantChangeType(&s.v, &half, 0, VT_BSTR), S_OK);
  EXPECT_EQ(com::text(s.v.bstrVal), u"0.5");
  VARIANT yes = t;
  // The flag asks for the word. Without it a Boolean becomes its number as text.
  ASSERT_EQ(VariantChangeType(&s.v, &yes, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
  EXPECT_EQ(com::text(s.v.bstrVal), u"True");
}

TEST(Variant, BstrAndArrays) {
  // The explicit length keeps the zero in the middle: 4 characters, 8 bytes, and a terminator
  // after them at index 4.
  BSTR b = SysAllocStringLen(u"ab\0c", 4);
  EXPECT_EQ(SysStringLen(b), 4u);
  EXPECT_EQ(SysStringByteLen(b), 8u);
  EXPECT_EQ(b[4], 0);
  SysFreeString(b);
  // A two-dimensional array with lower bound 1: the first index varies fastest.
  SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 1}};
  // A bound is a count and a lower limit, so the indexes run over 1..2 and 1..3, six elements in
  // all. The upper limit of the second is 1 + 3 - 1 = 3.
  SAFEARRAY* a = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(a, nullptr);
  int32_t lo = 0, hi = 0;
  EXPECT_EQ(SafeArrayGetLBound(a, 1, &lo), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(a, 2, &hi), S_OK);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  int32_t at[2] = {2, 3}, value = 9;
  EXPECT_EQ(SafeArrayPutElement(a, at, &value), S_OK);
  // Position of {2, 3}: (2 - 1) + (3 - 1) * 2 = 5, the last of the six elements.
  EXPECT_EQ(static_cast<int32_t*>(a->pvData)[5], 9);
  // The first index may be 1 or 2, so 3 is one past its upper bound although the second index is
  // valid.
  int32_t outside[2] = {3, 1};
  EXPECT_EQ(SafeArrayPutElement(a, outside, &value), DISP_E_BADINDEX);
  // Dimensions are numbered from 1, and this array has two.
  EXPECT_EQ(SafeArrayGetLBound(a, 3, &lo), DISP_E_BADINDEX);
  VARTYPE vt = 0;
  SafeArrayGetVartype(a, &vt);
  EXPECT_EQ(vt, VT_I4);
  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(a, &copy), S_OK);
  EXPECT_EQ(static_cast<int32_t*>(copy->pvData)[5], 9);
  SafeArrayDestroy(copy);
  SafeArrayDestroy(a);
}

// ---- the binary library

TEST(TypeLib, CompilerOutputReadsBackAndIsStable) {
  const std::string source = readFile(ORVA_SOURCE_DIR "/outside/com/tests/TestLib.odl");
  tlbc::Result r;
  std::string error;
  ASSERT_TRUE(tlbc::compile(source, "ORVA_AUTOMATION", "TestLib.h", r, error)) << error;
  const std::vector<uint8_t> bytes = com::tlb::write(r.library);
  // The build's library is the same bytes.
  const std::string built = readFile(TEST_TLB);
  // The library made here in memory must equal the one from the build, so the compiler's output
  // may not depend on time, path or run.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), built);
  // Golden: the start of the image, header and first type, byte for byte.
  std::string hex;
  for (size_t i = 0; i < 48 && i < bytes.size(); ++i) {
    // Two hex digits and the terminator that snprintf adds.
    char b[3];
    std::snprintf(b, sizeof b, "%02x", bytes[i]);
    hex += b;
  }
  // A deliberate change of the binary format has to change this text too. An unplanned difference
  // means that libraries already built may no longer be readable.
  EXPECT_EQ(hex,
            "4f544c42010000002b63f8e4ba99e448966e4b732f2af2e7010000000000000001000000070000005400650073007400");
  com::tlb::Library back;
  ASSERT_TRUE(com::tlb::read(bytes.data(), bytes.size(), back, &error)) << error;
  ASSERT_EQ(back.types.size(), 4u);
  const com::tlb::Type& calc = back.types[1];
  ASSERT_EQ(calc.members.size(), 9u);
  // Rule ids: 0x6002 and the first accessor's position; explicit ids kept; the put shares the get's id.
  EXPECT_EQ(calc.members[0].memid, 0x60020000);
  EXPECT_EQ(calc.members[1].memid, 0x60020000);
  // The accessor pair takes positions 0 and 1 but one id, so the next member's id ends in 2 and
  // 0x60020001 is not used.
  EXPECT_EQ(calc.members[2].memid, 0x60020002);
  // An explicit id 0 is DISPID_VALUE, the default member that InvokeRules calls below.
  EXPECT_EQ(calc.members[5].memid, 0);
  // IUnknown has 3 slots and IDispatch adds 4, so the first slot of the interface's own is 7.
  EXPECT_EQ(calc.members[0].slot, 7);
  EXPECT_EQ(back.types[2].members[0].memid, 0x60030000);
  // The derived interface continues after its base: 7 + 9 members = 16.
  EXPECT_EQ(back.types[2].members[0].slot, 16);
}

TEST(TypeLib, TruncatedAndDamagedImagesAreRefused) {
  const std::string built = readFile(TEST_TLB);
  // With an empty file the loop below would run zero times and the test would pass without
  // checking anything.
  ASSERT_FALSE(built.empty());
  // Tries each proper prefix of the image, from nothing to one byte short. The complete image is
  // not among them.
  for (size_t n = 0; n < built.size(); ++n) {
    ITypeLib* lib = nullptr;
    EXPECT_EQ(OrvaLoadTypeLibFromMemory(built.data(), n, &lib), TYPE_E_INVDATAREAD) << n;
    EXPECT_EQ(lib, nullptr);
  }
  // A type count far beyond the image.
  std::string bad = built;
  // 36 bytes of header, then two texts, each with a 4-byte length and 2 bytes per character: 36 +
  // 18 + 28 = 82.
  const size_t countAt = 36 + (4 + 2 * 7) + (4 + 2 * 12);  // after the header, "TestLib" and its help
  // The highest byte of the little-endian count, so 4 types become 0x7f000004. The reader has to
  // refuse that number instead of allocating for it.
  bad[countAt + 3] = '\x7f';
  ITypeLib* lib = nullptr;
  EXPECT_EQ(OrvaLoadTypeLibFromMemory(bad.data(), bad.size(), &lib), TYPE_E_INVDATAREAD);
}

// ---- Invoke from type information

class Dispatch : public ::testing::Test {
protected:
  // The module object has to exist before a Calc is created. CreateInstance returns an object with
  // a count of zero, hence the AddRef.
  void SetUp() override {
    m_module = std::make_unique<TestModule>(win::utf8ToUtf16(TEST_TLB).c_str());
    ASSERT_EQ(ATL::CComObject<Calc>::CreateInstance(&m_calc), S_OK);
    m_calc->AddRef();
    // Borrowed from m_calc without a reference of its own, so it is not released in TearDown.
    m_disp = static_cast<ORVA_AUTOMATION::ICalc2*>(m_calc);
  }
  // The reverse of SetUp: the object goes before the module it was created under.
  void TearDown() override {
    m_calc->Release();
    m_module.reset();
  }
  // The start value is none of the ids in use, so a failed lookup cannot pass for a real member.
  // EXPECT is used because an ASSERT cannot return from a function with a result.
  DISPID id(const char16_t* name) {
    LPOLESTR n = const_cast<LPOLESTR>(name);
    DISPID d = -99;
    EXPECT_EQ(m_disp->GetIDsOfNames(IID_NULL, &n, 1, 0, &d), S_OK) << win::utf16ToUtf8(name);
    return d;
  }
  HRESULT call(DISPID d, uint16_t flags, std::vector<VARIANT> args, VARIANT* result, EXCEPINFO* ex = nullptr,
               UINT* argErr = nullptr, std::vector<DISPID> named = {}) {
    // Tests list arguments in declaration order, and DISPPARAMS wants them last first. The ids in
    // named pair with the reversed list: named[0] belongs to the last argument written in the
    // test.
    std::vector<VARIANT> rg(args.rbegin(), args.rend());
    DISPPARAMS p{rg.data(), named.empty() ? nullptr : named.data(), UINT(rg.size()), UINT(named.size())};
    return m_disp->Invoke(d, IID_NULL, 0, flags, &p, result, ex, argErr);
  }

  std::unique_ptr<TestModule> m_module;
  ATL::CComObject<Calc>* m_calc = nullptr;
  IDispatch* m_disp = nullptr;
};

TEST_F(Dispatch, NamesIgnoreCaseAndNameParameters) {
  EXPECT_EQ(id(u"vALUE"), 0x60020000);
  EXPECT_EQ(id(u"Extra"), 0x60030000);  // a member of the derived interface
  LPOLESTR names[3] = {const_cast<LPOLESTR>(u"add"), const_cast<LPOLESTR>(u"B"), const_cast<LPOLESTR>(u"zz")};
  DISPID ids[3];
  // One unknown name makes the whole call fail, yet the ids of the names that were found are
  // filled in, as the next lines check.
  EXPECT_EQ(m_disp->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
  LPOLESTR none = const_cast<LPOLESTR>(u"Nothing");
  EXPECT_EQ(m_disp->GetIDsOfNames(IID_NULL, &none, 1, 0, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(Dispatch, InvokeRules) {
  Value r;
  // Put through the named argument, get back; arguments are converted to the declared types.
  ASSERT_EQ(call(id(u"Value"), DISPATCH_PROPERTYPUT, {text(u"2.5")}, nullptr, nullptr, nullptr, {DISPID_PROPERTYPUT}),
            S_OK);
  // The text "2.5" was converted to the declared double before the setter ran.
  EXPECT_EQ(m_calc->value, 2.5);
  ASSERT_EQ(call(id(u"Value"), DISPATCH_PROPERTYGET, {}, &r.v), S_OK);
  EXPECT_EQ(r.v.vt, VT_R8);
  EXPECT_EQ(r.v.dblVal, 2.5);
  // Defaults and a missing optional variant.
  ASSERT_EQ(call(id(u"Add"), DISPATCH_METHOD, {r8(1)}, &r.v), S_OK);
  // 1 plus the default 2 for b.
  EXPECT_EQ(r.v.dblVal, 3);
  // The optional variant c was not given, so the member sees the missing mark, an error variant.
  EXPECT_EQ(m_calc->lastC, VT_ERROR);
  VARIANT missing;
  VariantInit(&missing);
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  // An argument marked missing has to act like one left out: b gets its default of 2 again.
  ASSERT_EQ(call(id(u"Add"), DISPATCH_METHOD, {r8(1), missing}, &r.v), S_OK);
  EXPECT_EQ(m_calc->lastB, 2);
  // Named argument b.
  ASSERT_EQ(call(id(u"Add"), DISPATCH_METHOD, {i4(5), r8(1)}, &r.v, nullptr, nullptr, {1, 0}), S_OK);
  // The reversed list is {1, 5} with ids {1, 0}, so b is 1 and a is 5.
  EXPECT_EQ(r.v.dblVal, 6);
  // Counts and types.
  EXPECT_EQ(call(id(u"Add"), DISPATCH_METHOD, {}, &r.v), DISP_E_BADPARAMCOUNT);
  // One argument more than the declared parameters, which are counted without the retval.
  EXPECT_EQ(call(id(u"Add"), DISPATCH_METHOD, {r8(1), i4(1), i4(1), i4(1)}, &r.v), DISP_E_BADPARAMCOUNT);
  UINT argErr = 99;
  EXPECT_EQ(call(id(u"Add"), DISPATCH_METHOD, {text(u"x"), i4(1)}, &r.v, nullptr, &argErr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 1u);  // rgvarg order: the first argument is last
  // A method is not a property put; an id nobody has.
  EXPECT_EQ(call(id(u"Add"), DISPATCH_PROPERTYPUT, {r8(1)}, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(call(0x12345, DISPATCH_METHOD, {}, &r.v), DISP_E_MEMBERNOTFOUND);
  // A failing member: DISP_E_EXCEPTION with its HRESULT in scode.
  EXCEPINFO ex{};
  // The argument is the bit pattern of E_FAIL, the code expected in scode afterwards. The call
  // itself returns the general DISP_E_EXCEPTION.
  EXPECT_EQ(call(id(u"Fail"), DISPATCH_METHOD, {i4(int32_t(0x80004005u))}, &r.v, &ex), DISP_E_EXCEPTION);
  EXPECT_EQ(ex.scode, E_FAIL);
  // The default member, an enumeration result, a base member through the derived interface.
  ASSERT_EQ(call(DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {i4(1)}, &r.v), S_OK);
  EXPECT_EQ(com::text(r.v.bstrVal), u"item");
  ASSERT_EQ(call(id(u"Shade"), DISPATCH_PROPERTYGET, {}, &r.v), S_OK);
  // An enumeration comes back as a plain 32-bit integer, and negative constants keep their sign.
  EXPECT_EQ(r.v.vt, VT_I4);
  EXPECT_EQ(r.v.lVal, -2);
  ASSERT_EQ(call(id(u"Extra"), DISPATCH_METHOD, {}, &r.v), S_OK);
  EXPECT_EQ(r.v.lVal, 42);
  // An interface argument is asked for its declared interface.
  ASSERT_EQ(m_calc->put_Value(4), S_OK);
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_DISPATCH;
  // Set without AddRef, so this variant is a loan and must not be cleared.
  self.pdispVal = m_disp;
  ASSERT_EQ(call(id(u"Twice"), DISPATCH_METHOD, {self}, &r.v), S_OK);
  EXPECT_EQ(r.v.dblVal, 8);
  VARIANT notObject = i4(3);
  EXPECT_EQ(call(id(u"Twice"), DISPATCH_METHOD, {notObject}, &r.v), DISP_E_TYPEMISMATCH);
}

TEST_F(Dispatch, ByReferenceArguments) {
  BSTR s = SysAllocString(u"before");
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_BSTR;
  // The member replaces the string behind this pointer, so s is a different BSTR after the call,
  // and that is the one to free.
  ref.pbstrVal = &s;
  Value r;
  ASSERT_EQ(call(id(u"Swap"), DISPATCH_METHOD, {ref}, &r.v), S_OK);
  EXPECT_EQ(com::text(s), u"swapped");
  SysFreeString(s);
  // A by-reference variant gets the typed value.
  Value holder;
  VARIANT vref;
  VariantInit(&vref);
  vref.vt = VT_BYREF | VT_VARIANT;
  // The declared type is a string reference, so Invoke fills a temporary first and then moves the
  // string into holder, which frees it.
  vref.pvarVal = &holder.v;
  ASSERT_EQ(call(id(u"Swap"), DISPATCH_METHOD, {vref}, &r.v), S_OK);
  EXPECT_EQ(holder.v.vt, VT_BSTR);
  EXPECT_EQ(com::text(holder.v.bstrVal), u"swapped");
  // A value where a reference is declared.
  EXPECT_EQ(call(id(u"Swap"), DISPATCH_METHOD, {i4(1)}, &r.v), DISP_E_TYPEMISMATCH);
}

// ---- registration and creation

class Registry : public ::testing::Test {
protected:
  // The process id and test name give each test its own directory and registry file, so parallel
  // runs do not see each other's keys.
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("orva_com_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    win::registrySetPath((m_dir / "registry.db").string());
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path m_dir;
};

TEST_F(Registry, TypeLibraryKeysComeAndGo) {
  ITypeLib* lib = nullptr;
  const std::u16string path = win::utf8ToUtf16(TEST_TLB);
  ASSERT_EQ(LoadTypeLib(path.c_str(), &lib), S_OK);
  // Writes below HKEY_CURRENT_USER, the branch exported next.
  ASSERT_EQ(RegisterTypeLibForUser(lib, path.c_str(), nullptr), S_OK);
  std::u16string exported;
  ASSERT_EQ(win::regExportText(u"HKEY_CURRENT_USER\\Software\\Classes", exported), 0);
  const std::string e = win::utf16ToUtf8(exported);
  EXPECT_NE(e.find("[HKEY_CURRENT_USER\\Software\\Classes\\TypeLib\\{E4F8632B-99BA-48E4-966E-4B732F2AF2E7}\\1.0]"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("@=\"Test library\""), std::string::npos);
  EXPECT_NE(e.find("TypeLib\\{E4F8632B-99BA-48E4-966E-4B732F2AF2E7}\\1.0\\0\\win32]"), std::string::npos);
  EXPECT_NE(e.find("[HKEY_CURRENT_USER\\Software\\Classes\\Interface\\{14406F9C-EA2F-4A1A-9CB6-633582809179}]"),
            std::string::npos);
  ITypeLib* again = nullptr;
  // Finds the library by id and version through the keys just written, without being given the
  // path.
  ASSERT_EQ(LoadRegTypeLib(LIBID_TestLib, 1, 0, 0, &again), S_OK);
  again->Release();
  ASSERT_EQ(UnRegisterTypeLibForUser(LIBID_TestLib, 1, 0, 0, SYS_WIN32), S_OK);
  // Emptied first, so text from the earlier export cannot remain if the key is gone and the next
  // export, whose result is not checked, writes nothing.
  exported.clear();
  win::regExportText(u"HKEY_CURRENT_USER\\Software\\Classes", exported);
  // The library's keys and those of its interfaces must both disappear, hence a search for each
  // GUID.
  EXPECT_EQ(win::utf16ToUtf8(exported).find("E4F8632B"), std::string::npos);
  EXPECT_EQ(win::utf16ToUtf8(exported).find("14406F9C"), std::string::npos);
  lib->Release();
}

void setDefault(HKEY hive, const std::u16string& key, const std::u16string& value) {
  HKEY k = nullptr;
  // An ASSERT leaves just this helper. The calling test carries on and fails at its own later
  // checks.
  ASSERT_EQ(RegCreateKeyExW(hive, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr), 0);
  // The size is in bytes and includes the terminator: "nowhere.dll" has 11 characters and is
  // stored as 24 bytes.
  RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 DWORD((value.size() + 1) * 2));
  RegCloseKey(k);
}

TEST_F(Registry, CreationByClassAndProgId) {
  IDispatch* d = nullptr;
  // With nothing registered the class is unknown. Once a key names a missing file, the error below
  // changes to CO_E_DLLNOTFOUND.
  EXPECT_EQ(CoCreateInstance(CLSID_Calc, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)),
            REGDB_E_CLASSNOTREG);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"Test.Calc", &clsid), CO_E_CLASSSTRING);
  const std::u16string classKey = u"Software\\Classes\\CLSID\\" + com::guidText(CLSID_Calc);
  setDefault(HKEY_LOCAL_MACHINE, classKey + u"\\InprocServer32", u"nowhere.dll");
  EXPECT_EQ(CoCreateInstance(CLSID_Calc, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&d)),
            CO_E_DLLNOTFOUND);
  // The user's classes win over the machine's.
  setDefault(HKEY_CURRENT_USER, classKey + u"\\InprocServer32", win::utf8ToUtf16(TEST_SERVER));
  setDefault(HKEY_CURRENT_USER, u"Software\\Classes\\Test.Calc\\CLSID", com::guidText(CLSID_Calc));
  // Looked up in another case than it was stored in, since ProgIDs ignore case.
  ASSERT_EQ(CLSIDFromProgID(u"test.calc", &clsid), S_OK);
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"Extra");
  DISPID id = 0;
  ASSERT_EQ(d->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  // Null arrays are accepted when both counts are zero.
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Value r;
  ASSERT_EQ(d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, &r.v, nullptr, nullptr), S_OK);
  EXPECT_EQ(r.v.lVal, 42);
  d->Release();
  // The program's own ProgID table.
  ASSERT_EQ(OrvaRegisterProgID(u"Mine.Calc", CLSID_Calc), S_OK);
  EXPECT_EQ(CLSIDFromProgID(u"MINE.CALC", &clsid), S_OK);
  // Registering the null class removes the entry, as the failing lookup after it shows.
  OrvaRegisterProgID(u"Mine.Calc", CLSID_NULL);
  EXPECT_EQ(CLSIDFromProgID(u"Mine.Calc", &clsid), CO_E_CLASSSTRING);
}

}  // namespace
