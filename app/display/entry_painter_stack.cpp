// entry_painter_stack.cpp: several entries shown one under another, as a word's entries in
// every dictionary of a set are. Each is kept with what its formatter handed over (its own
// word rule, part order, layout tokens and parts, copied: the formatters go on to other
// entries) and laid out in turn under its dictionary's name, so that each keeps its own
// dictionary's styles; its runs know whether their text is UTF-8.
#include "app/display/entry_painter.h"

#include "app/display/display_text.h"

namespace {

// The heading above a dictionary's entries, in the display text's bytes: the styles the
// entry before it left on turned off (a colour toggle left on is toggled off), then the
// name in the plain text face, bold and underlined, on a line of its own.
std::string HeadingText(const std::string& name, const DisplaySettings& ended)
{
    std::string text;
    if (ended.color_lock != 0)
        text += static_cast<char>(ended.lock_byte);
    text += "\x09\x01\x0D" "c\x0D\x0D" "s0\x0D\x0D" "u1\x0D\x02";
    text += name;
    text += "\x01\x0D" "u0\x0D\n";
    return text;
}

} // namespace

void EntryPainter::BeginStack()
{
    itsStack.clear();
    itsNextHeading.clear();
    itIsStacking = true;
}

void EntryPainter::StackHeading(const std::string& heading) { itsNextHeading = heading; }

void EntryPainter::KeepStacked(WordItem* const* parts)
{
    StackedEntry entry;
    entry.heading = std::move(itsNextHeading);
    itsNextHeading.clear();
    entry.rule = itsWordRule;
    entry.layoutTokens = itsLayoutTokens;
    entry.displayParts = itsDisplayParts;
    entry.searchWords = itsSearchWords;
    entry.parts.reserve(kPartCount + 1);
    for (int k = 0; k <= kPartCount; ++k)
        entry.parts.push_back(k >= 1 && parts[k] != nullptr ? *parts[k] : WordItem(""));
    itsStack.push_back(std::move(entry));
}

void EntryPainter::EndStack()
{
    itIsStacking = false;
    if (itsStack.empty()) {
        Reset();
        return;
    }
    LayOutStack();
}

void EntryPainter::LayOutStack()
{
    itsCaption.reset();
    itsImageRecord.clear();
    itIsImageShown = false;
    StartLayout();
    for (std::size_t i = 0; i < itsStack.size(); ++i) {
        const StackedEntry& entry = itsStack[i];
        if (i > 0)
            ApplyLayoutTokens("N");
        if (!entry.heading.empty()) {
            itsWordRule = WordRule::kUnicode;
            itsSearchWords.clear();
            const WordItem heading(HeadingText(entry.heading, itsSettings).c_str());
            std::size_t position = 0;
            LayOutText(heading, &position, true);
        }
        itsWordRule = entry.rule;
        itsLayoutTokens = entry.layoutTokens;
        itsDisplayParts = entry.displayParts;
        itsSearchWords = entry.searchWords;
        std::vector<const WordItem*> parts;
        for (const WordItem& part : entry.parts)
            parts.push_back(&part);
        LayOutParts(parts.data());
        if (itIsPrinting && itsJob != nullptr && itsJob->failed)
            return;
    }
    FinishLayout();
}
