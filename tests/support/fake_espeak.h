// fake_espeak.h: a stand-in for espeak-ng for the converter's tests, put first on the PATH.
// It offers one voice, English, and reads each word of a file as "ipa-WORD", logging the
// words it was asked for to $FAKE_LOG, one run at a time. Steered by the environment:
// - FAKE_FAIL set: every run fails;
// - FAKE_STOP_AFTER=N: once N words are logged, a run marks $FAKE_DIR/blocked and waits,
//   asked for nothing, until $FAKE_DIR/released is there, then fails (0: the first run);
// - FAKE_HOLD set: each run marks $FAKE_DIR/blocked and waits so as well, then answers.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

inline constexpr char kFakeEspeak[] = R"sh(#!/bin/sh
for a; do
    case $a in --voices=*)
        printf 'Pty Language Age/Gender VoiceName File Other\n 2 en-us --/M English gmw/en\n'
        exit 0;;
    esac
done
file=
while [ $# -gt 0 ]; do [ "$1" = -f ] && file=$2; shift; done
[ -n "$file" ] || exit 0
[ -z "${FAKE_FAIL:-}" ] || exit 1
exec 9>>"$FAKE_DIR/lock"
flock 9
asked=$(cat "$FAKE_LOG" 2>/dev/null | wc -l)
if [ -n "${FAKE_STOP_AFTER:-}" ] && [ "$asked" -ge "$FAKE_STOP_AFTER" ]; then
    touch "$FAKE_DIR/blocked"
    until [ -e "$FAKE_DIR/released" ]; do sleep 0.05; done
    exit 1
fi
if [ -n "${FAKE_HOLD:-}" ]; then
    touch "$FAKE_DIR/blocked"
    until [ -e "$FAKE_DIR/released" ]; do sleep 0.05; done
fi
cat "$file" >> "$FAKE_LOG"
sed 's/^/ipa-/' "$file"
)sh";

// Writes the stand-in as bin_dir/espeak-ng, which only its owner may run; false when it
// cannot be written.
inline bool install_fake_espeak(const std::string& bin_dir)
{
    std::error_code error;
    std::filesystem::create_directories(bin_dir, error);
    {
        std::ofstream out(bin_dir + "/espeak-ng");
        if (!(out << kFakeEspeak))
            return false;
    }
    std::filesystem::permissions(bin_dir + "/espeak-ng", std::filesystem::perms::owner_all,
                                 error);
    return !error;
}

} // namespace test_support
