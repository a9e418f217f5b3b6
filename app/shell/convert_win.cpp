// convert_win.cpp: the window of the conversion at start-up.
#include "app/shell/convert_win.h"

#include <algorithm>

#include "app/settings/shown_text.h"
#include "app/shell/kq_app.h"
#include "app/shell/system_dictionaries.h"
#include "app/shell/task_window.h"
#include "frm/controls/nctrls.h"
#include "frm/drawing/cdrawctx.h"
#include "frm/drawing/cenviron.h"
#include "frm/runtime/cnav.h"
#include "ruk/static/vkoruk.h"

namespace {

ConvertWin* theCurrent = nullptr;
ConvertWin::Watcher theWatcher = nullptr;
bool theProgramCloses = false;

constexpr unsigned long kBarColor = 0x030000FFul;
constexpr unsigned long kBlack = 0x07000000ul;
constexpr unsigned long kWhite = 0x0BFFFFFFul;
constexpr long kDialogAttributes = 0x800;
const FRM_CRect kFrame(200, 250, 680, 400);
const FRM_CRect kBar(10, 82, 470, 98);
// How long a look at the converter's lines may wait for one, so that the window stays quick
// to answer.
constexpr int kWaitForLinesMs = 10;

constexpr char kTitle[] = "Converting Dictionaries";
constexpr char kWhat[] = "TavlinCD converts the system's dictionaries that are new to it, once:";
constexpr char kSkipping[] = "Skip stops it; the rest is converted at the next start.";
// In place of the source while a searchable dictionary gets its pronunciations.
constexpr char kPronunciationsComing[] = "Searchable now; its other searches come next.";
// In place of the source while several are converted at once.
constexpr char kSideBySide[] = "They are converted side by side.";

} // namespace

// What the converter is and has told, whichever window shows it.
struct ConvertWin::Work {
    std::vector<ConversionSource> sources;
    std::string into; // the folder the converter writes into
    Handlers handlers;
    ConverterRun run;
    ConversionOutcome outcome;
    std::vector<std::string> settled; // the names converted or failed
    // Those begun and not yet done, in the order begun.
    std::vector<std::string> workedOn;
    // The thousandths of each source done, as told (a dictionary settled is done whole).
    std::vector<int> done;

    Work(const std::string& folder, const std::vector<ConversionSource>& given,
         const Handlers& heard)
        : sources(given), into(folder), handlers(heard), done(given.size(), 0)
    {
    }
};

void ConvertWin::Start(const std::string& converter, const std::string& into,
                       const std::vector<ConversionSource>& sources, const Handlers& handlers)
{
    if (sources.empty())
        return;
    auto* window = new ConvertWin(std::make_unique<Work>(into, sources, handlers), false);
    window->Begin(converter);
}

void ConvertWin::RunUntilOneIsSearchable(const std::string& converter, const std::string& into,
                                         const std::vector<ConversionSource>& sources,
                                         const Handlers& handlers)
{
    if (sources.empty())
        return;
    auto* window = new ConvertWin(std::make_unique<Work>(into, sources, handlers), true);
    if (window->Begin(converter))
        vko_win_process_modal(window->GetVKOWindow());
    // The loop ends early when the program quits: the converter stops, and the window, which
    // the program closes, tells nobody.
    if (theCurrent != nullptr && theCurrent->itsWork != nullptr) {
        theCurrent->itsWork->handlers = Handlers{};
        theCurrent->itsWork->run.Stop();
        theCurrent->itIsClosing = true;
        theCurrent = nullptr;
    }
}

void ConvertWin::GoOnBehind()
{
    std::unique_ptr<Work> work = std::move(LeftGoingOn());
    if (work == nullptr)
        return;
    auto* window = new ConvertWin(std::move(work), false);
    window->ShowWork();
    window->ShowRun();
}

std::unique_ptr<ConvertWin::Work>& ConvertWin::LeftGoingOn()
{
    static std::unique_ptr<Work> left;
    return left;
}

ConvertWin* ConvertWin::Current()
{
    return theCurrent;
}

