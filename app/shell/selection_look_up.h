// selection_look_up.h: the look-up of what the user selected in any program. A key of the
// program's own, whatever program has the keyboard (the preferences' selection_key, Ctrl+Alt+L
// by default), and a later start with --selection, look up the X PRIMARY selection (the
// CLIPBOARD's text when nothing is selected) in the reference of the last main window, and show
// it beside the pointer in the glance (glance_win.h), never taking the keyboard from the
// program the user reads in. The text is trimmed of blanks and punctuation around it; several
// words are looked up as they stand first, then the first of them; a text longer than a word
// of a dictionary can be is refused with a message.
#pragma once
#include <cstdint>
#include <string>

#include "vkobase/types.h"

class RefDoc;

namespace selection_look_up {

// The E_USER id the key's presses post to the task window.
inline constexpr std::int32_t kKeyEvent = 0x544C534B; // "TLSK"

// A key as the preferences write it ("Ctrl+Alt+L", "Shift+Super+F12"): its X keysym name and
// the key records' modifier bits. False for a text that names no key with at least one of
// Ctrl, Alt and Super (a key alone would be taken from every program).
struct Key {
    std::string keysym;
    std::uint32_t modifiers = 0;
};
bool ReadKey(const std::string& text, Key* key);
std::string KeyText(const Key& key);

// Takes the key the preferences name (empty: none; the key held before is let go) for the
// task window. When another program holds it, or it names no key, the user is told once a run
// for that key, and offered a key no program holds; a key the user takes then is written to
// the preferences. Answers the key in force ("" when none).
std::string Arm(const std::string& keyText, WINDOW task);

// Looks the selection up in reference's dictionary, beside the pointer.
void LookUp(RefDoc* reference);

} // namespace selection_look_up
