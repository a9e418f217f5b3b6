// kq_app_selection.cpp: KQedApp's part in the look-up of what the user selected in any program
// (selection_look_up.h): the key the preferences name, and the reference it looks up in.
#include "app/shell/kq_app.h"

#include <string>

#include "app/shell/kq_app_internal.h"
#include "app/shell/kq_factory.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "app/shell/selection_look_up.h"
#include "frm/core/cobjrwc.h"
#include "frm/runtime/cdesktop.h"
#include "frm/runtime/cglblcls.h"

void KQedApp::ArmSelectionKey()
{
    const std::string wanted = itsPrefs.selection_key.data();
    if (wanted == itsSelectionKey && !wanted.empty())
        return;
    itsSelectionKey = selection_look_up::Arm(wanted, kq_app::TaskWindow());
}

void KQedApp::LookUpSelection()
{
    // Not inside a search, nor while a dialog waits for the user.
    if (!itIsStarted || IsSearching() || one_program::DialogWaits() || IsEnding())
        return;
    // The reference of the main window the user was in last; a reference of any kind (one
    // dictionary, or several at once) is looked up in alike.
    RefDoc* reference = nullptr;
    FRM_CDesktop* desktop = FRM_CObjectRWC::GetG()->GetDesktop();
    if (auto* front = dynamic_cast<MainRefWin*>(desktop != nullptr ? desktop->GetFrontWindow()
                                                                    : nullptr))
        reference = dynamic_cast<RefDoc*>(front->GetDocument());
    if (reference == nullptr)
        if (FRM_CWindow* current = itsWindows.CurrentWindow())
            reference = dynamic_cast<RefDoc*>(current->GetDocument());
    if (reference == nullptr)
        reference = itsIDData.Get<RefDoc>(KQedAppFactory::kReferenceDocument);
    selection_look_up::LookUp(reference);
}
