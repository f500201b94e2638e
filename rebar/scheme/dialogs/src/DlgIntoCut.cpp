/*
 * Asks how a scheme is drawn at a cut: whether with its diameter and whether its segments are
 * described. The caller loads the members from the record, shows the dialog and stores them back;
 * the segment text button ends the dialog with its own id.
 */
#include "DlgIntoCut.h"

#include "BarDllApp.h"
#include "ContextHelp.h"
#include "SchemeCutParam.h"
#include "SchemeRegistry.h"

namespace {

constexpr int kHelpId = 9;
constexpr int32_t kHelpTopic = 82;

}  // namespace

BEGIN_MESSAGE_MAP(DlgIntoCut, CDialog)
    ON_BN_CLICKED(DlgIntoCut::kSegmentTexts, onSegmentTexts)
    ON_BN_CLICKED(kHelpId, onHelp)
END_MESSAGE_MAP()

DlgIntoCut::DlgIntoCut(CWnd* parent) : CDialog(kTemplate, parent) {}

void DlgIntoCut::load(const SchemeCutParam& cut)
{
    // A value other than 0 or 1 read from the settings is drawn as the store would write it.
    drawDiameter = cut.drawDiameter != 0 ? 1 : 0;
    describeSegments = cut.describeSegments != 0 ? 1 : 0;
}

void DlgIntoCut::store(SchemeCutParam& cut, TzRegistry& registry) const
{
    // The record is updated first because the registry writer takes its values from it.
    cut.drawDiameter = drawDiameter != 0 ? 1 : 0;
    cut.describeSegments = describeSegments != 0 ? 1 : 0;
    WriteSchemeCutFlags(registry, cut);
}

void DlgIntoCut::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, kDrawDiameter, drawDiameter);
    DDX_Check(dx, kDescribeSegments, describeSegments);
}

BOOL DlgIntoCut::OnInitDialog()
{
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    return TRUE;
}

void DlgIntoCut::onSegmentTexts()
{
    // EndDialog does not transfer the controls, so the choices are fetched first and remain in the
    // members.
    UpdateData(TRUE);
    EndDialog(kSegmentTexts);
}

void DlgIntoCut::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }
