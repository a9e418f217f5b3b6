// form_search.h: the look-up in one dictionary of a word as it stands in a text
// (SearchRequest::withForms): the entries of the word itself, then those of the words it may be
// a form of in the dictionary's language ("leaves": "leaves", then "leaf" and "leave").
#pragma once
#include <string>

class configDict;
class Dictionary;
class RefDoc;
class RWOrdered;

// Collects into found (the caller's collection) the hits of text (in dictionary's encoding)
// under index code: those of the entry word it names, then those of each word it may be a
// form of (RefDoc::FormWordsIn, the language description names). *all gets every hit found,
// also those past a list's text limit.
void CollectWordWithForms(RefDoc& document, Dictionary& dictionary, const configDict& description,
                          const std::string& code, const std::string& text, RWOrdered* found,
                          long* all);
