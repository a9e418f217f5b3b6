// task_window.h: where the windows shown before any reference document (the splash, the
// conversion at start-up) belong: to the task window's document, on the screen.
#pragma once

#include "vkobase/types.h"

class FRM_CDocument;

// The task window's document; null before the framework has made the task window.
FRM_CDocument* TaskDocument();
// The screen's window, the parent of top-level windows.
WINDOW ScreenWindow();
// The screen the user sees, in the screen window's coordinates: the display's size where it
// is known, which may be larger than the toolkit's screen, else the toolkit's.
s_rct SeenScreen();
