// glance_win.h: GlanceWin, the small window that shows the look-up of what the user selected
// in another program, beside the pointer: the word, Back and Forward through the words it has
// shown, "Open" (the word in a main window), the hit list when there are several hits, and the
// entry drawn in its dictionary's styles. It is a glance (vkobase/app_host.h): it takes no keys
// from the program the user reads in unless clicked, and it hides on Escape, on a click
// elsewhere and once the pointer has been away from it for a moment. It stays inside the
// screen at every edge. One is made on first use and kept, hidden, for the next look-up; it
// belongs to the task window's document, and looks up in the reference document it is given,
// which it forgets when that document goes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/search_request.h"
#include "frm/views/cwindow.h"
#include "vkocoll/ordered.h"

class EntryPainter;
class FRM_NButton;
class FRM_NText;
class KQListBox;
class RefDoc;
class ScrollViewWin;

class GlanceWin : public FRM_CWindow {
public:
    // The glance, made on first use; null before the task window is made.
    static GlanceWin* Get();
    // The one that shows now, or null (tests and benchmarks).
    static GlanceWin* Shown();
    // The glance when one was made, shown or not; null otherwise.
    static GlanceWin* Existing();

    // Looks text up (the dictionary's words, a set's in UTF-8: shown_word.h) in reference, on
    // a set in each of its dictionaries, and shows what it found beside the pointer (first
    // words: looked up in turn until one is found); words found nowhere are told in the
    // glance itself.
    void LookUp(RefDoc* reference, const std::vector<std::string>& words);
    // Shows a text of its own (why nothing is looked up) beside the pointer.
    void Tell(const std::string& text);
    // The reference document is going: the glance hides and forgets it.
    void Forget(const RefDoc* reference);
    void HideGlance();

    // What it shows (tests): the word, the hit list's lines, the painter.
    const std::string& GetShownWord() const { return itsShownWord; }
    // The line over the hit list: the word, and the word a form is shown as.
    std::string GetHeading() const;
    KQListBox* GetHitList() const { return itsHitList; }
    ScrollViewWin* GetEntryPane() const { return itsEntryPane; }
    const EntryPainter& GetPainter() const { return *itsPainter; }

    // FRM_CWindow
    void DoCommand(long command, void* data) override;
    void DoKey(const FRM_CKey& key) override;
    void DoUser(long id, void* data) override;
    void DoTimer(long timerId) override;
    void Draw(const FRM_CRect& area) override;

    GlanceWin(const GlanceWin&) = delete;
    GlanceWin& operator=(const GlanceWin&) = delete;
    ~GlanceWin() override;

private:
    GlanceWin();
    // Searches word; true when it found something, which then shows.
    bool Search(const std::string& word);
    void ShowHit(int index);
    // The hit list beside the entry (several hits) or the entry alone.
    void Arrange(bool withList);
    // Beside the pointer, inside the screen, then shown.
    void ShowNearPointer();
    void ShowMoves();
    // Goes back or on through the words shown.
    void Move(int delta);
    void OpenInMainWindow();
    void StopLeaveTimer();

    RefDoc* itsReference = nullptr;
    std::unique_ptr<EntryPainter> itsPainter;
    RWOrdered itsHits;             // owned WordItems of the word shown
    std::vector<HitSource> itsSources; // on a set, each hit's dictionary (search_request.h)
    std::vector<std::string> itsWords; // the words shown, for Back and Forward
    std::size_t itsAt = 0;
    std::string itsShownWord;
    FRM_NButton* itsBack = nullptr;
    FRM_NButton* itsForward = nullptr;
    FRM_NButton* itsOpen = nullptr;
    FRM_NText* itsWordText = nullptr;
    KQListBox* itsHitList = nullptr;
    ScrollViewWin* itsEntryPane = nullptr;
    std::int32_t itsLeaveTimer = -1;
    bool itIsShown = false;
};
