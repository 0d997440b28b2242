#pragma once
// Two shortcuts through Box2D's step that leave every result as Box2D's own calls would, for
// the one Box2D release whose internals they were written against (2.4.1; `Usable()` says
// whether the linked library is that one, and the physics takes Box2D's own calls otherwise).
//
// - `StepKeepingContacts` is `b2World::Step` without its opening contact update (and without
//   its profile timers). The physics updates every contact once more after each step, so that
//   the events of a step describe where things stand after it; when nothing touched the world
//   between that update and the next step, the step's own opening update would find every
//   contact exactly as it is, and can go.
// - `TurnRoundBody` does what `b2Body::SetTransform(position, angle)` does to an awake body
//   whose fixtures are all circles on its origin, minus the sine and cosine: a turn moves none
//   of them, and the body's rotation is worked out from its new angle by the step's solver, the
//   next thing to read it. It declines (returns false) when the broad phase would refresh a
//   fixture's tree box, which only the real call does.
#include <box2d/box2d.h>

namespace engine::box2d_internals {

// The linked Box2D is the release these shortcuts were written against.
bool Usable();

// b2World::Step less the opening contact update; only while the contacts are as the last
// full update (b2ContactManager::Collide) left them.
void StepKeepingContacts(b2World& world, float dt, int velocityIterations, int positionIterations);

// Every fixture of `body` is a circle centred on the body's origin.
bool IsRound(const b2Body& body);

// SetTransform(body.GetPosition(), angle) for an awake body that IsRound; false (nothing done) when
// the real call would change the broad phase's tree.
bool TurnRoundBody(b2World& world, b2Body& body, float angle);

}  // namespace engine::box2d_internals
