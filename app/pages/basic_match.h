// basic_match.h: the text rules of the basic search page: how a line of the hit list
// matches the typed text (for the type-ahead selection), which line is the best one, and
// how a comma-separated list of words splits into searches. Letters, digits and case are
// those of the word rule of the page's dictionary, given (engine/word_rule.h).
#pragma once
#include <string>
#include <vector>

#include "engine/word_rule.h"

// Characters that make typed text a pattern rather than a word.
inline constexpr char kPatternCharacters[] = "^$.*?[]";
bool HasPatternCharacter(const std::string& text);

// Walks line and typed together, skipping in each what is not a letter, digit, hyphen or
// blank (an apostrophe is skipped too); an upper-case typed letter must match exactly, any other
// typed character matches the line's character lower-cased, or folded plainly where they
// differ (engine/word_order.h: "oe" typed matches the line's "\u0153", "zolw" its
// "\u017C\u00F3\u0142w"). Answers how many typed
// characters matched; *equal says whether both were used up. Typed text with a pattern
// character matches nothing.
int MatchTyped(const std::string& line, const std::string& typed, bool* equal, WordRule rule);

// The line to select for typed text among the first 200 lines: the exact line (equal, or
// covering all of typed; a later equal line wins, unless the earlier one is the typed text
// itself and the later one is not: byte for byte beats a case difference, which beats a
// line equal only once skipped characters are left out), else a line one character short of
// typed that matched all of itself (the last wins), else the longest partial match (the
// first wins); -1 when no line matched at all. Each is looked for first with the characters
// compared as typed, case aside, then as MatchTyped folds them: a letter typed with its
// accent selects a word that begins with it before one the folding makes alike.
int BestLine(const std::vector<std::string>& lines, const std::string& typed, WordRule rule);

// The pieces of a comma-separated list, in order, empty pieces left out; blanks stay.
std::vector<std::string> SplitWordList(const std::string& text);

// Lower case, byte by byte, as the word rule has it (under kUnicode by character).
std::string LowerCase(std::string text, WordRule rule);
