// TZStringArray: an ordered list of owned wide strings; the drawing keeps its formwork names in one.
#pragma once

#include "CutPlacesGone.h"
#include "YlShShapeApi.h"

class PVREOFORMWORK_API TZStringArray : public YlRcObject {
  ODRX_DECLARE_MEMBERS(TZStringArray);

 public:
  TZStringArray();
  ~TZStringArray() override;

  OdResult ifcOutFields(IFCFiler* filer) const override;
  OdResult ifcInFields(IFCFiler* filer) override;
  void notifyChange(const OdDbObject* changed, const OdArray<void*>* data) override;
  void notifyErase(const OdDbObject* erased, bool flag) override;
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  virtual int numStrings() const;
  // Null for a list never filled; an index outside the list throws the kit's invalid-index error.
  virtual const char16_t* stringAt(unsigned int index) const;
  virtual bool appendString(const char16_t* text);
  virtual bool removeString(const char16_t* text, bool caseSensitive);
  virtual bool removeStringAt(unsigned int index);
  // The strings at those indices (ascending, each once; those outside the list passed over) removed together
  // as by removeStringAt in turn, in one pass over the list.
  void removeStringsAt(const std::vector<unsigned int>& indices);
  virtual bool findString(const char16_t* text, unsigned int* index, bool caseSensitive) const;
  virtual bool getStringAt(unsigned int index, const char16_t*& text) const;
  virtual void removeAll();
  // The string taken off the list (case sensitive), its place kept for the object that bore it; false when
  // it is not listed.
  bool takeString(const char16_t* text, const OdDbObjectId& bearer);
  // The string listed again: at the place it was taken from for that object when known, else at the end.
  // Already listed, it stays where it is.
  bool putBackString(const char16_t* text, const OdDbObjectId& bearer);

  bool hasList() const { return m_strings != nullptr; }

 private:
  // Frees and removes the string at the index, telling no kept place; false out of range.
  bool eraseAt(unsigned int index);

  OdArray<char16_t*>* m_strings = nullptr;
  // Where the strings taken off stood, so that those put back (OOPS) take their places again. Not filed in
  // a drawing: undo records keep them, so that U and REDO give back the places with the list they restore.
  CutPlacesGone m_placesGone;
};
typedef OdSmartPtr<TZStringArray> TZStringArrayPtr;

// Key of the drawing's formwork names in the named-objects dictionary.
#define YLRC_FORMWORK_NAMES_KEY u"YLRC_FORMWORK_NAMES"
