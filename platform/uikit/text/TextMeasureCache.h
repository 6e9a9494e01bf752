// TextMeasureCache: what a text engine measured (a line's advances, a paragraph's line breaks), kept by what decides
// it, so that a text is shaped once however often layout asks. The constraint pass asks a label's size several
// times per pass, and a reused cell asks again for the texts it showed before; each ask after the first is a lookup.
//
// The key (textMeasureKey) holds the UTF-16 text and, for every run, its range, font, letter spacing, baseline offset
// and the size of its attachments: every attribute that changes the shaping, none that only colours it. A changed
// text or font is another key, so nothing is ever stale; entries beyond the capacity go least recently used first.
// Not thread-safe: each engine keeps one per thread, next to its Pango context.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

class NSAttributedString;

// The shaping key of `text`, for one line measured unbroken.
std::string textMeasureKey(const NSAttributedString& text);

template <class Value>
class TextMeasureCache {
public:
    explicit TextMeasureCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value kept for `key` (now the most recently used), or null.
    const Value* find(const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    // Keeps `value` for `key` (replacing what was there) and returns the kept copy; drops the least recently used
    // entry when full.
    const Value& store(const std::string& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(value);
            entries_.splice(entries_.begin(), entries_, it->second);
            return it->second->second;
        }
        if (entries_.size() >= capacity_) {
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        entries_.emplace_front(key, std::move(value));
        index_.emplace(key, entries_.begin());
        return entries_.front().second;
    }

    std::size_t size() const { return entries_.size(); }

private:
    using Entry = std::pair<std::string, Value>;
    std::size_t capacity_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};
