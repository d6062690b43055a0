/*
 * Checks the analytics SDK's dependencies at start and initialises its default app only if they
 * are available; otherwise it logs the status and stops there.
 */
#include "game/ads/AnalyticsInit.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/services/analytics.h"

namespace game {

void AnalyticsInit::start() {
    // Taken as a pointer so that the callback captures neither this component nor the scene.
    engine::Analytics* service = &scene().system<engine::Analytics>();
    // On the SDK's thread: the service and the log only.
    service->checkAndFixDependencies([service](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) {
            engine::logError("ANALYTICS", "Could not resolve all dependencies: ",
                             engine::dependencyStatusName(status));
            return;
        }
        service->initializeDefaultApp();
        engine::logInfo("ANALYTICS", "the parameter service is ready");
    });
}

}  // namespace game
