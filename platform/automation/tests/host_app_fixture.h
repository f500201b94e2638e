// The host started in this process, with the application object published as Orva.exe publishes it; each
// test has a folder of its own holding its registry.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "AutoApp.h"
#include "AutoDoc.h"
#include "HostScript.h"
#include "OvApp.h"
#include "win/registry.h"
#include "win/text.h"

// Starts the host inside the test process and publishes its application object through a class
// factory and a ProgID, so that a test can reach it as a COM client would. SetUp goes from folder
// and registry to host, application object and registration, and TearDown revokes the registration
// before it stops the host. Derived tests pass script text to run and compare the output it
// returns.
class HostAppTest : public ::testing::Test {
protected:
  // documents: the host's documents get their automation objects; enter: the test runs in its folder.
  HostAppTest(const char* prefix, bool documents, bool enter)
      : m_prefix(prefix), m_documents(documents), m_enter(enter) {}

  void SetUp() override {
    // The process id and the test's name go into the folder name, so two test processes at once do
    // not share a registry.
    m_dir = std::filesystem::temp_directory_path() /
            (m_prefix + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    if (m_enter) {
      m_cwd = std::filesystem::current_path();
      std::filesystem::current_path(m_dir);
    }
    win::registrySetPath((m_dir / "registry.db").string());
    ovhost::scriptClear();
    ovhost::clearOutput();
    if (m_documents) ovhost::setDocumentAutomation(autoDocumentAutomation());
    ovhost::Options o;
    o.nologo = true;
    ASSERT_TRUE(ovhost::start(o));
    m_app = CreateOrvaAutoApplication();
    static_cast<CAutoApp*>(m_app)->Init(orvaApp());
    orvaApp()->m_pAutoApp = m_app;
    IClassFactory* f = nullptr;
    m_app->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&f));
    // The cookie written here is what TearDown hands to CoRevokeClassObject.
    CoRegisterClassObject(ORVA_AUTOMATION::CLSID_Application, f, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
    f->Release();
    OrvaRegisterProgID(u"Orvalis.Application", ORVA_AUTOMATION::CLSID_Application);
  }
  void TearDown() override {
    OrvaRegisterProgID(u"Orvalis.Application", CLSID_NULL);
    CoRevokeClassObject(m_cookie);
    ovhost::stop();
    ovhost::scriptClear();
    com::release(orvaApp()->m_pAutoApp);
    // Leave the folder before it is deleted, or the process would keep a working directory that is
    // gone.
    if (m_enter) std::filesystem::current_path(m_cwd);
    std::filesystem::remove_all(m_dir);
  }
  std::string run(const std::u16string& script) {
    // Earlier output is dropped first, so the returned text starts with this call.
    ovhost::clearOutput();
    ovhost::scriptAppend(script, u"test");
    ovhost::runCommands();
    return win::utf16ToUtf8(ovhost::output());
  }

  std::filesystem::path m_dir;
  std::filesystem::path m_cwd;
  ORVA_AUTOMATION::IOrvaApplication* m_app = nullptr;
  uint32_t m_cookie = 0;

private:
  std::string m_prefix;
  bool m_documents;
  bool m_enter;
};
