// The engine core: objects, transforms, components and their hooks, scenes, the scene manager,
// timers, routines, time and the seeded random generator.
//
// Lifetimes: the Scene owns its GameObjects; a GameObject owns its Components. Pointers to
// objects and components stay valid until the object is destroyed (destruction is deferred to
// the end of the frame) or its scene is replaced. Nothing here reads a wall clock: time only
// advances through Engine::frame().
//
// The one include for game code: it gathers the component, object, scene and engine headers.
#pragma once
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
