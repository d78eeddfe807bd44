/*
 * Throws a sprite on a short arc with timed bounces, then switches its object off. Fly resets the
 * whole flight; FixedUpdate moves it while Update runs the clock for bounces and the end. Fly does
 * not switch the object back on.
 */
#include "squad/cartouch.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

void SCR_Cartouch::Awake() {
    spriteRenderer = GetGameObject()->GetComponent<eng::SpriteRenderer>();
}

void SCR_Cartouch::Fly(float sign) {
    if (eng::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && !sprites.empty())
        renderer->sprite =
            sprites[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(sprites.size())))];
    const float vx = eng::Random::Range(START_SPEED_X_MIN, START_SPEED_X_MAX) * sign;
    const float vz = eng::Random::Range(START_SPEED_Z_MIN, START_SPEED_Z_MAX);
    velocity = {vx, 0, vz};
    time = 0;
    bounceStep = FIRST_BOUNCE_TIME;
    nextBounceTime = FIRST_BOUNCE_TIME;
    gravityCoef = 1;
}

void SCR_Cartouch::Bounce() {
    // Bounces come from the clock, not from contact: fabs turns a fall into a rise, so z -4
    // becomes 1.
    velocity = {velocity.x * 0.25f, velocity.y, std::fabs(velocity.z * 0.25f)};
    gravityCoef *= 0.3f;
}

void SCR_Cartouch::FixedUpdate() {
    velocity.z += gravityCoef * GRAVITY;
    GetTransform().Translate(velocity * eng::Time::DeltaTime());
}

void SCR_Cartouch::Update() {
    const float dt = eng::Time::DeltaTime();
    // True only in the frame whose step crosses the bounce time.
    if (time < nextBounceTime && time + dt >= nextBounceTime) {
        Bounce();
        nextBounceTime += bounceStep;
    }
    if (time >= DURATION) {
        GetGameObject()->SetActive(false);
        return;
    }
    time += dt;
}
