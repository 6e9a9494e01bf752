// BenchCurl: the plain libcurl pieces of the transfer baselines: a body sink that drops what arrives and one blocking
// download of a URL into a new file. Header-only; benchmark programs include it by relative path.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <cstdio>
#include <string>

inline std::size_t benchCurlDiscard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

inline std::size_t benchCurlToFile(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

// Downloads `url` into `target` (created or emptied) with one easy handle made for it.
inline CURLcode benchCurlDownload(const std::string& url, const std::string& target) {
    FILE* file = std::fopen(target.c_str(), "wb");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, benchCurlToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
    return code;
}
