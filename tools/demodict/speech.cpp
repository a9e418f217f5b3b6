// speech.cpp: running espeak-ng and converting its sound to the period's WAV format.
#include "tools/demodict/speech.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "tools/dictwriter/parallel.h"

namespace demodict {
namespace {

// An espeak-ng run takes at most kChunkWords words, and at least kFewestChunkWords where
// there are that many: its start costs about as much as a few dozen words.
constexpr std::size_t kChunkWords = 2000;
constexpr std::size_t kFewestChunkWords = 100;
constexpr std::uint32_t kPeriodRate = 11025;
constexpr int kSilence = 2;  // 8-bit samples this close to the middle count as silence

std::string quoted(const std::string& path)
{
    std::string out = "'";
    for (const char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}


bool write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string speakable(std::string word)
{
    for (char& c : word) {
        if (c == '_' || c == '.' || c == '!' || c == '?' || c == ';' || c == ':' || c == ',')
            c = ' ';
    }
    if (word.find_first_not_of(' ') == std::string::npos)
        return "x";
    return word;
}

std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

// espeak-ng makes the sound of every word even when it is told to keep quiet, and that sound
// takes most of its time: at its fastest rate without time-stretching (449 words a minute;
// from 450 on it stretches the sound again, which costs more) and its highest pitch (fewer
// harmonics a sample) the sound is the shortest and cheapest to make. Rate and pitch change
// the sound alone, never the phonemes written.
std::string ipa_command(const std::string& file, const std::string& voice)
{
    return "espeak-ng -q --ipa -l 300 -s 449 -p 99 -v " + quoted(voice) + " -f " + quoted(file) +
           " 2>/dev/null";
}

struct IpaJob {
    const std::vector<std::string>* words;
    std::vector<std::string>* ipa;
    std::string work_dir;
    std::string voice;
    std::atomic<bool> failed{false};
    const std::function<void(std::size_t, std::size_t)>* progress = nullptr;
    std::mutex progress_lock;
    std::size_t words_done = 0;
    std::size_t words_in_all = 0;
    std::size_t chunk_words = kChunkWords;
    int kept_fd = -1; // the kept file, appended to after each chunk
};

// A word or its IPA holding a field's or a line's end is not kept: it is run again.
bool keepable(const std::string& text)
{
    return text.find_first_of("\t\n") == std::string::npos;
}

// The kept file's IPA of words for voice into ipa; *left gets the numbers of the words it
// does not hold. Only whole lines count: the last may have been cut short by a kill. Answers
// the bytes of the whole lines.
std::size_t read_kept(const std::string& kept, const std::string& voice,
                      const std::vector<std::string>& words, std::vector<std::string>* ipa,
                      std::vector<std::size_t>* left)
{
    std::unordered_map<std::string, std::string> known;
    std::ifstream in(kept, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::size_t tab = text.find('\t', at);
        const std::size_t second = tab < end ? text.find('\t', tab + 1) : std::string::npos;
        if (second >= end || text.compare(at, tab - at, voice) != 0)
            continue;
        known[text.substr(tab + 1, second - tab - 1)] = text.substr(second + 1, end - second - 1);
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto found = known.find(words[i]);
        if (found != known.end())
            (*ipa)[i] = found->second;
        else
            left->push_back(i);
    }
    const std::size_t whole = text.rfind('\n');
    return whole == std::string::npos ? 0 : whole + 1;
}

// Appends the chunk's results to the kept file in one write, so that a kill leaves at most
// its last line cut short.
void keep_chunk(const IpaJob& job, std::size_t first, std::size_t end)
{
    if (job.kept_fd < 0)
        return;
    std::string lines;
    for (std::size_t i = first; i < end; ++i) {
        const std::string& word = (*job.words)[i];
        const std::string& ipa = (*job.ipa)[i];
        if (keepable(word) && keepable(ipa))
            lines += job.voice + '\t' + word + '\t' + ipa + '\n';
    }
    for (std::size_t at = 0; at < lines.size();) {
        const ssize_t n = write(job.kept_fd, lines.data() + at, lines.size() - at);
        if (n <= 0)
            return; // not kept: those words are run again next time
        at += static_cast<std::size_t>(n);
    }
}

// The IPA of the words [first, end) into job's list, through file: one espeak-ng run for the
// range. When its output has not one line a word (a word that espeak-ng splits into two
// clauses, or reads as nothing), each half is run again, down to a single word, whose lines
// are joined: a word that does so costs a few runs, not one run for every word of its chunk.
bool speak_range(IpaJob* job, std::size_t first, std::size_t end, const std::string& file)
{
    std::string text;
    for (std::size_t i = first; i < end; ++i)
        text += speakable((*job->words)[i]) + "\n";
    std::string output;
    if (!write_text(file, text) || !capture(ipa_command(file, job->voice), &output))
        return false;
    const std::vector<std::string> lines = split_lines(output);
    if (end - first == 1) {
        std::string joined;
        for (const std::string& line : lines)
            joined += (joined.empty() ? "" : " ") + line;
        (*job->ipa)[first] = joined;
        return true;
    }
    if (lines.size() != end - first) {
        const std::size_t middle = first + (end - first) / 2;
        return speak_range(job, first, middle, file) && speak_range(job, middle, end, file);
    }
    for (std::size_t i = first; i < end; ++i)
        (*job->ipa)[i] = lines[i - first];
    return true;
}

void ipa_chunk(std::size_t chunk, void* context)
{
    auto* job = static_cast<IpaJob*>(context);
    const std::size_t first = chunk * job->chunk_words;
    const std::size_t end = std::min(first + job->chunk_words, job->words->size());
    const std::string file = job->work_dir + "/ipa" + std::to_string(chunk) + ".txt";
    const bool spoken = speak_range(job, first, end, file);
    std::remove(file.c_str());
    if (!spoken) {
        job->failed = true;
        return;
    }
    const std::lock_guard<std::mutex> hold(job->progress_lock);
    keep_chunk(*job, first, end);
    job->words_done += end - first;
    if (job->progress != nullptr && *job->progress)
        (*job->progress)(job->words_done, job->words_in_all);
}

std::uint32_t read_le(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

void put_le(std::string* out, std::uint32_t value, int width)
{
    for (int k = 0; k < width; ++k)
        out->push_back(static_cast<char>((value >> (8 * k)) & 0xFF));
}

} // namespace

// The standard output of command, or false when it could not be run or failed.
bool capture(const std::string& command, std::string* output)
{
    output->clear();
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, got);
    return pclose(pipe) == 0;
}

bool ipa_for_words(const std::vector<std::string>& words, const std::string& work_dir,
                   std::vector<std::string>* ipa, std::string* error, const std::string& voice,
                   const std::function<void(std::size_t, std::size_t)>& progress,
                   const std::string& kept)
{
    ipa->assign(words.size(), std::string());
    std::vector<std::size_t> left;
    bool keep = !kept.empty();
    if (keep) {
        // A line cut short goes, so that the lines appended now start lines of their own.
        const std::size_t whole = read_kept(kept, voice, words, ipa, &left);
        keep = truncate(kept.c_str(), static_cast<off_t>(whole)) == 0 || errno == ENOENT;
    } else {
        left.resize(words.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            left[i] = i;
    }
    std::vector<std::string> pending;
    pending.reserve(left.size());
    for (const std::size_t i : left)
        pending.push_back(words[i]);
    std::vector<std::string> pending_ipa(pending.size());
    IpaJob job;
    job.words = &pending;
    job.ipa = &pending_ipa;
    job.work_dir = work_dir;
    job.voice = voice;
    job.progress = &progress;
    job.words_done = words.size() - pending.size();
    job.words_in_all = words.size();
    if (keep && !pending.empty())
        job.kept_fd = ::open(kept.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A few thousand words are shared out over every core rather than left to the first
    // few chunks of kChunkWords.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    job.chunk_words =
        std::clamp((pending.size() + cores - 1) / cores, kFewestChunkWords, kChunkWords);
    const std::size_t chunks = (pending.size() + job.chunk_words - 1) / job.chunk_words;
    dictwriter::run_parallel(chunks, ipa_chunk, &job);
    if (job.kept_fd >= 0)
        close(job.kept_fd);
    for (std::size_t k = 0; k < left.size(); ++k)
        (*ipa)[left[k]] = std::move(pending_ipa[k]);
    if (job.failed) {
        *error = "espeak-ng could not be run (is the package espeak-ng installed?)";
        return false;
    }
    return true;
}

std::string spoken_word(const std::string& word, const std::string& work_dir, int slot)
{
    const std::string file = work_dir + "/say" + std::to_string(slot) + ".txt";
    std::string wav;
    if (!write_text(file, speakable(word) + "\n") ||
        !capture("espeak-ng -v en-us --stdout -f " + quoted(file) + " 2>/dev/null", &wav))
        return {};
    std::remove(file.c_str());
    return to_period_wav(wav);
}

std::string to_period_wav(const std::string& wav)
{
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
        return {};
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
    std::size_t data_at = 0;
    std::size_t data_bytes = 0;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        const std::string id = wav.substr(at, 4);
        const std::size_t size = read_le(wav, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            if (read_le(wav, body, 2) != 1)
                return {};  // not PCM
            channels = read_le(wav, body + 2, 2);
            rate = read_le(wav, body + 4, 4);
            bits = read_le(wav, body + 14, 2);
        } else if (id == "data") {
            data_at = body;
            // A stream written to a pipe cannot go back to fill in its length.
            data_bytes = std::min(size, wav.size() - body);
            break;
        }
        if (size > wav.size() - body)
            return {};
        at = body + size + (size & 1);
    }
    if (data_at == 0 || channels == 0 || rate == 0 || (bits != 8 && bits != 16))
        return {};
    const std::size_t frame = channels * (bits / 8);
    const std::size_t frames = data_bytes / frame;
    // Each output sample is the mean of the input samples (all channels) that fall in
    // its period.
    std::string samples;
    const double step = static_cast<double>(rate) / kPeriodRate;
    for (double start = 0; static_cast<std::size_t>(start) < frames; start += step) {
        const auto from = static_cast<std::size_t>(start);
        const std::size_t to =
            std::max(from + 1, std::min(frames, static_cast<std::size_t>(start + step)));
        long sum = 0;
        long count = 0;
        for (std::size_t f = from; f < to; ++f) {
            for (std::uint32_t c = 0; c < channels; ++c) {
                const std::size_t at = data_at + f * frame + c * (bits / 8);
                sum += bits == 8
                           ? (static_cast<long>(static_cast<unsigned char>(wav[at])) - 128) * 256
                           : static_cast<long>(static_cast<std::int16_t>(read_le(wav, at, 2)));
                ++count;
            }
        }
        const long mean = sum / count;
        samples.push_back(static_cast<char>(std::clamp(mean / 256 + 128, 0L, 255L)));
    }
    const auto loud = [](char s) {
        return std::abs(static_cast<unsigned char>(s) - 128) > kSilence;
    };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    if (first >= last)
        return {};
    const std::string sound(first, last);
    const std::size_t pad = sound.size() & 1;  // chunks are padded to an even length
    std::string out = "RIFF";
    put_le(&out, static_cast<std::uint32_t>(36 + sound.size() + pad), 4);
    out += "WAVEfmt ";
    put_le(&out, 16, 4);
    put_le(&out, 1, 2);              // PCM
    put_le(&out, 1, 2);              // mono
    put_le(&out, kPeriodRate, 4);
    put_le(&out, kPeriodRate, 4);    // bytes a second
    put_le(&out, 1, 2);              // bytes a frame
    put_le(&out, 8, 2);
    out += "data";
    put_le(&out, static_cast<std::uint32_t>(sound.size()), 4);
    out += sound;
    if (pad != 0)
        out.push_back(static_cast<char>(128));
    return out;
}

} // namespace demodict
