#include "src/engine/devtools_front_end.h"

#include "engine/devtools_inspect_script.h"

namespace engine {

std::string DevToolsFrontEndUrl(const std::string& endpoint, const std::string& target_id) {
  // The endpoint serves the front end over http at its own host and port; a
  // page of that origin may open the endpoint's WebSockets.
  constexpr char kScheme[] = "ws://";
  if (endpoint.rfind(kScheme, 0) != 0) return std::string();
  const size_t host_start = sizeof(kScheme) - 1;
  const std::string host = endpoint.substr(host_start, endpoint.find('/', host_start) - host_start);
  return "http://" + host + "/devtools/devtools_app.html?ws=" + host + "/devtools/page/" + target_id;
}

std::string InspectElementScript(double x, double y) {
  return std::string(kDevToolsInspectScript) + "(" + std::to_string(x) + ", " + std::to_string(y) +
         ");";
}

}  // namespace engine
