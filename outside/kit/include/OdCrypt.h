// Ciphers of password-protected drawings and the passwords a program remembers while it reads them. The
// kit has no cipher of its own: a host gives these interfaces.
#pragma once

#include "RxObject.h"

class ORVA_KIT_API OdCrypt : public OdRxObject {
public:
  // First, so that the destructor is the key function: its table of virtual operations goes with it.
  ~OdCrypt() override;
  ODRX_DECLARE_MEMBERS(OdCrypt);

public:
  OdCrypt();
  // Makes the cipher's key from the password; false when it cannot.
  virtual bool initialize(const OdString& password, OdUInt32 keyLength) = 0;
  // In place; false when the data cannot be ciphered.
  virtual bool encryptData(OdUInt8* buffer, OdUInt32 length) = 0;
  virtual bool decryptData(OdUInt8* buffer, OdUInt32 length) = 0;
};
typedef OdSmartPtr<OdCrypt> OdCryptPtr;

class ORVA_KIT_API OdPwdIterator : public OdRxObject {
public:
  ~OdPwdIterator() override;
  ODRX_DECLARE_MEMBERS(OdPwdIterator);

public:
  OdPwdIterator();
  // The next password, false after the last.
  virtual bool next(OdString& password) = 0;
  virtual void reset() = 0;
};
typedef OdSmartPtr<OdPwdIterator> OdPwdIteratorPtr;

class ORVA_KIT_API OdPwdCache : public OdRxObject {
public:
  ~OdPwdCache() override;
  ODRX_DECLARE_MEMBERS(OdPwdCache);

public:
  OdPwdCache();
  virtual void add(const OdString& password) = 0;
  virtual OdPwdIteratorPtr newIterator() = 0;
};
typedef OdSmartPtr<OdPwdCache> OdPwdCachePtr;
