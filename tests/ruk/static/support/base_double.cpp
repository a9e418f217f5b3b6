// base_double.cpp: the recording double's state and built-in behaviours, and the generated
// functions: one per row of the base library's tables, the text-edit engine's table and the
// layer's list of base operations still missing from the base library.
#include "base_double.h"

#include "vkobase/app_host.h"

#include <cstring>
#include <utility>
#include <type_traits>

namespace base_double {
namespace {

// The frame's own traffic, left out of Forwarded().
bool is_frame_traffic(const std::string& name) {
    // Names left out of Forwarded: the error-frame mark and unmark, the report dispatch, the
    // proc-update query, and any name that contains "_is_valid". TakeForwarded and LastCall still
    // see these calls.
    return name == "vkov_errfrm_mark_API" || name == "vkov_errfrm_unmark_API" ||
           name == "vkov_errmsg_dispatch" || name == "vkov_app_proc_update" ||
           name.find("_is_valid") != std::string::npos;
}

// Turns one argument into an Arg. Pointers keep their address in value. A const char* also keeps a
// copy of its text, and a rectangle pointer keeps a copy of the s_rct as it was at the call, so
// later writes through the pointer leave the record unchanged. Reals go to real, and integers and
// enums go to value. Any other type leaves a default Arg.
template <class T> Arg to_arg(T value) {
    Arg arg;
    using U = std::remove_cv_t<T>;
    // Only an exact const char* gets its text copied. A plain char* falls through to the pointer
    // branch and records its address only.
    if constexpr (std::is_same_v<U, const char*>) {
        arg.value = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value));
        if (value != nullptr) {
            arg.has_text = true;
            arg.text = value;
        }
    } else if constexpr (std::is_same_v<U, s_rct*> || std::is_same_v<U, const s_rct*>) {
        arg.value = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value));
        if (value != nullptr) {
            arg.has_rect = true;
            arg.rect = *value;
        }
    } else if constexpr (std::is_pointer_v<U>) {
        arg.value = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value));
    } else if constexpr (std::is_floating_point_v<U>) {
        arg.real = static_cast<double>(value);
        arg.is_real = true;
    } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
        arg.value = static_cast<std::int64_t>(value);
    }
    return arg;
}

// Records the call, then turns the Answer into Ret. A void function returns nothing. An unset
// Answer gets the row's neutral value. Pointers are rebuilt from value, reals from real, and
// integers and enums from value. Any other return type always gets the neutral value.
template <class Ret, class Neutral, class... A>
Ret answer(const char* name, Neutral neutral, A... args) noexcept {
    // A braced list evaluates its elements left to right, so the args come out in parameter order.
    Call call{name, {to_arg(args)...}};
    const Answer given = BaseDouble::get().Record(std::move(call));
    if constexpr (std::is_void_v<Ret>) {
        return;
    } else {
        // With no responder and no SetResult for this name, Record gives an unset Answer, and the
        // table row's neutral value is returned.
        if (!given.set)
            return neutral();
        if constexpr (std::is_pointer_v<Ret>)
            return reinterpret_cast<Ret>(static_cast<std::uintptr_t>(given.value));
        else if constexpr (std::is_floating_point_v<Ret>)
            return static_cast<Ret>(given.real);
        else if constexpr (std::is_integral_v<Ret> || std::is_enum_v<Ret>)
            return static_cast<Ret>(given.value);
        else
            return neutral();
    }
}

// Builds a set Answer holding 1 for true and 0 for false.
Answer yes(bool value) { return Answer{true, value ? 1 : 0, 0.0}; }

// Reads the caller's own pointer from the recorded address rather than the copied rect, so a
// responder can read and write the caller's rectangle.
s_rct* rect_arg(const Call& call, std::size_t index) {
    return reinterpret_cast<s_rct*>(static_cast<std::uintptr_t>(call.args[index].value));
}

// Swaps so that top <= bottom and left <= right. For example, top 10 and bottom 0 become top 0 and
// bottom 10. Equal edges are left as they are.
void order(s_rct& rct) {
    if (rct.top > rct.bottom)
        std::swap(rct.top, rct.bottom);
    if (rct.left > rct.right)
        std::swap(rct.left, rct.right);
}

} // namespace

// One instance is shared by every generated function and every test. Its state lasts from test to
// test until Reset.
BaseDouble& BaseDouble::get() {
    static BaseDouble instance;
    return instance;
}

// Also drops results, responders, live handles and window records, then puts the built-in
// responders back. A WINDOW from an earlier MakeWindow no longer points to a kept record after
// this.
void BaseDouble::Reset() {
    itsCalls.clear();
    itsReports.clear();
    itsMarked.clear();
    itsResults.clear();
    itsResponders.clear();
    itsLive.clear();
    itsWindows.clear();
    itsDepth = 0;
    itsUnderflow = false;
    itsProcUpdate = false;
    itsUpdateInProgress = false;
    InstallBuiltins();
}

