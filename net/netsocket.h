// The game's TCP endpoint: the host's listener on the mail port and the records sent and received
// on every connection. It knows nothing of what the records say.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

constexpr int MAIL_PORT = 44461;
constexpr int MAIL_RECORD_SIZE = 560;
// A connection whose peer lets more records than this wait unsent is closed as departed.
constexpr int MAX_QUEUED_RECORDS = 64;
// How long joining waits for the host to answer.
constexpr int CONNECT_TIMEOUT_MS = 4000;

class NetSocket {
public:
    // Every operation on a connection works only on handles this object made (connectTo,
    // acceptConnection) and not yet closed; any other handle is treated as no connection.
    explicit NetSocket(int port);
    ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // Opens a connection to host (name or dotted IPv4 address), waiting at most
    // CONNECT_TIMEOUT_MS; 1 connected, 0 failed (connection -1, after ShowSocketError).
    int connectTo(const char* host, int32_t& connection);
    // 1 when a whole record is waiting on the connection. Takes in whatever has arrived, so it
    // also notices a peer that has gone (see departed).
    int hasData(int32_t connection);
    // Clears the buffer and moves one whole record into it; 1 when there was one (size must be
    // MAIL_RECORD_SIZE).
    int receiveRecord(int32_t connection, void* buffer, int size);
    // Sends the record whole, or queues what the connection does not take now behind what waits
    // already; flush sends the rest on later ticks. 1 sent or queued, 0 when the connection has
    // gone (closed, reset, or more than MAX_QUEUED_RECORDS waiting).
    int sendAll(int32_t connection, const void* buffer, int size);
    // Sends what waits on every connection, in order, as far as each takes it now.
    void flush();
    // 1 when the peer has closed or reset the connection (as the last hasData or send found),
    // or it was closed for its queue, and no whole record remains to be read from it.
    int departed(int32_t connection);
    // Records queued on the connection that are not yet wholly sent.
    int queuedRecords(int32_t connection) const;
    // Closes a connection and forgets what was waiting on it; -1 is ignored.
    void closeConnection(int32_t connection);

    // Opens the listener on port (closing an open one first); 1 listening, 0 not (the port is
    // held by another program: nobody can join, and nothing is shown).
    int startListening();
    // One waiting joiner; 1 accepted into connection, else 0 and connection -1.
    int acceptConnection(int32_t& connection);
    // Closes the listener, if open; always 1.
    int close();

    int32_t listenHandle = -1;
    int port;

private:
    struct Link {
        std::string in;   // bytes received and not yet taken as records
        std::string out;  // bytes queued and not yet sent
        int outRecords = 0;
        bool gone = false;
    };
    Link* link(int32_t connection);  // null for a handle this object did not make
    void takeIn(int32_t connection, Link& l);
    void sendQueued(int32_t connection, Link& l);
    std::unordered_map<int32_t, Link> links_;
};

extern NetSocket* netSocket;

// The box for a failed system call: the system's text for code, the caption "<name> failed with
// error code (0x<code>)!", buttons Abort, Retry and Ignore. Ignore returns; Abort and Retry end
// the program at once.
void ShowSocketError(const char* name, int code);
