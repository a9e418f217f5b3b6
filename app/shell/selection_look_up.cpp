// selection_look_up.cpp: the selection's key and its look-up.
#include "app/shell/selection_look_up.h"

#include <set>
#include <string>
#include <vector>

#include "app/settings/selection_words.h"
#include "app/settings/settings_files.h"
#include "app/settings/shown_text.h"
#include "app/shell/glance_win.h"
#include "app/shell/kq_app.h"
#include "app/shell/ref_doc.h"
#include "engine/wordindex.h"
#include "ruk/static/vkoruk.h"

namespace selection_look_up {
namespace {

// The key records' modifier bits, and the names the preferences write them with.
struct Modifier {
    const char* name;
    std::uint32_t bit;
};
constexpr Modifier kModifiers[] = {{"Ctrl", 4}, {"Shift", 2}, {"Alt", 8}, {"Super", 192}};
constexpr std::uint32_t kApartFromShift = 4 | 8 | 192;

// The keys offered when another program holds the one asked for, in this order.
constexpr const char* kOtherKeys[] = {"Ctrl+Alt+L", "Ctrl+Alt+K", "Ctrl+Alt+J",
                                      "Ctrl+Shift+Alt+L", "Ctrl+Alt+F12"};

// A selection read whole up to this many bytes: far more than a word of any dictionary.
constexpr std::uint32_t kMostBytes = 64 * 1024;

// The keys the user was told of in this run.
std::set<std::string>& Told()
{
    static std::set<std::string> told;
    return told;
}

e_key_grab Grab(const Key& key, WINDOW task)
{
    return vko_scr_grab_key(key.keysym.c_str(), key.modifiers, task, kKeyEvent);
}

// Writes the key into the preferences and their file; tells when the file cannot be written.
void Remember(const std::string& keyText)
{
    KQedApp* application = KQedApp::Instance();
    if (application == nullptr)
        return;
    application->GetPrefs().selection_key = keyText.c_str();
    SettingsFiles files;
    std::string why;
    std::string parted;
    if (!files.WritePrefs(application->GetPrefs(), "", &why, &parted))
        vko_dm_post_warning("Can't save preferences file (Pref.kq): %s\nTavlinCD uses %s for the "
                            "selection until it ends.",
                            ShownFileProblem(why).c_str(), keyText.c_str());
}

// The key asked for cannot be had: the user hears it once, and may take another that no
// program holds. Answers the key taken, "" for none.
std::string OfferAnother(const std::string& asked, bool taken, WINDOW task)
{
    if (!Told().insert(asked).second)
        return std::string();
    for (const char* other : kOtherKeys) {
        Key key;
        if (other == asked || !ReadKey(other, &key) || Grab(key, task) != VKO_KEY_GRABBED)
            continue;
        const std::string why =
            taken ? "Another program already uses " + asked + ", the key that looks up the "
                                                          "selection."
                  : asked + " names no key of this keyboard: it cannot look up the selection.";
        if (vko_dm_post_ask("Use It", "No Key", nullptr, "%s\nUse %s instead? (Edit > "
                            "Preferences changes it.)",
                            why.c_str(), other) == 0) {
            Remember(other);
            return other;
        }
        vko_scr_release_key();
        return std::string();
    }
    vko_dm_post_note("Another program already uses %s, the key that looks up the selection, and "
                     "the others TavlinCD would offer. Choose one in Edit > Preferences.",
                     asked.c_str());
    return std::string();
}

// The selection's text: PRIMARY, else the CLIPBOARD's. *tooLong when it is longer than read.
std::string ReadSelection(bool* tooLong)
{
    *tooLong = false;
    std::string text(kMostBytes, '\0');
    for (const BOOLEAN primary : {TRUE, FALSE}) {
        const std::int32_t length = vko_cb_get_selection_utf8(primary, text.data(), kMostBytes);
        if (length <= 0)
            continue;
        if (static_cast<std::uint32_t>(length) > kMostBytes) {
            *tooLong = true;
            return std::string();
        }
        text.resize(static_cast<std::size_t>(length));
        // A selection of nothing but blanks is as good as none.
        if (!ReadSelectedWords(text).phrase.empty())
            return text;
        text.assign(kMostBytes, '\0');
    }
    return std::string();
}

} // namespace

bool ReadKey(const std::string& text, Key* key)
{
    Key read;
    std::size_t from = 0;
    for (;;) {
        const std::size_t plus = text.find('+', from);
        // The last part is the key itself (a '+' key is "plus").
        if (plus == std::string::npos || plus + 1 == text.size()) {
            read.keysym = text.substr(from);
            break;
        }
        const std::string part = text.substr(from, plus - from);
        bool known = false;
        for (const Modifier& modifier : kModifiers)
            if (part == modifier.name) {
                read.modifiers |= modifier.bit;
                known = true;
            }
        if (!known)
            return false;
        from = plus + 1;
    }
    if (read.keysym.empty() || (read.modifiers & kApartFromShift) == 0)
        return false;
    *key = read;
    return true;
}

std::string KeyText(const Key& key)
{
    std::string text;
    for (const Modifier& modifier : kModifiers)
        if ((key.modifiers & modifier.bit) == modifier.bit)
            text += std::string(modifier.name) + "+";
    return text + key.keysym;
}

std::string Arm(const std::string& keyText, WINDOW task)
{
    vko_scr_release_key();
    if (keyText.empty())
        return std::string();
    Key key;
    if (!ReadKey(keyText, &key))
        return OfferAnother(keyText, false, task);
    switch (Grab(key, task)) {
    case VKO_KEY_GRABBED:
        return keyText;
    case VKO_KEY_TAKEN:
        return OfferAnother(keyText, true, task);
    case VKO_KEY_UNKNOWN:
        return OfferAnother(keyText, false, task);
    default:
        return std::string(); // no display: nothing to look up from
    }
}

void LookUp(RefDoc* reference)
{
    GlanceWin* glance = GlanceWin::Get();
    if (glance == nullptr)
        return;
    bool tooLong = false;
    const std::string text = ReadSelection(&tooLong);
    const SelectedWords words = ReadSelectedWords(text);
    if (tooLong || words.characters > kLongestWordChars) {
        glance->Tell("The selection is too long to look up: a word of a dictionary has at most " +
                     std::to_string(kLongestWordChars) + " characters.");
        return;
    }
    if (words.phrase.empty()) {
        glance->Tell("Nothing is selected: select a word in any program first.");
        return;
    }
    if (reference == nullptr || !reference->IsOpen()) {
        glance->Tell("No dictionary is open to look the selection up in.");
        return;
    }
    // The dictionary's words (a set's in UTF-8): the phrase as it stands, then its first word.
    const WordRule rule = reference->GetFieldRule();
    std::vector<std::string> tried;
    for (const std::string& candidate : {words.phrase, words.firstWord}) {
        const std::string word = SelectedDictionaryWord(candidate, rule);
        if (!word.empty() && (tried.empty() || tried.back() != word))
            tried.push_back(word);
    }
    if (tried.empty()) {
        glance->Tell("Not found: " + ShownExcerpt(words.phrase));
        return;
    }
    glance->LookUp(reference, tried);
}

} // namespace selection_look_up
