// A tiny HTTP server on 127.0.0.1 for the URL-reading tests.
#include "tests/framework/io/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace tz::vesk::framework::io::testing {
namespace {

bool WaitReadable(int fd, int milliseconds) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, milliseconds) > 0;
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::function<HttpReply(const std::string&)> route)
    : _route(std::move(route)) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(_listener, 8) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof(address);
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    _stop = true;
    _thread.join();
    ::close(_listener);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LocalHttpServer::Serve() {
    while (!_stop) {
        if (!WaitReadable(_listener, 20)) continue;
        const int client = ::accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void LocalHttpServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && !_stop) {
        if (!WaitReadable(client, 20)) continue;
        const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    ++_requests;
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    const HttpReply reply = _route(path);
    if (reply.answerAfter.count() > 0) {
        const auto due = std::chrono::steady_clock::now() + reply.answerAfter;
        while (!_stop && std::chrono::steady_clock::now() < due) {
            if (WaitReadable(client, 20) && ::recv(client, buffer, sizeof(buffer), 0) <= 0) return;
        }
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
    response += "Connection: close\r\n\r\n" + reply.body;
    SendAll(client, response);
}

}  // namespace tz::vesk::framework::io::testing
