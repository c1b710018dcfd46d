// CameraMovements: the camera's follow.
#include "game/player/CameraMovements.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"

namespace depot {

void CameraMovements::describe(Fields& f) {
    f.state("offset", offset);
    f.scene("trackPosition", trackPosition);
    f.scene("startFollowingPlayer", startFollowingPlayer);
}

void CameraMovements::Start() {
    const GameObject* tracked = trackPosition.get();
    if (!tracked) {
        Log::Error("The camera '{}' has nothing to follow (trackPosition)", gameObject().Path());
        return;
    }
    // Measured from where both stand at Start: a camera at (0, 10, -8) and a target at (0, 0, 2)
    // give (0, 10, -10).
    offset = transform().position() - tracked->transform.position();
}

void CameraMovements::FixedUpdate() {
    const GameObject* tracked = trackPosition.get();
    // Without a target, or with following switched off, the camera stays where it last was.
    if (startFollowingPlayer && tracked) {
        transform().SetPosition(tracked->transform.position() + offset);
    }
}

}  // namespace depot
