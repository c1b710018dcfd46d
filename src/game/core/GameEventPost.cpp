/*
 * Builds one event from the caller's details, the scene's build index and the wallet as it stands
 * at the call, so posting after a payment reports the reduced wallet.
 */
#include "game/core/GameEventPost.h"

#include "game/core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace depot {

void PostGameEvent(const Component& where, GameEventKind kind, std::string name, int price,
                   int count) {
    const Scene& scene = where.scene();
    const GameManager* wallet = scene.FindObjectOfType<GameManager>();
    where.engine().events().Post(GameEvent{0, scene.buildIndex(), kind, std::move(name), price,
                                           wallet ? wallet->currentMoney : 0, count});
}

}  // namespace depot
