// A key typed into an edit field that holds a long text: the focused field gets the letter as
// the user types it, puts it in, places its caret and repaints before the key is counted. The
// field holds 20,000 characters of words (2,000 in a smoke run), in plain Windows-1252 or with
// a marked run of Greek in every few words, and the letter goes at its end, where a user types.
// Only the key is timed, in the thread's processor time: a Backspace after it, untimed, keeps
// the text as long.
#include "vkobase/app.h"
#include "vkobase/ctl.h"
#include "vkobase/scr.h"
#include "vkobase/testing.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/thread_cpu.h"

namespace {

// Words up to chars characters; every fifth a Greek one, marked, when marked is asked for.
std::string long_text(std::size_t chars, bool marked)
{
    static const char* const kWords[] = {"quick", "brown", "fox", "jumps", "over", "lazy", "dog"};
    // "λόγος" in UTF-8, between the marks of a run.
    const std::string greek = "\x0E\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\x0F";
    std::string text;
    std::size_t count = 0;
    for (std::size_t i = 0; count < chars; ++i) {
        if (marked && i % 5 == 4) {
            text += greek;
            count += 5;
        } else {
            const std::string word = kWords[i % 7];
            text += word;
            count += word.size();
        }
        text += ' ';
        ++count;
    }
    return text;
}

void post_key(WINDOW field, std::uint16_t ch)
{
    EVENT ev{};
    ev.type = E_CHAR;
    ev.v.chr.ch = ch;
    vkov_test_post_event(field, &ev);
    vkok_app_process_pending_events();
}

void BM_EditField_KeyAtTheEndOfALongText(benchmark::State& state)
{
    vkov_test_reset_all();
    const std::size_t chars = std::getenv("VKO_BENCH_SMOKE") != nullptr ? 2000 : 20000;
    const std::string text = long_text(chars, state.range(0) != 0);
    const s_rct rct{0, 0, 60, 420};
    WINDOW win =
        vkok_win_create(W_PLAIN, &rct, "bench", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    const s_rct field_rct{10, 10, 32, 410};
    WINDOW field = vkok_ctl_create(WC_EDIT, &field_rct, text.c_str(), win, 0, 0, 1);
    vkok_scr_set_focus_vobj(field);
    const auto end = static_cast<std::int32_t>(text.size());
    vkok_ctl_set_text_sel(field, end, end);
    vkok_app_process_pending_events();
    double seconds = 0;
    for (auto _ : state) {
        const double start = bench::thread_cpu_seconds();
        post_key(field, 'a');
        seconds += bench::thread_cpu_seconds() - start;
        post_key(field, 8);
    }
    const auto keys = static_cast<double>(state.iterations());
    state.counters["cpu_us/key"] = seconds / keys * 1e6;
    state.SetItemsProcessed(state.iterations());
    vkov_test_reset_all();
}
BENCHMARK(BM_EditField_KeyAtTheEndOfALongText)
    ->ArgName("marked")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
