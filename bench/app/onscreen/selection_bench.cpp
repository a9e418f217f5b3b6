// selection_bench.cpp: what the look-up of a selection costs the program, against a Return in
// its main window. TavlinCD runs on a private Xvfb on a slice of the WordNet demo dictionary;
// for each word the benchmark types it into the field and presses Return, until the entry pane
// was drawn after the search, then has xclip offer the word as the PRIMARY selection and presses
// Ctrl+Alt+L, until the glance shows the entry's ink, and Escape. Each is measured in the
// program's processor time (its main thread's, from /proc), not the wall clock. The glance
// must cost at most 1.5 times the Return: a ratio above it is reported as an error. A smoke
// run looks up two words, too few for the ratio on a loaded machine (once 0.95 alone, past 1.5
// beside the other tests): it reports the ratio and holds it only in a whole run.
// Without Xvfb, WordNet, espeak-ng or xclip the benchmark says why and exits with 77, which
// the test command counts as skipped.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The observer brings GoogleTest, whose names X11's macros must not reach: it comes first.
#include "tests/app/shell/selection_observer.h"

#include "onscreen_bench.h"

namespace {

using namespace selection_observer;
using onscreen::Damage;
using onscreen::LastDrawn;
using onscreen::Now;
using onscreen::Session;
using onscreen::Smoke;

constexpr double kMostRatio = 1.5;
const std::vector<std::string> kWords = {"cat", "dog", "house", "tree", "river", "music"};

std::unique_ptr<Session> theStage;

// The processor time the program's main thread has used, in seconds; -1 when unknown.
double ProgramCpu(pid_t program)
{
    std::ifstream stat("/proc/" + std::to_string(program) + "/task/" + std::to_string(program) +
                       "/schedstat");
    unsigned long long ns = 0;
    if (!(stat >> ns))
        return -1;
    return static_cast<double>(ns) * 1e-9;
}

// Return for word in the main window, until its entry was drawn after the search; its cost.
double ReturnCost(Session& s, const std::string& word)
{
    // The field clicked and cleared, wherever the keys were.
    s.Click(onscreen::Centre(s.ready.field));
    s.Settle(0.1, 0.1);
    s.Key(XK_Escape);
    s.Settle(0.1, 0.1);
    if (!s.Type(word))
        return -1;
    s.Settle(0.1, 0.2);
    const double before = ProgramCpu(s.program);
    const double pressed = Now();
    s.Key(XK_Return);
    s.Settle(0.1, 0.2, [&](const std::vector<Damage>& so_far) {
        const double ended = s.SearchEnded(pressed);
        return ended > 0 && LastDrawn(so_far, s.entryPane) > ended;
    });
    if (s.timedOut)
        return -1;
    return ProgramCpu(s.program) - before;
}

// Ctrl+Alt+L with word selected elsewhere, until the glance shows its entry; its cost. The
// glance is closed after.
double GlanceCost(Session& s, const std::string& word)
{
    Owner xclip{Offer(s.server.display(), word, kPrimary)};
    if (!vkotest::wait_until([&] { return Read(s.server.display(), kPrimary) == word; },
                             Session::kDeadline))
        return -1;
    MovePointer(s, 300, 250);
    s.Settle(0.1, 0.2);
    const double before = ProgramCpu(s.program);
    PressSelectionKey(s);
    if (GlanceWithEntry(s) == 0)
        return -1;
    s.Settle(0.1, 0.2);
    const double cost = ProgramCpu(s.program) - before;
    s.Key(XK_Escape);
    if (!vkotest::wait_until([&] { return Glance(s.dpy) == 0; }, Session::kDeadline))
        return -1;
    return cost;
}

void BM_SelectionKeyAgainstReturn(benchmark::State& state)
{
    Session& s = *theStage;
    const std::size_t words = Smoke() ? 2 : kWords.size();
    // The first of each made once: the glance's window, the status window's resources.
    if (ReturnCost(s, "cat") < 0 || GlanceCost(s, "cat") < 0) {
        state.SkipWithError("a look-up was not shown");
        return;
    }
    double returns = 0;
    double glances = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < words; ++i) {
            const double onReturn = ReturnCost(s, kWords[i]);
            const double onKey = GlanceCost(s, kWords[i]);
            if (onReturn < 0 || onKey < 0) {
                state.SkipWithError(("the look-up of " + kWords[i] + " was not shown").c_str());
                return;
            }
            returns += onReturn;
            glances += onKey;
        }
        state.SetIterationTime(glances);
    }
    const double count = static_cast<double>(words * state.iterations());
    state.counters["return_cpu_ms"] = returns / count * 1e3;
    state.counters["glance_cpu_ms"] = glances / count * 1e3;
    const double ratio = returns > 0 ? glances / returns : 0;
    state.counters["ratio"] = ratio;
    if (ratio > kMostRatio && !Smoke())
        state.SkipWithError("the glance cost more than 1.5 times a Return in processor time");
}

BENCHMARK(BM_SelectionKeyAgainstReturn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (vkotest::find_on_path("xclip").empty()) {
        std::printf("skipped: xclip is not installed\n");
        return 77;
    }
    const int status = onscreen::RunOnStage(argc, argv, kWords, theStage);
    theStage.reset();
    return status;
}
