// one_program.h: one TavlinCD per working folder. The program that runs in a folder holds an
// flock on ".tavlincd.lock" there for its whole life, so that two processes never write the
// folder's files, and listens on the socket ".tavlincd.socket" beside it. A later start in the
// same folder hands its request to that program (bring its window forward, or open a new main
// window with a word looked up) and ends. The lock goes with the process however it ends: a
// program that was killed leaves a socket file that nobody answers on, which the next start
// replaces.
//
// The program listens once it is started (its first main window up); until then, and once it
// ends, a later start waits for it to listen or for the lock to come free. The exchange on
// the socket: the later start sends "TavlinCD\nshow\n", "TavlinCD\nselection\n" (look up
// what the user selected, beside the pointer), or "TavlinCD\nlook\n" and the word, and closes
// its side; the program answers "ok\n" when it takes the request, or closes
// without a word when it is ending (the later start then waits for the lock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vkobase/types.h"

namespace one_program {

// How long a later start waits: for the program in its folder to answer once it has called it
// (a program that does not answer by then hangs), and in all for it to listen (it may be
// starting, or ending) or to let the folder go.
struct Patience {
    int answerMs = 5000;
    int listenMs = 60000;
};

enum class Claim {
    kOwner,      // this process runs in the folder; later starts hand over to it
    kHandedOver, // the program that runs in the folder took the request
    kNoAnswer,   // a program holds the folder but did not answer in time
    kUnguarded,  // the folder holds no lock (read-only, or without locks): the program runs
                 // alone as before, with no hand-over
};

// A later start's request: its word, empty when it only brings the window forward; or the
// look-up of what the user selected (the word then empty).
struct LaterStart {
    std::string word;
    bool selection = false;
};

// Claims the current folder for this process, or hands the request over to the program that
// holds it. kNoAnswer and kUnguarded put what happened in *why.
Claim ClaimFolder(const LaterStart& request, const Patience& patience, std::string* why);
inline Claim ClaimFolder(const std::string& word, const Patience& patience, std::string* why)
{
    return ClaimFolder(LaterStart{word, false}, patience, why);
}

// The owner's side, from its event loop, once it is started: later starts are answered from
// now on; the task window gets an E_USER event with id kLaterStartEvent when one calls
// (nothing when the folder was not claimed).
inline constexpr std::int32_t kLaterStartEvent = 0x544C4353; // "TLCS"
void Listen(WINDOW task);
// The requests of the later starts that have called, each answered: taken when accepting,
// else refused (the program is ending). Watches for the next ones.
std::vector<LaterStart> TakeLaterStarts(bool accepting);
// No more later starts are answered (the program ends): the socket goes; the lock stays
// until the process ends.
void StopListening();

// Whether a dialog of the program runs its modal loop (a box, the spelling help): later
// starts wait until it is answered.
bool DialogWaits();

// Brings one of the program's windows forward over other programs' windows, for a later
// start.
void BringForward(WINDOW window);

// Lets the folder go as at the process's end: the socket and the lock (tests).
void ReleaseForTests();

} // namespace one_program
