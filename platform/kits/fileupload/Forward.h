// Forward declarations of the file-transfer kit's classes.
#pragma once

#include <memory>

class ATFileTransfer;
class UdpFileUpload;
class UdpFileUploadTask;
struct FileServerEntry;

using UdpFileUploadRef = std::shared_ptr<UdpFileUpload>;
using UdpFileUploadTaskRef = std::shared_ptr<UdpFileUploadTask>;
