#include "foundation/CoroutineWorker.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

CoroutineWorker* CoroutineWorker::Instance() {
    CoroutineWorker* cached = s_Instance.Get();
    // A handle reads as none once its scene is unloaded and freed; a scene on its way out
    // counts as unloaded already.
    if (cached) {
        engine::Scene* scene = cached->Owner().GetScene();
        if (!scene || scene->Unloaded() || cached->Owner().IsDestroying()) cached = nullptr;
    }
    if (!cached) {
        cached = engine::FindObjectOfType<CoroutineWorker>();
        s_Instance = cached;
    }
    return cached;
}

engine::RoutineHandle CoroutineWorker::Run(engine::Routine routine) {
    CoroutineWorker* worker = Instance();
    if (!worker) {
        engine::Log::Error("현재 Scene에 CoroutineWorker가 없음");
        return {};
    }
    return worker->StartRoutine(std::move(routine));
}
