// speech.h: pronunciations and spoken words made with espeak-ng (American English unless
// another voice is named), a tool the writers run. Words go to espeak-ng through files in
// a work directory, so no word text reaches a shell command line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace demodict {

// The IPA (UTF-8) of each word, in order: one espeak-ng run per chunk of words, several
// runs at once. A chunk whose output does not have one line per word (espeak-ng split a
// word into two clauses) is run again in halves, down to single words. Characters that end
// a clause ('.', '!', '?', ';', ':', ',') are taken out of the words first. voice is
// espeak-ng's name of the language's voice. progress, when given, is told the words done
// and the words in all after each chunk, one call at a time. False with *error when
// espeak-ng cannot be run.
//
// With a kept file, the words it already holds for the voice are not run again, and each
// chunk's results are appended to it as they come ("VOICE<TAB>WORD<TAB>IPA" lines): a run
// killed half-way is taken up where it stopped. A line cut short by the kill is passed over.
bool ipa_for_words(const std::vector<std::string>& words, const std::string& work_dir,
                   std::vector<std::string>* ipa, std::string* error,
                   const std::string& voice = "en-us",
                   const std::function<void(std::size_t, std::size_t)>& progress = {},
                   const std::string& kept = {});

// The WAV image espeak-ng speaks for word, converted by to_period_wav. Empty when
// espeak-ng failed or gave no sound.
std::string spoken_word(const std::string& word, const std::string& work_dir, int slot);

// A PCM WAV image (8 or 16 bits, mono or stereo, any rate) as an 11,025 Hz 8-bit mono
// WAV image, silence at both ends cut. Empty for an image that is not such a WAV.
std::string to_period_wav(const std::string& wav);

// The standard output of command, or false when it could not be run or failed.
bool capture(const std::string& command, std::string* output);

} // namespace demodict
