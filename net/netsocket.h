// The game's TCP endpoint on the mail port.
#pragma once

constexpr int MAIL_PORT = 44461;

class NetSocket {
public:
    explicit NetSocket(int port);
    ~NetSocket();
    int startListening();  // 1 when listening for joining players
    void close();          // stops listening
    int port() const { return port_; }

private:
    int port_;
    int listening_ = 0;
};

extern NetSocket* netSocket;
