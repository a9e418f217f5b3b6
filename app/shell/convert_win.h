// convert_win.h: ConvertWin, the small window in which the system's dictionaries are
// converted at start-up, behind the main window. It names the dictionaries being converted
// (the converter works on several at once) and their places among them, the source file of
// one converted alone, and fills a bar with the share of the whole run done, each dictionary
// weighed by the size of its files. It takes no keys: those typed while it shows go to the main
// window, where the user works meanwhile. "Skip" stops the converter: what it finished stays, and
// the rest is converted at the next start.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/converter_run.h"
#include "frm/views/cwindow.h"

class FRM_NButton;
class FRM_NText;

// What became of the dictionaries a run was to convert.
struct ConversionOutcome {
    struct Failure {
        std::string name;
        std::string source;
        std::string reason;
        bool listed = false; // searchable already: only its pronunciations were cut short
    };
    std::vector<std::string> converted; // their names
    std::vector<Failure> failed;        // for a defect of their own files
    // Cut short by what is no fault of theirs (the converter killed, a full disk, one that
    // cannot be started): they are converted again at the next start.
    std::vector<Failure> cutShort;
    bool skipped = false; // the user stopped the run: those neither converted nor failed wait
};

// A dictionary to convert: its name (the converted folder's), its source file and the size of
// its files, which weighs it in the bar.
struct ConversionSource {
    std::string name;
    std::string source;
    std::uintmax_t bytes = 0;
};

class ConvertWin : public FRM_CWindow {
public:
    static constexpr long kCmdSkip = 8101;
    static constexpr std::int32_t kPollMs = 100;

    // What the caller hears of a run.
    struct Handlers {
        // Each dictionary as soon as it is converted, by its name.
        std::function<void(const std::string& name)> converted;
        // Once, when the run is over (it ended, or was skipped), with what became of each
        // dictionary; never when the program ends first.
        std::function<void(const ConversionOutcome& outcome)> ended;
    };

    // Starts converting sources with converter into folder into and returns at once: the
    // window shows beside the program's others, which stay the user's. A converter that
    // cannot be started, or that ends without a word about a dictionary, cuts short each one
    // it left, saying why.
    static void Start(const std::string& converter, const std::string& into,
                      const std::vector<ConversionSource>& sources, const Handlers& handlers);
    // As Start, for a program that has no dictionary to show meanwhile: it waits in the
    // window until one of the sources is searchable, or the run is over. A run that goes on
    // waits for GoOnBehind; handlers hear only what it tells from then on (the dictionaries
    // searchable before are in the folder), and the outcome of the whole run at its end.
    static void RunUntilOneIsSearchable(const std::string& converter, const std::string& into,
                                        const std::vector<ConversionSource>& sources,
                                        const Handlers& handlers);
    // The run RunUntilOneIsSearchable left going on goes on in a window beside the program's
    // others, once the main window shows; nothing when none was left.
    static void GoOnBehind();
    // The window of the run going on, or null.
    static ConvertWin* Current();
    // The program's close has begun (true), or was called off (false). A run that ends
    // meanwhile is told to no one: its converter ends with the program (a logout ends both at
    // once), and what it left is converted again at the next start. Told in a box then, the
    // end would hold the closing program behind it, with no quit left to answer it.
    static void ProgramCloses(bool closes);

    // Tests: called with the window each time what it shows has changed (null: nobody).
    using Watcher = void (*)(const ConvertWin& window);
    static void SetWatcherForTests(Watcher watcher);

    // What the window shows: the dictionaries being converted and their places among them
    // ("jargon (1 of 2), gcide (2 of 2)"), the source of one converted alone, and how far the
    // run has got, in percent.
    const std::string& GetNameLine() const { return itsNameLine; }
    const std::string& GetSourceLine() const { return itsSourceLine; }
    int GetPercent() const { return itsPercent; }

    // FRM_CWindow
    void DoCommand(long command, void* data) override;
    void DoTimer(long timerId) override;
    void Draw(const FRM_CRect& area) override;

    ~ConvertWin() override;

private:
    // The run itself, apart from the window that shows it: handed on from the window the
    // program waits in to the one beside the main window.
    struct Work;

    ConvertWin(std::unique_ptr<Work> work, bool modal);
    // Where the run RunUntilOneIsSearchable leaves going on waits for GoOnBehind.
    static std::unique_ptr<Work>& LeftGoingOn();

    // Starts the converter; false (the sources cut short, the window closed) when it cannot
    // be.
    bool Begin(const std::string& converter);
    // Out of the way of the main window: the screen's lower right corner. Opened while the
    // main window is in front, it stays above it under a window manager.
    void PlaceInCorner();
    // Shows the window, and polls the converter from now on.
    void ShowRun();
    void Take(const ConverterStatus& status);
    // Shows the dictionaries the converter works on and the share of the run done.
    void ShowWork();
    // The window goes: it polls no more, and is no longer the run going on.
    void StopShowing();
    // The run is over: the caller hears what became of each dictionary, and the window goes.
    void End();
    void Finish();
    // One is searchable: the program waiting in this window goes on, and the run with it,
    // left for GoOnBehind; the window goes.
    void HandOn();
    // Whether dictionary name is listed already, searchable by its words: told done in this
    // run, or in place from an earlier one awaiting its pronunciations.
    bool Listed(const std::string& name) const;

    std::unique_ptr<Work> itsWork;    // null once handed on
    FRM_NText* itsNameText = nullptr; // the view tree's
    FRM_NText* itsSourceText = nullptr;
    FRM_NButton* itsSkip = nullptr;
    std::string itsNameLine;
    std::string itsSourceLine;
    int itsPercent = 0;
    std::int32_t itsTimer = -1;
    bool itIsModal = false;
    bool itIsClosing = false;
};
