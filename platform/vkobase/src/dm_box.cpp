// dm_box.cpp: the simple standard dialogs (dm_box.h), laid out from their message and
// buttons, built with vkok_win_create_def and run with vkok_win_process_modal.
#include "dm_box.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core_internal.h"
#include "display_internal.h"
#include "font_internal.h"
#include "vkobase/ctl.h"
#include "vkobase/dm.h"
#include "vkobase/dwin.h"
#include "vkobase/font.h"
#include "vkobase/name_text.h"
#include "vkobase/testing.h"
#include "vkobase/vobj.h"
#include "vkobase/win.h"
#include "vkochar/letters.h"
#include "vkochar/utf8.h"
#include "window_internal.h"

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kWidth = 380;
constexpr int kLineHeight = 18;
constexpr int kFieldHeight = 22;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kGap = 8;
// Height kept free of a box on the screen for a window manager's title bar and frame, two
// thirds of it above the box.
constexpr int kFrameRoom = 48;
// Control ids: buttons from 1, fields from 100.
constexpr std::int16_t kFirstButton = 1;
constexpr std::int16_t kFirstField = 100;

struct BoxHook {
    VKO_DM_BOX_HOOK hook = nullptr;
    void *context = nullptr;
};
BoxHook &box_hook() {
    static BoxHook h;
    return h;
}

// What the dialog's handler keeps while it runs.
struct Running {
    const vkobase::dm::Box *box = nullptr;
    vkobase::dm::BoxAnswer answer;
    bool answered = false;
};

int text_width(const std::string &text) {
    return vkobase::font::text_width(nullptr, vkobase::font::kScreenDpi, text.c_str(), -1);
}

// One character of a message as the box lays it out: a byte of the code page, or a character
// of a file name marked in the text (vkobase/name_text.h) together with the combining marks
// that follow it (a line never breaks between a letter and its accent), with its width in the
// control font. It lies at [at, at + len) of its paragraph's text; the "…" that shortening
// puts in lies nowhere.
struct Unit {
    static constexpr std::uint32_t kEllipsis = UINT32_MAX;
    std::uint32_t at = 0;
    std::uint32_t len = 0;
    bool name = false;
    int width = 0;
    bool is_ellipsis() const { return at == kEllipsis; }
    bool is(std::string_view text, char c) const
    {
        return is_ellipsis() ? c == '\x85' : len == 1 && text[at] == c;
    }
    // A blank between words: one of the program's text (a name's blanks are the name's).
    bool is_blank(std::string_view text) const { return !name && is(text, ' '); }
};

// Widths of the characters met, each measured once: a message is measured character by
// character, in time linear in its length. The font's advances are whole pixels (hinted
// metrics), so a line is as wide as its characters together.
class Widths {
public:
    int of(std::string_view text, const Unit& unit)
    {
        if (unit.is_ellipsis())
            return of_byte('\x85');
        if (!unit.name)
            return of_byte(text[unit.at]);
        // A name's character is measured as the name is drawn: after its mark.
        std::string key(1, vkobase::name_text::kBegin);
        key.append(text.substr(unit.at, unit.len));
        const auto it = itsKnown.find(key);
        if (it != itsKnown.end())
            return it->second;
        const int width = text_width(key);
        itsKnown.emplace(key, width);
        return width;
    }

private:
    std::array<int, 256> itsBytes = filled_unknown();
    std::unordered_map<std::string, int> itsKnown; // of the characters of names

    int of_byte(char byte)
    {
        int& known = itsBytes[static_cast<unsigned char>(byte)];
        if (known < 0)
            known = text_width(std::string(1, byte));
        return known;
    }
    static std::array<int, 256> filled_unknown() {
        std::array<int, 256> widths;
        widths.fill(-1);
        return widths;
    }
};


// A paragraph of the message: its text, and its characters with the marks left out.
struct Paragraph {
    std::string_view text;
    std::vector<Unit> units;
};

Paragraph paragraph_of(std::string_view para, Widths* widths)
{
    Paragraph p;
    p.text = para;
    p.units.reserve(para.size());
    bool in_name = false;
    for (std::size_t i = 0; i < para.size();) {
        const char c = para[i];
        if (c == vkobase::name_text::kBegin || c == vkobase::name_text::kEnd) {
            in_name = c == vkobase::name_text::kBegin;
            ++i;
            continue;
        }
        std::size_t len = 1;
        if (in_name) {
            len = vkochar::utf8::step(para, i);
            // The combining marks after the character go with it.
            for (std::size_t next = i + len; next < para.size();) {
                const vkochar::utf8::Char mark = vkochar::utf8::decode(para, next);
                if (mark.length == 0 || !vkochar::is_mark(mark.code))
                    break;
                next += mark.length;
                len = next - i;
            }
        }
        Unit unit;
        unit.at = static_cast<std::uint32_t>(i);
        unit.len = static_cast<std::uint32_t>(len);
        unit.name = in_name;
        unit.width = widths->of(para, unit);
        p.units.push_back(unit);
        i += len;
    }
    return p;
}

