// A temporary folder per test and a small record with one field of every stored kind, for the layer's own tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "packages/orm/Binding.h"

// Provides a scratch directory that lives as long as its TempFolder object, and a record with the
// binding that maps it to columns. The binding names a primary key, a blob column with its own
// encoder and decoder, and two indexes, one of them over two columns.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orm-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken access away from the folder, and removal would then fail, so the
        // owner's rights come back first. The error_code overloads keep a failure from throwing
        // out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Sample {
    std::int64_t id = 0;
    std::int32_t small = 0;
    std::uint64_t big = 0;
    bool flag = false;
    double real = 0;
    std::string text;
    std::optional<std::string> maybe;
    std::string payload; // stored as a blob of its bytes; "BAD" marks bytes the decoder refuses

    static const orm::Binding<Sample>& binding() {
        // Built on the first call and then shared, so callers get a reference that stays valid
        // until the program ends.
        static const auto b =
            orm::Binding<Sample>()
                .column("id", &Sample::id)
                .primaryKey()
                .column("small", &Sample::small)
                .column("big", &Sample::big)
                .column("flag", &Sample::flag)
                .column("real", &Sample::real)
                .column("text", &Sample::text)
                .column("maybe", &Sample::maybe)
                .blobColumn(
                    "payload", &Sample::payload, [](const std::string& s) { return orm::Blob(s.begin(), s.end()); },
                    [](std::span<const std::uint8_t> bytes) {
                        std::string s(bytes.begin(), bytes.end());
                        // A refusal shows as an empty string, not as an exception.
                        return s == "BAD" ? std::string() : s;
                    })
                .index("textIndex", {"text"})
                .index("multi", {"small", "big"});
        return b;
    }
};
