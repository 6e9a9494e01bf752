// Collecting the parts of a multipart form.
#include "Classes/Network/ATMultipartFormData.h"

// Turns each append call into one part at the end of the list, so parts keep their call order.
// In-memory parts carry their bytes, file parts a path.
void ATMultipartFormData::appendPartWithFileData(const std::vector<std::uint8_t>& data, const std::string& name,
                                                 const std::string& fileName, const std::string& mimeType) {
    parts_.push_back({name, fileName, mimeType, std::string(data.begin(), data.end()), {}});
}

void ATMultipartFormData::appendPartWithFileURL(const std::string& filePath, const std::string& name,
                                                const std::string& fileName, const std::string& mimeType) {
    // The data field stays empty and the path goes last; the file is not opened here.
    parts_.push_back({name, fileName, mimeType, {}, filePath});
}

void ATMultipartFormData::appendPartWithFormData(const std::string& data, const std::string& name) {
    parts_.push_back({name, {}, {}, data, {}});
}