void ConvertWin::ProgramCloses(bool closes)
{
    theProgramCloses = closes;
}

void ConvertWin::SetWatcherForTests(Watcher watcher)
{
    theWatcher = watcher;
}

ConvertWin::ConvertWin(std::unique_ptr<Work> work, bool modal)
    : FRM_CWindow(TaskDocument(), kFrame, FRM_CStringRW(kTitle), kDialogAttributes,
                  modal ? W_MODAL : W_DBL, 0, ScreenWindow()),
      itsWork(std::move(work)), itIsModal(modal)
{
    theCurrent = this;
    new FRM_NText(this, FRM_CRect(10, 10, 470, 28), FRM_CStringRW(kWhat), 0);
    itsNameText = new FRM_NText(this, FRM_CRect(10, 34, 470, 52), FRM_CStringRW(""), 0);
    itsSourceText = new FRM_NText(this, FRM_CRect(10, 56, 470, 74), FRM_CStringRW(""), 0);
    new FRM_NText(this, FRM_CRect(10, 110, 360, 135), FRM_CStringRW(kSkipping), 0);
    itsSkip = new FRM_NButton(this, FRM_CRect(380, 115, 470, 140), FRM_CStringRW("Skip"), 0);
    itsSkip->SetCommand(kCmdSkip);
    // Beside the main window it takes no keys: those typed while it shows go to the field
    // where the user sees the caret. Its Skip is clicked.
    if (WINDOW window = GetVKOWindow(); window != nullptr && !modal)
        vko_win_set_event_mask(window, vko_win_get_event_mask(window) & ~VKO_EVENT_BIT(E_CHAR));
}

ConvertWin::~ConvertWin()
{
    if (itsTimer >= 0)
        vko_timer_destroy(itsTimer);
    if (theCurrent == this)
        theCurrent = nullptr;
}

bool ConvertWin::Begin(const std::string& converter)
{
    Work& work = *itsWork;
    std::vector<std::string> paths;
    for (const ConversionSource& source : work.sources)
        paths.push_back(source.source);
    std::string why;
    if (!work.run.Start(converter, work.into, paths, &why)) {
        for (const ConversionSource& source : work.sources)
            work.outcome.cutShort.push_back(
                {source.name, source.source, "the converter " + ShownName(converter) + ": " + why});
        End();
        return false;
    }
    // Until the converter tells which it begins, the window names the first.
    work.workedOn = {work.sources.front().name};
    ShowWork();
    work.workedOn.clear();
    ShowRun();
    return true;
}

void ConvertWin::ShowRun()
{
    if (!itIsModal)
        PlaceInCorner();
    FRM_CWindow::Show();
    itsTimer = vko_timer_create(GetVKOWindow(), kPollMs);
    if (theWatcher != nullptr)
        theWatcher(*this);
}

void ConvertWin::PlaceInCorner()
{
    WINDOW window = GetVKOWindow();
    s_rct outer{};
    vko_vobj_get_outer_rect(window, &outer);
    const s_rct screen = SeenScreen();
    constexpr int kMargin = 8;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int right = std::max(width, screen.right - kMargin);
    const int bottom = std::max(height, screen.bottom - kMargin);
    const s_rct placed{static_cast<std::int16_t>(bottom - height),
                       static_cast<std::int16_t>(right - width), static_cast<std::int16_t>(bottom),
                       static_cast<std::int16_t>(right)};
    vko_vobj_move(window, &placed);
}

void ConvertWin::StopShowing()
{
    itIsClosing = true;
    if (itsTimer >= 0)
        vko_timer_destroy(itsTimer);
    itsTimer = -1;
    if (theCurrent == this)
        theCurrent = nullptr;
}

void ConvertWin::End()
{
    StopShowing();
    // Taken before the window closes: the caller's box may come while it goes.
    const std::function<void(const ConversionOutcome&)> ended = itsWork->handlers.ended;
    const ConversionOutcome outcome = itsWork->outcome;
    itsWork->handlers = Handlers{};
    Close();
    if (ended)
        ended(outcome);
}

