// IMClient: the IM side of the shared connection, forwarding its events to the delegate.
#include "kits/imclient/IMClient.h"

#include "kits/imclient/KitLog.h"
#include "kits/imclient/ServiceLink.h"

#include <mutex>

// Stands between the connection and the delegate, so that the connection never needs a pointer to
// the IMClient itself.
class IMClient::Listener : public imclient::IMLinkListener {
public:
    void setDelegate(std::weak_ptr<IMClientDelegate> delegate) {
        std::lock_guard lock(mutex_);
        delegate_ = std::move(delegate);
    }

    void linkState(unsigned state) override {
        if (auto d = delegate())
            d->onNetStat(state);
    }

    void linkMessage(const std::string& packet) override {
        if (auto d = delegate())
            d->onMessage(packet);
    }

    void linkOtherLogin() override {
        if (auto d = delegate())
            d->onOtherLogin({});
    }

private:
    // Returns a strong reference and releases the lock before the event is delivered. The delegate
    // therefore lives through its callback and can call setDelegate from it without a deadlock.
    std::shared_ptr<IMClientDelegate> delegate() {
        std::lock_guard lock(mutex_);
        return delegate_.lock();
    }

    std::mutex mutex_;
    std::weak_ptr<IMClientDelegate> delegate_;
};

void IMClient::setLogSink(LogSink sink) {
    imclient::setLogSink(std::move(sink));
}

IMClient::IMClient() : IMClient(imclient::ServiceLink::shared()) {}

IMClient::IMClient(std::shared_ptr<imclient::ServiceLink> link)
    : link_(std::move(link)), listener_(std::make_shared<Listener>()) {
    // listener_ must be kept as a member: the connection's reference is weak, so a local listener
    // would be gone after the constructor.
    link_->addIMListener(listener_);
}

// A callback that already holds its strong reference can still finish after this destructor.
IMClient::~IMClient() {
    // The connection holds the listener weakly; clearing the delegate covers a report already on its way.
    listener_->setDelegate({});
}

// Each event looks the delegate up afresh, so a replacement takes effect from the next one; with
// an empty or expired delegate, events are dropped.
void IMClient::setDelegate(std::weak_ptr<IMClientDelegate> delegate) {
    listener_->setDelegate(std::move(delegate));
}

void IMClient::login(const std::string& loginText) {
    link_->imLogin(loginText);
}

void IMClient::logout() {
    link_->imLogout();
}

void IMClient::enterBackground() {
    link_->enterBackground();
}

void IMClient::enterForeground() {
    link_->enterForeground();
}

void IMClient::networkChange() {
    link_->networkChange();
}
