#pragma once
// The addresses the game links to, from the scene data, and the one way they are opened: only
// an http or https address, handed to the platform whole, as one argument.
#include <string>

namespace engine {
class Scene;
}

namespace game {

struct linkSettings {
    std::string storePage;      // the store's page address; the app's id is added as "id"
    std::string appId;          // the application's identifier in the store
    std::string developerPage;  // the developer's other apps
    std::string privacyPolicy;
};

// An absolute http or https address with a host, and no spaces or control characters.
bool isWebAddress(const std::string& address);
// The store page of this app: storePage with "id=" and the identifier as its query.
std::string storePageOf(const linkSettings& links);
// Opens `address` through the platform when it is a web address; otherwise logs and refuses.
// True when it was handed on.
bool openLink(engine::Scene& scene, const std::string& address);

}  // namespace game
