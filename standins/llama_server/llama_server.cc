// Stand-in llama-server.exe for tests.
//
// Accepts exactly the options the product passes and refuses anything else
// (exit code 2); the model named by --model must exist in the working folder
// (else exit code 3). Listens on --host 127.0.0.1 at --port and answers:
//   GET /health                 401 without the key; 503 the first time,
//                               then 200
//   POST /v1/chat/completions   401 without the key; 400 with an error body,
//                               as llama-server answers, when the prompt has
//                               --ctx-size tokens or more; else an
//                               OpenAI-style answer whose content reports
//                               what it got
// The prompt's tokens are counted by a simple rule in place of a tokenizer:
// each message's "content", as UTF-8 once its JSON escapes are read, counts
// one token for every four bytes (rounded up), and four more for the
// message's role and markers.
// TAVRIN_STANDIN_MODE in the environment makes it misbehave:
//   exit-at-start      exits with code 1 before listening
//   never-ready        /health always answers 503
//   http-500           chat answers 500
//   too-large          chat answers 2,097,153 bytes
//   slow               chat answers after TAVRIN_STANDIN_DELAY_MS (30 s)
//   crash-after-first  ends abruptly (code 0xC0000005) after one chat answer
//   hold               signals the event TAVRIN_STANDIN_EVENTS ".received"
//                      when a chat arrives, then answers it once the event
//                      TAVRIN_STANDIN_EVENTS ".release" is signalled (both
//                      made by the test)
// The chat answer also tells how the server was started: "injob=1" when it
// was in a job at its first instruction of its own, "stdin=" and the kind of
// its standard input (char, pipe, disk or unknown). When
// TAVRIN_STANDIN_RELEASE_HANDLE names a handle value, the server releases the
// semaphore of that value once, which only does something when it inherited
// the handle.

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <shellapi.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxRequestBytes = 1 << 20;

std::string Narrow(const std::wstring& wide) {
  std::string text;
  for (wchar_t c : wide) text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return text;
}

std::string Environment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// Owns a socket.
class ScopedSocket {
 public:
  explicit ScopedSocket(SOCKET socket) : socket_(socket) {}
  ScopedSocket(const ScopedSocket&) = delete;
  ScopedSocket& operator=(const ScopedSocket&) = delete;
  ~ScopedSocket() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
  }
  SOCKET Get() const { return socket_; }

 private:
  SOCKET socket_;
};

struct Options {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
};

// Every option the product passes; true when it takes a value.
const std::map<std::string, bool>& KnownOptions() {
  static const std::map<std::string, bool> known = {{"--model", true},
                                                    {"--host", true},
                                                    {"--port", true},
                                                    {"--api-key", true},
                                                    {"--no-ui", false},
                                                    {"--ctx-size", true},
                                                    {"--parallel", true},
                                                    {"--threads", true},
                                                    {"--gpu-layers", true},
                                                    {"--fit", true},
                                                    {"--fit-target", true},
                                                    {"--reasoning", true},
                                                    {"--reasoning-budget", true},
                                                    {"--cache-prompt", false},
                                                    {"--no-slots", false},
                                                    {"--timeout", true},
                                                    {"--log-disable", false}};
  return known;
}

bool ParseOptions(Options& options) {
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return false;
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(Narrow(argv[i]));
  LocalFree(argv);
  for (size_t i = 0; i < args.size(); ++i) {
    const auto known = KnownOptions().find(args[i]);
    if (known == KnownOptions().end()) return false;
    if (options.values.count(args[i]) || options.flags.count(args[i])) return false;
    if (!known->second) {
      options.flags.insert(args[i]);
      continue;
    }
    if (i + 1 >= args.size()) return false;
    options.values[args[i]] = args[i + 1];
    ++i;
  }
  return options.values.size() + options.flags.size() == KnownOptions().size() &&
         options.values["--host"] == "127.0.0.1";
}

std::string JsonEscape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

// The UTF-8 length of the JSON string that starts after the quote at
// |pos|; |pos| ends after its closing quote.
size_t DecodedLength(const std::string& json, size_t& pos) {
  size_t bytes = 0;
  while (pos < json.size() && json[pos] != '"') {
    if (json[pos] != '\\') {
      ++bytes;
      ++pos;
      continue;
    }
    if (pos + 1 < json.size() && json[pos + 1] == 'u' && pos + 6 <= json.size()) {
      const unsigned unit = std::strtoul(json.substr(pos + 2, 4).c_str(), nullptr, 16);
      pos += 6;
      // A surrogate pair is one four-byte character, written as two escapes:
      // the first counts it whole.
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        bytes += 4;
      } else if (unit < 0xDC00 || unit > 0xDFFF) {
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
      }
      continue;
    }
    ++bytes;
    pos += 2;
  }
  ++pos;
  return bytes;
}

