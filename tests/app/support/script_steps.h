// script_steps.h: what a scripted run on the desktop keeps from one step to the next. The script
// takes one step per timer tick: a step waits for what it checks (patience bounds the wait),
// makes its action (a click, keys, a resize), and the next step waits until that action has been
// taken in before it looks at what the action did.
#pragma once

#include <string>

#include <unistd.h>

#include "../../platform/vkobase/test_deadline.h"
#include "../../platform/vkobase/xvfb_test_support.h"
#include "../shell/action_taken_in.h"
#include "../shell/scripted_app.h"

namespace tavlintest {

struct ScriptSteps {
    std::string log;
    bool wm = false;
    Display* probe = nullptr;        // asks the server as another client
    int step = 0;
    vkotest::StepClock clock;        // a step that waits too long stops the run
    vkotest::Deadline patience{120}; // for what the step's check looks for
    vkotest::ActionTakenIn takenIn;  // the wait after each action of the script
    bool acted = false;              // the step made its action (a click it may make again)

    void Log(const std::string& line) { vkotest::append_line(log, line); }

    // The next step, whose waits start afresh.
    void Next(int to)
    {
        step = to;
        patience = vkotest::Deadline(120);
        takenIn.restart();
        acted = false;
    }

    // Whether a check may wait another tick for what it looks for: a generous deadline
    // (scaled), for a busy machine.
    bool Patient() const { return !patience.passed(); }

    // Whether what the script did last has been taken in: the window manager, when there is
    // one, has handled it, and the program has read what the server sent it since, handled it
    // and drawn its updates.
    bool TakenIn() { return takenIn(wm, probe); }

    // Whether the step has waited too long for what it checks; says so in the log once, and
    // the caller ends the run.
    bool Stalled()
    {
        if (!clock.stalled(step))
            return false;
        Log("stalled at step " + std::to_string(step));
        return true;
    }

    // The step has just made its action: TakenIn waits for it afresh.
    void Acted()
    {
        acted = true;
        takenIn.restart();
    }
};

// Runs TavlinCD in this (forked) process on display, in folder, with handler taking the script's
// timer ticks, while steps.probe asks the server as another client; then ends the process.
[[noreturn]] inline void RunScriptedProgram(const std::string& display, const std::string& folder,
                                            ScriptSteps& steps, VKO_EVENT_HANDLER handler)
{
    setenv("DISPLAY", display.c_str(), 1);
    if (chdir(folder.c_str()) != 0)
        _exit(2);
    steps.probe = XOpenDisplay(nullptr);
    {
        vkotest::ScriptedApp application(handler);
        char name[] = "TavlinCD";
        char* argv[] = {name, nullptr};
        application.Go(1, argv, 1, 0, "TavlinCD", "TavlinCD", "Dorvane-Kestle");
    }
    XCloseDisplay(steps.probe);
    _exit(0);
}

}  // namespace tavlintest
