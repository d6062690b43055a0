// Builds without a hosting page have no host ad service.
#include "engine/services/host_ads.h"

namespace engine::hostAds {

bool offered() {
    return false;
}
bool videoReady() {
    return false;
}
void show(AdKind, int) {}
std::optional<AdOutcome> takeOutcome(int) {
    return AdOutcome::Failed;
}

}  // namespace engine::hostAds
