// config_dict.h: configDict, one dictionary description as read from a "*.dct" file:
// where the dictionary's data, illustrations, tables, help, sounds and images lie, which
// media it has, its search types, its entry parts and its language. A collectable ("a
// configDict" in the factory) whose identity is its ref_name; it owns every object in its
// collections.
#pragma once
#include <cstdint>
#include <string>

#include "vkocoll/collect.h"
#include "vkocoll/collstr.h"
#include "vkocoll/cstring.h"
#include "vkocoll/ordered.h"
#include "vkocoll/rwint.h"

// Entry parts are numbered 1 to 10 (main entry ... art); the part collections have
// slots 0 to 11, slot 0 unused.
inline constexpr int kPartSlots = 12;

class configDict : public RWCollectable {
public:
    configDict();
    ~configDict() override;
    configDict(const configDict&) = delete;
    configDict& operator=(const configDict&) = delete;

    // Fills the three part collections with 12 slots each: an integer 0 and two empty
    // strings per slot. Answers 1.
    int InitSlots();

    void SetRefName(const RWCString& value) { itsRefName = value; }
    void SetBaseDir(const RWCString& value) { itsBaseDir = value; }
    void SetArtDir(const RWCString& value) { itsArtDir = value; }
    void SetTableDir(const RWCString& value) { itsTableDir = value; }
    void SetHelpDir(const RWCString& value) { itsHelpDir = value; }
    void SetSoundDir(const RWCString& value) { itsSoundDir = value; }
    void SetBookmarkIconDir(const RWCString& value) { itsBookmarkIconDir = value; }
    void SetRefImageDir(const RWCString& value) { itsRefImageDir = value; }
    void SetArtName(const RWCString& value) { itsArtName = value; }
    void SetTableName(const RWCString& value) { itsTableName = value; }
    void SetBaseName(const RWCString& value) { itsBaseName = value; }
    // The publisher's one-line notice of rights, printed at the foot of each page; a
    // dictionary that gives none (one in the public domain) prints none.
    void SetPrintNotice(const RWCString& value) { itsPrintNotice = value; }
    void SetSoundExist(std::int16_t value) { itsSoundExist = value; }
    void SetArtExist(std::int16_t value) { itsArtExist = value; }
    // The language of the head words, an ICU code ("de"); empty when the description says none.
    void SetLanguage(const std::string& code) { itsLanguage = code; }
    const std::string& language() const { return itsLanguage; }
    // The file the description was read from, as the reader named it (messages name it).
    void SetDescriptionFile(const std::string& path) { itsDescriptionFile = path; }
    const std::string& description_file() const { return itsDescriptionFile; }
    // Makes each of the seven *_dir values that is relative (or empty) a folder inside
    // folder, the description file's own: a description kept outside the working folder
    // names its data beside itself, wherever it is put. Absolute values stay.
    void SetFoldersRelativeTo(const std::string& folder);

    const RWCString& ref_name() const { return itsRefName; }
    const RWCString& base_dir() const { return itsBaseDir; }
    const RWCString& art_dir() const { return itsArtDir; }
    const RWCString& table_dir() const { return itsTableDir; }
    const RWCString& help_dir() const { return itsHelpDir; }
    const RWCString& sound_dir() const { return itsSoundDir; }
    const RWCString& bookmarkicon_dir() const { return itsBookmarkIconDir; }
    const RWCString& refimage_dir() const { return itsRefImageDir; }
    const RWCString& art_name() const { return itsArtName; }
    const RWCString& table_name() const { return itsTableName; }
    const RWCString& base_name() const { return itsBaseName; }
    const RWCString& print_notice() const { return itsPrintNotice; }
    std::int16_t sound_exist() const { return itsSoundExist; }
    std::int16_t art_exist() const { return itsArtExist; }

    // The labels and names of the search types (collectable strings, same positions).
    RWOrdered& SearchLabels() { return itsSearchLabels; }
    const RWOrdered& SearchLabels() const { return itsSearchLabels; }
    const RWOrdered& SearchNames() const { return itsSearchNames; }

    // Typed readers of the slots: 0 and empty strings outside 0..11 or before InitSlots.
    int part_at(int slot) const;               // the part shown at display position slot
    RWCString part_label(int part) const;      // first string of part
    RWCString part_layout(int part) const;     // second string: its layout tokens
    // Appends a search type (both strings) to the two search-type collections.
    void AddSearchType(const RWCString& label, const RWCString& name);
    // Sets the slot's part number and the part's two strings.
    void SetPart(int slot, int part, const RWCString& first, const RWCString& second);

    // Takes the search types, entry parts and language of a description of the same
    // dictionary read again (its data remade with more searches), keeping this one, which
    // windows point to.
    void TakeSearchesOf(const configDict& again);

    RWCollectable* newSpecies() const override;
    // A deep copy: the copy owns copies of every element.
    RWCollectable* copy() const override;
    RWClassID isA() const override;
    int compareTo(const RWCollectable* other) const override;
    unsigned hash() const override;
    bool isEqual(const RWCollectable* other) const override;

    // The class id the factory knows this class by (taken at start-up).
    static RWClassID classID();

private:
    std::string itsDescriptionFile;
    RWCString itsRefName;
    RWCString itsBaseDir;
    RWCString itsArtDir;
    RWCString itsTableDir;
    RWCString itsHelpDir;
    RWCString itsSoundDir;
    RWCString itsBookmarkIconDir;
    RWCString itsRefImageDir;
    RWCString itsArtName;
    RWCString itsTableName;
    RWCString itsBaseName;
    RWCString itsPrintNotice;
    std::int16_t itsSoundExist = 0;
    std::int16_t itsArtExist = 0;
    std::string itsLanguage;
    RWOrdered itsSearchLabels;
    RWOrdered itsSearchNames;
    // The part slots: collectable ints by display position, collectable strings by part.
    RWOrdered itsPartOrder;
    RWOrdered itsPartFirst;
    RWOrdered itsPartSecond;
};
