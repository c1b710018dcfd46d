/*
 * Compares the money texts now in the scene with those of the last Update: a text not seen before
 * launches coins, and the sum of all drives the count. Merged and Reading answer from that result,
 * so Update has to run first in a frame. The kept object pointers are only compared, not followed.
 */
#include "render/MoneyTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <glm/common.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

namespace depot {

namespace {

constexpr float kArcLift = 0.25f;  // of the flight's length, how high the arc rises

// The amount of a text that reads "$" and a number, else 0.
int AmountOf(const Text& text) {
    const std::string_view reading = text.text;
    if (reading.size() < 2 || reading.front() != '$') {
        return 0;
    }
    int amount = 0;
    const auto [end, error] =
        std::from_chars(reading.data() + 1, reading.data() + reading.size(), amount);
    // The whole rest must be a number that fits an int: "$12" gives 12, while "$1.5" stops at the
    // point and gives 0.
    return error == std::errc() && end == reading.data() + reading.size() ? amount : 0;
}

}  // namespace

float MoneyTexts::Coin::Progress() const {
    // A coin still waiting has a negative age and stays at its start.
    return std::clamp(age / kCoinSeconds, 0.0f, 1.0f);
}

glm::vec2 MoneyTexts::Coin::Position() const {
    const float t = Progress();
    const float eased = t * t * (3.0f - 2.0f * t);
    // The parabola peaks at t = 0.5, where 4 * t * (1 - t) is 1 and the coin is a quarter of the
    // distance above the straight line.
    const float lift = kArcLift * glm::length(to - from) * 4.0f * t * (1.0f - t);
    return glm::mix(from, to, eased) - glm::vec2(0.0f, lift);
}

void MoneyTexts::Update(const Scene& scene, const HudLayout& layout, float frameSeconds) {
    const GameObject* wallet = scene.Find(kWalletPath);
    const glm::vec2 walletPoint =
        wallet ? layout.ToWindow(layout.RectOf(*wallet)).centre()
               : layout.ToWindow(glm::vec2(layout.canvasSize().x, layout.canvasSize().y));
    std::unordered_set<const GameObject*> up;
    const GameObject* newest = nullptr;
    int sum = 0;
    for (const auto& object : scene.objects()) {
        const auto* text = object->GetComponent<Text>();
        if (!text || object->name != kTextName || !object->activeInHierarchy()) {
            continue;
        }
        const int amount = AmountOf(*text);
        if (amount <= 0) {
            continue;
        }
        up.insert(object.get());
        // The last match in the scene's object order counts as the newest.
        newest = object.get();
        sum += amount;
        // up_ still holds the last frame's texts here; replacing it before the loop ends would
        // make texts launch coins again.
        if (!up_.contains(object.get())) {
            const glm::vec2 from = layout.ToWindow(layout.RectOf(*object)).centre();
            for (int i = 0; i < kCoinsPerText; ++i) {
                // Ages start at 0, -0.07 and -0.14, so the coins set off one after another.
                coins_.push_back(Coin{from, walletPoint, -kCoinStagger * static_cast<float>(i)});
            }
        }
    }
    for (Coin& coin : coins_) {
        coin.age += frameSeconds;
    }
    std::erase_if(coins_, [](const Coin& coin) { return coin.age >= kCoinSeconds; });
    up_ = std::move(up);
    newest_ = newest;
    // Coins in flight go on, but the next text counts up from 0 again.
    if (!newest) {
        counted_ = 0.0f;
        shown_ = 0;
        return;
    }
    // From where the count stands to the new sum within kCountUpSeconds, a whole step at least.
    const float target = static_cast<float>(sum);
    const float step = std::max(1.0f, (target - counted_) * frameSeconds / kCountUpSeconds);
    // Only a rise is counted; when a text goes and the sum falls, the lower sum shows at once.
    counted_ = counted_ < target ? std::min(target, counted_ + step) : target;
    shown_ = static_cast<int>(std::floor(counted_));
}

bool MoneyTexts::Merged(const GameObject& text) const {
    return up_.contains(&text) && &text != newest_;
}

std::optional<std::string> MoneyTexts::Reading(const GameObject& text) const {
    if (&text != newest_) {
        return std::nullopt;
    }
    return "$" + std::to_string(shown_);
}

}  // namespace depot
