// The explorer's attach dialog: which file to attach to the active drawing (a drawing reference, an
// underlay or an image), and for a drawing the insertion point, scale and rotation (each typed or to be
// picked on screen), attachment or overlay and the kind of path kept. The caller attaches by the chosen
// path's extension.
#pragma once

#include "EdCommandStack.h"
#include "OvString.h"
#include "ui/afx.h"

class XRefParameters;

class AttachDialog : public CDialog {
public:
  enum { IDD = 11740 };
  // `references`: the explorer's list of references (column 0 the name, 6 the saved path); may be null.
  AttachDialog(OdEdCommandContext* context, XRefParameters* parameters, CListCtrl* references,
               CWnd* parent = nullptr);

  // The file to attach; empty when none was chosen.
  OvString GetChosenPath() const { return m_chosenPath; }

  // The host's file choice for a reference: the command line when FILEDIA is 0, a command is active or a
  // LISP command has more to say, the file dialog otherwise (or after "~"). 5100 with `path` (and the
  // chosen path) set, -5002 when cancelled. Keeps XREFSAVEPATH at the chosen file's folder.
  int32_t chooseReferenceFile(int32_t overlay, OvString& path);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  void OnLocationOnScreen();
  void OnScaleOnScreen();
  void OnRotationOnScreen();
  void OnBrowse();
  void OnPathTypeChanged();
  void OnNameChanged();
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  // Answers whether a usable file was chosen; may end the dialog with IDOK for a file that is no drawing.
  bool browse();
  void followOnScreenFlags();
  void showUnits();
  int32_t intVar(const char16_t* name, int32_t& value);

  CListCtrl* m_references;
  CComboBox m_names;
  CComboBox m_pathTypes;
  int m_rotationOnScreen = 0;
  int m_locationOnScreen = 1;
  int m_scaleOnScreen = 0;
  double m_insertion[3] = {0.0, 0.0, 0.0};
  double m_scale[3] = {1.0, 1.0, 1.0};
  int m_overlay = 0;
  CString m_rotation = u"0";
  OdEdCommandContext* m_context;
  XRefParameters* m_parameters;
  int m_addedIndex = -1;
  OvString m_chosenPath;
  // Browsing ended the dialog (a file that is no drawing needs no placement).
  bool m_ended = false;
};
