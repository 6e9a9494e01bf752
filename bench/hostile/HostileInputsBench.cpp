// Time and peak memory of the readers of outside input on hostile files and answers: the PDF preview (a huge image,
// 100,000 pages, 5 million drawing operators, 200,000 nested saves), a web page of 1 MB of spaces, 1 MB of peer text
// that only looks like text pieces, a vCard of 1,000,000 cards, and a download answer that declares 10 GB and sends
// 485 MiB. Every case should end under 64 MB and 1 s with a clear failure.
//
//   hostile_inputs_bench            every case, each in a child process of its own (so its peak memory is its own)
//   hostile_inputs_bench <case>     one case in this process (for /usr/bin/time -v)
#include "Classes/Model/ATMessageTextSegments.h"
#include "contacts/CNContact.h"
#include "foundation/Dispatch.h"
#include "kits/http/HttpSession.h"
#include "quicklook/PDFDocument.h"
#include "support/ScriptedHttpAnswer.h"
#include "web/HtmlPainter.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string pdfOutcome(const char* name) {
    auto document = PDFDocument::openFile(std::string(QUILLORY_HOSTILE_PDF_DIR) + "/" + name);
    if (!document)
        return "open failed: " + document.error();
    // What the preview does: count the pages and draw the first at a phone's width.
    const int pages = document.value()->pageCount();
    const bool drawn = document.value()->renderPage(0, 2.0) != nullptr;
    return std::to_string(pages) + " pages read, first page " + (drawn ? "drawn" : "failed");
}

std::string webSpaces() {
    HtmlPainter painter;
    painter.setDocument("<p>a" + std::string(1000000, ' ') + "b</p>", "https://h/");
    painter.layout(375);
    return painter.usesFallback() ? "drawn as text: " + painter.fallbackNotice() : "laid out";
}

std::string peerText() {
    std::string content;
    while (content.size() < 1'000'000)
        content += R"({"x":)";
    content += "}.^|";
    std::string tail;
    const auto pieces = ATMessageTextSegments::split(content, &tail);
    return std::to_string(pieces.size()) + " piece, " + (pieces[0].object.is_null() ? "plain text" : "an object");
}

std::string vcard() {
    std::string text;
    text.reserve(24'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        text += "BEGIN:VCARD\nEND:VCARD\n";
    const auto result = CNContactStore::contactsFromVCard(text);
    return std::to_string(result.contacts.size()) + " cards kept";
}

std::string download() {
    ScriptedHttpAnswer peer("HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n", 485ull << 20);
    HttpSession::TaskSpec spec;
    spec.request.url = peer.url("/movie.mp4");
    spec.download = true;
    spec.partialPath = "/tmp/hostile-inputs-bench.download";
    spec.maxBytes = std::int64_t(512) << 20; // the chat video limit
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpSession::TaskResult> outcome;
    auto id = HttpSession::shared().createTask(std::move(spec), dispatch_get_global_queue(0, 0),
                                               [&](std::uint64_t, HttpSession::TaskResult result) {
                                                   std::lock_guard lock(mutex);
                                                   outcome = std::move(result);
                                                   changed.notify_all();
                                               });
    HttpSession::shared().resumeTask(id);
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return outcome.has_value(); });
    std::remove("/tmp/hostile-inputs-bench.download");
    return outcome->error ? "failed: " + outcome->error->message : "succeeded";
}

struct Case {
    const char* name;
    std::function<std::string()> run;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"pdf-huge-image", [] { return pdfOutcome("huge-image.pdf"); }},
        {"pdf-many-pages", [] { return pdfOutcome("many-pages.pdf"); }},
        {"pdf-many-operators", [] { return pdfOutcome("many-operators.pdf"); }},
        {"pdf-nested-saves", [] { return pdfOutcome("nested-saves.pdf"); }},
        {"web-1mb-spaces", webSpaces},
        {"peer-text-1mb", peerText},
        {"vcard-1m-cards", vcard},
        {"download-declares-10gb", download},
    };
    return all;
}

int runOne(const Case& c) {
    const auto start = std::chrono::steady_clock::now();
    const std::string outcome = c.run();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-24s %9.1f ms  %7.1f MB peak  %s\n", c.name, ms, double(usage.ru_maxrss) / 1024.0, outcome.c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& c : cases()) {
        if (argc > 1) {
            if (std::strcmp(argv[1], c.name) == 0)
                return runOne(c);
            continue;
        }
        // Each case in a fresh child, before this process starts any thread.
        const pid_t child = fork();
        if (child == 0)
            _exit(runOne(c));
        int status = 0;
        waitpid(child, &status, 0);
    }
    if (argc > 1) {
        std::fprintf(stderr, "no case %s\n", argv[1]);
        return 2;
    }
    return 0;
}
