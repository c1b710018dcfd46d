#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/WindowHost.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/Log.h"

// The page's own JavaScript (WindowHostWeb.js) keeps the save folder in IndexedDB.
extern "C" {
// Copies the save folder into the page's persistent storage when its files changed since the
// last copy; `now` copies even when they seem unchanged.
void depot_keep_save(int now);
// 1 once after the page's storage refused the save (private browsing, no room), else 0.
int depot_take_save_failure();
}

namespace depot {

namespace {

// The engine of the page's one play, for the page's callbacks and its test hook; they are plain
// functions that JavaScript calls. Set while a WindowHost lives.
Engine* pageEngine = nullptr;

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!pageEngine) {
        return EM_FALSE;
    }
    // The browser runs no frames while the page is hidden, so the pause and the save happen
    // here and now rather than on the window events of the next frame.
    pageEngine->SetPaused(PauseReason::background, event->hidden != 0);
    if (event->hidden) {
        depot_keep_save(1);
    }
    return EM_FALSE;
}

const Scene* PageScene() {
    return pageEngine ? pageEngine->activeScene() : nullptr;
}

const PlayerController* PageCourier() {
    const Scene* scene = PageScene();
    return scene ? scene->FindObjectOfType<PlayerController>() : nullptr;
}

}  // namespace

bool WindowHost::DesktopGlAllowed() {
    return false;
}

void WindowHost::RunFrames(std::function<bool()> frame) {
    static std::function<bool()> pageFrame;
    pageFrame = std::move(frame);
    emscripten_set_main_loop(
        [] {
            if (!pageFrame()) {
                emscripten_cancel_main_loop();
                pageFrame = nullptr;
            }
        },
        0, false);
}

WindowHost::WindowHost(Engine& engine) : engine_(engine) {
    pageEngine = &engine_;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

WindowHost::~WindowHost() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    pageEngine = nullptr;
}

void WindowHost::AfterFrame() {
    depot_keep_save(0);
}

std::optional<std::string> WindowHost::TakeNotice() {
    if (depot_take_save_failure() == 0) {
        return std::nullopt;
    }
    Log::Error("The browser does not keep the saved game");
    return std::string(Store::kWriteFailedNotice);
}

}  // namespace depot

// The page's test hook: the state a browser test reads, and a way to earn money at once.
extern "C" {

EMSCRIPTEN_KEEPALIVE int depot_test_wallet() {
    const depot::Scene* scene = depot::PageScene();
    const auto* manager = scene ? scene->FindObjectOfType<depot::GameManager>() : nullptr;
    return manager ? manager->currentMoney : -1;
}

EMSCRIPTEN_KEEPALIVE void depot_test_add_money(int amount) {
    const depot::Scene* scene = depot::PageScene();
    if (auto* manager = scene ? scene->FindObjectOfType<depot::GameManager>() : nullptr) {
        manager->AddMoney(amount, false);
    }
}

EMSCRIPTEN_KEEPALIVE float depot_test_courier_x() {
    const depot::PlayerController* courier = depot::PageCourier();
    return courier ? courier->transform().position().x : 0.0f;
}

EMSCRIPTEN_KEEPALIVE float depot_test_courier_z() {
    const depot::PlayerController* courier = depot::PageCourier();
    return courier ? courier->transform().position().z : 0.0f;
}

EMSCRIPTEN_KEEPALIVE double depot_test_game_time() {
    const depot::Scene* scene = depot::PageScene();
    return scene ? scene->time() : -1.0;
}
}
