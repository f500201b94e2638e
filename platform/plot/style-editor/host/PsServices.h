// The kit services of the stand-alone plot-style program: files through the kit's own streams, message
// texts, the code page and module lookup; a console progress meter and the TrueType lookup over the
// installed-fonts registry.
#pragma once

#include <cstdio>
#include <string>

#include "DbHostAppServices2.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"

class PsSystemServices : public OdRxSystemServices {
public:
  PsSystemServices();

  OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode, Oda::FileShareMode shareMode,
                            Oda::FileCreationDisposition creationDisposition) override;
  bool accessFile(const OdString& fileName, int accessMode) override;
  OdString formatMessage(unsigned int code, va_list* argList = nullptr) override;
  OdCodePageId systemCodePage() const override { return m_codePage; }
  OdString findModule(const OdString& moduleFileName) override;

  // The kit's code-page identifier of a Windows ANSI code page; 0 for one the program does not know.
  static OdCodePageId codePageOf(unsigned int windowsCodePage);
  // The program's folder with its trailing backslash, read once; empty when the path cannot be read.
  static const std::u16string& programFolder();

private:
  OdCodePageId m_codePage;
};

class PsHostAppServices : public OdDbHostAppServices2, public OdDbHostAppProgressMeter {
public:

  OdDbHostAppProgressMeter* newProgressMeter() override { return this; }
  void releaseProgressMeter(OdDbHostAppProgressMeter*) override {}
  bool ttfFileNameByDescriptor(const OdTtfDescriptor& description, OdString& fileName) override;

  void start(const OdString& displayString = OdString()) override;
  void stop() override;
  void meterProgress() override;
  void setLimit(int max) override;
  void setOutputOff(bool off) { m_outputOff = off; }
  void setPrefix(const OdString& prefix) { m_prefix = prefix; }
  // Where the meter writes: the standard output unless a test gives another.
  void setOutput(std::FILE* out) { m_out = out; }

private:
  void print(const std::string& line);

  int m_max = 0;
  int m_count = 0;
  int m_printed = 0;
  bool m_outputOff = false;
  OdString m_prefix;
  std::FILE* m_out = stdout;
};

// The one object of both kinds, living as long as the program's application object.
struct MyServices {
  OdStaticRxObject<PsSystemServices> system;
  OdStaticRxObject<PsHostAppServices> host;
};
