// dialog_keys.h: the keys that close the program's own windows, Escape (cancel) and Return
// (the focused button or the default), as typed characters rather than virtual keys.
#pragma once
#include "frm/runtime/cnav.h"

inline bool IsEscape(const FRM_CKey& key)
{
    return !key.IsVirtualKey() && key.GetChar() == 27;
}
inline bool IsReturn(const FRM_CKey& key)
{
    return !key.IsVirtualKey() && key.GetChar() == 13;
}
