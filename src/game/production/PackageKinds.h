// PackageKinds: the one table of package kinds. A package's kind is nothing but its tag: a
// machine's template carries the kind's new tag, the stock table retags it ready, and a car pays
// the kind's money for it. Also the tags of the places and carriers that the depot's behaviours
// recognise. Depends on nothing but the standard library.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace depot {

struct PackageKind {
    std::string_view newTag;    // carried by the machine's template
    std::string_view readyTag;  // set by the stock table
    int money;                  // paid per package loaded into a car
};

// In the order the stock tables and the cars compare them: orange first, money last.
inline constexpr std::array<PackageKind, 11> kMachinePackageKinds{{
    {"New Orange Package", "Orange Ready Package", 1},
    {"New Egg Package", "Egg Ready Package", 2},
    {"New Meat Package", "Meat Ready Package", 3},
    {"New Apple Package", "Apple Ready Package", 3},
    {"New Coffee Package", "Coffee Ready Package", 4},
    {"New Soda Package", "Soda Ready Package", 5},
    {"New Pink Drink Package", "Pink Drink Ready Package", 5},
    {"New Cold Coffee Package", "Cold Coffee Ready Package", 6},
    {"New Gold Package", "Gold Ready Package", 7},
    {"New Diamond Package", "Diamond Ready Package", 7},
    {"New Money Package", "Money Ready Package", 8},
}};

// Lies in the gift room as new; the courier retags it when he takes it, drones make it ready.
// Never retagged by a stock table.
inline constexpr PackageKind kBonusPackageKind{"New Bonus Package", "Bonus Package", 10};

// The ready tag for a machine package's new tag; none for any other tag (bonus included).
std::optional<std::string_view> ReadyTagFor(std::string_view newTag);

// The money a car pays for a loaded package of this tag; none for a tag that is not a ready tag.
std::optional<int> MoneyForTag(std::string_view tag);

// Tags of the depot's places and carriers, compared as exact texts.
namespace tags {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kCenterPlayer = "Center Player";
inline constexpr std::string_view kWorker = "Worker";
inline constexpr std::string_view kDrone = "Drone";
inline constexpr std::string_view kPackagesStockTable = "Packages Stock Table";
inline constexpr std::string_view kPort = "Port";
inline constexpr std::string_view kPortStopPosition = "Port Stop Position";
inline constexpr std::string_view kFullCarTurn = "Full Car Turn";
inline constexpr std::string_view kBonusRoom = "Bonus Room";
inline constexpr std::string_view kCentralPosition = "Central Position";
}  // namespace tags

}  // namespace depot
