// Tests of the converter's text arena: texts read back whole however their chunks are given
// back and their live texts moved, and the arena shrinking as the entries are written.
#include "tools/dictimport/text_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Text {
    std::string display;
    std::vector<std::string> references;
    std::string references_read; // as the arena gives them: '\n' after each
    int readers = 0;
};

// Texts of varied sizes: mostly a few hundred bytes, some empty, one past a chunk.
std::vector<Text> texts_of(std::size_t count, std::mt19937& random)
{
    std::vector<Text> texts(count);
    for (std::size_t i = 0; i < count; ++i) {
        Text& text = texts[i];
        const std::size_t bytes = i == count / 3 ? (std::size_t{3} << 19)
                                  : i % 97 == 0  ? 0
                                                 : 100 + random() % 1500;
        for (std::size_t k = 0; text.display.size() < bytes; ++k)
            text.display += "text " + std::to_string(i) + " word " + std::to_string(k) + ' ';
        for (std::size_t r = 0; r < i % 3; ++r) {
            text.references.push_back("target" + std::to_string(i) + "." + std::to_string(r));
            text.references_read += text.references.back() + '\n';
        }
    }
    return texts;
}

void expect_live_texts_whole(const dictimport::TextArena& arena, const std::vector<Text>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].readers == 0)
            continue;
        ASSERT_EQ(arena.display(i), texts[i].display) << "text " << i;
        ASSERT_EQ(arena.references(i), texts[i].references_read) << "text " << i;
    }
}

// An empty text holds no bytes of its chunk: once the texts beside it are read, the chunk is
// given back, and the entry still to show the empty text finds it empty.
TEST(DictimportTextArena, AnEmptyTextIsReadAfterItsChunkIsGivenBack)
{
    dictimport::TextArena arena;
    arena.add("first text", {});
    arena.add("", {});
    arena.add("third text", {"target"});
    for (std::size_t text = 0; text < 3; ++text)
        arena.add_reader(text);
    arena.drop_unread();
    arena.read(0);
    arena.read(2);
    EXPECT_EQ(arena.held_bytes(), 0u) << "the chunk is given back";
    EXPECT_EQ(arena.display(1), "");
    EXPECT_EQ(arena.references(1), "");
    arena.read(1);
}

TEST(DictimportTextArena, TextsReadInAnyOrderStayWholeAndAreAllGivenBack)
{
    std::mt19937 random(7);
    std::vector<Text> texts = texts_of(6000, random);
    dictimport::TextArena arena;
    for (const Text& text : texts)
        arena.add(text.display, text.references);
    // One to three readers each, some none; the reads shuffled.
    std::vector<std::size_t> reads;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i].readers = i % 11 == 5 ? 0 : 1 + static_cast<int>(random() % 3);
        for (int r = 0; r < texts[i].readers; ++r) {
            arena.add_reader(i);
            reads.push_back(i);
        }
    }
    std::shuffle(reads.begin(), reads.end(), random);
    arena.drop_unread();
    expect_live_texts_whole(arena, texts);
    for (std::size_t k = 0; k < reads.size(); ++k) {
        ASSERT_EQ(arena.display(reads[k]), texts[reads[k]].display);
        arena.read(reads[k]);
        --texts[reads[k]].readers;
        if (k % 1500 == 0)
            expect_live_texts_whole(arena, texts);
    }
    EXPECT_EQ(arena.held_bytes(), 0u) << "every text read, every chunk given back";
}

// The order of a dictd index against its data file: mostly the same, a few texts far from
// their place. Those few must not keep their whole chunks.
TEST(DictimportTextArena, TextsLeftBehindDoNotKeepTheirChunks)
{
    std::mt19937 random(11);
    std::vector<Text> texts = texts_of(8000, random);
    dictimport::TextArena arena;
    std::size_t total = 0;
    for (Text& text : texts) {
        arena.add(text.display, text.references);
        text.readers = 1;
        total += text.display.size() + text.references_read.size();
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        arena.add_reader(i);
    arena.drop_unread();
    const auto left_behind = [](std::size_t i) { return i % 40 == 7; };
    std::size_t live = total;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (left_behind(i))
            continue;
        arena.read(i);
        texts[i].readers = 0;
        live -= texts[i].display.size() + texts[i].references_read.size();
    }
    ASSERT_LT(live, total / 20);
    EXPECT_LE(arena.held_bytes(), live + (std::size_t{2} << 20))
        << "held " << arena.held_bytes() << " bytes for " << live << " still to be read";
    expect_live_texts_whole(arena, texts);
}

} // namespace
