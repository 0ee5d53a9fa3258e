// levelText writes each record straight from the tables; it must write what
// visiting the records of a copy put in order writes, item by item, on
// random levels: kinds that print as another, every sort of value, counts
// with fractions, none and too many, values in slots beyond the counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "levelfile/level_file.h"
#include "levelfile/level_records.h"
#include "model/model.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "tests/test_support.h"

namespace {

// The text as a save wrote it before: the level copied, its corners put in
// order, then every item of every record visited in file order.
std::string recordsVisited(const model::Level& level) {
    model::Level ordered = level;
    levelfile::putCornersInOrder(ordered);
    std::string text;
    const levelfile::RecordItem write = [&text](const levelfile::Item&, float v) {
        text += platform::printForm(v);
        return v;
    };
    levelfile::visitHeader(ordered, write);
    text += "\r\n";
    for (int i = 1; static_cast<float>(i) <= ordered.boxCount; ++i) {
        levelfile::visitBoxRecord(ordered, i, write, levelfile::KindRule::printed);
        text += "\r\n";
    }
    for (int j = 1; static_cast<float>(j) <= ordered.pointCount; ++j) {
        levelfile::visitPointRecord(ordered, j, write, levelfile::KindRule::printed);
        text += "\r\n";
    }
    return text;
}

// The text, or the error number when there is none.
struct Written {
    std::string text;
    int failure = 0;
    bool operator==(const Written&) const = default;
};

Written writtenBy(std::string (*write)(const model::Level&), const model::Level& level) {
    try {
        return {write(level)};
    } catch (const platform::Failure& f) {
        return {"", f.number};
    }
}

std::string fast(const model::Level& level) { return levelfile::levelText(level); }

float pickOf(std::mt19937& rng, std::initializer_list<float> values) { return values.begin()[rng() % values.size()]; }

float randomValue(std::mt19937& rng) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    switch (rng() % 6) {
        case 0: return static_cast<float>(static_cast<int>(rng() % 1400) - 700);
        case 1: return static_cast<float>(static_cast<int>(rng() % 1400) - 700) + pickOf(rng, {0.5f, 0.25f, -0.125f, 0.1f});
        case 2: return pickOf(rng, {0.0f, -0.0f, 1e-45f, -1e-45f, 12345678.0f, 9999999.0f, 1e7f, 3.4028235e38f, -3.4028235e38f,
                                    inf, -inf, nan, 1e-10f, 33554432.0f});
        default: {
            float f;
            const std::uint32_t bits = static_cast<std::uint32_t>(rng());
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
    }
}

// The kinds that take other records, what prints as them, and anything else.
float randomKind(std::mt19937& rng) {
    if (rng() % 4 == 0) return randomValue(rng);
    return pickOf(rng, {1, 2, 3, 4, 5, 6, 0, 3, 5, 4, std::nextafter(3.0f, 4.0f), std::nextafter(5.0f, 4.0f),
                        std::nextafter(4.0f, 5.0f), 2.9999998f, 3.5f, -3, 6.0000005f});
}

float randomCount(std::mt19937& rng, int most) {
    switch (rng() % 12) {
        case 0: return static_cast<float>(most) + pickOf(rng, {0.0f, 0.5f, 1.0f, 50.0f});  // a full table, or too many
        case 1: return pickOf(rng, {0.0f, -1.0f, 0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 1e-45f});
        case 2: return static_cast<float>(rng() % static_cast<unsigned>(most + 1)) + 0.5f;
        default: return static_cast<float>(rng() % 41);
    }
}

void randomLevel(std::mt19937& rng, model::Level& level) {
    level = model::Level{};
    level.boxCount = randomCount(rng, model::maxBoxes);
    level.pointCount = randomCount(rng, model::maxPoints);
    level.extraHeader = randomValue(rng);
    auto& b = level.boxes;
    auto& p = level.points;
    // Every slot, so that those beyond the counts hold values a save must leave out.
    for (int i = 0; i <= model::maxBoxes; ++i) {
        b.kind[i] = randomKind(rng);
        for (auto* column : {&b.x1, &b.y1, &b.x2, &b.y2, &b.auxX, &b.auxY})
            (*column)[i] = rng() % 3 ? static_cast<float>(static_cast<int>(rng() % 760) - 60) : randomValue(rng);
        b.time[i] = randomValue(rng);
        b.speed[i] = randomValue(rng);
        model::put(b.tag, i, randomValue(rng));
    }
    for (int j = 0; j <= model::maxPoints; ++j) {
        p.kind[j] = randomKind(rng);
        p.x[j] = randomValue(rng);
        p.y[j] = randomValue(rng);
        model::put(p.radius, j, randomValue(rng));
        model::put(p.jForce, j, randomValue(rng));
    }
}

TEST(LevelTextSameness, WritesWhatVisitingTheRecordsInOrderWrites) {
    std::mt19937 rng(26);
    model::Level level;
    int failures = 0;
    for (int n = 0; n < 10000 / vt::sanitizerShare; ++n) {
        randomLevel(rng, level);
        const model::Level before = level;
        const Written reference = writtenBy(recordsVisited, level), ours = writtenBy(fast, level);
        ASSERT_EQ(ours, reference) << "level " << n << ", counts " << level.boxCount << " " << level.pointCount;
        ASSERT_TRUE(std::memcmp(&level, &before, sizeof level) == 0) << "level " << n << " was changed";
        failures += reference.failure != 0;
    }
    // Both ways were seen refusing a level whose counts the tables cannot hold.
    EXPECT_GT(failures, 0);
}

}  // namespace
