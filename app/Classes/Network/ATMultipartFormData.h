// ATMultipartFormData: the parts of a multipart form body, collected by a request's constructing block.
//
// Filled on the thread that starts the request, read once when the transfer is built; not shared afterwards.
#pragma once

#include "kits/http/HttpTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class ATMultipartFormData {
public:
    using Part = HttpFormPart;

    void appendPartWithFileData(const std::vector<std::uint8_t>& data, const std::string& name,
                                const std::string& fileName, const std::string& mimeType);
    void appendPartWithFileURL(const std::string& filePath, const std::string& name, const std::string& fileName,
                               const std::string& mimeType);
    void appendPartWithFormData(const std::string& data, const std::string& name);

    const std::vector<Part>& parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};
