// Text in other scripts against the program's own text: a page of lines in Russian, Greek,
// Arabic, Japanese and Devanagari (marked UTF-8, shaped) drawn whole each frame, interleaved
// with a page of as many Windows-1252 lines of the same length in bytes, both through the
// drawable-window calls; and new texts measured once each (nothing kept helps them), marked
// against plain. The ratios compare the two paths under the same conditions.
#include "vkobase/dwin.h"
#include "vkobase/font.h"
#include "vkobase/name_text.h"
#include "vkobase/testing.h"
#include "vkobase/win.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/thread_cpu.h"

namespace {

// A line of each script, about as long as a line of an entry.
const char* const kScriptLines[] = {
    "\xD0\xB4\xD0\xBE\xD0\xBC, \xD0\xB7\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5; "
    "\xD0\xB6\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x89\xD0\xB5, \xD1\x81\xD0\xB5\xD0\xBC\xD1\x8C\xD1\x8F",
    "\xCF\x83\xCF\x80\xCE\xAF\xCF\x84\xCE\xB9, \xCE\xBF\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82; "
    "\xCE\xBA\xCE\xB1\xCF\x84\xCE\xBF\xCE\xB9\xCE\xBA\xCE\xAF\xCE\xB1",
    "\xD8\xA8\xD9\x8A\xD8\xAA\xD8\x8C \xD9\x85\xD9\x86\xD8\xB2\xD9\x84\xD8\x9B "
    "\xD8\xB3\xD9\x83\xD9\x86 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD8\xA6\xD9\x84\xD8\xA9",
    "\xE5\xAE\xB6\xE3\x80\x81\xE4\xBD\x8F\xE5\xAE\x85\xEF\xBC\x9B\xE3\x81\x84\xE3\x81\x88 "
    "\xE3\x81\x8B\xE3\x81\x9E\xE3\x81\x8F",
    "\xE0\xA4\x98\xE0\xA4\xB0, \xE0\xA4\xAE\xE0\xA4\x95\xE0\xA4\xBE\xE0\xA4\xA8; "
    "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xAE\xE0\xA4\xBE \xE0\xA4\xAA\xE0\xA4\xB0\xE0"
    "\xA4\xBF\xE0\xA4\xB5\xE0\xA4\xBE\xE0\xA4\xB0",
};

struct Pages {
    std::vector<std::string> marked; // the lines in other scripts, marked
    std::vector<std::string> plain;  // Windows-1252 lines as long in bytes
};

Pages make_pages(int count)
{
    Pages pages;
    for (int i = 0; i < count; ++i) {
        pages.marked.push_back(vkobase::name_text::marked(kScriptLines[i % 5]));
        const std::string words = "house, building; dwelling, family of " + std::to_string(i);
        pages.plain.push_back(words.substr(0, pages.marked.back().size()));
        while (pages.plain.back().size() < pages.marked.back().size())
            pages.plain.back() += 'e';
    }
    return pages;
}

void draw(WINDOW win, const std::vector<std::string>& lines)
{
    vkov_dwin_clear(win, VKO_COLOR_WHITE);
    for (std::size_t i = 0; i < lines.size(); ++i)
        vkok_dwin_draw_text(win, 4, static_cast<std::int32_t>(14 + 9 * i), lines[i].c_str(), -1);
}

WINDOW make_window()
{
    const s_rct rct{0, 0, 600, 800};
    WINDOW win =
        vkok_win_create(W_PLAIN, &rct, "bench", 0, nullptr, 0, VKO_EVENT_MASK_ALL, nullptr, 0);
    FONT_OBJ font = vkov_font_create();
    vkov_font_set_family(font, "helvetica");
    vkov_font_set_size(font, 10);
    vkov_dwin_set_font(win, font);
    vkov_font_destroy(font);
    return win;
}

// A page drawn again: the shaped glyphs are kept, so the marked page should cost about what
// the plain one does.
void BM_DrawText_OtherScriptsAgainstWindows1252(benchmark::State& state)
{
    vkov_test_reset_all();
    const bool smoke = std::getenv("VKO_BENCH_SMOKE") != nullptr;
    const Pages pages = make_pages(smoke ? 10 : 60);
    WINDOW win = make_window();
    draw(win, pages.marked); // faces found and texts shaped before the timing
    draw(win, pages.plain);
    double marked_s = 0, plain_s = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const double t0 = bench::thread_cpu_seconds();
        draw(win, pages.plain);
        const double t1 = bench::thread_cpu_seconds();
        draw(win, pages.marked);
        const double t2 = bench::thread_cpu_seconds();
        plain_s += t1 - t0;
        marked_s += t2 - t1;
        ++frames;
    }
    if (marked_s > 0 && plain_s > 0) {
        state.counters["fps_marked"] = static_cast<double>(frames) / marked_s;
        state.counters["fps_plain"] = static_cast<double>(frames) / plain_s;
        state.counters["marked_to_plain"] = marked_s / plain_s;
    }
    state.SetItemsProcessed(frames);
    vkov_test_reset_all();
}
BENCHMARK(BM_DrawText_OtherScriptsAgainstWindows1252)->Unit(benchmark::kMillisecond);

// Texts measured once each, as a field's text is at each key typed: every marked one is
// shaped anew, every plain one looked up anew.
void BM_MeasureText_NewTextsShapedAgainstLookedUp(benchmark::State& state)
{
    vkov_test_reset_all();
    WINDOW win = make_window();
    double marked_s = 0, plain_s = 0;
    std::int64_t texts = 0;
    std::int64_t width_sum = 0;
    for (auto _ : state) {
        const std::string number = std::to_string(texts);
        const std::string marked =
            vkobase::name_text::marked(kScriptLines[texts % 5] + (" " + number));
        std::string plain = "house, building; dwelling, family " + number;
        plain.resize(marked.size(), 'e');
        const double t0 = bench::thread_cpu_seconds();
        width_sum += vkok_dwin_get_text_width(win, plain.c_str(), -1);
        const double t1 = bench::thread_cpu_seconds();
        width_sum += vkok_dwin_get_text_width(win, marked.c_str(), -1);
        const double t2 = bench::thread_cpu_seconds();
        plain_s += t1 - t0;
        marked_s += t2 - t1;
        ++texts;
    }
    benchmark::DoNotOptimize(width_sum);
    if (marked_s > 0 && plain_s > 0 && texts > 0) {
        state.counters["us_marked"] = marked_s * 1e6 / static_cast<double>(texts);
        state.counters["us_plain"] = plain_s * 1e6 / static_cast<double>(texts);
        state.counters["marked_to_plain"] = marked_s / plain_s;
    }
    state.SetItemsProcessed(texts);
    vkov_test_reset_all();
}
BENCHMARK(BM_MeasureText_NewTextsShapedAgainstLookedUp)->Unit(benchmark::kMicrosecond);

} // namespace
