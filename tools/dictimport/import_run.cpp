// import_run.cpp: the run over the command line's sources: the sources found, those not found
// told, then the passes of the dictionaries found (pass_queue.h).
#include "tools/dictimport/import_run.h"

#include <algorithm>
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
    forget_what_no_run_takes_up(options.into);
    Reporter reporter(options);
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
