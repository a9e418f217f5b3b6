// engine.cpp: the engine's calls that combine its routines for the program.
#include "engine/engine.h"

#include <memory>
#include <string>

#include "engine/typed_word.h"

std::string typed_entry_word(DictionaryState& dictionary, const char* text)
{
    return typed_word(dictionary, text, "va");
}