void ConvertWin::ShowWork()
{
    const auto index = [this](const std::string& name) {
        return static_cast<std::size_t>(
            std::find_if(itsWork->sources.begin(), itsWork->sources.end(),
                         [&name](const ConversionSource& s) { return s.name == name; }) -
            itsWork->sources.begin());
    };
    // In their places among them, whichever the converter began first.
    std::vector<std::size_t> places;
    for (const std::string& name : itsWork->workedOn)
        if (index(name) < itsWork->sources.size())
            places.push_back(index(name));
    std::sort(places.begin(), places.end());
    itsNameLine.clear();
    for (const std::size_t k : places)
        itsNameLine += (itsNameLine.empty() ? "" : ", ") + ShownName(itsWork->sources[k].name) +
                       " (" + std::to_string(k + 1) + " of " +
                       std::to_string(itsWork->sources.size()) + ")";
    if (itsWork->workedOn.size() == 1 &&
        index(itsWork->workedOn.front()) < itsWork->sources.size()) {
        // Told done before: it is searchable, and this is its second pass, for
        // pronunciations.
        const std::string& name = itsWork->workedOn.front();
        const bool searchable =
            std::find(itsWork->outcome.converted.begin(), itsWork->outcome.converted.end(), name) !=
            itsWork->outcome.converted.end();
        itsSourceLine =
            searchable ? kPronunciationsComing : ShownName(itsWork->sources[index(name)].source);
    } else {
        itsSourceLine = itsWork->workedOn.empty() ? "" : kSideBySide;
    }
    // Each dictionary weighs as much as its files: a small one done is a small part of the run.
    double done = 0, whole = 0;
    for (std::size_t k = 0; k < itsWork->sources.size(); ++k) {
        const double weight =
            static_cast<double>(std::max<std::uintmax_t>(itsWork->sources[k].bytes, 1));
        done += weight * itsWork->done[k] / 1000.0;
        whole += weight;
    }
    itsPercent = whole > 0 ? static_cast<int>(100 * done / whole) : 0;
    itsNameText->SetTitle(FRM_CStringRW(itsNameLine.c_str()));
    itsSourceText->SetTitle(FRM_CStringRW(itsSourceLine.c_str()));
}

void ConvertWin::Take(const ConverterStatus& status)
{
    using Kind = ConverterStatus::Kind;
    const std::string shownName = itsNameLine;
    const std::string shownSource = itsSourceLine;
    const int shownPercent = itsPercent;
    const auto worked = std::find(itsWork->workedOn.begin(), itsWork->workedOn.end(), status.name);
    const auto source =
        std::find_if(itsWork->sources.begin(), itsWork->sources.end(),
                     [&status](const ConversionSource& s) { return s.name == status.name; });
    int* done = source == itsWork->sources.end()
                    ? nullptr
                    : &itsWork->done[source - itsWork->sources.begin()];
    switch (status.kind) {
    case Kind::kBegin:
        if (worked == itsWork->workedOn.end())
            itsWork->workedOn.push_back(status.name);
        // Begun again for its pronunciations, a dictionary told searchable is settled only
        // once it is told whole: a converter that ends before has cut them short.
        itsWork->settled.erase(
            std::remove(itsWork->settled.begin(), itsWork->settled.end(), status.name),
            itsWork->settled.end());
        break;
    case Kind::kProgress: {
        const double share = status.total > 0 ? status.done / status.total : 0;
        if (done != nullptr)
            *done = std::max(*done, static_cast<int>(std::clamp(share, 0.0, 1.0) * 1000));
        break;
    }
    case Kind::kDone:
        itsWork->settled.push_back(status.name);
        itsWork->outcome.converted.push_back(status.name);
        // While the program waits in the window, it finds those done in the folder.
        if (itsWork->handlers.converted && !itIsModal)
            itsWork->handlers.converted(status.name);
        break;
    case Kind::kFailed:
        itsWork->settled.push_back(status.name);
        itsWork->outcome.failed.push_back({status.name, status.path, status.reason});
        if (done != nullptr)
            *done = 1000;
        break;
    case Kind::kStopped:
        itsWork->settled.push_back(status.name);
        itsWork->outcome.cutShort.push_back(
            {status.name, status.path, status.reason, Listed(status.name)});
        if (done != nullptr)
            *done = 1000;
        break;
    case Kind::kEnd:
        break;
    }
    if (status.kind == Kind::kDone || status.kind == Kind::kFailed ||
        status.kind == Kind::kStopped) {
        if (worked != itsWork->workedOn.end())
            itsWork->workedOn.erase(worked);
    }
    // The last one done leaves the window as it was until it goes.
    if (!itsWork->workedOn.empty() || status.kind == Kind::kProgress)
        ShowWork();
    if (itsNameLine != shownName || itsSourceLine != shownSource || itsPercent != shownPercent) {
        vko_dwin_invalidate_rect(GetVKOWindow(), nullptr);
        if (theWatcher != nullptr)
            theWatcher(*this);
    }
}

