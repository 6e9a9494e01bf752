// Forward declarations of the service client library.
#pragma once

class ConfigApi;
class ReqClient;
class ReqClientDelegate;
class IMClient;
class IMClientDelegate;

namespace imclient {
class FrameReader;
class ServiceLink;
class IMLinkListener;
struct ServiceSettings;
struct ConfigIdentity;
} // namespace imclient
