// text_language.cpp: libexttextcat's guess of a text's language.
#include "tools/dictimport/text_language.h"

#include <textcat.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <map>
#include <mutex>

#include "vkochar/letters.h"

namespace dictimport {
namespace {

// Where Debian's libexttextcat-data puts its models and the list that names them.
constexpr char kModels[] = "/usr/share/libexttextcat/";
constexpr char kModelList[] = "/usr/share/libexttextcat/fpdb.conf";
// Of a longer text the first bytes tell its language as well as the whole would.
constexpr std::int32_t kReadChars = 4000;

// The classifier, made once; its answers are written into it, so one text at a time.
struct Classifier {
    void* handle = nullptr;
    std::mutex lock;
    Classifier() : handle(special_textcat_Init(kModelList, kModels)) {}
    ~Classifier()
    {
        if (handle != nullptr)
            textcat_Done(handle);
    }
    Classifier(const Classifier&) = delete;
    Classifier& operator=(const Classifier&) = delete;
};

Classifier& classifier()
{
    static Classifier instance;
    return instance;
}

UScriptCode script_of(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool has_script(UScriptCode script)
{
    return script != USCRIPT_INVALID_CODE && script != USCRIPT_COMMON &&
           script != USCRIPT_INHERITED && script != USCRIPT_UNKNOWN;
}

// The text with only the letters of its main script, every other run of characters one
// blank: the words of another script are no part of what is guessed.
std::string main_script_text(const std::string& utf8)
{
    // A copy of the first characters: a temporary substring would alias the converted text's
    // buffer, which is freed at the end of the statement that converts it.
    const icu::UnicodeString text(icu::UnicodeString::fromUTF8(utf8), 0, kReadChars);
    std::map<UScriptCode, std::int32_t> counts;
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1))
        if (const UScriptCode script = script_of(text.char32At(at)); has_script(script))
            ++counts[script];
    UScriptCode main = USCRIPT_INVALID_CODE;
    std::int32_t most = 0;
    for (const auto& [script, count] : counts)
        if (count > most) {
            main = script;
            most = count;
        }
    icu::UnicodeString kept;
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        const UScriptCode script = script_of(c);
        // Marks and the apostrophes inside words go with the letters around them.
        const bool letter = script == main || vkochar::is_mark(static_cast<char32_t>(c));
        if (letter || c == u'\'' || c == u'\u2019')
            kept.append(c);
        else if (kept.length() != 0 && kept[kept.length() - 1] != u' ')
            kept.append(u' ');
    }
    std::string out;
    kept.toUTF8String(out);
    return out;
}

// ICU's code of a model's name ("fr--utf8", "zh-CN-utf8", "uz-Cyrl-utf8"): its language.
std::string language_of_model(const std::string& name)
{
    const std::string language = name.substr(0, name.find('-'));
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    char code[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(language.c_str(), canonical, sizeof canonical, &status);
    uloc_getLanguage(canonical, code, sizeof code, &status);
    return U_SUCCESS(status) ? std::string(code) : std::string();
}

} // namespace

std::vector<std::string> text_languages(const std::string& utf8)
{
    const std::string letters = main_script_text(utf8);
    Classifier& guesser = classifier();
    if (guesser.handle == nullptr || letters.find_first_not_of(' ') == std::string::npos)
        return {};
    std::string answer;
    {
        const std::lock_guard<std::mutex> hold(guesser.lock);
        const char* given = textcat_Classify(guesser.handle, letters.data(), letters.size());
        answer = given != nullptr ? given : "";
    }
    // "[fr--utf8][ca--utf8]", or a word (UNKNOWN, SHORT) when it cannot tell.
    std::vector<std::string> languages;
    for (std::size_t open = answer.find('['); open != std::string::npos;
         open = answer.find('[', open + 1)) {
        const std::size_t close = answer.find(']', open);
        if (close == std::string::npos)
            break;
        const std::string language = language_of_model(answer.substr(open + 1, close - open - 1));
        if (!language.empty())
            languages.push_back(language);
    }
    return languages;
}

} // namespace dictimport