bool ConvertWin::Listed(const std::string& name) const
{
    return std::find(itsWork->outcome.converted.begin(), itsWork->outcome.converted.end(), name) !=
               itsWork->outcome.converted.end() ||
           AwaitsPronunciations(itsWork->into, name);
}

void ConvertWin::Finish()
{
    // A dictionary the converter said nothing of, though it ended by itself (killed, as the
    // kernel does when memory runs out, or crashed): cut short, which says nothing of its
    // files.
    const std::string how = itsWork->run.HowItEnded();
    for (const ConversionSource& source : itsWork->sources) {
        if (std::find(itsWork->settled.begin(), itsWork->settled.end(), source.name) !=
            itsWork->settled.end())
            continue;
        const bool listed = Listed(source.name);
        itsWork->outcome.cutShort.push_back(
            {source.name, source.source,
             "the converter " + (how.empty() ? "ended" : how) +
                 (listed ? " before it made its pronunciations" : " before it converted it"),
             listed});
    }
    End();
}

void ConvertWin::DoTimer(long timerId)
{
    if (timerId != itsTimer || itIsClosing) {
        FRM_CWindow::DoTimer(timerId);
        return;
    }
    // Not inside a search, whose status window and the engine are on the call stack: a
    // dictionary converted joins the list, and the run's end may show a box. The timer comes
    // again.
    if (const KQedApp* application = KQedApp::Instance();
        application != nullptr && application->IsSearching())
        return;
    // The program closes: whatever the converter tells now (its end by the same signal as
    // the program's) waits for the next start.
    if (theProgramCloses)
        return;
    for (const ConverterStatus& status : itsWork->run.Take(kWaitForLinesMs))
        Take(status);
    if (!itsWork->run.IsRunning())
        Finish();
    else if (itIsModal && !itsWork->outcome.converted.empty())
        HandOn();
}

void ConvertWin::HandOn()
{
    StopShowing();
    LeftGoingOn() = std::move(itsWork);
    Close();
}

void ConvertWin::DoCommand(long command, void* data)
{
    if (command == kCmdSkip) {
        if (itIsClosing)
            return;
        // What the converter finished before it stopped stays converted.
        itsWork->run.Stop();
        for (const ConverterStatus& status : itsWork->run.Take(0))
            Take(status);
        itsWork->outcome.skipped = true;
        End();
        return;
    }
    FRM_CWindow::DoCommand(command, data);
}

void ConvertWin::Draw(const FRM_CRect& area)
{
    FRM_CWindow::Draw(area);
    FRM_CDrawingContext context(this);
    context.GetEnv().SetPen(kBlack, 1, PAT_SOLID, P_SOLID);
    context.GetEnv().SetBrushColor(kWhite, kWhite);
    context.DrawRect(kBar);
    const float width = (kBar.Width() - 2) * static_cast<float>(itsPercent) / 100.0f;
    if (width <= 0)
        return;
    context.GetEnv().SetPen(kBarColor, 1, PAT_SOLID, P_SOLID);
    context.GetEnv().SetBrushColor(kBarColor, kBarColor);
    context.DrawRect(
        FRM_CRect(kBar.Left() + 1, kBar.Top() + 1, kBar.Left() + 1 + width, kBar.Bottom() - 1));
}