// The text of units of a paragraph, with the marks around the characters of file names.
std::string text_of_units(std::string_view text, const Unit* first, const Unit* last)
{
    std::string out;
    bool in_name = false;
    for (const Unit *u = first; u != last; ++u) {
        if (u->name != in_name)
            out += u->name ? vkobase::name_text::kBegin : vkobase::name_text::kEnd;
        in_name = u->name;
        if (u->is_ellipsis())
            out += '\x85';
        else
            out.append(text.substr(u->at, u->len));
    }
    if (in_name)
        out += vkobase::name_text::kEnd;
    return out;
}

using Line = std::pair<std::size_t, std::size_t>; // units [first, last) of a paragraph

// The paragraph's lines wrapped to width pixels: at blanks, and a word longer than a whole
// line (a file's path) broken over as many lines as it takes, after the last '/' that fits
// so that its folders' names stay whole (not after the '/' that begins it, or follows a
// quote, which would leave a line of that alone), or after the "…" of a shortened path.
std::vector<Line> wrap_paragraph(const Paragraph& para, int width)
{
    const std::vector<Unit>& units = para.units;
    std::vector<Line> lines;
    std::size_t line_start = 0, line_end = 0; // the line so far
    int line_width = 0;
    std::size_t pos = 0;
    const std::size_t size = units.size();
    while (pos < size) {
        std::size_t next = pos;
        int word_width = 0;
        while (next < size && !units[next].is(para.text, ' '))
            word_width += units[next++].width;
        if (line_end == line_start)
            line_start = pos; // blanks do not begin a line
        const int space = line_end > line_start ? units[line_end].width : 0;
        if (line_end > line_start && line_width + space + word_width > width) {
            lines.emplace_back(line_start, line_end);
            line_start = pos;
            line_width = 0;
        } else {
            line_width += space;
        }
        line_end = next;
        line_width += word_width;
        // A word too long for a line of its own is broken.
        while (line_width > width) {
            std::size_t fit = line_start;
            int fit_width = 0;
            while (fit < line_end && fit_width + units[fit].width <= width)
                fit_width += units[fit++].width;
            if (fit == line_start)
                fit_width += units[fit++].width; // at least one character
            std::size_t cut = fit;
            for (std::size_t k = fit; k > line_start + 2; --k) {
                if (units[k - 1].is(para.text, '/') || units[k - 1].is_ellipsis()) {
                    if (k < line_end)
                        cut = k;
                    break;
                }
            }
            int cut_width = 0;
            for (std::size_t k = line_start; k < cut; ++k)
                cut_width += units[k].width;
            lines.emplace_back(line_start, cut);
            line_start = cut;
            line_width -= cut_width;
        }
        pos = next + 1;
    }
    lines.emplace_back(line_start, line_end);
    return lines;
}

