// import_run.cpp: the run over the command line's sources: the sources found, those not found
// told, then the passes of the dictionaries found (pass_queue.h).
#include "tools/dictimport/import_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/dict_files.h"
#include "tools/dictimport/leftovers.h"
#include "tools/dictimport/pass_queue.h"
#include "tools/dictimport/sources.h"
#include "tools/dictimport/status_report.h"

namespace fs = std::filesystem;

namespace dictimport {
namespace {

// The name of a source that could not be found: its base name without the endings.
std::string name_of_path(const std::string& path)
{
    std::string base = fs::path(path).filename().string();
    std::vector<std::string> endings = dictfiles::data_endings(true);
    endings.insert(endings.end(), {dictfiles::kDictdIndex, dictfiles::kStarDictDescription});
    for (const std::string& e : endings) {
        if (base.size() > e.size() && base.ends_with(e)) {
            base.erase(base.size() - e.size());
            break;
        }
    }
    return folder_name(base);
}

} // namespace

int run_import(const std::vector<std::string>& sources, const ImportOptions& options,
               std::ostream& summary)
{
    Reporter reporter(options);
    // A folder other users could write into would let them put a dictionary there for the
    // program to show: it is made its owner's alone, or nothing is converted into it.
    std::error_code made;
    fs::create_directories(options.into, made);
    const dictfiles::FolderPrivacy privacy = dictfiles::keep_folder_private(options.into);
    if (privacy.opened) {
        char modes[32];
        std::snprintf(modes, sizeof modes, "mode %03o", privacy.mode_before & 0777);
        summary << options.into << " could be written by other users (" << modes << "): ";
        if (!privacy.made_private) {
            summary << "it cannot be made its owner's alone (" << privacy.why
                    << "), and nothing is converted into it.\n";
            reporter.line({"end"});
            return kStopped;
        }
        std::snprintf(modes, sizeof modes, "mode %03o", privacy.mode_after & 0777);
        summary << "it is now its owner's alone (" << modes << ").\n\n";
        summary.flush();
    }
    forget_what_no_run_takes_up(options.into);
    int status = kAllConverted;
    std::vector<Located> all;
    for (const std::string& given : sources)
        all.push_back(locate_sources(given));
    std::vector<const SourceDictionary*> dictionaries;
    for (const Located& located : all) {
        for (const auto& [path, reason] : located.failed) {
            reporter.line({"failed", name_of_path(path), path, reason});
            if (options.summary)
                summary << "Failed: " << name_of_path(path) << " (" << path << "): " << reason
                        << "\n\n";
            status = kSomeFailed;
        }
        for (const SourceDictionary& dictionary : located.found)
            dictionaries.push_back(&dictionary);
    }
    summary.flush();
    status = std::max(status, SideBySide(dictionaries, options, reporter, summary).run());
    reporter.line({"end"});
    summary.flush();
    return status;
}

} // namespace dictimport
