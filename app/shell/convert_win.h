// convert_win.h: ConvertWin, the modal window in which the system's dictionaries are
// converted at start-up, before the main window opens. It names the dictionary being
// converted, its source file and how many of them there are, and fills a bar as the
// converter reports how far it has got. "Skip" (or Escape) stops the converter: TavlinCD
// starts with what was converted, and the rest is converted at the next start.
#pragma once
#include <cstdint>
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
    };
    std::vector<std::string> converted; // their names
    std::vector<Failure> failed;        // for a defect of their own files
    // Cut short by what is no fault of theirs (the converter killed, a full disk, one that
    // cannot be started): they are converted again at the next start.
    std::vector<Failure> cutShort;
    bool skipped = false; // the user stopped the run: those neither converted nor failed wait
};

// A dictionary to convert: its name (the converted folder's) and its source file.
struct ConversionSource {
    std::string name;
    std::string source;
};

class ConvertWin : public FRM_CWindow {
public:
    static constexpr long kCmdSkip = 8101;
    static constexpr std::int32_t kPollMs = 100;

    // Converts sources with converter into folder into, in the window, and answers what
    // became of each. A converter that cannot be started, or that ends without a word about
    // a dictionary, cuts short each one it left, saying why.
    static ConversionOutcome Run(const std::string& converter, const std::string& into,
                                 const std::vector<ConversionSource>& sources);

    // Tests: called with the window each time what it shows has changed (null: nobody).
    using Watcher = void (*)(const ConvertWin& window);
    static void SetWatcherForTests(Watcher watcher);

    // What the window shows: the dictionary and its place among them ("jargon (1 of 2)"), its
    // source, and how far it has got, in percent.
    const std::string& GetNameLine() const { return itsNameLine; }
    const std::string& GetSourceLine() const { return itsSourceLine; }
    int GetPercent() const { return itsPercent; }

    // FRM_CWindow
    void DoCommand(long command, void* data) override;
    void DoTimer(long timerId) override;
    void DoKey(const FRM_CKey& key) override;
    void Draw(const FRM_CRect& area) override;

    ~ConvertWin() override;

private:
    ConvertWin(const std::vector<ConversionSource>& sources, ConversionOutcome* outcome);

    // Starts the converter; false (the sources failed, the window closed) when it cannot be.
    bool Begin(const std::string& converter, const std::string& into);
    // The window outlives the run (the program quits while it converts): the converter
    // stops and the caller's record is left alone.
    void Detach();
    void Take(const ConverterStatus& status);
    void ShowDictionary(const std::string& name);
    void Finish();

    std::vector<ConversionSource> itsSources;
    ConversionOutcome* itsOutcome; // the caller's, null once detached
    ConverterRun itsRun;
    std::vector<std::string> itsSettled; // the names converted or failed
    FRM_NText* itsNameText = nullptr;    // the view tree's
    FRM_NText* itsSourceText = nullptr;
    FRM_NButton* itsSkip = nullptr;
    std::string itsNameLine;
    std::string itsSourceLine;
    int itsPercent = 0;
    std::int32_t itsTimer = -1;
    bool itIsClosing = false;
};
