// A tiny HTTP server on 127.0.0.1 for the URL-reading tests, running in a thread of the test.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace tz::vesk::framework::io::testing {

/// The answer to one request.
struct HttpReply {
    int status = 200;
    std::string body;
    std::string location;  ///< sent as a Location header when not empty
    /// Greater than 0: answer only this long after the request, unless the client hangs up
    /// first (a slow server).
    std::chrono::milliseconds answerAfter{0};
};

/// Serves one connection at a time until destroyed. `route` maps a request path to a reply.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::function<HttpReply(const std::string& path)> route);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const;
    int Requests() const { return _requests.load(); }

private:
    void Serve();
    void Answer(int client);

    std::function<HttpReply(const std::string&)> _route;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

}  // namespace tz::vesk::framework::io::testing
