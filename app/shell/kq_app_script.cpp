// kq_app_script.cpp: the scripted look-up of a run without a display: the word looked up in
// the first main window, that window written as a PNG image, and the program's end.
#include "app/shell/kq_app.h"

#include <cstdio>
#include <string>

#include "app/pages/search_page_win.h"
#include "app/settings/config_dict.h"
#include "app/shell/convert_win.h"
#include "app/shell/kq_app_internal.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "ruk/static/vkoruk.h"
#include "app/display/kq_list_box.h"
#include "vkobase/dm.h"
#include "vkobase/surface_debug.h"

void KQedApp::SetScriptedLookUp(const std::string& word, const std::string& png)
{
    itsScriptedWord = word;
    itsScriptedPng = png;
    vkov_dm_unattended();
}

void KQedApp::RunScriptedLookUp()
{
    // The picture is of the dictionaries as converted: the look-up waits for the conversion,
    // then goes to the preferred dictionary, which may have come with it.
    if (ConvertWin::Current() != nullptr || itsConvertTimer >= 0) {
        itsScriptTimer = vko_timer_create(kq_app::TaskWindow(), kq_app::kQuitDelayMs);
        return;
    }
    RWOrdered* documents = GetDocuments();
    const RWOrdered& descriptions = itsDictionaries.Descriptions();
    for (std::size_t i = 0; documents != nullptr && i < documents->entries(); ++i) {
        auto* reference = dynamic_cast<RefDoc*>((*documents)[i]);
        MainRefWin* window = reference != nullptr ? reference->GetMainWindow() : nullptr;
        if (window == nullptr)
            continue;
        // The preferred reference: every dictionary, as the conversion has made them, or the
        // one preferred.
        const std::string preferred = PreferredReference();
        if (itsSets.IsSetName(preferred))
            window->SwitchReference(-1, preferred);
        else
            for (std::size_t n = 0; n < descriptions.entries(); ++n)
                if (descriptions[n] == FindDescription(preferred))
                    window->SwitchReference(static_cast<int>(n));
        SearchPageWin* page = window->GetBasicPage();
        page->SearchFor(itsScriptedWord);
        const bool found = page->GetHitList()->GetCount() > 0;
        vko_app_process_pending_events();
        vko_dwin_update(window->GetVKOWindow());
        if (!vkov_debug_surface_write_png(window->GetVKOWindow(), itsScriptedPng.c_str())) {
            std::printf("TavlinCD: could not write %s\n", itsScriptedPng.c_str());
            itsExitStatus = 1;
        } else if (!found) {
            std::printf("TavlinCD: no entry of \"%s\" was found; the main window is in %s\n",
                        itsScriptedWord.c_str(), itsScriptedPng.c_str());
            itsExitStatus = 1;
        } else {
            std::printf("TavlinCD: the main window after looking up \"%s\" is in %s\n",
                        itsScriptedWord.c_str(), itsScriptedPng.c_str());
        }
        break;
    }
    std::fflush(stdout);
    vko_app_destroy_hook();
}
