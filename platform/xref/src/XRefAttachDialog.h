// The attach dialog: which drawing to attach or overlay, the kind of path kept, and the insertion point,
// scale and rotation, each typed or to be picked on screen. Its four choices are kept per profile.
#pragma once

#include <string>
#include <vector>

#include "AttachDialogSettings.h"
#include "EdCommandStack.h"
#include "ui/afx.h"
#include "win/registry.h"

class XRefParameters;
struct XRefTreeNode;

class CAttachDialog : public CDialog {
public:
  enum { IDD = 10002 };
  // `selection`: the manager's chosen references, the first one first; may be null or empty.
  CAttachDialog(OdEdCommandContext* context, XRefTreeNode* root, XRefParameters& parameters,
                const std::vector<XRefTreeNode*>* selection, CWnd* parent = nullptr);
  ~CAttachDialog() override;

  BOOL PreTranslateMessage(MSG* msg) override;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  void OnBrowse();
  void OnOnScreen();
  void OnNameChanged();
  void OnPathKindChanged();
  void OnHelp();
  LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  bool browse();
  void enableEdits();
  void showUnits();
  void closeKey();

  OdEdCommandContext* m_context;
  XRefTreeNode* m_root;
  XRefParameters& m_parameters;
  XRefTreeNode* m_selected;
  HKEY m_key = nullptr;
  CToolTipCtrl m_tips;
  std::u16string m_tipText;

  int m_pathKind = 0;
  int m_overlay = 0;
  int m_pointOnScreen = 1;
  int m_scaleOnScreen = 0;
  int m_rotationOnScreen = 0;
  double m_point[3] = {0.0, 0.0, 0.0};
  double m_scale[3] = {1.0, 1.0, 1.0};
  CString m_rotation = u"0";
  int m_browsedIndex = -1;
  bool m_controlsFilled = false;
};
