// The task panels of every level of the build: each title says what its task counts (the kind
// of package, the line, the zones or the cars, its target and its reward), a counted kind is one
// the level's machines make and a counted zone is one of the level, and the tasks form one chain
// of at least twelve, shown one after another, with rewards that grow.
#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/production/PackageKinds.h"
#include "game/production/PackageMaker.h"
#include "game/progression/SingleTask.h"
#include "game/unlocks/PayZone.h"
#include "platform/ads/SimulatedAdServices.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/SceneLoader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Text.h"

namespace depot {
namespace {

constexpr std::size_t kLeastChain = 12;
// These affixes are cut from package tags and zone names so that different spellings of one kind
// can be compared. "Orange Ready Package" and "New Orange Package" both come down to "orange"
// after Lower.
constexpr std::string_view kReadySuffix = " Ready Package";
constexpr std::string_view kNewPrefix = "New ";
constexpr std::string_view kNewSuffix = " Package";
constexpr std::string_view kZoneSuffix = " Zone";

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The kinds a title names, in the singular or the plural; longest names first, so that "cold
// coffee" is not also "coffee".
std::set<std::string> KindsNamed(std::string title) {
    std::vector<std::string> names;
    for (const PackageKind& kind : kMachinePackageKinds) {
        const std::string_view tag = kind.readyTag;
        // Relies on every readyTag ending in the suffix: "Orange Ready Package" has 20 characters,
        // less 14 leaves "Orange".
        names.push_back(Lower(std::string(tag.substr(0, tag.size() - kReadySuffix.size()))));
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::set<std::string> named;
    title = Lower(title);
    for (const std::string& name : names) {
        // The name goes into the pattern as it is, so it must hold no characters special to a
        // regex. The word boundaries keep a name from matching inside a longer word, and only a
        // plural in "s" is recognised.
        const std::regex word("\\b" + name + "s?\\b");  // "oranges" names oranges
        if (std::regex_search(title, word)) {
            named.insert(name);
            // A found name is blanked out so that a shorter one cannot match inside it. "5 cold
            // coffees" becomes "5 #", and the later search for "coffee" finds nothing.
            title = std::regex_replace(title, word, "#");
        }
    }
    return named;
}

// Looks at direct children only. A task without a labelled title gives an empty string, which then
// fails the reward check in CheckTitle instead of passing unnoticed.
std::string TitleOf(const SingleTask& task) {
    for (const GameObject* child : task.gameObject().transform.children()) {
        if (child->name == "Title") {
            if (const Text* label = child->GetComponent<Text>()) {
                return label->text;
            }
        }
    }
    return "";
}

// Gives each test an engine with an in-memory store, a virtual clock set to a fixed time and
// simulated ads, so results do not depend on saved data or the real date.
class LevelTasks : public ::testing::Test {
  protected:
    LevelTasks()
        : loader_(DEPOT_SOURCE_ASSETS, Types()),
          engine_(Store::OpenInMemory(),
                  DeviceClock::Virtual(LocalDateTime::FromFields(2024, 3, 1, 9, 0, 0).value()), 1,
                  std::make_unique<SimulatedAdServices>()) {}

    // The table is built on first use and lives until the program ends, so it is shared by the
    // tests and outlasts every loader_ made from it.
    static const ComponentTypes& Types() {
        static const ComponentTypes types = [] {
            ComponentTypes made;
            RegisterPlatformTypes(made);
            RegisterGameTypes(made);
            return made;
        }();
        return types;
    }

    // Checks one task's title against what it counts in `scene`.
    static void CheckTitle(const Scene& scene, const SingleTask& task,
                           const std::set<std::string>& madeKinds) {
        const std::string title = TitleOf(task);
        // Adds the task and its title to every failure below. A failed ASSERT leaves only this
        // function, so the caller goes on to the next task.
        SCOPED_TRACE("task \"" + task.taskName + "\" titled \"" + title + "\"");
        const std::set<std::string> named = KindsNamed(title);
        const std::string lowerTitle = Lower(title);
        switch (task.countEvent) {
            case TaskEvent::packageLoaded: {
                // This must come before the substr below: for a subject shorter than the suffix,
                // the unsigned subtraction would wrap round.
                ASSERT_TRUE(task.countSubject.ends_with(kReadySuffix)) << task.countSubject;
                const std::string kind = Lower(
                    task.countSubject.substr(0, task.countSubject.size() - kReadySuffix.size()));
                // Set equality demands exactly one kind. For "Orange Ready Package", a title
                // naming oranges and also apples fails, as does one naming neither.
                EXPECT_EQ(named, std::set<std::string>{kind});
                EXPECT_TRUE(madeKinds.contains(kind)) << "no machine of the level makes " << kind;
                break;
            }
            case TaskEvent::zoneOpened:
                // An empty subject is the case of zones in general, so the title has to speak of
                // "zones" and may name no package kind.
                if (task.countSubject.empty()) {
                    EXPECT_NE(lowerTitle.find("zones"), std::string::npos);
                    EXPECT_TRUE(named.empty());
                } else {
                    ASSERT_TRUE(task.countSubject.ends_with(kZoneSuffix)) << task.countSubject;
                    const std::string opened = Lower(
                        task.countSubject.substr(0, task.countSubject.size() - kZoneSuffix.size()));
                    EXPECT_NE(lowerTitle.find(opened), std::string::npos);
                    // A zone can share its name with a kind. "Egg Zone" gives "egg", which the
                    // title may then name as a kind, while "Port 3 Zone" gives "port 3" and leaves
                    // the set empty. Any other kind in the title is an error.
                    EXPECT_TRUE(named.empty() || named == std::set<std::string>{opened});
                    const bool found = std::any_of(
                        scene.objects().begin(), scene.objects().end(), [&](const auto& object) {
                            // The name and the PayZone must be on the same object. The template
                            // keyword is needed because object has a deduced type inside this
                            // generic lambda.
                            return object->name == task.countSubject &&
                                   object->template GetComponent<PayZone>() != nullptr;
                        });
                    EXPECT_TRUE(found) << "no pay zone " << task.countSubject << " in the level";
                }
                break;
            case TaskEvent::carSent:
                EXPECT_NE(lowerTitle.find("cars"), std::string::npos);
                EXPECT_TRUE(named.empty());
                break;
            case TaskEvent::none:
                ADD_FAILURE() << "the task counts nothing";
                break;
        }
        // A target of 1 may go unsaid in the title. Larger ones must stand as whole numbers, so a
        // target of 20 is not satisfied by "200".
        if (task.targetCount > 1) {
            EXPECT_TRUE(std::regex_search(
                title, std::regex("\\b" + std::to_string(task.targetCount) + "\\b")))
                << "the title does not say the target " << task.targetCount;
        }
        EXPECT_NE(title.find("$" + std::to_string(task.rewardCount)), std::string::npos)
            << "the title does not say the reward " << task.rewardCount;
    }

    const SceneLoader loader_;
    Engine engine_;
};

TEST_F(LevelTasks, everyTitleSaysWhatItsTaskCountsAndTheTasksFormAGrowingChain) {
    const auto list = loader_.BuildList();
    ASSERT_TRUE(list);
    // Entry 0 of the build list is skipped, as levels count from 1. An ASSERT that fails in this
    // loop ends the test, so later levels then go unchecked.
    for (int level = 1; level < static_cast<int>(list->size()); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto scene = loader_.Load(engine_, level);
        ASSERT_TRUE(scene);
        std::set<std::string> madeKinds;
        std::vector<SingleTask*> tasks;
        for (const auto& object : (*scene)->objects()) {
            if (const auto* maker = object->GetComponent<PackageMaker>()) {
                const GameObject* package = maker->packageTemplate.get();
                ASSERT_NE(package, nullptr) << object->Path();
                const std::string& tag = package->tag;
                ASSERT_TRUE(tag.starts_with(kNewPrefix) && tag.ends_with(kNewSuffix)) << tag;
                // The kinds come from the packages the makers really produce, not from the general
                // list of kinds, so a task cannot ask for something this level lacks.
                madeKinds.insert(Lower(tag.substr(
                    kNewPrefix.size(), tag.size() - kNewPrefix.size() - kNewSuffix.size())));
            }
            if (auto* task = object->GetComponent<SingleTask>()) {
                tasks.push_back(task);
            }
        }
        // Runs only after the whole scene has been walked, because a maker may come later in the
        // object list than the task that counts its packages.
        for (const SingleTask* task : tasks) {
            CheckTitle(**scene, *task, madeKinds);
        }

        // One chain: the only task shown at the start leads through all of them.
        std::vector<const SingleTask*> shown;
        // activeSelf reads the panel's own flag, so a hidden parent does not change which task
        // counts as the first.
        std::copy_if(tasks.begin(), tasks.end(), std::back_inserter(shown),
                     [](const SingleTask* task) { return task->gameObject().activeSelf(); });
        ASSERT_EQ(shown.size(), 1u) << "one task is shown at a time";
        std::vector<const SingleTask*> chain;
        // The size limit stops the walk if the links form a loop. With 12 tasks it ends at 13
        // entries, and the comparison below fails instead of the test hanging. A chain that ends
        // by itself cannot hold a task twice, so equal sizes mean that none is left out.
        for (const SingleTask* task = shown.front(); task && chain.size() <= tasks.size();
             task = task->nextTask.get()) {
            chain.push_back(task);
        }
        EXPECT_EQ(chain.size(), tasks.size()) << "the chain passes every task once";
        EXPECT_GE(chain.size(), kLeastChain);
        // Starts at 1 because each reward is compared with the one before. The growth must be
        // strict: 50, 60, 60 fails at the third task.
        for (std::size_t i = 1; i < chain.size(); ++i) {
            EXPECT_GT(chain[i]->rewardCount, chain[i - 1]->rewardCount)
                << chain[i]->taskName << " pays no more than the task before";
        }
        std::set<std::string> names;
        for (const SingleTask* task : tasks) {
            // insert reports false in second when the name is already there, so the later of two
            // tasks with one name is the one reported.
            EXPECT_TRUE(names.insert(task->taskName).second)
                << "two tasks are stored as " << task->taskName;
        }
    }
}

}  // namespace
}  // namespace depot