// The prompt's tokens by the rule above.
size_t PromptTokens(const std::string& body) {
  // Inside a JSON string every quote is escaped, so this text is a key.
  const std::string key = "\"content\":\"";
  size_t tokens = 0;
  for (size_t pos = body.find(key); pos != std::string::npos; pos = body.find(key, pos)) {
    pos += key.size();
    tokens += (DecodedLength(body, pos) + 3) / 4 + 4;
  }
  return tokens;
}

struct Request {
  std::string method;
  std::string path;
  std::string authorization;
  std::string body;
};

bool ReadRequest(SOCKET client, Request& request) {
  std::string data;
  char buffer[16384];
  size_t headerEnd = std::string::npos;
  size_t contentLength = 0;
  for (;;) {
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd != std::string::npos) {
        const std::string head = data.substr(0, headerEnd);
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        const size_t space1 = line.find(' ');
        const size_t space2 = line.find(' ', space1 + 1);
        if (space1 == std::string::npos || space2 == std::string::npos) return false;
        request.method = line.substr(0, space1);
        request.path = line.substr(space1 + 1, space2 - space1 - 1);
        size_t pos = lineEnd;
        while (pos != std::string::npos && pos < head.size()) {
          const size_t next = head.find("\r\n", pos + 2);
          const std::string header =
              head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
          const size_t colon = header.find(':');
          if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = header.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (name == "content-length") contentLength = std::strtoull(value.c_str(), nullptr, 10);
            if (name == "authorization") request.authorization = value;
          }
          pos = next;
        }
        if (contentLength > kMaxRequestBytes) return false;
      }
    }
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
      request.body = data.substr(headerEnd + 4, contentLength);
      return true;
    }
    if (data.size() > kMaxRequestBytes) return false;
    const int received = recv(client, buffer, sizeof(buffer), 0);
    if (received <= 0) return false;
    data.append(buffer, static_cast<size_t>(received));
  }
}

void SendAll(SOCKET client, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const int n = send(client, data.data() + sent, static_cast<int>(data.size() - sent), 0);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void Respond(SOCKET client, int status, const std::string& body) {
  const char* reason = status == 200   ? "OK"
                       : status == 400 ? "Bad Request"
                       : status == 401 ? "Unauthorized"
                       : status == 404 ? "Not Found"
                       : status == 503 ? "Service Unavailable"
                                       : "Internal Server Error";
  SendAll(client, "HTTP/1.1 " + std::to_string(status) + " " + reason +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

// Owns an event handle.
class ScopedEvent {
 public:
  explicit ScopedEvent(HANDLE event) : event_(event) {}
  ScopedEvent(const ScopedEvent&) = delete;
  ScopedEvent& operator=(const ScopedEvent&) = delete;
  ~ScopedEvent() {
    if (event_) CloseHandle(event_);
  }
  HANDLE Get() const { return event_; }

 private:
  HANDLE event_;
};

// Tells the test that a chat arrived and waits until it lets the answer go.
void HoldChat(const std::string& events) {
  const ScopedEvent received(OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + ".received").c_str()));
  const ScopedEvent release(OpenEventA(SYNCHRONIZE, FALSE, (events + ".release").c_str()));
  if (received.Get()) SetEvent(received.Get());
  if (release.Get()) WaitForSingleObject(release.Get(), INFINITE);
}

// How the process was started, as the chat answer reports it.
struct StartFacts {
  bool in_job = false;
  std::string standard_input;
};

StartFacts ReadStartFacts() {
  StartFacts facts;
  BOOL in_job = FALSE;
  facts.in_job = IsProcessInJob(GetCurrentProcess(), nullptr, &in_job) && in_job;
  switch (GetFileType(GetStdHandle(STD_INPUT_HANDLE))) {
    case FILE_TYPE_CHAR:
      facts.standard_input = "char";
      break;
    case FILE_TYPE_PIPE:
      facts.standard_input = "pipe";
      break;
    case FILE_TYPE_DISK:
      facts.standard_input = "disk";
      break;
    default:
      facts.standard_input = "unknown";
      break;
  }
  const std::string handle = Environment("TAVRIN_STANDIN_RELEASE_HANDLE", "");
  if (!handle.empty()) {
    ReleaseSemaphore(reinterpret_cast<HANDLE>(std::strtoull(handle.c_str(), nullptr, 10)), 1,
                     nullptr);
  }
  return facts;
}

std::string ChatAnswer(Options& options, const StartFacts& facts, const std::string& received) {
  const std::string content =
      "stand-in llama-server pid=" + std::to_string(GetCurrentProcessId()) +
      " injob=" + (facts.in_job ? "1" : "0") + " stdin=" + facts.standard_input +
      " port=" + options.values["--port"] + " key=" + options.values["--api-key"] +
      " model=" + options.values["--model"] + " threads=" + options.values["--threads"] +
      " received " + std::to_string(received.size()) + " bytes: " + received;
  return "{\"object\":\"chat.completion\",\"model\":\"stand-in\",\"choices\":[{\"index\":0,"
         "\"message\":{\"role\":\"assistant\",\"content\":\"" +
         JsonEscape(content) + "\"},\"finish_reason\":\"stop\"}],\"usage\":{\"prompt_tokens\":" +
         std::to_string(received.size()) +
         ",\"completion_tokens\":1,\"total_tokens\":" + std::to_string(received.size() + 1) +
         "},\"timings\":{\"predicted_per_second\":12.5}}";
}

}  // namespace

