// kq_app_splash.cpp: the application's title window, shown over the first main window at
// start-up and as the About box, and the Escape that closes the About box.
#include "app/shell/kq_app.h"

#include "app/shell/splash_win.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"

void KQedApp::DoAboutBox()
{
    ShowSplash();
    // The user asked for it and looks at it: Escape is for it now.
    itIsAboutShown = itsSplash != nullptr;
}

void KQedApp::ShowSplash()
{
    if (itsSplash == nullptr)
        itsSplash = SplashWin::Open();
}

bool KQedApp::TitleWindowTakesEscape(WINDOW window, const EVENT& event)
{
    // The title window takes no keys, so that those typed over it at start-up reach the field
    // with the caret. Shown as the About box it is what the user looks at: Escape is meant
    // for it, not for the main window under it, whose page it would clear. A dialog's
    // Escape stays the dialog's.
    if (event.type != E_CHAR || event.v.chr.virt != 0 || event.v.chr.ch != 27)
        return false;
    KQedApp* application = Instance();
    SplashWin* splash = application != nullptr ? application->itsSplash : nullptr;
    if (splash == nullptr || splash->IsClosing() || !application->itIsAboutShown)
        return false;
    bool forMainWindow = false;
    for (WINDOW w = window; w != nullptr && !forMainWindow; w = w->parent) {
        forMainWindow = w == splash->GetVKOWindow();
        for (const FRM_CWindow* main : application->itsWindows.Windows())
            forMainWindow = forMainWindow || w == main->GetVKOWindow();
    }
    if (!forMainWindow)
        return false;
    splash->Close();
    return true;
}

void KQedApp::SplashGone(const SplashWin* window)
{
    if (itsSplash == window) {
        itsSplash = nullptr;
        itIsAboutShown = false;
    }
}
