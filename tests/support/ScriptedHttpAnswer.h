// A one-address peer on 127.0.0.1 that answers every connection with scripted bytes as they stand (status line,
// headers and body, however malformed), then, when asked, `fillerBytes` more bytes of 'x', then closes. It reads
// the request's head first (up to its blank line, 64 KiB or half a second). It counts the connections it accepted,
// so a test can also show that nothing connected at all.
//
// Threads: the peer answers on a thread of its own; the constructor starts it and the destructor joins it. The
// getters are thread-safe.
#pragma once

#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>

class ScriptedHttpAnswer {
public:
    explicit ScriptedHttpAnswer(std::string answer, std::uint64_t fillerBytes = 0)
        : answer_(std::move(answer)), filler_(fillerBytes) {
        listener_ = listenOnLoopback(16, port_);
        if (listener_ < 0)
            return;
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedHttpAnswer() {
        stopping_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }
    ScriptedHttpAnswer(const ScriptedHttpAnswer&) = delete;
    ScriptedHttpAnswer& operator=(const ScriptedHttpAnswer&) = delete;

    int port() const { return port_; } // 0 when the peer could not listen
    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int connections() const { return connections_; }
    // Bytes of the answers (scripted and filler) the client took before it closed, over every connection.
    std::uint64_t bytesSent() const { return sent_; }

private:
    void serve() {
        while (!stopping_) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ++connections_;
            readHead(connection);
            answer(connection);
            ::close(connection);
        }
    }
    void readHead(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !stopping_) {
            pollfd wait{connection, POLLIN, 0};
            if (::poll(&wait, 1, 500) <= 0)
                return;
            const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            head.append(buffer, static_cast<size_t>(n));
        }
    }
    // Waits for room a little at a time, so a client that keeps the connection without reading (a finished answer
    // parked for reuse) never holds the peer past its destructor.
    bool sendAll(int connection, const char* data, size_t size) {
        while (size > 0 && !stopping_) {
            pollfd wait{connection, POLLOUT, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const ssize_t n = ::send(connection, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                continue;
            if (n <= 0)
                return false;
            sent_ += static_cast<std::uint64_t>(n);
            data += n;
            size -= static_cast<size_t>(n);
        }
        return size == 0;
    }
    void answer(int connection) {
        if (!sendAll(connection, answer_.data(), answer_.size()))
            return;
        const std::string block(65536, 'x');
        for (std::uint64_t left = filler_; left > 0;) {
            const size_t piece = static_cast<size_t>(std::min<std::uint64_t>(left, block.size()));
            if (!sendAll(connection, block.data(), piece))
                return;
            left -= piece;
        }
    }

    std::string answer_;
    std::uint64_t filler_;
    int listener_{-1};
    int port_{0};
    std::atomic<int> connections_{0};
    std::atomic<std::uint64_t> sent_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