// A path of a paragraph shortened in its middle: its first line's worth with "…" after it,
// and its last folders to about two lines' worth with its file's name whole. A path is a
// word with a '/': a run of characters between the blanks of the program's text, so that a
// name with blanks (which its marks hold together) is one. False when the paragraph holds
// no path longer than four lines that is not shortened already.
bool shorten_longest_path(Paragraph* para, int width, const Unit& ellipsis)
{
    std::vector<Unit>& units = para->units;
    const std::string_view text = para->text;
    std::size_t best_first = 0, best_last = 0;
    int best_width = 0;
    for (std::size_t pos = 0; pos < units.size();) {
        std::size_t next = pos;
        int word_width = 0;
        bool slash = false, shortened = false;
        while (next < units.size() && !units[next].is_blank(text)) {
            const Unit& unit = units[next++];
            slash = slash || unit.is(text, '/');
            shortened = shortened || (!unit.name && unit.is(text, '\x85'));
            word_width += unit.width;
        }
        if (slash && !shortened && word_width > best_width) {
            best_first = pos;
            best_last = next;
            best_width = word_width;
        }
        pos = next + 1;
    }
    if (best_width <= 4 * width)
        return false;
    // The file's name: after the word's last '/' (one that ends the word leaves it out).
    std::size_t name_start = best_last;
    for (std::size_t k = best_last - 1; k > best_first; --k) {
        if (units[k].is(text, '/') && k + 1 < best_last) {
            name_start = k + 1;
            break;
        }
    }
    // Its last folders, whole, as far as two lines hold with the name.
    std::size_t tail = name_start > best_first && units[name_start - 1].is(text, '/')
                           ? name_start - 1
                           : name_start;
    int tail_width = 0;
    for (std::size_t k = name_start; k < best_last; ++k)
        tail_width += units[k].width;
    for (std::size_t k = name_start; k > best_first + 1;) {
        --k;
        tail_width += units[k].width;
        if (tail_width > 2 * width - ellipsis.width)
            break;
        if (units[k].is(text, '/'))
            tail = k;
    }
    // Its start: what fits on a line with the "…".
    std::size_t head = best_first;
    int head_width = 0;
    while (head < tail && head_width + units[head].width <= width - ellipsis.width)
        head_width += units[head++].width;
    if (head >= tail)
        return false;
    units.erase(units.begin() + static_cast<std::ptrdiff_t>(head),
                units.begin() + static_cast<std::ptrdiff_t>(tail));
    units.insert(units.begin() + static_cast<std::ptrdiff_t>(head), ellipsis);
    return true;
}

// The message's lines wrapped to width pixels of the control font, at most max_lines of
// them: a message that would take more has its longest paths shortened in the middle, and
// what is left over is cut after the last line that fits, which ends with "…".
std::vector<std::string> wrap(const std::string &text, int width, std::size_t max_lines) {
    Widths widths;
    Unit ellipsis;
    ellipsis.at = Unit::kEllipsis;
    ellipsis.len = 1;
    ellipsis.width = widths.of(text, ellipsis);
    std::vector<Paragraph> paragraphs;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        paragraphs.push_back(
            paragraph_of(std::string_view(text).substr(start, end - start), &widths));
        start = end + 1;
    }
    std::vector<std::vector<Line>> wrapped(paragraphs.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        wrapped[i] = wrap_paragraph(paragraphs[i], width);
        count += wrapped[i].size();
    }
    // The tallest paragraph's longest path first, until the message fits.
    while (count > max_lines) {
        std::size_t tallest = 0;
        bool shortened = false;
        std::vector<std::size_t> order(paragraphs.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return wrapped[a].size() > wrapped[b].size();
        });
        for (std::size_t i : order) {
            if (shorten_longest_path(&paragraphs[i], width, ellipsis)) {
                tallest = i;
                shortened = true;
                break;
            }
        }
        if (!shortened)
            break;
        count -= wrapped[tallest].size();
        wrapped[tallest] = wrap_paragraph(paragraphs[tallest], width);
        count += wrapped[tallest].size();
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& para = paragraphs[i];
        for (const Line &line : wrapped[i]) {
            const Unit* base = para.units.data();
            if (lines.size() + 1 == max_lines && count > max_lines) {
                // The last line that fits ends the message with "…".
                std::vector<Unit> last(base + line.first, base + line.second);
                int w = ellipsis.width;
                std::size_t kept = 0;
                while (kept < last.size() && w + last[kept].width <= width)
                    w += last[kept++].width;
                last.resize(kept);
                last.push_back(ellipsis);
                lines.push_back(text_of_units(para.text, last.data(), last.data() + last.size()));
                return lines;
            }
            lines.push_back(text_of_units(para.text, base + line.first, base + line.second));
        }
    }
    return lines;
}

