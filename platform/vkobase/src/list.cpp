// List controls: the items and the selection of list boxes, list buttons and list edits, kept
// in the window's list extension slot (made on first use). Every change invalidates the control
// unless its redrawing is suspended; the last resume catches up.
#include "vkobase/list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "ctl_internal.h"
#include "live_registry.h"
#include "vkobase/ctl.h"
#include "vkobase/slist.h"
#include "vkobase/str.h"
#include "vkobase/vobj.h"
#include "window_internal.h"

namespace {

// Per-control list state kept in the window's list extension slot; items and selected stay the
// same length, and selected_count equals the number of set flags.
struct ListData {
    std::vector<std::string> items;
    std::vector<bool> selected;  // one flag per item
    size_t selected_count = 0;   // how many flags are set, so long lists count in no time
    // Nesting count of suspends; while above zero, changes only mark dirty.
    int32_t suspend_depth = 0;
    bool dirty = false;  // changed while suspended
};

// Destructor handed to win_set_ext along with the data.
void free_list_data(void* data) {
    delete static_cast<ListData*>(data);
}

bool is_list_type(e_win_type type) {
    return type == WC_LBOX || type == WC_LISTBUTTON || type == WC_LISTEDIT;
}

ListData* list_data(WINDOW win) {
    // Dead handles and non-list windows yield null, which every exported function treats as
    // failure.
    if (!vkobase::win_is_live(win) || !is_list_type(vkobase::win_effective_type(win))) {
        return nullptr;
    }
    auto* data = static_cast<ListData*>(vkobase::win_get_ext(win, vko_win_internal::kExtList));
    if (data == nullptr) {
        // State is made on first access; if the allocation fails the call answers null and a later
        // call tries again.
        data = new (std::nothrow) ListData{};
        if (data != nullptr) {
            vkobase::win_set_ext(win, vko_win_internal::kExtList, data, free_list_data);
        }
    }
    return data;
}

// Only list boxes may hold several selected items; list buttons and list edits keep at most one.
bool multi_select(WINDOW win) {
    return vkobase::win_effective_type(win) == WC_LBOX;
}

// Every change ends here, so any number of changes while suspended collapse into one redraw at the
// final resume.
void changed(WINDOW win, ListData* data) {
    if (data->suspend_depth > 0) {
        data->dirty = true;
    } else {
        vkobase::win_invalidate(win, nullptr);
    }
}

bool valid_index(const ListData* data, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < data->items.size();
}

void copy_out(const std::string& text, char* buf, int32_t buf_size) {
    // Callers ensure buf_size is at least 1, so the subtraction cannot wrap; longer text is cut,
    // e.g. "Hello" in a 4-byte buffer becomes "Hel".
    const size_t n = std::min(text.size(), static_cast<size_t>(buf_size) - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

// A new string list of the items whose flag passes keep; null when memory runs out.
template <typename Keep>
SLIST list_of(const ListData* data, Keep keep) {
    SLIST list = vkov_slist_create();
    if (list == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < data->items.size(); ++i) {
        // Each item is added with its index as its value; on a failed add the partial list is
        // freed, so the caller gets every kept item or null.
        if (keep(i) && !vkov_slist_add(list, data->items[i].c_str(), static_cast<int32_t>(i))) {
            vkov_slist_destroy(list);
            return nullptr;
        }
    }
    return list;
}

} // namespace

extern "C" {

BOOLEAN vkov_list_add(WINDOW list, int32_t index, const char* text) noexcept {
    ListData* data = list_data(list);
    // Index -1 or an index equal to the count appends; any larger index fails.
    if (data == nullptr || text == nullptr || index < -1 ||
        (index >= 0 && static_cast<size_t>(index) > data->items.size())) {
        return FALSE;
    }
    // The framework also hands over a whole string list in place of the text; the registry
    // tells the two apart without reading a pointer that is not a live list.
    std::vector<std::string> texts;
    try {
        // live_is answers from the registry without dereferencing text, so a plain string is never
        // read as a list.
        if (vkobase::live_is(text, vkobase::LiveKind::Slist)) {
            auto* slist = reinterpret_cast<SLIST>(const_cast<char*>(text));
            for (SLIST_ELT e = vkov_slist_get_first(slist); e != nullptr;
                 e = vkov_slist_get_next(slist, e)) {
                const char* item = vkov_slist_get(slist, e, nullptr);
                // A null element text becomes an empty item, keeping one item per list element.
                texts.emplace_back(item != nullptr ? item : "");
            }
        } else {
            texts.emplace_back(text);
        }
        const auto at = static_cast<std::ptrdiff_t>(index < 0 ? data->items.size()
                                                               : static_cast<size_t>(index));
        // Room grows by doubling: one item at a time must not copy the whole list each time.
        const size_t needed = data->items.size() + texts.size();
        if (data->items.capacity() < needed) {
            // Example: capacity 8 with one new item reserves 16; with 20 new items it reserves 28.
            data->items.reserve(std::max(needed, 2 * data->items.capacity()));
        }
        if (data->selected.capacity() < needed) {
            data->selected.reserve(std::max(needed, 2 * data->selected.capacity()));
        }
        if ((list->flags & VKO_CTL_SORTED) != 0) {
            // A sorted list puts each text where it belongs, whatever the index says.
            for (std::string& text : texts) {
                // upper_bound puts each text after any items that collate equal, so equal texts
                // keep their order of arrival.
                const auto pos =
                    std::upper_bound(data->items.begin(), data->items.end(), text,
                                     [](const std::string& a, const std::string& b) {
                                         return vkov_str_collate(a.c_str(), b.c_str()) < 0;
                                     }) -
                    data->items.begin();
                data->items.insert(data->items.begin() + pos, std::move(text));
                // New items always start unselected, so selected_count needs no change.
                data->selected.insert(data->selected.begin() + pos, false);
            }
            changed(list, data);
            return TRUE;
        }
        // With the room reserved and the texts moved in, nothing below can throw, so the two
        // vectors never differ in length.
        data->items.insert(data->items.begin() + at, std::make_move_iterator(texts.begin()),
                           std::make_move_iterator(texts.end()));
        data->selected.insert(data->selected.begin() + at, texts.size(), false);
    } catch (...) {
        return FALSE;
    }
    changed(list, data);
    return TRUE;
}

BOOLEAN vkok_list_rem(WINDOW list, int32_t index) noexcept {
    ListData* data = list_data(list);
    if (data == nullptr || !valid_index(data, index)) {
        return FALSE;
    }
    data->items.erase(data->items.begin() + index);
    // Only items has shrunk so far, so the flag at index still belongs to the removed item.
    if (data->selected[static_cast<size_t>(index)]) {
        --data->selected_count;
    }
    data->selected.erase(data->selected.begin() + index);
    changed(list, data);
    return TRUE;
}

BOOLEAN vkok_list_clear(WINDOW list) noexcept {
    ListData* data = list_data(list);
    if (data == nullptr) {
        return FALSE;
    }
    data->items.clear();
    data->selected.clear();
    data->selected_count = 0;
    changed(list, data);
    return TRUE;
}

int32_t vkok_list_count_all(WINDOW list) noexcept {
    const ListData* data = list_data(list);
    // -1 tells a non-list apart from an empty list, which answers 0.
    return data == nullptr ? -1 : static_cast<int32_t>(data->items.size());
}

BOOLEAN vkok_list_get_elt(WINDOW list, int32_t index, char* buf, int32_t buf_size) noexcept {
    const ListData* data = list_data(list);
    if (buf == nullptr || buf_size < 1) {
        return FALSE;
    }
    // The buffer is emptied before the checks, so after a failure it holds an empty string.
    buf[0] = '\0';
    if (data == nullptr || !valid_index(data, index)) {
        return FALSE;
    }
    copy_out(data->items[static_cast<size_t>(index)], buf, buf_size);
    return TRUE;
}

SLIST vkok_list_get_all(WINDOW list) noexcept {
    const ListData* data = list_data(list);
    return data == nullptr ? nullptr : list_of(data, [](size_t) { return true; });
}

SLIST vkok_list_get_sel(WINDOW list) noexcept {
    const ListData* data = list_data(list);
    return data == nullptr ? nullptr
                           : list_of(data, [data](size_t i) { return bool(data->selected[i]); });
}

BOOLEAN vkok_list_set_sel(WINDOW list, int32_t index, BOOLEAN select) noexcept {
    ListData* data = list_data(list);
    if (data == nullptr) {
        return FALSE;
    }
    const bool on = select != FALSE;
    if (index == -1) {
        // Selecting everything needs a list that holds several selected items.
        if (on && !multi_select(list)) {
            return FALSE;
        }
        // The fill is skipped when clearing a list with nothing selected; afterwards every flag
        // equals on, so the count is set outright.
        if (on || data->selected_count > 0) {
            std::fill(data->selected.begin(), data->selected.end(), on);
        }
        data->selected_count = on ? data->selected.size() : 0;
        changed(list, data);
        return TRUE;
    }
    if (!valid_index(data, index)) {
        return FALSE;
    }
    // A single-select list drops its selection before taking the new one, so at most one flag
    // stays set.
    if (on && !multi_select(list)) {
        if (data->selected_count > 0) {
            std::fill(data->selected.begin(), data->selected.end(), false);
        }
        data->selected_count = 0;
    }
    // Counting only on an actual change keeps selected_count exact when an item is selected twice.
    if (data->selected[static_cast<size_t>(index)] != on) {
        data->selected[static_cast<size_t>(index)] = on;
        if (on) {
            ++data->selected_count;
        } else {
            --data->selected_count;
        }
    }
    // A list edit shows the chosen item's text as its title.
    if (on && vkobase::win_effective_type(list) == WC_LISTEDIT) {
        vkov_vobj_set_title(list, data->items[static_cast<size_t>(index)].c_str());
    }
    // Only selections are reported; deselecting reaches no one.
    if (on) {
        vkobase::ctl::list_box_selected(list, index);
    }
    changed(list, data);
    return TRUE;
}

BOOLEAN vkok_list_is_sel(WINDOW list, int32_t index) noexcept {
    const ListData* data = list_data(list);
    return data != nullptr && valid_index(data, index) &&
                   data->selected[static_cast<size_t>(index)]
               ? TRUE
               : FALSE;
}

int32_t vkok_list_count_sel(WINDOW list) noexcept {
    const ListData* data = list_data(list);
    if (data == nullptr) {
        return -1;
    }
    return static_cast<int32_t>(data->selected_count);
}

int32_t vkok_list_get_sel_index(WINDOW list) noexcept {
    const ListData* data = list_data(list);
    if (data == nullptr) {
        return -1;
    }
    // The count answers an empty selection without scanning a long list.
    if (data->selected_count == 0) {
        return -1;
    }
    // The lowest selected index; on a list box with several selected, the first of them.
    const auto it = std::find(data->selected.begin(), data->selected.end(), true);
    return it == data->selected.end() ? -1
                                      : static_cast<int32_t>(it - data->selected.begin());
}

BOOLEAN vkok_list_get_first_sel(WINDOW list, char* buf, int32_t buf_size) noexcept {
    if (buf == nullptr || buf_size < 1) {
        return FALSE;
    }
    buf[0] = '\0';
    // Failure of either step leaves buf empty, as set just above.
    const int32_t index = vkok_list_get_sel_index(list);
    return index < 0 ? FALSE : vkok_list_get_elt(list, index, buf, buf_size);
}

void vkok_list_suspend(WINDOW list) noexcept {
    ListData* data = list_data(list);
    if (data != nullptr) {
        // Suspends nest: two suspends need two resumes before anything redraws.
        ++data->suspend_depth;
    }
}

void vkok_list_resume(WINDOW list) noexcept {
    ListData* data = list_data(list);
    // An unmatched resume does nothing, so the depth never goes below zero.
    if (data == nullptr || data->suspend_depth == 0) {
        return;
    }
    // Only the outermost resume redraws, and only when something changed meanwhile.
    if (--data->suspend_depth == 0 && data->dirty) {
        data->dirty = false;
        vkobase::win_invalidate(list, nullptr);
    }
}

} // extern "C"
