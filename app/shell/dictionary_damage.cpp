// dictionary_damage.cpp: a dictionary whose files fail a read while the program runs (a file
// cut or written over under it, damage the open-time checks did not see): the user is told
// which dictionary and what was read, every window that shows it goes on with another one,
// and a converted one may be converted again. Every other window and dictionary goes on.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/settings/config_dict.h"
#include "app/settings/shown_text.h"
#include "app/shell/kq_app.h"
#include "app/shell/kq_app_internal.h"
#include "app/shell/main_ref_win.h"
#include "app/shell/ref_doc.h"
#include "frm/views/cwindow.h"
#include "ruk/static/vkoruk.h"
#include "vkobase/dm.h"

namespace {

// The damage is told once no search runs: the engine's call that met it is on the stack.
constexpr std::int32_t kDamagedMs = 1;

constexpr char kConvertAgain[] =
    "It was converted from a dictionary of the system: convert it again from its files?";

// The folder of a converted dictionary whose description is description_file, "" when the
// description is not one of the converted folder's.
std::string ConvertedFolderOf(const std::string& description_file, const std::string& converted)
{
    const std::filesystem::path file(description_file);
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    const auto canonical_parent = std::filesystem::weakly_canonical(folder.parent_path(), error);
    const auto canonical_converted = std::filesystem::weakly_canonical(converted, error);
    if (error || folder.empty() || canonical_parent != canonical_converted)
        return std::string();
    return folder.string();
}

} // namespace

void KQedApp::DictionaryDamaged(const configDict* description, const DictionaryFault& fault)
{
    if (description == nullptr)
        return;
    for (const auto& [damaged, told] : itsDamaged)
        if (damaged == description)
            return;
    itsDamaged.emplace_back(description, fault);
    if (itsDamagedTimer < 0)
        itsDamagedTimer = vko_timer_create(kq_app::TaskWindow(), kDamagedMs);
}

void KQedApp::TakeDamaged()
{
    // Not inside a search, whose engine is on the call stack: the timer comes again.
    if (IsSearching())
        return;
    vko_timer_destroy(itsDamagedTimer);
    itsDamagedTimer = -1;
    std::vector<std::pair<const configDict*, DictionaryFault>> damaged;
    damaged.swap(itsDamaged);
    for (const auto& [description, fault] : damaged) {
        // Still listed: one that went meanwhile is nobody's any more.
        int position = -1;
        const RWOrdered& descriptions = itsDictionaries.Descriptions();
        for (std::size_t i = 0; i < descriptions.entries(); ++i)
            if (descriptions[i] == description)
                position = static_cast<int>(i);
        if (position < 0)
            continue;
        // Every window that shows it goes on with another dictionary; one that has no other
        // to go to keeps none, and its searches find nothing until the user picks one.
        for (FRM_CWindow* window : itsWindows.Windows())
            if (auto* main = dynamic_cast<MainRefWin*>(window))
                if (!main->LeaveDictionary(position))
                    if (auto* document = dynamic_cast<RefDoc*>(main->GetDocument()))
                        document->CloseDamaged();
        const std::string told = "The dictionary " + std::string(description->ref_name().data()) +
                                 " is damaged: reading " +
                                 ShownName(fault.file) + " at byte " +
                                 std::to_string(fault.offset) + ", " + fault.what +
                                 ".\nIt is closed; the other dictionaries and windows go on.";
        const std::string folder =
            ConvertedFolderOf(description->description_file(), itsPlaces.converted);
        // The damage was met behind the user's typing (a type-ahead, a search): the keys of
        // the word being typed must not answer the box before it is read. They go to the
        // field once it is answered.
        vkov_dm_next_box_unprompted();
        if (folder.empty() || itsPlaces.converter.empty())
            vko_dm_post_error("%s", told.c_str());
        else
            OfferConversionAgain(description, told);
    }
}

void KQedApp::OfferConversionAgain(const configDict* description, const std::string& told)
{
    const std::string folder =
        ConvertedFolderOf(description->description_file(), itsPlaces.converted);
    if (vko_dm_post_ask("Convert Again", "Keep It Closed", nullptr, "%s\n%s", told.c_str(),
                        kConvertAgain) != 1)
        return;
    // The damaged conversion goes, its description with it (the windows have left it); the
    // system's dictionary is then converted as a new one.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) {
        vko_dm_post_warning("The damaged dictionary cannot be removed (%s): %s",
                            ShownName(folder).c_str(), error.message().c_str());
        return;
    }
    dictionary_watch::Changes changes;
    changes.converted = true;
    changes.system = true;
    itsDictionaries.Changed(changes);
}
