// The value controls of the quick-select dialog: a colour list, a list of names, a true/false list or an
// edit field, chosen by the property's value and built at the place of the value static. Whatever the
// control, the value the user chooses or types goes into the module-wide current value.
#pragma once

#include <memory>
#include <string>

#include "DbResBuf.h"
#include "SimpleColorComboBox.h"
#include "ui/afx.h"

class PvQuickSelectControl {
public:
  virtual ~PvQuickSelectControl() = default;
  virtual CWnd* window() { return nullptr; }
  virtual void setFont(CFont* font) {}
  // Takes the property's value chain.
  virtual bool setValue(OdResBuf* value) {
    m_value.release();
    return false;
  }

protected:
  OdResBufPtr m_value;
};

class PvQuickSelectColorCombo : public CSimpleColorComboBox, public PvQuickSelectControl {
public:
  bool create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value);
  CWnd* window() override { return this; }
  void setFont(CFont* font) override { SetFont(font, TRUE); }
  bool setValue(OdResBuf* value) override;

protected:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()
};

class PvQuickSelectStringCombo : public CComboBox, public PvQuickSelectControl {
public:
  bool create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value);
  CWnd* window() override { return m_edit.GetSafeHwnd() ? static_cast<CWnd*>(&m_edit) : this; }
  void setFont(CFont* font) override { window()->SetFont(font, TRUE); }
  bool setValue(OdResBuf* value) override;
  bool isEditField() const { return m_edit.GetSafeHwnd() != nullptr; }

protected:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()

private:
  // The edit field of a property whose one value is an empty text.
  class Field : public CEdit {
  protected:
    void OnChange();
    DECLARE_MESSAGE_MAP()
  };
  Field m_edit;
};

class PvQuickSelectBoolCombo : public CComboBox, public PvQuickSelectControl {
public:
  bool create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value);
  CWnd* window() override { return this; }
  void setFont(CFont* font) override { SetFont(font, TRUE); }
  bool setValue(OdResBuf* value) override;

protected:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()
};

class PvQuickSelectEdit : public CEdit, public PvQuickSelectControl {
public:
  bool create(const RECT& rect, CWnd* parent, UINT id, OdResBuf* value);
  void setFont(CFont* font) override { SetFont(font, TRUE); }
  bool setValue(OdResBuf* value) override;

protected:
  void OnChange();
  DECLARE_MESSAGE_MAP()
};

// The dialog's value control: built again at every change that asks for it.
struct PvQuickSelectControlHolder {
  bool created = false;
  std::unique_ptr<PvQuickSelectControl> control;

  // Builds the control that suits the chain's first value; false when none was made.
  bool build(const RECT& rect, CWnd* dialog, OdResBuf* value);
  void destroy();
};