// Keeps the configuration (results, responders, live handles, windows and the frame depth) and
// drops only the three logs.
void BaseDouble::ClearLog() {
    itsCalls.clear();
    itsReports.clear();
    itsMarked.clear();
}

void BaseDouble::InstallBuiltins() {
    // Each mark raises the depth and keeps the frame name from the first argument.
    itsResponders["vkov_errfrm_mark_API"] = [this](const Call& call) {
        ++itsDepth;
        itsMarked.push_back(call.args[0].text);
        return Answer{};
    };
    // An unmark at depth 0 sets the underflow flag instead of taking the depth below zero.
    itsResponders["vkov_errfrm_unmark_API"] = [this](const Call&) {
        if (itsDepth == 0)
            itsUnderflow = true;
        else
            --itsDepth;
        return Answer{};
    };
    // Builds a Report from the five dispatch arguments. The third becomes the code that
    // TakeLastReportCode returns.
    itsResponders["vkov_errmsg_dispatch"] = [this](const Call& call) {
        itsReports.push_back(Report{
            reinterpret_cast<WINDOW>(static_cast<std::uintptr_t>(call.args[0].value)),
            static_cast<std::int32_t>(call.args[1].value),
            static_cast<std::uint32_t>(call.args[2].value), call.args[3].text,
            static_cast<std::int32_t>(call.args[4].value)});
        return Answer{};
    };
    // Both answers follow flags that Reset sets to false.
    itsResponders["vkov_app_proc_update"] = [this](const Call&) { return yes(itsProcUpdate); };
    itsResponders["vkov_app_is_update_in_progress"] = [this](const Call&) {
        return yes(itsUpdateInProgress);
    };
    // Each predicate answers true only for a non-zero handle that SetLive registered under that
    // same name. For example, SetLive("vkov_image_is_valid", p) makes the image check pass for p,
    // but vkov_vobj_is_valid still fails for p.
    for (const char* predicate :
         {"vkov_vobj_is_valid", "vkov_font_is_valid", "vkov_palet_is_valid", "vkok_pict_is_valid",
          "vkov_image_is_valid", "vkov_slist_is_valid", "vkok_print_is_valid",
          "vkov_cxo_is_valid", "vkov_tx_is_valid", "vkov_help_is_valid_info"}) {
        const std::string key = predicate;
        // The key is captured as a std::string because the literal pointer in the loop variable is
        // not what itsLive is keyed by. operator[] creates an empty set the first time a predicate
        // is queried.
        itsResponders[key] = [this, key](const Call& call) {
            const auto handle = static_cast<std::uintptr_t>(call.args[0].value);
            return yes(handle != 0 && itsLive[key].count(handle) != 0);
        };
    }
    // Null, zero height or zero width counts as empty. An inverted rectangle with non-zero extent
    // does not count as empty.
    itsResponders["vkov_rect_is_empty"] = [](const Call& call) {
        const s_rct* rct = rect_arg(call, 0);
        return yes(rct == nullptr || rct->top == rct->bottom || rct->left == rct->right);
    };
    // Copies the first rectangle into the second and orders the copy, leaving the source
    // unchanged. It answers the destination's address, or 0 if either pointer is null.
    itsResponders["vkov_rect_repair_ptr"] = [](const Call& call) {
        s_rct* repaired = rect_arg(call, 1);
        if (repaired == nullptr || rect_arg(call, 0) == nullptr)
            return Answer{true, 0, 0.0};
        *repaired = *rect_arg(call, 0);
        order(*repaired);
        return Answer{true, call.args[1].value, 0.0};
    };
    // Orders the rectangle in place and answers true only when that changed its bytes. A null
    // pointer answers false.
    itsResponders["vkov_rect_repair"] = [](const Call& call) {
        s_rct* rct = rect_arg(call, 0);
        if (rct == nullptr)
            return yes(false);
        const s_rct before = *rct;
        order(*rct);
        return yes(std::memcmp(&before, rct, sizeof before) != 0);
    };
    // Answers the length of the recorded text copy. A null argument has no text, so it answers 0.
    itsResponders["vkov_str_get_byte_count"] = [](const Call& call) {
        return Answer{true, static_cast<std::int64_t>(call.args[0].text.size()), 0.0};
    };
    // Writes the recorded text plus its terminator through the raw destination pointer, so the
    // destination needs room for size + 1 bytes. It answers the destination's address, or 0 for
    // null.
    itsResponders["vkov_str_copy"] = [](const Call& call) {
        char* dst = reinterpret_cast<char*>(static_cast<std::uintptr_t>(call.args[0].value));
        if (dst == nullptr)
            return Answer{true, 0, 0.0};
        std::memcpy(dst, call.args[1].text.c_str(), call.args[1].text.size() + 1);
        return Answer{true, call.args[0].value, 0.0};
    };
}

// Each predicate has its own set of live handles. Erasing a handle that was never added does
// nothing.
void BaseDouble::SetLive(const std::string& predicate, std::uintptr_t handle, bool live) {
    if (live)
        itsLive[predicate].insert(handle);
    else
        itsLive[predicate].erase(handle);
}

