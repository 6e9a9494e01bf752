// ATFileItem: a file by its display name, full local path and size text. A plain record; any thread.
#pragma once

#include <memory>
#include <string>

class ATFileItem {
public:
    static std::shared_ptr<ATFileItem> factorySelectFileModelWithFilename(const std::string& filename,
                                                                          const std::string& filepath,
                                                                          const std::string& filesize);
    std::string filename;
    std::string filepath;
    std::string filesize;
};
