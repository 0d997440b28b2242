/*
 * Finds the scene's shared asset holder and caches it.
 */
#include "foundation/ResourceManager.h"

#include "engine/core/Engine.h"

ResourceManager* ResourceManager::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<ResourceManager>();
    return s_Instance.Get();
}
