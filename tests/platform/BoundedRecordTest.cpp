// The records that a run keeps of what happened (game events, ad requests, attribution events)
// keep only their latest entries, so days of play keep memory flat, while a reader that counts
// what it has read still finds every new entry.
#include "platform/BoundedRecord.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/events/GameEvents.h"

namespace depot {
namespace {

TEST(BoundedRecord, keepsTheLatestEntriesAndCountsThemAll) {
    BoundedRecord<int, 3> record;
    for (int i = 0; i < 5; ++i) {
        record.Add(i);
    }
    EXPECT_EQ(std::vector<int>(record.kept().begin(), record.kept().end()),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(record.count(), 5u);
    EXPECT_EQ(record.After(3), (std::vector<int>{3, 4}));
    EXPECT_EQ(record.After(0), (std::vector<int>{2, 3, 4})) << "what was dropped is gone";
    EXPECT_TRUE(record.After(5).empty());
}

TEST(BoundedRecord, theGameEventStreamStaysBoundedOverALongRun) {
    GameEvents stream;
    const std::size_t total = GameEvents::kKeptEvents + 100;
    std::size_t read = 0;
    std::size_t seen = 0;
    for (std::size_t i = 0; i < total; ++i) {
        GameEvent event;
        event.count = static_cast<int>(i);
        stream.Post(event);
        if (i % 7 == 0) {  // a reader that looks now and then still sees every event
            for (const GameEvent& event : stream.After(read)) {
                EXPECT_EQ(event.count, static_cast<int>(seen));
                ++seen;
            }
            read = stream.size();
        }
    }
    EXPECT_EQ(stream.events().size(), GameEvents::kKeptEvents);
    EXPECT_EQ(stream.size(), total);
    EXPECT_EQ(seen + stream.After(read).size(), total);
}

}  // namespace
}  // namespace depot