void draw_icon(WINDOW win, vkobase::dm::Icon icon) {
    struct Look {
        COLOR fill;
        const char *mark;
    };
    Look look{};
    switch (icon) {
    case vkobase::dm::Icon::kInfo:
        look = {0x002060C0u, "i"};
        break;
    case vkobase::dm::Icon::kQuestion:
        look = {0x002060C0u, "?"};
        break;
    case vkobase::dm::Icon::kWarning:
        look = {0x00E0A000u, "!"};
        break;
    case vkobase::dm::Icon::kError:
        look = {0x00C02020u, "X"};
        break;
    case vkobase::dm::Icon::kNone:
        return;
    }
    const s_rct r{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    const s_cbrush brush{PAT_SOLID, look.fill};
    const s_cpen pen{1, PAT_SOLID, P_SOLID, look.fill};
    vkok_dwin_set_cbrush(win, &brush);
    vkok_dwin_set_cpen(win, &pen);
    vkok_dwin_draw_oval(win, &r);
    vkov_dwin_set_font_style(win, VKO_FS_BOLD);
    vkov_dwin_set_font_size(win, 16);
    vkok_dwin_set_fore_color(win, VKO_COLOR_WHITE);
    const int w = vkok_dwin_get_text_width(win, look.mark, 1);
    vkok_dwin_draw_text(win, kMargin + (kIconSize - w) / 2, kMargin + 23, look.mark, 1);
}

// A check box changes its mark when clicked; a radio button takes the mark from the others.
void toggle(WINDOW win, const vkobase::dm::Box &box, int index) {
    if (index < 0 || index >= static_cast<int>(box.fields.size()))
        return;
    WINDOW ctl = vkok_win_get_ctl(win, static_cast<std::int16_t>(kFirstField + index));
    const e_win_type type = box.fields[static_cast<std::size_t>(index)].type;
    if (type == WC_CHECKBOX) {
        vkok_ctl_set_checked(ctl, vkok_ctl_is_checked(ctl) != FALSE ? FALSE : TRUE);
    } else if (type == WC_RADIOBUTTON) {
        std::vector<WINDOW> group;
        for (std::size_t i = 0; i < box.fields.size(); ++i)
            if (box.fields[i].type == WC_RADIOBUTTON)
                group.push_back(vkok_win_get_ctl(win, static_cast<std::int16_t>(kFirstField + i)));
        vkok_ctl_check_radio_button(ctl, group.data(), static_cast<std::int32_t>(group.size()));
    }
}

void finish(WINDOW win, Running *run, std::int32_t answer) {
    const vkobase::dm::Box &box = *run->box;
    run->answer.answer = answer;
    run->answer.texts.assign(box.fields.size(), std::string());
    run->answer.checked.assign(box.fields.size(), false);
    for (std::size_t i = 0; i < box.fields.size(); ++i) {
        WINDOW ctl = vkok_win_get_ctl(win, static_cast<std::int16_t>(kFirstField + i));
        if (ctl == nullptr)
            continue;
        if (box.fields[i].type == WC_EDIT) {
            char buf[1024] = {};
            if (vkok_vobj_get_title(ctl, buf, sizeof buf) != nullptr)
                run->answer.texts[i] = buf;
        } else if (box.fields[i].type == WC_CHECKBOX || box.fields[i].type == WC_RADIOBUTTON) {
            run->answer.checked[i] = vkok_ctl_is_checked(ctl) != FALSE;
        }
    }
    run->answered = true;
    vkok_vobj_destroy(win);
}

std::int32_t box_handler(WINDOW win, EVENT *event) noexcept {
    auto *run = reinterpret_cast<Running *>(win->app_data);
    if (run == nullptr || run->answered)
        return 0;
    try {
        switch (event->type) {
        case E_UPDATE:
            draw_icon(win, run->box->icon);
            break;
        case E_CONTROL: {
            const int index = event->v.ctl.id - kFirstButton;
            if (index >= 0 && index < static_cast<int>(run->box->buttons.size()))
                finish(win, run, run->box->answers[static_cast<std::size_t>(index)]);
            else
                toggle(win, *run->box, event->v.ctl.id - kFirstField);
            break;
        }
        case E_CLOSE:
            finish(win, run, run->box->cancel_answer);
            break;
        default:
            break;
        }
    } catch (...) {
        // Out of memory in a box's handler: the box stays up, and the user answers again.
    }
    return 0;
}

} // namespace

void vkobase_reset_dm_box() noexcept {
    box_hook() = BoxHook{};
}

