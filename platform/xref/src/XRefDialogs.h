// The block name dialog (a name for a new reference whose file gives none that can be used) and the bind
// type dialog (bind as references or insert as plain blocks, kept in BINDTYPE).
#pragma once

#include "EdCommandStack.h"
#include "ui/afx.h"

class XRefParameters;

class BlockNameDialog : public CDialog {
public:
  enum { IDD = 10091 };
  BlockNameDialog(OdEdCommandContext* context, XRefParameters& parameters, CWnd* parent = nullptr);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  OdEdCommandContext* m_context;
  XRefParameters& m_parameters;
};

class CBindDlg : public CDialog {
public:
  enum { IDD = 10004 };
  explicit CBindDlg(CWnd* parent = nullptr);

  int m_radio = 0;     // 0 bind, 1 insert
  bool m_bind = true;  // what the caller reads after OK

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};
