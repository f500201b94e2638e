/*
 * Keeps the scheme's text masks and bubble switches in the drawing, as one xrecord per design
 * standard inside a dictionary under the named objects dictionary. Loading walks down that path
 * and stops silently where a link is absent; storing creates the absent links and then rewrites
 * the whole record. Both use the same entry name and group codes, so a change to either must be
 * made for reading and writing together.
 */
#include "SchemeMasks.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbXrecord.h"
#include "OvResbuf.h"
#include "PvReoBaseExports.h"
#include "SchemeRecords.h"
#include "sds.h"

namespace {
const OdString kDictionary(u"YlRc_SummaryDict");
constexpr int kBubMain = 90, kMask = 1, kBubEx = 91, kMaskEx = 2;

OdDbDatabase* DatabaseOr(OdDbDatabase* database) {
  if (database) return database;
  return oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
}
}  // namespace

// Any number other than 0, 1 and 2 shares the Mask_NEN entry.
OdString SchemeMaskEntryName(int32_t standard) {
  switch (standard) {
    case 0: return OdString(u"Mask_CSN");
    case 1: return OdString(u"Mask_EURO");
    case 2: return OdString(u"Mask_DIN");
    default: return OdString(u"Mask_NEN");
  }
}

void ReadSchemeMasks(const OdDbXrecord* record, OdDbDatabase* database, SchemeSettings* settings) {
  if (!record || !settings) return;
  bool mask = false, maskEx = false, bubMain = false, bubEx = false;
  for (OdResBufPtr rb = record->rbChain(database); !rb.isNull(); rb = rb->next()) {
    switch (rb->restype()) {
      case kMask:
      case kMaskEx: {
        const OdString text = rb->getString();
        // An empty text neither overwrites the mask in the settings nor counts as found.
        if (text.isEmpty()) break;
        CopySchemeText(rb->restype() == kMask ? settings->Mask : settings->MaskEx, text.c_str());
        (rb->restype() == kMask ? mask : maskEx) = true;
        break;
      }
      case kBubMain:
        settings->BubMain = rb->getInt32() != 0;
        bubMain = true;
        break;
      case kBubEx:
        settings->BubEx = rb->getInt32() != 0;
        bubEx = true;
        break;
      default: break;
    }
  }
  // Values found are kept even from an incomplete record, but the settings count as coming from
  // the drawing only when all four were there. The flag is never cleared here.
  if (mask && maskEx && bubMain && bubEx) settings->MasksFromDrawing = true;
}

void LoadSchemeMasks(SchemeSettings* settings, OdDbDatabase* database) {
  database = DatabaseOr(database);
  if (!settings || !database) return;
  const OdString entry = SchemeMaskEntryName(getConcreteStandard());
  OdDbObjectPtr held;
  if (database->getNamedObjectsDictionaryId().openObject(held, OdDb::kForRead) != eOk) return;
  OdDbDictionaryPtr named = OdDbDictionary::cast(held);
  if (named.isNull()) return;
  OdDbDictionaryPtr masks = OdDbDictionary::cast(named->getAt(kDictionary, OdDb::kForRead));
  if (masks.isNull()) return;
  OdDbXrecordPtr record = OdDbXrecord::cast(masks->getAt(entry, OdDb::kForRead));
  if (record.isNull()) return;
  ReadSchemeMasks(record.get(), database, settings);
}

void StoreSchemeMasks(const SchemeSettings* settings, OdDbDatabase* database) {
  database = DatabaseOr(database);
  if (!settings || !database) return;
  OdDbObjectPtr held;
  if (database->getNamedObjectsDictionaryId().openObject(held, OdDb::kForRead) != eOk) return;
  OdDbDictionaryPtr named = OdDbDictionary::cast(held);
  if (named.isNull()) return;
  OdDbObjectId masksId = named->getAt(kDictionary);
  if (masksId.isNull()) {
    // The dictionary is opened for reading and upgraded only when an entry must be added, so an
    // ordinary store does not modify it.
    named->upgradeOpen();
    OdDbDictionaryPtr made = OdDbDictionary::createObject();
    masksId = named->setAt(kDictionary, made.get());
    if (!masksId.isValid()) return;
  }
  // Both pointers hold the same open dictionary, so both are released before the next objects are
  // opened.
  named.release();
  held.release();
  const OdString entry = SchemeMaskEntryName(getConcreteStandard());
  OdDbDictionaryPtr masks = OdDbDictionary::cast(masksId.openObject(OdDb::kForRead));
  if (masks.isNull()) return;
  OdDbObjectId recordId = masks->getAt(entry);
  if (recordId.isNull()) {
    masks->upgradeOpen();
    OdDbXrecordPtr made = OdDbXrecord::createObject();
    recordId = masks->setAt(entry, made.get());
    if (recordId.isNull()) return;
  }
  masks.release();
  OdDbXrecordPtr record = OdDbXrecord::cast(recordId.openObject(OdDb::kForWrite));
  if (record.isNull()) return;
  // The arguments are variadic, so the switches are cast to the exact integer type expected for
  // codes 90 and 91; the final 0 ends the list.
  sds_resbuf* list = sds_buildlist(kBubMain, static_cast<int32_t>(settings->BubMain ? 1 : 0), kMask, settings->Mask,
                                   kBubEx, static_cast<int32_t>(settings->BubEx ? 1 : 0), kMaskEx, settings->MaskEx, 0);
  if (!list) return;
  const OdResBufPtr chain = ConvertResbufSDSToOd(list, database);
  record->setFromRbChain(chain.get(), database);
  // The sds list is owned here and is released only after the record has been filled from its
  // converted chain.
  sds_relrb(list);
}