namespace vkobase::dm {

bool boxes_shown() noexcept {
    if (app_test_mode())
        return box_hook().hook != nullptr;
    return display_is_open();
}

BoxAnswer run_box(const Box &box) {
    Running run;
    run.box = &box;
    run.answer.answer = box.cancel_answer;
    const int text_left = box.icon == Icon::kNone ? kMargin : kMargin + kIconSize + kMargin;
    // The box stays on the screen, with room for a window manager's frame around it: a
    // message longer than the screen holds is shortened to fit.
    const s_rct screen = win_client_rect(win_screen());
    const int fixed = kMargin + kGap + static_cast<int>(box.fields.size()) * (kFieldHeight + 4) +
                      kGap + kButtonHeight + kMargin;
    const int room = std::min<int>(screen.bottom, INT16_MAX) - kFrameRoom - fixed;
    const auto max_lines = static_cast<std::size_t>(std::max(1, room / kLineHeight));
    const std::vector<std::string> lines =
        wrap(box.message, kWidth - text_left - kMargin - 8, max_lines);
    std::vector<s_win_def> defs;
    std::vector<std::string> keep; // texts the definitions point into
    keep.reserve(lines.size() + box.fields.size() + box.buttons.size() + 1);
    auto text_of = [&](const std::string &s) {
        keep.push_back(s);
        return const_cast<char *>(keep.back().c_str());
    };
    int y = kMargin;
    s_win_def first{};
    first.type = W_MODAL;
    first.text = text_of(box.title);
    defs.push_back(first);
    for (const std::string &line : lines) {
        s_win_def d{};
        d.type = WC_TEXT;
        d.rct = s_rct{static_cast<std::int16_t>(y), static_cast<std::int16_t>(text_left),
                      static_cast<std::int16_t>(y + kLineHeight),
                      static_cast<std::int16_t>(kWidth - kMargin)};
        d.text = text_of(line);
        defs.push_back(d);
        y += kLineHeight;
    }
    if (box.icon != Icon::kNone)
        y = std::max(y, kMargin + kIconSize);
    y += kGap;
    for (std::size_t i = 0; i < box.fields.size(); ++i) {
        const Field &f = box.fields[i];
        s_win_def d{};
        d.type = f.type;
        d.id = static_cast<std::int16_t>(kFirstField + i);
        d.rct = s_rct{static_cast<std::int16_t>(y), static_cast<std::int16_t>(text_left),
                      static_cast<std::int16_t>(y + kFieldHeight),
                      static_cast<std::int16_t>(kWidth - kMargin)};
        d.text = text_of(f.text);
        d.ctl_flags = f.checked ? VKO_CTL_CHECKED : 0;
        defs.push_back(d);
        y += kFieldHeight + 4;
    }
    y += kGap;
    const int count = static_cast<int>(box.buttons.size());
    int x = kWidth - kMargin - count * kButtonWidth - (count - 1) * kGap;
    for (int i = 0; i < count; ++i) {
        s_win_def d{};
        d.type = WC_PUSHBUTTON;
        d.id = static_cast<std::int16_t>(kFirstButton + i);
        d.rct = s_rct{static_cast<std::int16_t>(y), static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y + kButtonHeight),
                      static_cast<std::int16_t>(x + kButtonWidth)};
        d.text = text_of(box.buttons[static_cast<std::size_t>(i)]);
        if (i == 0)
            d.ctl_flags |= VKO_CTL_DEFAULT;
        if (box.answers[static_cast<std::size_t>(i)] == box.cancel_answer)
            d.ctl_flags |= VKO_CTL_CANCEL;
        defs.push_back(d);
        x += kButtonWidth + kGap;
    }
    y += kButtonHeight + kMargin;
    // Centred on the screen.
    const int top = std::max(kFrameRoom * 2 / 3, (screen.bottom - y) / 3);
    const int left = std::max(0, (screen.right - kWidth) / 2);
    defs[0].rct = s_rct{static_cast<std::int16_t>(top), static_cast<std::int16_t>(left),
                        static_cast<std::int16_t>(top + y),
                        static_cast<std::int16_t>(left + kWidth)};
    defs.push_back(s_win_def{}); // the end of the list
    WINDOW win = vkok_win_create_def(defs.data(), nullptr, VKO_EVENT_MASK_ALL, box_handler,
                                     reinterpret_cast<intptr_t>(&run));
    if (win == nullptr)
        return run.answer;
    const std::uint64_t order = win->internal->created_order;
    win->internal->fresh_input_only = true;
    win->internal->deliberate_keys_only = box.unprompted;
    if (box_hook().hook != nullptr && app_test_mode())
        box_hook().hook(win, box.kind.c_str(), box_hook().context);
    const vko_win_internal *in = win_internal(win);
    if (in != nullptr && in->created_order == order)
        vkok_win_process_modal(win);
    // A loop that ended without an answer (the program quits, or nothing more can arrive in
    // a test) leaves no dialog behind.
    in = win_internal(win);
    if (in != nullptr && in->created_order == order) {
        win->app_data = 0;
        vkok_vobj_destroy(win);
    }
    return run.answer;
}

} // namespace vkobase::dm

extern "C" void vkov_dm_test_set_box_hook(VKO_DM_BOX_HOOK hook, void *context) noexcept {
    box_hook() = BoxHook{hook, context};
}