void BaseDouble::SetLive(const std::string& predicate, const void* handle, bool live) {
    SetLive(predicate, reinterpret_cast<std::uintptr_t>(handle), live);
}

// A live window gets the signature and is registered for vkov_vobj_is_valid. A dead one has
// signature 0 and stays unregistered, so both the signature test and the predicate reject it. The
// handle is the record's own address.
WINDOW BaseDouble::MakeWindow(std::uint32_t flags, e_win_type type, bool live) {
    s_win& record = itsWindows.emplace_back();
    record.signature = live ? VKO_WIN_SIGNATURE : 0;
    record.flags = flags;
    record.type = type;
    if (live)
        SetLive("vkov_vobj_is_valid", &record);
    return &record;
}

// Record asks responders before fixed results, so the responder of the same name, built-in or not,
// is removed here or it would shadow this value.
void BaseDouble::SetResult(const std::string& name, std::int64_t value) {
    itsResponders.erase(name);
    itsResults[name] = Answer{true, value, 0.0};
}

void BaseDouble::SetResultPtr(const std::string& name, const void* ptr) {
    SetResult(name, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(ptr)));
}

// The real is stored in the real field with value 0, so only a floating-point return type sees it.
void BaseDouble::SetResultReal(const std::string& name, double value) {
    itsResponders.erase(name);
    itsResults[name] = Answer{true, 0, value};
}

// Removes any fixed result so that each name has at most one source of answers.
void BaseDouble::SetResponder(const std::string& name, Responder responder) {
    itsResults.erase(name);
    itsResponders[name] = std::move(responder);
}

// The call is logged before it is answered, so it is recorded even when a responder or result
// exists. Without either, the caller gets an unset Answer and falls back to the neutral value.
Answer BaseDouble::Record(Call call) {
    itsCalls.push_back(call);
    const auto responder = itsResponders.find(call.name);
    if (responder != itsResponders.end())
        return responder->second(call);
    const auto result = itsResults.find(call.name);
    return result != itsResults.end() ? result->second : Answer{};
}

bool BaseDouble::Forwarded(const std::string& name) const {
    return !is_frame_traffic(name) && LastCall(name) != nullptr;
}

// Removes every recorded call of that name, not just the last, so the next case in a loop starts
// from none. The frame-traffic filter is not applied here.
bool BaseDouble::TakeForwarded(const std::string& name) {
    const bool found = LastCall(name) != nullptr;
    std::erase_if(itsCalls, [&](const Call& call) { return call.name == name; });
    return found;
}

// Searches newest first. The pointer points into the log, so clearing or erasing the log
// invalidates it.
const Call* BaseDouble::LastCall(const std::string& name) const {
    for (auto it = itsCalls.rbegin(); it != itsCalls.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

// Returns the newest report's code, or 0 when there is none, and clears all reports. Each check
// therefore sees only the reports made since the last take.
std::uint32_t BaseDouble::TakeLastReportCode() {
    const std::uint32_t code = itsReports.empty() ? 0 : itsReports.back().code;
    itsReports.clear();
    return code;
}

const Report* BaseDouble::LastReport() const {
    return itsReports.empty() ? nullptr : &itsReports.back();
}

} // namespace base_double

// The dialog family is declared without noexcept (a fatal exit throws in the base library's
// test mode); every other family is noexcept.
#define VKO_DOUBLE_NOEXCEPT noexcept
// Adds a comma before the arguments only when there are any, so a row with no parameters passes
// just the name and the neutral lambda.
#define VKO_DOUBLE_TAIL(...) __VA_OPT__(, ) __VA_ARGS__
// Each table row becomes a C-linkage definition with the row's own signature. The neutral
// expression sits in a lambda, so it is evaluated only when no answer was set.
#define VKOBASE_FN_DOUBLE(ret, name, params, args, neutral)                                      \
    extern "C" ret name params VKO_DOUBLE_NOEXCEPT {                                              \
        return ::base_double::answer<ret>(                                                        \
            #name, []() -> ret { return neutral; } VKO_DOUBLE_TAIL args);                         \
    }

#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/errfrm.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/errmsg.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/vobj.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/app.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/win.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/scr.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/cxo.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/timer.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/rect.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/color.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/dlist.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/dwin.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/font.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/fmap.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/image.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/pict.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/pmap.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/palet.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/pattern.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/print.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/res.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/ctl.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/list.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/menu.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/notebk.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/sbar.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/str.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/slist.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/mem.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/gmem.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/static.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/fsys.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/iostr.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/cb.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/app_host.def"
#undef VKO_DOUBLE_NOEXCEPT
#define VKO_DOUBLE_NOEXCEPT
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkobase/dm.def"
#undef VKO_DOUBLE_NOEXCEPT
// Puts noexcept back for the text-edit and help tables that follow the dialog family.
#define VKO_DOUBLE_NOEXCEPT noexcept
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkotext/tx.def"
#define VKOBASE_FN VKOBASE_FN_DOUBLE
#include "vkohelp/help.def"
