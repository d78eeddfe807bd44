/*
 * Throws a casing with random speeds and steps it through its short life. Fly has to open every
 * use, because it resets the age, the bounce timer and the gravity factor that an earlier flight
 * left behind. Update then times the bounces and switches the object off, while FixedUpdate
 * applies the pull; Bounce and FixedUpdate both work on the body's velocity.
 */
#include "game/squad/cartouch.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/random/random.h"
#include "engine/time/time.h"

void SCR_Cartouch::Awake() {
    spriteRenderer = GetGameObject()->GetComponent<eng::SpriteRenderer>();
    rb = GetGameObject()->GetComponent<eng::Rigidbody>();
}

void SCR_Cartouch::Fly(float sign) {
    if (eng::SpriteRenderer* renderer = spriteRenderer.Get(); renderer && !sprites.empty())
        renderer->SetSprite(
            sprites[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(sprites.size())))]);
    const float vx = eng::Random::Range(START_SPEED_X_MIN, START_SPEED_X_MAX) * sign;
    const float vz = eng::Random::Range(START_SPEED_Z_MIN, START_SPEED_Z_MAX);
    if (eng::Rigidbody* body = rb.Get()) body->velocity = {vx, 0, vz};
    time = 0;
    bounceStep = FIRST_BOUNCE_TIME;
    nextBounceTime = FIRST_BOUNCE_TIME;
    gravityCoef = 1;
}

void SCR_Cartouch::Bounce() {
    if (eng::Rigidbody* body = rb.Get()) {
        const eng::Vec3 v = body->velocity;
        // The absolute value turns a fall into a rise: a z speed of -8 becomes 2.
        body->velocity = {v.x * 0.25f, v.y, std::fabs(v.z * 0.25f)};
    }
    gravityCoef *= 0.3f;
}

void SCR_Cartouch::FixedUpdate() {
    if (eng::Rigidbody* body = rb.Get()) body->velocity.z += gravityCoef * GRAVITY;
}

void SCR_Cartouch::Update() {
    const float dt = eng::Time::DeltaTime();
    // True only in the frame that crosses the mark: going from 0.39 to 0.41 passes 0.4 and bounces
    // once.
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
