// script_layout_bench.cpp: a UTF-8 dictionary's entry text laid out by the painter in a pane of
// 640 pixels: a paragraph of Russian, one of Thai (no blanks between its words: its lines break
// where ICU's line iterator finds them) and one of Japanese, each about 2 KB. The widths are
// measured once and kept, as for the entries shown after the first, so that the layout itself
// is timed: the runs cut, the places a line may break found, the lines wrapped.
#include <string>

#include <benchmark/benchmark.h>

#include "app/display/entry_painter.h"
#include "bench_pane.h"
#include "engine/word_rule.h"
#include "engine/worditem.h"
#include "vkobase/testing.h"
#include "vkobase/vkobase.h"

namespace {

using benchpane::kHeight;
using benchpane::kWidth;
using benchpane::NoEvents;
using benchpane::Pane;

std::string Repeated(const std::string& sentence, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += sentence;
    return text + "\n";
}

void LayOut(benchmark::State& state, const std::string& sentence)
{
    vkov_test_reset_all();
    const s_rct rect{0, 0, kHeight, kWidth};
    WINDOW window = vkok_win_create(W_DOC, &rect, "entry", 0, NULL_WIN, 0, VKO_EVENT_MASK_ALL,
                                    NoEvents, 0);
    Pane pane;
    EntryPainter painter(&pane, window);
    painter.SetWordRule(WordRule::kUnicode);
    const WordItem item(Repeated(sentence, 2000).c_str());
    for (auto _ : state) {
        painter.Reset();
        painter.SetPen(static_cast<float>(painter.leftMargin()), static_cast<float>(painter.top()));
        std::size_t position = 0;
        painter.LayOutText(item, &position, false);
        benchmark::DoNotOptimize(painter.runs().data());
    }
    state.counters["lines"] = static_cast<double>(painter.lines().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(item.length()));
    vkok_vobj_destroy(window);
    vkov_test_reset_all();
}

void BM_LayOut_Russian(benchmark::State& state)
{
    LayOut(state, "Словарь объясняет значение слова, его происхождение и употребление. ");
}
void BM_LayOut_Thai(benchmark::State& state)
{
    LayOut(state, "พจนานุกรมอธิบายความหมายของคำที่มาและการใช้คำในภาษาไทย ");
}
void BM_LayOut_Japanese(benchmark::State& state)
{
    LayOut(state, "辞書は言葉の意味と由来と使い方を説明する。");
}
BENCHMARK(BM_LayOut_Russian)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOut_Thai)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOut_Japanese)->Unit(benchmark::kMicrosecond);

} // namespace
