// One entry of a file-server list, and the reader of the list's JSON text.
//
// The list is a JSON array of objects {"host": name, "ip": dotted IPv4 address, "port": number}. The host name is
// what the request is addressed to (and what TLS checks); the address, when given, is where the connection goes, so
// a name the resolver does not know still reaches the server. Pure values, any thread.
#pragma once

#include <string>
#include <vector>

struct FileServerEntry {
    std::string host;
    std::string ip;
    int port{0};

    // Entries of a list text in order; entries without host and address, or with a port outside 1..65535, are
    // skipped. Text that is not a JSON array gives no entries.
    static std::vector<FileServerEntry> parseList(const std::string& listText);
};
