// The files of the walk-through chat's file messages, made when the server starts (nothing is read from disk): a
// two-page PDF drawn with Cairo, texts in GB 18030 and UTF-8, a .docx and a .zip, a PDF without extension, an empty
// file, a 20 MB archive served slowly, an address that answers 404 and a body that breaks off after 1 MB. The
// paths are listed by chatFilePaths(). Also the sample documents of the document providers' folders.
//
// Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class FakeHttpServer;

namespace fakeservice {

struct FakeChatFile {
    std::string path; // on the server
    std::string name; // the message's file name
};

// A PDF of `pages` A4 pages, each with a heading and a few lines of text, drawn with Cairo.
std::string fakeQuotePDF(int pages);
// A stored (uncompressed) ZIP archive of the named entries.
std::string fakeStoredZip(const std::vector<std::pair<std::string, std::string>>& entries);
// The walk-through chat's files, in message order.
const std::vector<FakeChatFile>& chatFiles();
// Serves every file of chatFiles() as the list describes.
void serveChatFiles(FakeHttpServer& http);
// Writes sample documents into "<providersRoot>/本机" and "<providersRoot>/iCloud Drive" where they are missing.
void seedDocumentProviders(const std::string& providersRoot);

} // namespace fakeservice
