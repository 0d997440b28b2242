#pragma once
// The scene's runner of frame-stepped tasks for code that cannot run routines itself (plain
// objects, inactive components, services whose owner may go away). One is placed in each scene
// that needs it; it dies with its scene, and every routine it runs dies with it.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

class CoroutineWorker : public engine::ComponentT<CoroutineWorker> {
public:
    // The cached worker; when the cache holds none (never found, or its scene was unloaded), the
    // active scene is searched for an active worker and the result cached (possibly none).
    static CoroutineWorker* Instance();
    static void SetInstance(CoroutineWorker* worker) { s_Instance = worker; }

    // Starts `routine` on the worker and returns its handle. Without a worker the error
    // "현재 Scene에 CoroutineWorker가 없음" is written and the routine never runs.
    static engine::RoutineHandle Run(engine::Routine routine);

private:
    static inline engine::Ref<CoroutineWorker> s_Instance;
};
