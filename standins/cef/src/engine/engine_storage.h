#ifndef CEF_SRC_ENGINE_ENGINE_STORAGE_H_
#define CEF_SRC_ENGINE_ENGINE_STORAGE_H_

#include <functional>
#include <string>

namespace engine {

class Engine;

// What the request context clears in the engine's profile (its browser
// context). |done| runs on the UI thread once the engine has answered, or
// at once when it cannot be asked.

// Deletes the cookies that |url| would be sent (all when empty) and are
// named |name| (any when empty); |done| gets how many went.
void DeleteEngineCookies(Engine& engine, const std::string& url, const std::string& name,
                         std::function<void(int deleted)> done);
// Empties the profile's HTTP cache. The engine clears it only from a page,
// so a blank page of the profile is opened for it and closed again.
void ClearEngineCache(Engine& engine, std::function<void()> done);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_STORAGE_H_
