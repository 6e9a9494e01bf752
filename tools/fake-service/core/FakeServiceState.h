// FakeServiceState: what an assembled fake service has come to know (relayed chats, roles chosen, the member book,
// the files uploaded), kept in a folder so that the next service started on that folder goes on from there, as the
// real service does across the app's launches.
//
// The folder holds "state.json" and the uploaded files under "files/<n>/<name>". Addresses of the HTTP server in
// the state are written as "${http}" and read as the new server's address. A missing, unreadable or corrupt state
// is no state: the service starts from its fixtures, and the bad file is left where it is until the next save
// replaces it. Saving writes a new file and renames it over the old, so a save cut off leaves the last state.
//
// Main thread (or any one thread at a time); the services must be assembled and their servers started.
#pragma once

#include <string>

class FakeHttpServer;

namespace fakeservice {

struct FakeServices;

class FakeServiceState {
public:
    // True when a state was read and taken; false for none or a bad one (nothing changed then).
    static bool load(const std::string& folder, FakeServices& services, FakeHttpServer& http);
    // False when the folder or the file cannot be written.
    static bool save(const std::string& folder, const FakeServices& services, const FakeHttpServer& http);
};

} // namespace fakeservice
