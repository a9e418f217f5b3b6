// converter.cpp: an imported dictionary built (conversion_builder.h) and written, with the
// picture set beside it; what is told of it is in conversion_summary.cpp.
#include "tools/dictimport/converter.h"

#include <algorithm>

#include "engine/word_order.h"
#include "engine/word_rule.h"
#include "tools/dictimport/conversion_builder.h"
#include "tools/dictimport/pictures.h"
#include "tools/dictwriter/dictwriter.h"

namespace dictimport {

// Runs the builder's steps in a fixed order, at most twice: a pass with utf8 false and, when that
// pass meets a script Windows-1252 cannot hold, a fresh pass with utf8 true. Returns false as soon
// as a step fails, or after the UTF-8 pass if that one too reports another script.
bool build_conversion(const SourceDictionary& dictionary, LoadedDictionary* loaded,
                      const ConvertOptions& options, Conversion* conversion, std::string* error)
{
    // Windows-1252 first, as every dictionary of Western Europe's letters is written; at the
    // first character the code page cannot hold, the whole dictionary again in UTF-8.
    for (const bool utf8 : {false, true}) {
        *conversion = Conversion{};
        builder::Builder build(dictionary, loaded, options, conversion, error, utf8);
        if (!build.read_meta_entries())
            return false;
        build.place_bodies();
        if (!build.find_ipa_writing() || !build.format_bodies())
            return false;
        // The script is tested again after gathering, because gathering can meet it too; in either
        // case the pass restarts before free_source, which comes only after the last point where a
        // restart can happen.
        if (!build.met_other_script())
            build.gather_entries();
        if (build.met_other_script())
            continue;
        build.free_source();
        if (!build.check_showable() || !build.add_pronunciations())
            return false;
        build.name_entries();
        const ::WordRule rule = build.choose_word_rule();
        // The collation follows the word order the earlier steps set in conversion->source. It is
        // owned here and reaches file_first_heads only as a raw pointer inside WordRules, so it
        // must stay alive through that call.
        const std::unique_ptr<Collation> collation = open_collation(conversion->source.word_order);
        build.file_first_heads(WordRules(rule, collation.get()));
        build.write_entries();
        build.finish();
        return true;
    }
    return false;
}

namespace {

// The picture set beside the dictionary: a record of each picture's PNG image, under its key.
bool write_pictures(const Conversion& conversion, const std::string& base_path, std::string* error)
{
    using builder::kHeaderSample;
    using builder::parent_folder;
    using builder::picture_key;
    // With no pictures no picture set is written, matching description_text, which then writes
    // art_exist=0.
    if (conversion.pictures.empty())
        return true;
    dictwriter::DictionarySource pictures;
    pictures.block_text_bytes = 1; // each record in a block of its own
    pictures.header = kHeaderSample;
    // Keys are numbered from 1 while the vector counts from 0, hence element n - 1 for key n.
    for (std::size_t n = 1; n <= conversion.pictures.size(); ++n) {
        dictwriter::SourceEntry entry;
        entry.head_word = picture_key(n);
        entry.fields = picture_png(conversion.pictures[n - 1]);
        pictures.entries.push_back(std::move(entry));
    }
    dictwriter::WrittenDictionary written;
    // The set goes into the dictionary's folder under kPictureSetName, the folder and name that
    // description_text gives as art_dir and art_name.
    return dictwriter::write_dictionary(pictures, parent_folder(base_path) + "/" + kPictureSetName,
                                        &written, error);
}

} // namespace

bool write_conversion(Conversion* conversion, const std::string& base_path, std::string* error,
                      const dictwriter::WriteProgress& progress)
{
    dictwriter::DictionarySource& source = conversion->source;
    static const std::vector<std::pair<std::string, std::string>> kTableSearches = {
        {"Anagram of...", "tr"},
        {"Letter pattern of...", "is"},
        {"Letter bank of...", "lb"},
        {"Sounds like...", "sc"},
        {"Pronounced as...", "pr"},
        {"Rhymes with...", "rh"},
        {"Pronunciation anagram of...", "pt"}};
    // Adds, in kTableSearches' order, each search whose code is among the key tables or the
    // friends. It runs only after a write that kept them, since the retry below clears both lists.
    const auto with_tables = [&] {
        for (const auto& [label, code] : kTableSearches) {
            const bool written = std::find(source.key_tables.begin(), source.key_tables.end(),
                                           code) != source.key_tables.end() ||
                                 std::find(source.friends.begin(), source.friends.end(), code) !=
                                     source.friends.end();
            if (written)
                conversion->search_types.emplace_back(label, code);
        }
    };
    dictwriter::WrittenDictionary written;
    if (dictwriter::write_dictionary(source, base_path, &written, error, progress)) {
        with_tables();
        return write_pictures(*conversion, base_path, error);
    }
    // With no tables to drop, writing again could not change the outcome, so the writer's error
    // stands.
    if (source.key_tables.empty() && source.friends.empty())
        return false;
    if (!write_pictures(*conversion, base_path, error))
        return false;
    // Only the tables differ: the word list passes what their three-byte offsets reach.
    const std::string first_error = *error;
    // Both lists' codes are kept before clearing, so that each dropped search can be named as
    // missing below.
    std::vector<std::string> codes = source.key_tables;
    codes.insert(codes.end(), source.friends.begin(), source.friends.end());
    source.key_tables.clear();
    source.friends.clear();
    // The retry passes no progress callback; if it fails too, *error holds its message.
    if (!dictwriter::write_dictionary(source, base_path, &written, error))
        return false;
    // search_types gets none of these, because with_tables is not run on this path; each dropped
    // table search is only recorded with its reason.
    for (const auto& [label, code] : kTableSearches) {
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            conversion->summary.missing.push_back(
                label + std::string(" (the word list passes the 16 MiB that the search "
                                    "tables address)"));
    }
    return true;
}

} // namespace dictimport
