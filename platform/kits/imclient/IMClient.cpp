// IMClient: the IM side of the shared connection, forwarding its events to the delegate.
#include "kits/imclient/IMClient.h"

#include "kits/imclient/KitLog.h"
#include "kits/imclient/ServiceLink.h"

#include <mutex>

class IMClient::Listener : public imclient::IMLinkListener {
public:
    void setDelegate(std::weak_ptr<IMClientDelegate> delegate)
    {
        std::lock_guard lock(m_mutex);
        m_delegate = std::move(delegate);
    }

    void linkState(unsigned state) override
    {
        if (auto d = delegate())
            d->onNetStat(state);
    }

    void linkMessage(const std::string& packet) override
    {
        if (auto d = delegate())
            d->onMessage(packet);
    }

    void linkOtherLogin() override
    {
        if (auto d = delegate())
            d->onOtherLogin({});
    }

private:
    std::shared_ptr<IMClientDelegate> delegate()
    {
        std::lock_guard lock(m_mutex);
        return m_delegate.lock();
    }

    std::mutex m_mutex;
    std::weak_ptr<IMClientDelegate> m_delegate;
};

void IMClient::setLogSink(LogSink sink)
{
    imclient::setLogSink(std::move(sink));
}

IMClient::IMClient()
    : IMClient(imclient::ServiceLink::shared())
{
}

IMClient::IMClient(std::shared_ptr<imclient::ServiceLink> link)
    : m_link(std::move(link))
    , m_listener(std::make_shared<Listener>())
{
    m_link->addIMListener(m_listener);
}

IMClient::~IMClient()
{
    // The connection holds the listener weakly; clearing the delegate covers a report already on its way.
    m_listener->setDelegate({});
}

void IMClient::setDelegate(std::weak_ptr<IMClientDelegate> delegate)
{
    m_listener->setDelegate(std::move(delegate));
}

void IMClient::login(const std::string& loginText)
{
    m_link->imLogin(loginText);
}

void IMClient::logout()
{
    m_link->imLogout();
}

void IMClient::enterBackground()
{
    m_link->enterBackground();
}

void IMClient::enterForeground()
{
    m_link->enterForeground();
}

void IMClient::networkChange()
{
    m_link->networkChange();
}
