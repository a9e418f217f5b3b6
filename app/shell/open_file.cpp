// open_file.cpp: the documents' open step.
#include "app/shell/open_file.h"

#include <cstring>

#include "app/settings/shown_text.h"
#include "ruk/static/vkoruk.h"

namespace {
constexpr char kPrompt[] = "Enter a new file to open:";
constexpr int kConfirmed = 2;
} // namespace

OpenFileSpec::OpenFileSpec() = default;
OpenFileSpec::~OpenFileSpec() = default;

bool AskForFileToOpen(OpenFileSpec* file)
{
    // The spec is made only on the first ask: it is zeroed, then pointed at the default folder.
    // Later asks hand the same spec to the dialog, so it still holds the last choice.
    if (!file->spec) {
        file->spec = std::make_unique<s_file_spec>();
        std::memset(file->spec.get(), 0, sizeof(s_file_spec));
        vko_fsys_get_default_dir(&file->spec->dir);
    }
    s_file_spec* spec = file->spec.get();
    // Any answer other than kConfirmed counts as cancelled and returns false without a message.
    if (vko_dm_post_file_open(spec, kPrompt) != kConfirmed)
        return false;
    // A folder, or a file that cannot be read, is refused with an error naming it, so a false
    // return here has been shown to the user.
    if (vko_fsys_get_file_attr(spec, VKO_FATTR_DIRECTORY) ||
        !vko_fsys_get_file_attr(spec, VKO_FATTR_READABLE)) {
        vko_dm_post_error("Unable to open the file %s.", ShownName(spec->name).c_str());
        return false;
    }
    return true;
}