int main() {
  const StartFacts facts = ReadStartFacts();
  Options options;
  if (!ParseOptions(options)) return 2;
  if (GetFileAttributesA(options.values["--model"].c_str()) == INVALID_FILE_ATTRIBUTES) return 3;
  const std::string mode = Environment("TAVRIN_STANDIN_MODE", "");
  if (mode == "exit-at-start") return 1;
  const int port = std::atoi(options.values["--port"].c_str());
  if (port <= 0 || port > 65535) return 2;

  WSADATA wsa;
  if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return 4;
  ScopedSocket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (listener.Get() == INVALID_SOCKET ||
      bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listener.Get(), 8) != 0) {
    return 5;
  }

  const std::string expectedAuthorization = "Bearer " + options.values["--api-key"];
  int healthRequests = 0;
  for (;;) {
    ScopedSocket accepted(accept(listener.Get(), nullptr, nullptr));
    const SOCKET client = accepted.Get();
    if (client == INVALID_SOCKET) return 6;
    DWORD timeoutMs = 10000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs),
               sizeof(timeoutMs));
    Request request;
    bool crash = false;
    if (ReadRequest(client, request)) {
      if (request.authorization != expectedAuthorization) {
        Respond(client, 401, "{\"error\":\"unauthorized\"}");
      } else if (request.method == "GET" && request.path == "/health") {
        const bool ready = mode != "never-ready" && ++healthRequests > 1;
        Respond(client, ready ? 200 : 503,
                ready ? "{\"status\":\"ok\"}" : "{\"status\":\"loading model\"}");
      } else if (request.method == "POST" && request.path == "/v1/chat/completions") {
        const size_t tokens = PromptTokens(request.body);
        const size_t window = std::strtoul(options.values["--ctx-size"].c_str(), nullptr, 10);
        if (tokens >= window) {
          Respond(client, 400,
                  "{\"error\":{\"code\":400,\"message\":\"the request exceeds the available "
                  "context size, try increasing it\",\"type\":\"exceed_context_size_error\","
                  "\"n_prompt_tokens\":" +
                      std::to_string(tokens) + ",\"n_ctx\":" + std::to_string(window) + "}}");
        } else if (mode == "http-500") {
          Respond(client, 500, "{\"error\":\"stand-in told to fail\"}");
        } else if (mode == "too-large") {
          Respond(client, 200, std::string(2'097'153, ' '));
        } else {
          if (mode == "slow")
            Sleep(std::atoi(Environment("TAVRIN_STANDIN_DELAY_MS", "30000").c_str()));
          if (mode == "hold") HoldChat(Environment("TAVRIN_STANDIN_EVENTS", ""));
          Respond(client, 200, ChatAnswer(options, facts, request.body));
          crash = mode == "crash-after-first";
        }
      } else {
        Respond(client, 404, "{\"error\":\"not found\"}");
      }
    }
    shutdown(client, SD_SEND);
    if (crash) TerminateProcess(GetCurrentProcess(), 0xC0000005);
  }
}
