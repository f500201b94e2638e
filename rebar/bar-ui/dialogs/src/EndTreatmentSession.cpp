/*
 * Adapts the end treatment dialog to a loop that shows it, runs a pick when it ends with a pick
 * code, and shows it again. One dialog object lives through the whole session, so entered values
 * survive the picks; the caller's record is held by reference and must outlive the session.
 */
#include "EndTreatmentSession.h"

#include "KoncUpr.h"

namespace {

// AnchorDlg's end treatment dialog: the caller's record in and out, the dialog shown in the export's loop.
class KoncUprSession final : public EndTreatmentSession {
public:
    KoncUprSession(HWND parent, BarAnchorParams& params, double diameter, bool kindLocked, double pickScale,
                   bool picksAllowed)
        : params(params), diameter(diameter), kindLocked(kindLocked), dialog(&params, CWnd::FromHandle(parent))
    {
        dialog.setKind(params.anchorChoice);
        dialog.setPickScale(pickScale);
        dialog.setPicksAllowed(picksAllowed);
    }

    void fillWithoutShowing() override
    {
        // Loads the stored values at once, since no window will open to do it; the record's own
        // kind then decides which of them are filled in.
        dialog.setDiameter(diameter, true);
        dialog.fillAnchorParams(&params);
    }

    int32_t showModal() override
    {
        // Done before the first showing only, so that showing the dialog again after a pick does
        // not set the diameter anew.
        if (!prepared) {
            dialog.setDiameter(diameter, false);
            dialog.setKindLocked(kindLocked);
            prepared = true;
        }
        return static_cast<int32_t>(dialog.DoModal());
    }

    int32_t pick(int32_t code) override
    {
        switch (code) {
        case CKoncUpr::kPickAngle: dialog.pickAngle(); break;
        case CKoncUpr::kPickTail: dialog.pickTailLength(); break;
        case CKoncUpr::kPickMandrel: dialog.pickMandrelDiameter(); break;
        case CKoncUpr::kPickTotal: dialog.pickTotalLength(); break;
        default: return -1;
        }
        return 0;
    }

    void confirm() override
    {
        // The kind goes into the record first, because fillAnchorParams picks the angle, tail and
        // mandrel by the kind found there.
        dialog.storeKind(&params);
        dialog.fillAnchorParams(&params);
    }

private:
    BarAnchorParams& params;
    double diameter;
    bool kindLocked;
    bool prepared = false;
    CKoncUpr dialog;
};

}  // namespace

std::unique_ptr<EndTreatmentSession> MakeEndTreatmentSession(HWND parent, BarAnchorParams& params, double diameter,
                                                             bool kindLocked, double pickScale, bool picksAllowed)
{
    return std::make_unique<KoncUprSession>(parent, params, diameter, kindLocked, pickScale, picksAllowed);
}
